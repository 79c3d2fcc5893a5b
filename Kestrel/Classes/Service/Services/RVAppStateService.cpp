// Creation of RVAppStateService, its owned objects and its view flags.
#include "RVAppStateService.h"

#include "../Protocols/RVAppStateNotifications.h"
#include "../Settings/RVBrushSettings.h"
#include "../Settings/RVEraseSettings.h"
#include "../Settings/RVFilterSettings.h"
#include "../Settings/RVToolSettings.h"
#include "RVActiveFilterModel.h"
#include "RVAppStateEventMonitor.h"
#include "RVCorDebugModel.h"
#include "RVImageOrientationModel.h"
#include "RVOverlayPixelsManager.h"

#include "RVFoundation/RVNotificationCenter.h"

RVAppStateService::RVAppStateService()
{
    m_debugModel = std::make_shared<RVCorDebugModel>();
    m_eventMonitor = std::make_unique<RVAppStateEventMonitor>(this);
    m_histogramVisible = m_panelsStateManager.histogramVisibilityValue();
    m_layersVisible = m_panelsStateManager.layersVisibilityValue();
    m_singleViewMode = m_panelsStateManager.singleViewModeValue();
    m_imageInfoAvailable = m_panelsStateManager.imageInfoVisibilityValue();
    m_presetsVisible = m_panelsStateManager.presetVisibilityValue();
    m_adjustersVisible = m_panelsStateManager.adjusterVisibilityValue();
    m_savedPresetsVisibility = m_presetsVisible;
    m_savedAdjustersVisibility = m_adjustersVisible;
    m_overlayPixelsManager = std::make_shared<RVOverlayPixelsManager>();
}

RVAppStateService::~RVAppStateService()
{
    if (m_deferredToken)
        RVScheduler::main().cancel(m_deferredToken);
}

void RVAppStateService::flagsChanged(const QKeyEvent& event)
{
    if (m_currentMode == RVModeErase)
        eraseSettings().flagsChanged(event);
    else if (m_currentMode == RVModeBrush)
        brushSettings().flagsChanged(event);
}

void RVAppStateService::proximityChanged(const QTabletEvent& event)
{
    if (m_currentMode == RVModeErase)
        eraseSettings().proximityChanged(event);
    else if (m_currentMode == RVModeBrush)
        brushSettings().proximityChanged(event);
}

void RVAppStateService::tabletToolDidPress(bool eraserEnd)
{
    if (m_currentMode == RVModeErase)
        eraseSettings().syncTabletEraser(eraserEnd);
    else if (m_currentMode == RVModeBrush)
        brushSettings().syncTabletEraser(eraserEnd);
}

void RVAppStateService::setCompareEnabled(bool enabled)
{
    if (m_compareEnabled == enabled)
        return;
    m_compareEnabled = enabled;
    post(kRVTopbarCompareNotification, {{kRVFlagKey, enabled}});
}

void RVAppStateService::setQuickCompareEnabled(bool enabled)
{
    if (m_quickCompareEnabled == enabled)
        return;
    m_quickCompareEnabled = enabled;
    post(kRVTopbarQuickCompareNotification, {{kRVFlagKey, enabled}});
}

void RVAppStateService::setImageFullScreen(bool fullScreen)
{
    if (m_imageFullScreen == fullScreen)
        return;
    m_imageFullScreen = fullScreen;
    post(kRVImageFullScreenDidChangeNotification);
}

void RVAppStateService::setAnimating(bool animating)
{
    if (m_animating == animating)
        return;
    m_animating = animating;
    post(kRVAnimatingStatusDidChange);
}

void RVAppStateService::setCroppedBackgroundValid(bool valid)
{
    const bool becameValid = valid && !m_croppedBackgroundValid;
    m_croppedBackgroundValid = valid;
    if (becameValid)
        RVNotificationCenter::defaultCenter().postOnMainThread(RVCroppedBackgroundDidBecomeValidNotification, this);
}

void RVAppStateService::setCroppedLowResShouldBeUpdated(bool)
{
    RVNotificationCenter::defaultCenter().postOnMainThread(RVCroppedLowResShouldBeUpdatedNotification, this);
}

void RVAppStateService::setHighResImageProcessed(bool processed)
{
    m_highResImageProcessed = processed;
    post(kRVHighResImageProcessedStateDidChange);
}

void RVAppStateService::configureWithOriginalImage(const QImage& image)
{
    RVNotificationCenter::defaultCenter().postOnMainThread(kRVPreviewConfigureOriginalImageNotification, this,
                                                           {{kRVOriginalImageKey, image}});
}

void RVAppStateService::setWorkingProcessor(std::shared_ptr<RVImageProcessorProtocol> processor)
{
    if (m_workingProcessor == processor)
        return;
    m_workingProcessor = std::move(processor);
    RVNotificationCenter::defaultCenter().postOnMainThread(kRVWorkingProcessorDidChange, this);
}

void RVAppStateService::zoomWithType(std::int64_t type)
{
    post(kRVPreviewDidSelectedZoomNotification, {{kRVZoomTypeKey, qint64(type)}});
}

