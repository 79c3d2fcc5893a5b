#pragma once
// The panels of one window: visibility read from and kept in "panels.plist", the visibility saved
// around tools that hide panels, and the user level. Changes post with the owner's sender and send
// the reaction marks of the panel commands.
#include "../Protocols/RVModes.h"
#include "../Protocols/RVPanelsStateProtocol.h"
#include "RVAppStateHelper.h"

#include <QString>
#include <QVariantMap>

#include <functional>

class RVViewStateProtocol;

class RVPanelsState : public RVPanelsStateProtocol {
public:
    using ReactionMarkSender = std::function<void(std::int64_t mark)>;
    // `view` gets compare turned on by a user level.
    RVPanelsState(const void* sender, RVViewStateProtocol& view, ReactionMarkSender sendReactionMark);

    bool isPresetsVisible() const override { return m_presetsVisible; }
    void setPresetsVisible(bool visible, bool saveToDefaults = false) override;
    bool isAdjustersVisible() const override { return m_adjustersVisible; }
    void setAdjustersVisible(bool visible, bool saveToDefaults = false) override;
    bool histogramVisible() const override { return m_histogramVisible; }
    void setHistogramVisible(bool visible) override;
    bool layersVisible() const override { return m_layersVisible; }
    void setLayersVisible(bool visible) override;
    bool isImageInfoAvailable() const override { return m_imageInfoAvailable; }
    void setImageInfoAvailable(bool available, bool saveToDefaults = false) override;
    bool isSingleViewMode() const override { return m_singleViewMode; }
    void setSingleViewMode(bool single) override;
    void collapseAllFilters() override;
    void expandAllFilters() override;
    bool isFilterCatalogVisible() const override { return m_filterCatalogVisible; }
    void setFilterCatalogVisible(bool visible) override;
    bool savedPresetsVisibility() const override { return m_savedPresetsVisibility; }
    bool savedAdjustersVisibility() const override { return m_savedAdjustersVisibility; }
    RVAppStateHelper& panelsStateManager() { return m_panelsStateManager; }

    std::uint64_t userLevel() const override { return m_userLevel; }
    void setUserLevel(std::uint64_t level) override { m_userLevel = level; }
    void adjustPanelsForUserLevels() override;

    const void* notificationSender() const override { return m_sender; }

    // Around transitions: an editing mode being left keeps its panels; the mode entered gets them
    // back, or hides them.
    void saveAdjustersPresetsMode(std::uint64_t leavingMode);
    void restoreAdjustersPresets(std::uint64_t fromMode, std::uint64_t toMode, std::uint64_t navigationMode);
    // At the end of a transition into editing a chosen level opens the looks' groups, once.
    void applyUserLevel(std::uint64_t toMode);
    // Another window's panels, through the setters, without saving.
    void syncWith(const RVPanelsStateProtocol& other);

private:
    void post(const QString& notification, const QVariantMap& userInfo = {});

    const void* m_sender;
    RVViewStateProtocol& m_view;
    ReactionMarkSender m_sendReactionMark;
    RVAppStateHelper m_panelsStateManager;
    bool m_presetsVisible = true;
    bool m_adjustersVisible = true;
    bool m_histogramVisible = true;
    bool m_layersVisible = true;
    bool m_imageInfoAvailable = true;
    bool m_singleViewMode = false;
    bool m_filterCatalogVisible = false;
    bool m_savedPresetsVisibility = true;
    bool m_savedAdjustersVisibility = true;
    std::uint64_t m_userLevel = 0;
};
