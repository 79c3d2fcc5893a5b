// Panel visibility, clipped-pixel display and user levels of RVAppStateService.
#include "RVAppStateService.h"

#include "../Protocols/RVAppStateNotifications.h"
#include "RVCore/RVWorkspaceService.h"

namespace {
enum : std::int64_t {
    RVUIIdHisto = 110,
    RVUIIdLayersVisible = 141,
    RVUIIdPresetsVisible = 142,
    RVUIIdAdjustersVisible = 143,
    RVUIIdFilterAdd = 149,
};
}

// Runs the mark's command through the delegate, which is held weakly; once it is gone or before
// one is set, the mark is dropped and the caller's own state change still stands.
void RVAppStateService::sendReactionMark(std::int64_t mark)
{
    if (auto delegate = m_delegate.lock())
        delegate->reactionMark(mark);
}

void RVAppStateService::setPresetsVisible(bool visible, bool saveToDefaults)
{
    if (m_presetsVisible == visible)
        return;
    // The field changes before the mark is sent, so the command sees the new visibility;
    // setAdjustersVisible does it the other way round.
    m_presetsVisible = visible;
    sendReactionMark(RVUIIdPresetsVisible);
    if (saveToDefaults)
        m_panelsStateManager.updatePresetVisibilityValue(visible);
    post(kRVTopbarPresetsVisibleChangeStateNotification, {{kRVStatusKey, visible}});
}

void RVAppStateService::setAdjustersVisible(bool visible, bool saveToDefaults)
{
    if (m_adjustersVisible == visible)
        return;
    // The mark's change-mode rule runs while the old visibility is still in force.
    sendReactionMark(RVUIIdAdjustersVisible);
    m_adjustersVisible = visible;
    if (saveToDefaults)
        m_panelsStateManager.updateAdjusterVisibilityValue(visible);
    post(kRVTopbarAdjustersVisibleChangeStateNotification, {{kRVStatusKey, visible}});
}

void RVAppStateService::setHistogramVisible(bool visible)
{
    // There is no test for an unchanged value here or in setLayersVisible: repeating the same
    // value still rewrites the panel file, posts the toolbar update and sends the mark.
    m_histogramVisible = visible;
    m_panelsStateManager.updatehistogramVisibilityValue(visible);
    post(kRVToolbarUpdateNotification);
    sendReactionMark(RVUIIdHisto);
}

void RVAppStateService::setLayersVisible(bool visible)
{
    m_layersVisible = visible;
    m_panelsStateManager.updateLayersVisibilityValue(visible);
    post(kRVToolbarUpdateNotification);
    sendReactionMark(RVUIIdLayersVisible);
}

void RVAppStateService::setImageInfoAvailable(bool available, bool saveToDefaults)
{
    if (m_imageInfoAvailable == available)
        return;
    m_imageInfoAvailable = available;
    if (saveToDefaults)
        m_panelsStateManager.updateImageInfoVisibilityValue(available);
    post(kRVAppStateShowInfoChangeNotification);
}

void RVAppStateService::setSingleViewMode(bool single)
{
    if (m_singleViewMode == single)
        return;
    m_singleViewMode = single;
    // Switching on collapses the filters before single view is announced. Switching off posts
    // nothing and only stores the value; expandAllFilters adds its own notification.
    if (single) {
        collapseAllFilters();
        post(kRVSingleViewModeNotification);
    }
    m_panelsStateManager.updateSingleViewModeValue(single);
}

void RVAppStateService::collapseAllFilters()
{
    post(kRVCollapseAllFiltersNotification);
}

void RVAppStateService::expandAllFilters()
{
    // Single view is left first, so that the filters are not expanded while it is still in force.
    // When it is already off this call returns at once and the expand notification is posted all
    // the same.
    setSingleViewMode(false);
    post(kRVExpandAllFiltersNotification);
}

void RVAppStateService::setFilterCatalogVisible(bool visible)
{
    if (m_filterCatalogVisible == visible)
        return;
    m_filterCatalogVisible = visible;
    post(kRVFilterCatalogDidChangeVisibility);
    sendReactionMark(RVUIIdFilterAdd);
}

// Editing modes remember the panels the user had, so tools that hide them give them back.
void RVAppStateService::saveAdjustersPresetsMode()
{
    // In a mode outside this list the earlier saved pair stays untouched. Going from RVModeBrush
    // to RVModeCrop and on to RVModeHand therefore brings back what was shown in the brush mode,
    // not the panels hidden for cropping.
    if (!isCurrentMode(modeArray({RVModeHand, RVModeBrush, RVModeGradient, RVModeRadial, RVModeFilterLensCorrection,
                                  RVModeFilterTransform})))
        return;
    m_savedPresetsVisibility = m_presetsVisible;
    m_savedAdjustersVisibility = m_adjustersVisible;
}

