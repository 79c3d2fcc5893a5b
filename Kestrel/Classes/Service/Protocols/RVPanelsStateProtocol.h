#pragma once
// Which panels of a window are shown (kept in "panels.plist"), and the user level that chooses
// them at first launch. Setters post with the application state as sender. Main thread only.
#include <cstdint>

class RVPanelsStateProtocol {
public:
    virtual ~RVPanelsStateProtocol() = default;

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
    virtual void collapseAllFilters() = 0;
    virtual void expandAllFilters() = 0;
    virtual bool isFilterCatalogVisible() const = 0;
    virtual void setFilterCatalogVisible(bool visible) = 0;
    // The panels of the last editing mode, given back when a tool that hid them is left.
    virtual bool savedPresetsVisibility() const = 0;
    virtual bool savedAdjustersVisibility() const = 0;

    // User level: 0 none, else 1 to 3; applied at the end of the next transition into editing.
    virtual std::uint64_t userLevel() const = 0;
    virtual void setUserLevel(std::uint64_t level) = 0;
    virtual void adjustPanelsForUserLevels() = 0;

    virtual const void* notificationSender() const = 0;
};
