// Panel visibility and user levels of a window.
#include "RVPanelsState.h"

#include "../Protocols/RVAppStateNotifications.h"
#include "../Protocols/RVViewStateProtocol.h"
#include "RVCore/RVWorkspaceService.h"
#include "RVFoundation/RVNotificationCenter.h"

namespace {
// The marks the setters below hand to m_sendReactionMark.
enum : std::int64_t {
    RVUIIdHisto = 110,
    RVUIIdLayersVisible = 141,
    RVUIIdPresetsVisible = 142,
    RVUIIdAdjustersVisible = 143,
    RVUIIdFilterAdd = 149,
};
}

// Visibility starts from the stored values. The saved pair starts equal to them, so a restore that
// comes before any save still has the stored panels to give back.
RVPanelsState::RVPanelsState(const void* sender, RVViewStateProtocol& view, ReactionMarkSender sendReactionMark)
    : m_sender(sender), m_view(view), m_sendReactionMark(std::move(sendReactionMark))
{
    m_histogramVisible = m_panelsStateManager.histogramVisibilityValue();
    m_layersVisible = m_panelsStateManager.layersVisibilityValue();
    m_singleViewMode = m_panelsStateManager.singleViewModeValue();
    m_imageInfoAvailable = m_panelsStateManager.imageInfoVisibilityValue();
    m_presetsVisible = m_panelsStateManager.presetVisibilityValue();
    m_adjustersVisible = m_panelsStateManager.adjusterVisibilityValue();
    m_savedPresetsVisibility = m_presetsVisible;
    m_savedAdjustersVisibility = m_adjustersVisible;
}

void RVPanelsState::post(const QString& notification, const QVariantMap& userInfo)
{
    RVNotificationCenter::defaultCenter().post(notification, m_sender, userInfo);
}

// An unchanged value sends no mark, saves nothing and posts nothing. The field is set before the
// mark is sent, the reverse of setAdjustersVisible(), so what the mark runs here sees the new
// visibility.
void RVPanelsState::setPresetsVisible(bool visible, bool saveToDefaults)
{
    if (m_presetsVisible == visible)
        return;
    m_presetsVisible = visible;
    m_sendReactionMark(RVUIIdPresetsVisible);
    if (saveToDefaults)
        m_panelsStateManager.updatePresetVisibilityValue(visible);
    post(kRVTopbarPresetsVisibleChangeStateNotification, {{kRVStatusKey, visible}});
}

void RVPanelsState::setAdjustersVisible(bool visible, bool saveToDefaults)
{
    if (m_adjustersVisible == visible)
        return;
    // The mark's change-mode rule runs while the old visibility is still in force.
    m_sendReactionMark(RVUIIdAdjustersVisible);
    m_adjustersVisible = visible;
    if (saveToDefaults)
        m_panelsStateManager.updateAdjusterVisibilityValue(visible);
    post(kRVTopbarAdjustersVisibleChangeStateNotification, {{kRVStatusKey, visible}});
}

// Has no check for an unchanged value: each call stores, posts and sends the mark again, as does
// setLayersVisible().
void RVPanelsState::setHistogramVisible(bool visible)
{
    m_histogramVisible = visible;
    m_panelsStateManager.updatehistogramVisibilityValue(visible);
    post(kRVToolbarUpdateNotification);
    m_sendReactionMark(RVUIIdHisto);
}

void RVPanelsState::setLayersVisible(bool visible)
{
    m_layersVisible = visible;
    m_panelsStateManager.updateLayersVisibilityValue(visible);
    post(kRVToolbarUpdateNotification);
    m_sendReactionMark(RVUIIdLayersVisible);
}

void RVPanelsState::setImageInfoAvailable(bool available, bool saveToDefaults)
{
    if (m_imageInfoAvailable == available)
        return;
    m_imageInfoAvailable = available;
    if (saveToDefaults)
        m_panelsStateManager.updateImageInfoVisibilityValue(available);
    post(kRVAppStateShowInfoChangeNotification);
}

// Switching on collapses the filters before the mode is announced; switching off is only stored,
// with no notification.
void RVPanelsState::setSingleViewMode(bool single)
{
    if (m_singleViewMode == single)
        return;
    m_singleViewMode = single;
    if (single) {
        collapseAllFilters();
        post(kRVSingleViewModeNotification);
    }
    m_panelsStateManager.updateSingleViewModeValue(single);
}

void RVPanelsState::collapseAllFilters()
{
    post(kRVCollapseAllFiltersNotification);
}

void RVPanelsState::expandAllFilters()
{
    // Single view mode is left first, so it is no longer in force when the filters are told to
    // expand. If it was already off, only the expand notification goes out.
    setSingleViewMode(false);
    post(kRVExpandAllFiltersNotification);
}

