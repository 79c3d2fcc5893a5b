#pragma once
// The per-window application state: the mode machine and the shared user-interface state.
// Main thread only.
#include "RVModes.h"

#include <QString>

#include <cstdint>
#include <memory>

class RVModeService;

// The document: receives the reaction marks of panel changes.
class RVAppStateDelegateProtocol {
public:
    virtual ~RVAppStateDelegateProtocol() = default;
    virtual void reactionMark(std::int64_t mark) = 0;
};

class RVAppStateProtocol {
public:
    virtual ~RVAppStateProtocol() = default;

    // Mode machine. A start that is accepted gives the caller one hold, which it must release;
    // a refused start (answer false) gives none.
    virtual bool transitStart(std::uint64_t mode) = 0;
    virtual bool transitStartWithRelease(std::uint64_t mode) = 0;
    virtual bool transitRevert() = 0;
    virtual void onSubbarApplyOrCancel(bool apply) = 0;
    virtual void transitRetain(const QString& tag) = 0;
    virtual void transitRelease(const QString& tag) = 0;
    virtual void transitCancel() = 0;
    virtual void forceTransit(std::uint64_t mode) = 0;
    virtual bool isApplyingModeChanges() const = 0;

    virtual std::uint64_t currentMode() const = 0;
    virtual std::uint64_t fromMode() const = 0;
    virtual std::uint64_t toMode() const = 0;
    virtual RVModeService& modeService() = 0;

    virtual bool isCurrentMode(const RVModeList& modes) const = 0;
    virtual bool isFromMode(const RVModeList& modes) const = 0;
    virtual bool isToMode(const RVModeList& modes) const = 0;
    virtual bool isMode(std::uint64_t mode, const RVModeList& modes) const = 0;

    virtual void reactionRVUIIdEscReaction() = 0;

    // Panels.
    virtual bool isPresetsVisible() const = 0;
    virtual void setPresetsVisible(bool visible, bool saveToDefaults = false) = 0;
    virtual bool isAdjustersVisible() const = 0;
    virtual void setAdjustersVisible(bool visible, bool saveToDefaults = false) = 0;
    virtual bool histogramVisible() const = 0;
    virtual void setHistogramVisible(bool visible) = 0;
    virtual bool layersVisible() const = 0;
    virtual void setLayersVisible(bool visible) = 0;
    virtual bool isImageInfoAvailable() const = 0;
    virtual void setImageInfoAvailable(bool available, bool saveToDefaults = false) = 0;
    virtual bool isSingleViewMode() const = 0;
    virtual void setSingleViewMode(bool single) = 0;
    virtual bool isFilterCatalogVisible() const = 0;
    virtual void setFilterCatalogVisible(bool visible) = 0;

    // View flags.
    virtual bool compareEnabled() const = 0;
    virtual void setCompareEnabled(bool enabled) = 0;
    virtual bool quickCompareEnabled() const = 0;
    virtual void setQuickCompareEnabled(bool enabled) = 0;
    virtual bool isImageFullScreen() const = 0;
    virtual void setImageFullScreen(bool fullScreen) = 0;
    virtual bool isAnimating() const = 0;
    virtual void setAnimating(bool animating) = 0;

    // User level.
    virtual std::uint64_t userLevel() const = 0;
    virtual void setUserLevel(std::uint64_t level) = 0;
    virtual void adjustPanelsForUserLevels() = 0;

    virtual void setDelegate(std::weak_ptr<RVAppStateDelegateProtocol> delegate) = 0;
};