void RVAppStateService::restoreAdjustersPresets()
{
    const RVModeList reenterable = modeArray({RVModeVingette, RVModeBiColor, RVModeDodgeBurn, RVModeAdjGradient,
                                              RVModePipette, RVModeSunLightRays});
    // Going from a filter-tuning mode back to the navigation mode leaves the panels as they are
    // now, so a panel opened or closed during tuning is not reset to the saved pair.
    if (isFromMode(reenterable) && m_toMode == m_modeService.navigationMode())
        return;
    if (isToMode(modeArray({RVModeHand, RVModeBrush, RVModeGradient, RVModeRadial, RVModeVingette, RVModeBiColor,
                            RVModeDodgeBurn, RVModeAdjGradient, RVModePipette, RVModeSunLightRays,
                            RVModeFilterLensCorrection, RVModeFilterTransform}))) {
        setAdjustersVisible(m_savedAdjustersVisibility);
        setPresetsVisible(m_savedPresetsVisibility);
    } else {
        // Any other target mode hides both panels. The saved pair is not changed here, so it is
        // still there for the next editing mode.
        setAdjustersVisible(false);
        setPresetsVisible(false);
    }
}

void RVAppStateService::setClippedPixelsModeAvailable(bool available)
{
    if (m_clippedPixelsModeAvailable == available)
        return;
    // Remembers the two flags only when availability is being withdrawn. With cold on and hot off,
    // withdrawing it saves true and false and turns both off; granting it again shows cold pixels
    // and leaves hot ones off.
    if (m_clippedPixelsModeAvailable) {
        m_savedColdPixelsShown = m_coldPixelsShown;
        m_savedHotPixelsShown = m_hotPixelsShown;
    }
    // Must be set before the two calls below, because both setters combine the request with this
    // flag; with the old value, granting availability would show nothing.
    m_clippedPixelsModeAvailable = available;
    setColdPixelsShown(available && m_savedColdPixelsShown);
    setHotPixelsShown(available && m_savedHotPixelsShown);
}

void RVAppStateService::setColdPixelsShown(bool shown)
{
    // A request to show while the mode does not allow it counts as false, so the comparison below
    // is made with the value that would really take effect.
    const bool cold = shown && m_clippedPixelsModeAvailable;
    if (m_coldPixelsShown == cold)
        return;
    m_coldPixelsShown = cold;
    post(kRVClippedPixelsModeDidChangeNotification, {{kRVColdPixelsShownKey, m_coldPixelsShown}});
}

void RVAppStateService::setHotPixelsShown(bool shown)
{
    const bool hot = shown && m_clippedPixelsModeAvailable;
    if (m_hotPixelsShown == hot)
        return;
    m_hotPixelsShown = hot;
    post(kRVClippedPixelsModeDidChangeNotification, {{kRVHotPixelsShownKey, m_hotPixelsShown}});
}

void RVAppStateService::setClippedPixelsShown(bool shown)
{
    const bool both = shown && m_clippedPixelsModeAvailable;
    if (isClippedPixelsShown() == shown || (m_coldPixelsShown == both && m_hotPixelsShown == both))
        return;
    m_coldPixelsShown = both;
    m_hotPixelsShown = both;
    // Both fields are set directly and announced in one notification with both keys; going through
    // the two single setters would post twice, with a half-changed state in between.
    post(kRVClippedPixelsModeDidChangeNotification,
         {{kRVColdPixelsShownKey, m_coldPixelsShown}, {kRVHotPixelsShownKey, m_hotPixelsShown}});
}

void RVAppStateService::adjustPanelsForUserLevels()
{
    if (m_userLevel == 0)
        return;
    // Level 1 shows the presets alone, level 2 adds the adjusters, and level 3 adds the histogram
    // and layers. These two calls write to the panel store only, while the histogram and layers
    // setters below also change the live state.
    m_panelsStateManager.updatePresetVisibilityValue(true);
    m_panelsStateManager.updateAdjusterVisibilityValue(m_userLevel >= 2);
    const bool fullPanels = m_userLevel >= 3;
    setHistogramVisible(fullPanels);
    setLayersVisible(fullPanels);
    // Level 1 leaves the default workspace as it is; level 2 saves "essentials" and level 3 or
    // above "default".
    if (m_userLevel >= 2)
        RVWorkspaceService::saveDefaultWorkspaceByIdentifier(fullPanels ? QStringLiteral("default")
                                                                      : QStringLiteral("essentials"));
    setCompareEnabled(true);
    // Reads back the values stored above, so the next restoreAdjustersPresets that restores the
    // saved pair shows the panels chosen for the level.
    m_savedPresetsVisibility = m_panelsStateManager.presetVisibilityValue();
    m_savedAdjustersVisibility = m_panelsStateManager.adjusterVisibilityValue();
}

void RVAppStateService::applyUserLevel()
{
    if (m_toMode != RVModeHand || m_userLevel == 0)
        return;
    post(RVPresetsShowGroupsPopoverNotification);
    // Clearing the level makes this happen once: later transitions into RVModeHand find 0 and
    // return. A transition to another mode keeps the level for a later one.
    m_userLevel = 0;
}

void RVAppStateService::syncWith(const RVAppStateService* other)
{
    if (!other)
        return;
    // The other window's current mode becomes the target here, while the current mode is reset to
    // unknown, so this state does not claim to be in that mode already.
    m_toMode = other->currentMode();
    m_currentMode = RVModeUnknown;
    setHistogramVisible(other->histogramVisible());
    setLayersVisible(other->layersVisible());
    setImageInfoAvailable(other->isImageInfoAvailable());
    setPresetsVisible(other->isPresetsVisible());
    setAdjustersVisible(other->isAdjustersVisible());
    setSingleViewMode(other->isSingleViewMode());
}