void RVPanelsState::setFilterCatalogVisible(bool visible)
{
    if (m_filterCatalogVisible == visible)
        return;
    m_filterCatalogVisible = visible;
    post(kRVFilterCatalogDidChangeVisibility);
    m_sendReactionMark(RVUIIdFilterAdd);
}

// Editing modes remember the panels the user had, so tools that hide them give them back.
void RVPanelsState::saveAdjustersPresetsMode(std::uint64_t leavingMode)
{
    // Leaving another mode keeps the earlier pair. From RVModeHand with presets shown to
    // RVModeCrop, true is saved and the restore hides the panel; leaving RVModeCrop must not save
    // that hidden state, or the return to RVModeHand would keep it hidden.
    if (!RVModeIsIn(leavingMode, modeArray({RVModeHand, RVModeBrush, RVModeGradient, RVModeRadial,
                                            RVModeFilterLensCorrection, RVModeFilterTransform})))
        return;
    m_savedPresetsVisibility = m_presetsVisible;
    m_savedAdjustersVisibility = m_adjustersVisible;
}

void RVPanelsState::restoreAdjustersPresets(std::uint64_t fromMode, std::uint64_t toMode,
                                            std::uint64_t navigationMode)
{
    const RVModeList reenterable = modeArray({RVModeVingette, RVModeBiColor, RVModeDodgeBurn, RVModeAdjGradient,
                                              RVModePipette, RVModeSunLightRays});
    // Going back from one of these tools leaves the panels as they are. Leaving such a tool saves
    // nothing, so a restore would undo what the user showed or hid while in it.
    if (RVModeIsIn(fromMode, reenterable) && toMode == navigationMode)
        return;
    if (RVModeIsIn(toMode, modeArray({RVModeHand, RVModeBrush, RVModeGradient, RVModeRadial, RVModeVingette,
                                      RVModeBiColor, RVModeDodgeBurn, RVModeAdjGradient, RVModePipette,
                                      RVModeSunLightRays, RVModeFilterLensCorrection, RVModeFilterTransform}))) {
        setAdjustersVisible(m_savedAdjustersVisibility);
        setPresetsVisible(m_savedPresetsVisibility);
    } else {
        // Modes outside the list hide both panels; the saved pair is untouched and serves the next
        // restore.
        setAdjustersVisible(false);
        setPresetsVisible(false);
    }
}

// Level 1 stores presets only; level 2 adds adjusters and the essentials workspace; level 3 and up
// also shows histogram and layers and takes the default workspace. Level 0 means nothing is
// pending.
void RVPanelsState::adjustPanelsForUserLevels()
{
    if (m_userLevel == 0)
        return;
    // Presets and adjusters are only stored here, not shown. They reach the window through the
    // saved pair set below, at the next restoreAdjustersPresets() into a mode that shows panels.
    m_panelsStateManager.updatePresetVisibilityValue(true);
    m_panelsStateManager.updateAdjusterVisibilityValue(m_userLevel >= 2);
    const bool fullPanels = m_userLevel >= 3;
    setHistogramVisible(fullPanels);
    setLayersVisible(fullPanels);
    if (m_userLevel >= 2)
        RVWorkspaceService::saveDefaultWorkspaceByIdentifier(fullPanels ? QStringLiteral("default")
                                                                      : QStringLiteral("essentials"));
    m_view.setCompareEnabled(true);
    m_savedPresetsVisibility = m_panelsStateManager.presetVisibilityValue();
    m_savedAdjustersVisibility = m_panelsStateManager.adjusterVisibilityValue();
}

// Acts once, on reaching RVModeHand, then clears the level. adjustPanelsForUserLevels() has to run
// before this, as it does nothing at level 0.
void RVPanelsState::applyUserLevel(std::uint64_t toMode)
{
    if (toMode != RVModeHand || m_userLevel == 0)
        return;
    post(RVPresetsShowGroupsPopoverNotification);
    m_userLevel = 0;
}

// Goes through the setters, so this window's observers hear of the changes. The saved pair is not
// copied; it follows at the next saveAdjustersPresetsMode() that saves.
void RVPanelsState::syncWith(const RVPanelsStateProtocol& other)
{
    setHistogramVisible(other.histogramVisible());
    setLayersVisible(other.layersVisible());
    setImageInfoAvailable(other.isImageInfoAvailable());
    setPresetsVisible(other.isPresetsVisible());
    setAdjustersVisible(other.isAdjustersVisible());
    setSingleViewMode(other.isSingleViewMode());
}