void RVAppStateService::zoomWithType(std::int64_t type, bool animated)
{
    post(kRVPreviewDidSelectedZoomNotification, {{kRVZoomTypeKey, qint64(type)}, {kRVZoomAnimatedKey, animated}});
}

void RVAppStateService::zoomWithPercent(double percent)
{
    post(kRVPreviewDidSelectedZoomNotification, {{kRVZoomTypeKey, qint64(5)}, {kRVZoomPercentKey, percent}});
}

void RVAppStateService::createNewPreset()
{
    post(kRVToolbarCreateNewPresetNotification);
}

void RVAppStateService::focusAreaWithConfiguration(const QVariantMap& configuration)
{
    post(kRVToolbarFocusAreaAppearanceNotification, configuration);
}

void RVAppStateService::focusAreaDidChange(const QVariantMap& region)
{
    post(kRVToolbarFocusAreaRegionDidChangeNotification, region);
}

void RVAppStateService::gradientToolAddModeButtonClicked()
{
    post(kRVMaskChangeModeNotification, {{kRVMaskModeKey, qint64(0)}});
}

void RVAppStateService::gradientToolSubtractModeButtonClicked()
{
    post(kRVMaskChangeModeNotification, {{kRVMaskModeKey, qint64(1)}});
}

void RVAppStateService::radialGradientToolInvertButtonClicked()
{
    post(kRVRadialGradientToolDidInvertNotification, {{kRVMaskModeKey, qint64(1)}});
}

void RVAppStateService::setOverlayPixelsManager(std::shared_ptr<RVOverlayPixelsManager> manager)
{
    if (manager)
        m_overlayPixelsManager = std::move(manager);
}

std::shared_ptr<RVCorDebugModel> RVAppStateService::debugModel() const
{
    std::lock_guard lock(m_debugModelMutex);
    return m_debugModel;
}

void RVAppStateService::setDebugModel(std::shared_ptr<RVCorDebugModel> model)
{
    std::lock_guard lock(m_debugModelMutex);
    m_debugModel = std::move(model);
}

std::shared_ptr<RVImageOrientationModel> RVAppStateService::imageOrientationModel()
{
    if (!m_imageOrientationModel)
        m_imageOrientationModel = std::make_shared<RVImageOrientationModel>();
    return m_imageOrientationModel;
}

std::shared_ptr<RVActiveFilterModel> RVAppStateService::activeFilterModel()
{
    if (!m_activeFilterModel)
        m_activeFilterModel = std::make_shared<RVActiveFilterModel>();
    return m_activeFilterModel;
}

template <typename T, typename... Args>
static T& madeOnFirstUse(std::unique_ptr<T>& slot, Args&&... args)
{
    if (!slot)
        slot = std::make_unique<T>(std::forward<Args>(args)...);
    return *slot;
}

RVBrushSettings& RVAppStateService::brushSettings() { return madeOnFirstUse(m_brushSettings); }
RVCropModeSettings& RVAppStateService::cropModeSettings() { return madeOnFirstUse(m_cropModeSettings); }
RVEraseSettings& RVAppStateService::eraseSettings() { return madeOnFirstUse(m_eraseSettings, this); }
RVDenoiseSettings& RVAppStateService::denoiseSettings() { return madeOnFirstUse(m_denoiseSettings); }
RVTransformSettings& RVAppStateService::transformSettings() { return madeOnFirstUse(m_transformSettings); }
RVCloneAndStampSettings& RVAppStateService::cloneAndStampSettings() { return madeOnFirstUse(m_cloneAndStampSettings); }

void RVAppStateService::setCurrentModeFilterSettings(std::shared_ptr<RVFilterSettingsProtocol> settings)
{
    m_currentModeFilterSettings = std::move(settings);
}

std::shared_ptr<RVPipetSettings> RVAppStateService::pipetSettings() const
{
    return std::dynamic_pointer_cast<RVPipetSettings>(m_currentModeFilterSettings);
}
std::shared_ptr<RVVignetteSettings> RVAppStateService::vignetteSettings() const
{
    return std::dynamic_pointer_cast<RVVignetteSettings>(m_currentModeFilterSettings);
}
std::shared_ptr<RVBiColorSettings> RVAppStateService::biColorSettings() const
{
    return std::dynamic_pointer_cast<RVBiColorSettings>(m_currentModeFilterSettings);
}
std::shared_ptr<RVAdjustableGradientSettings> RVAppStateService::adjustableGradientSettings() const
{
    return std::dynamic_pointer_cast<RVAdjustableGradientSettings>(m_currentModeFilterSettings);
}
std::shared_ptr<RVSunLightRaysSettings> RVAppStateService::sunLightRaysSettings() const
{
    return std::dynamic_pointer_cast<RVSunLightRaysSettings>(m_currentModeFilterSettings);
}
std::shared_ptr<RVDodgeBurnSettings> RVAppStateService::dodgeBurnSettings() const
{
    return std::dynamic_pointer_cast<RVDodgeBurnSettings>(m_currentModeFilterSettings);
}
