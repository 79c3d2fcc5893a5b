#pragma once
// The application state of one document window: the mode machine (start, change check, pre-escape,
// post-escape, pre-enter, post-enter, end, each announced with this object as sender; holds; cancel;
// the apply flag), the mode history, panel visibility kept in "panels.plist", view flags, the tool
// settings objects and the user level. Main thread only.
#include "../Protocols/RVAppStateProtocol.h"
#include "RVAppStateHelper.h"
#include "RVModeService.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <QVariantMap>

#include "RVFoundation/RVScheduler.h"

#include <memory>
#include <mutex>
#include <optional>

class QKeyEvent;
class RVCorDebugModel;
class RVImageOrientationModel;
class QTabletEvent;

class RVActiveFilterModel;
class RVAppStateEventMonitor;
class RVBrushSettings;
class RVCloneAndStampSettings;
class RVCropModeSettings;
class RVDenoiseSettings;
class RVEraseSettings;
class RVFilterSettingsProtocol;
class RVImageProcessorProtocol;
class RVOverlayPixelsManager;
class RVTransformSettings;
class RVPipetSettings;
class RVVignetteSettings;
class RVBiColorSettings;
class RVAdjustableGradientSettings;
class RVSunLightRaysSettings;
class RVDodgeBurnSettings;

class RVAppStateService : public RVAppStateProtocol {
public:
    RVAppStateService();
    ~RVAppStateService() override;
    RVAppStateService(const RVAppStateService&) = delete;
    RVAppStateService& operator=(const RVAppStateService&) = delete;

    // Mode machine.
    bool transitStart(std::uint64_t mode) override;
    bool transitStartWithRelease(std::uint64_t mode) override;
    bool transitRevert() override;
    void onSubbarApplyOrCancel(bool apply) override;
    void transitRetain(const QString& tag) override;
    void transitRelease(const QString& tag) override;
    void transitCancel() override;
    void forceTransit(std::uint64_t mode) override;
    bool isApplyingModeChanges() const override { return m_needApply; }

    std::uint64_t currentMode() const override { return m_currentMode; }
    std::uint64_t fromMode() const override { return m_fromMode; }
    std::uint64_t toMode() const override { return m_toMode; }
    std::uint64_t transitStep() const { return m_transitStep; }
    std::int64_t transitCount() const { return m_transitCount; }
    bool allNotificationSended() const { return m_allNotificationSended; }
    bool needCancel() const { return m_needCancel; }
    RVModeService& modeService() override { return m_modeService; }

    bool isCurrentMode(const RVModeList& modes) const override { return RVModeIsIn(m_currentMode, modes); }
    bool isFromMode(const RVModeList& modes) const override { return RVModeIsIn(m_fromMode, modes); }
    bool isToMode(const RVModeList& modes) const override { return RVModeIsIn(m_toMode, modes); }
    bool isMode(std::uint64_t mode, const RVModeList& modes) const override { return RVModeIsIn(mode, modes); }

    void reactionRVUIIdEscReaction() override;
    // Event monitors: Option and pen proximity reach the settings of the current tool.
    void flagsChanged(const QKeyEvent& event);
    void proximityChanged(const QTabletEvent& event);
    // A pen touched the canvas with its eraser end or its tip.
    void tabletToolDidPress(bool eraserEnd);

    // Panels.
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
    void collapseAllFilters();
    void expandAllFilters();
    bool isFilterCatalogVisible() const override { return m_filterCatalogVisible; }
    void setFilterCatalogVisible(bool visible) override;
    bool savedPresetsVisibility() const { return m_savedPresetsVisibility; }
    bool savedAdjustersVisibility() const { return m_savedAdjustersVisibility; }
    RVAppStateHelper& panelsStateManager() { return m_panelsStateManager; }

    // View flags.
    bool compareEnabled() const override { return m_compareEnabled && !m_quickCompareEnabled; }
    void setCompareEnabled(bool enabled) override;
    bool quickCompareEnabled() const override { return m_quickCompareEnabled; }
    void setQuickCompareEnabled(bool enabled) override;
    bool isImageFullScreen() const override { return m_imageFullScreen; }
    void setImageFullScreen(bool fullScreen) override;
    bool isAnimating() const override { return m_animating; }
    void setAnimating(bool animating) override;

    // Clipped pixels: shown only while the mode makes them available.
    bool isClippedPixelsModeAvailable() const { return m_clippedPixelsModeAvailable; }
    void setClippedPixelsModeAvailable(bool available);
    bool isClippedPixelsShown() const { return m_coldPixelsShown || m_hotPixelsShown; }
    void setClippedPixelsShown(bool shown);
    bool isColdPixelsShown() const { return m_coldPixelsShown; }
    void setColdPixelsShown(bool shown);
    bool isHotPixelsShown() const { return m_hotPixelsShown; }
    void setHotPixelsShown(bool shown);

    // Preview state.
    bool croppedBackgroundValid() const { return m_croppedBackgroundValid; }
    void setCroppedBackgroundValid(bool valid);
    void setCroppedLowResShouldBeUpdated(bool update);
    bool highResImageProcessed() const { return m_highResImageProcessed; }
    void setHighResImageProcessed(bool processed);
    void configureWithOriginalImage(const QImage& image);
    void zoomWithType(std::int64_t type);
    void zoomWithType(std::int64_t type, bool animated);
    void zoomWithPercent(double percent);
    void createNewPreset();
    void focusAreaWithConfiguration(const QVariantMap& configuration);
    void focusAreaDidChange(const QVariantMap& region);
    void gradientToolAddModeButtonClicked();
    void gradientToolSubtractModeButtonClicked();
    void radialGradientToolInvertButtonClicked();

    // Plain flags and values, set by the preview, the menus and the looks panel.
    bool isFitToScreen() const { return m_fitToScreen; }
    void setFitToScreen(bool v) { m_fitToScreen = v; }
    bool isZoomInAvailable() const { return m_zoomInAvailable; }
    void setZoomInAvailable(bool v) { m_zoomInAvailable = v; }
    bool isZoomOutAvailable() const { return m_zoomOutAvailable; }
    void setZoomOutAvailable(bool v) { m_zoomOutAvailable = v; }
    bool shouldFitReconfiguredImageToScreen() const { return m_shouldFitReconfiguredImageToScreen; }
    void setShouldFitReconfiguredImageToScreen(bool v) { m_shouldFitReconfiguredImageToScreen = v; }
    bool isNeedValidatePresetGroup() const { return m_needValidatePresetGroup; }
    void setNeedValidatePresetGroup(bool v) { m_needValidatePresetGroup = v; }
    bool fileMenuValidationFlag() const { return m_fileMenuValidationFlag; }
    void setFileMenuValidationFlag(bool v) { m_fileMenuValidationFlag = v; }
    bool optionKeyPressed() const { return m_optionKeyPressed; }
    void setOptionKeyPressed(bool v) { m_optionKeyPressed = v; }
    std::int64_t selectedBackgroundColorIdx() const { return m_selectedBackgroundColorIdx; }
    void setSelectedBackgroundColorIdx(std::int64_t v) { m_selectedBackgroundColorIdx = v; }
    double imageScale() const { return m_imageScale; }
    void setImageScale(double v) { m_imageScale = v; }

    // User level: 0 none, else 1 to 3; applied at the end of the next transition into editing.
    std::uint64_t userLevel() const override { return m_userLevel; }
    void setUserLevel(std::uint64_t level) override { m_userLevel = level; }
    void adjustPanelsForUserLevels() override;
    void applyUserLevel();

    // Copies another window's mode and panels (nothing without one).
    void syncWith(const RVAppStateService* other);

    // Owned objects.
    RVOverlayPixelsManager& overlayPixelsManager() { return *m_overlayPixelsManager; }
    void setOverlayPixelsManager(std::shared_ptr<RVOverlayPixelsManager> manager);
    // Read from the render paths too; the model itself can be replaced whole at any time.
    std::shared_ptr<RVCorDebugModel> debugModel() const;
    void setDebugModel(std::shared_ptr<RVCorDebugModel> model);
    std::shared_ptr<RVImageOrientationModel> imageOrientationModel();
    void setImageOrientationModel(std::shared_ptr<RVImageOrientationModel> model) { m_imageOrientationModel = std::move(model); }
    std::shared_ptr<RVActiveFilterModel> activeFilterModel();
    void setActiveFilterModel(std::shared_ptr<RVActiveFilterModel> model) { m_activeFilterModel = std::move(model); }
    RVBrushSettings& brushSettings();
    RVCropModeSettings& cropModeSettings();
    RVEraseSettings& eraseSettings();
    RVDenoiseSettings& denoiseSettings();
    RVTransformSettings& transformSettings();
    RVCloneAndStampSettings& cloneAndStampSettings();

    std::shared_ptr<RVFilterSettingsProtocol> currentModeFilterSettings() const { return m_currentModeFilterSettings; }
    void setCurrentModeFilterSettings(std::shared_ptr<RVFilterSettingsProtocol> settings);
    // Typed views of the current filter settings: null unless it is of that class.
    std::shared_ptr<RVPipetSettings> pipetSettings() const;
    std::shared_ptr<RVVignetteSettings> vignetteSettings() const;
    std::shared_ptr<RVBiColorSettings> biColorSettings() const;
    std::shared_ptr<RVAdjustableGradientSettings> adjustableGradientSettings() const;
    std::shared_ptr<RVSunLightRaysSettings> sunLightRaysSettings() const;
    std::shared_ptr<RVDodgeBurnSettings> dodgeBurnSettings() const;

    std::shared_ptr<RVImageProcessorProtocol> workingProcessor() const { return m_workingProcessor; }
    void setWorkingProcessor(std::shared_ptr<RVImageProcessorProtocol> processor);

    QWidget* currentWindow() const { return m_currentWindow; }
    void setCurrentWindow(QWidget* window) { m_currentWindow = window; }
    std::shared_ptr<RVAppStateDelegateProtocol> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<RVAppStateDelegateProtocol> delegate) override { m_delegate = std::move(delegate); }

private:
    void advance();
    void runChangeCheck();
    void runStep(const QString& notification);
    void runEnd();
    void runCancel();
    void postModes(const QString& notification);
    void post(const QString& notification, const QVariantMap& userInfo = {});
    void sendReactionMark(std::int64_t mark);
    void saveAdjustersPresetsMode();
    void restoreAdjustersPresets();
    bool isStartRefused(std::uint64_t mode) const;
    void runDeferredStart();

    // Transition state.
    std::uint64_t m_currentMode = RVModeUnknown;
    std::uint64_t m_fromMode = RVModeUnknown;
    std::uint64_t m_toMode = RVModeUnknown;
    std::uint64_t m_transitStep = 0;
    std::int64_t m_transitCount = 0;
    bool m_allNotificationSended = true;
    bool m_needApply = false;
    bool m_needCancel = false;
    bool m_applyOfNextStart = true;   // false only for the revert a sub-bar Cancel starts
    bool m_applyOfTransition = true;
    int m_endStepDepth = 0;
    // A start asked for from inside an end step waits for the next main-queue turn, so that the
    // first transition finishes its end updates; releases of its start hold are counted meanwhile.
    struct DeferredStart {
        std::uint64_t mode = 0;
        bool apply = true;
        std::int64_t releases = 0;
    };
    std::optional<DeferredStart> m_deferredStart;
    RVTaskToken m_deferredToken = 0;

    RVModeService m_modeService;
    RVAppStateHelper m_panelsStateManager;
    std::unique_ptr<RVAppStateEventMonitor> m_eventMonitor;

    // Panels.
    bool m_presetsVisible = true;
    bool m_adjustersVisible = true;
    bool m_histogramVisible = true;
    bool m_layersVisible = true;
    bool m_imageInfoAvailable = true;
    bool m_singleViewMode = false;
    bool m_filterCatalogVisible = false;
    bool m_savedPresetsVisibility = true;
    bool m_savedAdjustersVisibility = true;

    // Flags.
    bool m_compareEnabled = false;
    bool m_quickCompareEnabled = false;
    bool m_imageFullScreen = false;
    bool m_animating = false;
    bool m_clippedPixelsModeAvailable = false;
    bool m_coldPixelsShown = false;
    bool m_hotPixelsShown = false;
    bool m_savedColdPixelsShown = false;
    bool m_savedHotPixelsShown = false;
    bool m_croppedBackgroundValid = false;
    bool m_highResImageProcessed = false;
    bool m_fitToScreen = false;
    bool m_zoomInAvailable = false;
    bool m_zoomOutAvailable = false;
    bool m_shouldFitReconfiguredImageToScreen = false;
    bool m_needValidatePresetGroup = false;
    bool m_fileMenuValidationFlag = false;
    bool m_optionKeyPressed = false;
    std::int64_t m_selectedBackgroundColorIdx = 9223372036854775807LL;
    double m_imageScale = 0;
    std::uint64_t m_userLevel = 0;

    mutable std::mutex m_debugModelMutex;
    std::shared_ptr<RVCorDebugModel> m_debugModel;
    std::shared_ptr<RVImageOrientationModel> m_imageOrientationModel;
    std::shared_ptr<RVOverlayPixelsManager> m_overlayPixelsManager;
    std::shared_ptr<RVActiveFilterModel> m_activeFilterModel;
    std::unique_ptr<RVBrushSettings> m_brushSettings;
    std::unique_ptr<RVCropModeSettings> m_cropModeSettings;
    std::unique_ptr<RVEraseSettings> m_eraseSettings;
    std::unique_ptr<RVDenoiseSettings> m_denoiseSettings;
    std::unique_ptr<RVTransformSettings> m_transformSettings;
    std::unique_ptr<RVCloneAndStampSettings> m_cloneAndStampSettings;
    std::shared_ptr<RVFilterSettingsProtocol> m_currentModeFilterSettings;
    std::shared_ptr<RVImageProcessorProtocol> m_workingProcessor;
    QPointer<QWidget> m_currentWindow;
    std::weak_ptr<RVAppStateDelegateProtocol> m_delegate;
};
