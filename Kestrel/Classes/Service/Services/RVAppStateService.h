/*
 * Presents the state of one document window as a single interface while keeping little logic of
 * its own: the inline forwarders hand a call to the mode machine, the panels, the view state or
 * the tool settings and return the answer unchanged. No mode or flag is cached here, so a value
 * read through the service agrees with the same value read from the object that owns it. Control
 * also runs the other way, since the mode machine reports its transition steps through the private
 * listener base. Pen and key input joins two concerns inline: the mode comes from the machine and
 * goes with the event to the tool settings.
 */
#pragma once
// The application state of one document window: owns one object per concern (the mode machine,
// the panels, the view state, the tool settings), hands each out, and answers for all of them,
// so that every notification of the window's state has this object as sender. It ties the
// concerns together at the transition steps and owns the window's models. Main thread only.
#include "../Protocols/RVAppStateProtocol.h"
#include "RVModeMachine.h"
#include "RVPanelsState.h"
#include "RVToolSettingsHolder.h"
#include "RVViewState.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <mutex>

// The Qt event types are used here by reference only, so a forward declaration is enough. Code
// that creates an event or reads its contents needs the full Qt header.
class QKeyEvent;
class QTabletEvent;
// Incomplete in this header. A unique_ptr to it can be declared this way, but the full type must
// be visible wherever the pointer is reset or destroyed.
class RVAppStateEventMonitor;

// The listener base is private so that the transition callbacks stay out of the public interface:
// only the class itself can turn a service pointer into an RVModeMachineListener pointer and hand
// it to the machine.
class RVAppStateService : public RVAppStateProtocol, private RVModeMachineListener {
public:
    RVAppStateService();
    // Has to be defined where RVAppStateEventMonitor is complete, because it destroys
    // m_eventMonitor. Defaulting it in this header would make every includer need that type. The
    // same goes for the constructor, which must be able to destroy members already built if a
    // later one throws.
    ~RVAppStateService() override;
    // The object's address is its identity as a notification sender, so a copy would be a
    // different sender to its observers. Declaring the copy operations deleted also suppresses the
    // implicit moves, which keeps the address fixed for the whole life of the object.
    RVAppStateService(const RVAppStateService&) = delete;
    RVAppStateService& operator=(const RVAppStateService&) = delete;

    // These four accessors return references to members held by value. The references stay valid
    // exactly as long as the service does, and callers must not keep them beyond that.
    RVModeMachine& modeMachine() override { return m_modeMachine; }
    RVPanelsState& panelsState() override { return m_panels; }
    RVViewState& viewState() override { return m_view; }
    RVToolSettingsHolder& toolSettings() override { return m_toolSettings; }
    // Observers that filter by sender should compare with this value instead of casting a pointer
    // themselves. With two base classes, a pointer to one of the bases may hold another address
    // than the pointer to the whole object once both are turned into void pointers.
    const void* notificationSender() const override { return this; }

    // Mode machine.
    bool transitStart(std::uint64_t mode) override { return m_modeMachine.transitStart(mode); }
    bool transitStartWithRelease(std::uint64_t mode) override { return m_modeMachine.transitStartWithRelease(mode); }
    bool transitRevert() override { return m_modeMachine.transitRevert(); }
    void onSubbarApplyOrCancel(bool apply) override { m_modeMachine.onSubbarApplyOrCancel(apply); }
    void transitRetain(const QString& tag) override { m_modeMachine.transitRetain(tag); }
    void transitRelease(const QString& tag) override { m_modeMachine.transitRelease(tag); }
    void transitCancel() override { m_modeMachine.transitCancel(); }
    void forceTransit(std::uint64_t mode) override { m_modeMachine.forceTransit(mode); }
    bool isApplyingModeChanges() const override { return m_modeMachine.isApplyingModeChanges(); }
    // Asked of the machine on each call, so two reads around a transition step can give different
    // modes. Code that needs one consistent mode should read it once and keep the value.
    std::uint64_t currentMode() const override { return m_modeMachine.currentMode(); }
    std::uint64_t fromMode() const override { return m_modeMachine.fromMode(); }
    std::uint64_t toMode() const override { return m_modeMachine.toMode(); }
    std::uint64_t transitStep() const { return m_modeMachine.transitStep(); }
    std::int64_t transitCount() const { return m_modeMachine.transitCount(); }
    bool allNotificationSended() const { return m_modeMachine.allNotificationSended(); }
    bool needCancel() const { return m_modeMachine.needCancel(); }
    RVModeService& modeService() override { return m_modeMachine.modeService(); }
    bool isCurrentMode(const RVModeList& modes) const override { return m_modeMachine.isCurrentMode(modes); }
    bool isFromMode(const RVModeList& modes) const override { return m_modeMachine.isFromMode(modes); }
    bool isToMode(const RVModeList& modes) const override { return m_modeMachine.isToMode(modes); }
    bool isMode(std::uint64_t mode, const RVModeList& modes) const override { return m_modeMachine.isMode(mode, modes); }
    void reactionRVUIIdEscReaction() override { m_modeMachine.reactionRVUIIdEscReaction(); }

    // Event monitors: Option and pen proximity reach the settings of the current tool.
    void flagsChanged(const QKeyEvent& event) { m_toolSettings.flagsChanged(currentMode(), event); }
    // The mode is read when the event arrives, so an event delivered after a mode change reaches
    // the settings of the new mode, even if the pen moved before the change.
    void proximityChanged(const QTabletEvent& event) { m_toolSettings.proximityChanged(currentMode(), event); }
    // Takes the pen end as a plain flag where the two handlers above take a Qt event, so a caller
    // without an event object can report a press. The mode is looked up in the same way.
    void tabletToolDidPress(bool eraserEnd) override { m_toolSettings.tabletToolDidPress(currentMode(), eraserEnd); }

    // Panels.
    bool isPresetsVisible() const override { return m_panels.isPresetsVisible(); }
    // A default argument comes from the static type at the call, not from the override that runs.
    // The default here therefore has to equal the one in the interface, or a call through
    // RVAppStateProtocol and a call through this class would pass different values for
    // saveToDefaults. The same rule binds the other setters with this parameter.
    void setPresetsVisible(bool visible, bool saveToDefaults = false) override { m_panels.setPresetsVisible(visible, saveToDefaults); }
    bool isAdjustersVisible() const override { return m_panels.isAdjustersVisible(); }
    void setAdjustersVisible(bool visible, bool saveToDefaults = false) override { m_panels.setAdjustersVisible(visible, saveToDefaults); }
    bool histogramVisible() const override { return m_panels.histogramVisible(); }
    void setHistogramVisible(bool visible) override { m_panels.setHistogramVisible(visible); }
    bool layersVisible() const override { return m_panels.layersVisible(); }
    void setLayersVisible(bool visible) override { m_panels.setLayersVisible(visible); }
    bool isImageInfoAvailable() const override { return m_panels.isImageInfoAvailable(); }
    void setImageInfoAvailable(bool available, bool saveToDefaults = false) override { m_panels.setImageInfoAvailable(available, saveToDefaults); }
    bool isSingleViewMode() const override { return m_panels.isSingleViewMode(); }
    void setSingleViewMode(bool single) override { m_panels.setSingleViewMode(single); }
    void collapseAllFilters() override { m_panels.collapseAllFilters(); }
    void expandAllFilters() override { m_panels.expandAllFilters(); }
    bool isFilterCatalogVisible() const override { return m_panels.isFilterCatalogVisible(); }
    void setFilterCatalogVisible(bool visible) override { m_panels.setFilterCatalogVisible(visible); }
    bool savedPresetsVisibility() const override { return m_panels.savedPresetsVisibility(); }
    bool savedAdjustersVisibility() const override { return m_panels.savedAdjustersVisibility(); }
    // Hands out the panels' helper as a modifiable reference, so changes made through it do not
    // pass through the panel setters of this class.
    RVAppStateHelper& panelsStateManager() { return m_panels.panelsStateManager(); }
    std::uint64_t userLevel() const override { return m_panels.userLevel(); }
    void setUserLevel(std::uint64_t level) override { m_panels.setUserLevel(level); }
    void adjustPanelsForUserLevels() override { m_panels.adjustPanelsForUserLevels(); }
    // Uses the target mode, where the input handlers above use the current one. Replacing toMode()
    // by currentMode() would change which mode the panels are fitted to whenever the two differ,
    // as they can during a transition.
    void applyUserLevel() { m_panels.applyUserLevel(toMode()); }

    // View state.
    bool compareEnabled() const override { return m_view.compareEnabled(); }
    void setCompareEnabled(bool enabled) override { m_view.setCompareEnabled(enabled); }
    bool quickCompareEnabled() const override { return m_view.quickCompareEnabled(); }
    void setQuickCompareEnabled(bool enabled) override { m_view.setQuickCompareEnabled(enabled); }
    bool isImageFullScreen() const override { return m_view.isImageFullScreen(); }
    void setImageFullScreen(bool fullScreen) override { m_view.setImageFullScreen(fullScreen); }
    bool isAnimating() const override { return m_view.isAnimating(); }
    void setAnimating(bool animating) override { m_view.setAnimating(animating); }
    bool isClippedPixelsModeAvailable() const override { return m_view.isClippedPixelsModeAvailable(); }
    void setClippedPixelsModeAvailable(bool available) override { m_view.setClippedPixelsModeAvailable(available); }
    bool isClippedPixelsShown() const override { return m_view.isClippedPixelsShown(); }
    void setClippedPixelsShown(bool shown) override { m_view.setClippedPixelsShown(shown); }
    bool isColdPixelsShown() const override { return m_view.isColdPixelsShown(); }
    void setColdPixelsShown(bool shown) override { m_view.setColdPixelsShown(shown); }
    bool isHotPixelsShown() const override { return m_view.isHotPixelsShown(); }
    void setHotPixelsShown(bool shown) override { m_view.setHotPixelsShown(shown); }
    bool croppedBackgroundValid() const override { return m_view.croppedBackgroundValid(); }
    void setCroppedBackgroundValid(bool valid) override { m_view.setCroppedBackgroundValid(valid); }
    void setCroppedLowResShouldBeUpdated(bool update) override { m_view.setCroppedLowResShouldBeUpdated(update); }
    bool highResImageProcessed() const override { return m_view.highResImageProcessed(); }
    void setHighResImageProcessed(bool processed) override { m_view.setHighResImageProcessed(processed); }
    void configureWithOriginalImage(const QImage& image) override { m_view.configureWithOriginalImage(image); }
    void zoomWithType(std::int64_t type) override { m_view.zoomWithType(type); }
    // Both overloads are forwarded separately, which leaves the choice of animation for the
    // one-argument form to the view state. A class that overrides just one of them hides the other
    // for calls made through that class.
    void zoomWithType(std::int64_t type, bool animated) override { m_view.zoomWithType(type, animated); }
    void zoomWithPercent(double percent) override { m_view.zoomWithPercent(percent); }
    bool isFitToScreen() const override { return m_view.isFitToScreen(); }
    void setFitToScreen(bool v) override { m_view.setFitToScreen(v); }
    bool isZoomInAvailable() const override { return m_view.isZoomInAvailable(); }
    void setZoomInAvailable(bool v) override { m_view.setZoomInAvailable(v); }
    bool isZoomOutAvailable() const override { return m_view.isZoomOutAvailable(); }
    void setZoomOutAvailable(bool v) override { m_view.setZoomOutAvailable(v); }
    bool shouldFitReconfiguredImageToScreen() const override { return m_view.shouldFitReconfiguredImageToScreen(); }
    void setShouldFitReconfiguredImageToScreen(bool v) override { m_view.setShouldFitReconfiguredImageToScreen(v); }
    bool isNeedValidatePresetGroup() const override { return m_view.isNeedValidatePresetGroup(); }
    void setNeedValidatePresetGroup(bool v) override { m_view.setNeedValidatePresetGroup(v); }
    bool fileMenuValidationFlag() const override { return m_view.fileMenuValidationFlag(); }
    void setFileMenuValidationFlag(bool v) override { m_view.setFileMenuValidationFlag(v); }
    bool optionKeyPressed() const override { return m_view.optionKeyPressed(); }
    // Writes the flag of the view state only. The key event handler flagsChanged goes to the tool
    // settings and does not set this flag, so a caller that needs both informed has to make both
    // calls.
    void setOptionKeyPressed(bool v) override { m_view.setOptionKeyPressed(v); }
    std::int64_t selectedBackgroundColorIdx() const override { return m_view.selectedBackgroundColorIdx(); }
    void setSelectedBackgroundColorIdx(std::int64_t v) override { m_view.setSelectedBackgroundColorIdx(v); }
    double imageScale() const override { return m_view.imageScale(); }
    void setImageScale(double v) override { m_view.setImageScale(v); }

    // Tool settings.
    RVBrushSettings& brushSettings() override { return m_toolSettings.brushSettings(); }
    RVCropModeSettings& cropModeSettings() override { return m_toolSettings.cropModeSettings(); }
    RVEraseSettings& eraseSettings() override { return m_toolSettings.eraseSettings(); }
    RVDenoiseSettings& denoiseSettings() override { return m_toolSettings.denoiseSettings(); }
    RVTransformSettings& transformSettings() override { return m_toolSettings.transformSettings(); }
    RVCloneAndStampSettings& cloneAndStampSettings() override { return m_toolSettings.cloneAndStampSettings(); }
    // Returned as a raw pointer, which conveys no ownership, while the shared pointers below can
    // be kept by the caller. Use it at the call site instead of storing it.
    RVBrushStepsProtocol* brushStepsForMode(std::uint64_t mode) override { return m_toolSettings.brushStepsForMode(mode); }
    std::shared_ptr<RVFilterSettingsProtocol> currentModeFilterSettings() const override { return m_toolSettings.currentModeFilterSettings(); }
    // Taken by value and moved on: a caller that passes a temporary or moves its pointer in pays
    // for no extra reference count, and one that passes a copy keeps its own share.
    void setCurrentModeFilterSettings(std::shared_ptr<RVFilterSettingsProtocol> settings) override { m_toolSettings.setCurrentModeFilterSettings(std::move(settings)); }
    // From here on the settings come as shared pointers. A caller that holds one keeps the object
    // alive even if the tool settings let go of theirs, which the references returned by the
    // getters above cannot do.
    std::shared_ptr<RVPipetSettings> pipetSettings() const override { return m_toolSettings.pipetSettings(); }
    std::shared_ptr<RVVignetteSettings> vignetteSettings() const override { return m_toolSettings.vignetteSettings(); }
    std::shared_ptr<RVBiColorSettings> biColorSettings() const override { return m_toolSettings.biColorSettings(); }
    std::shared_ptr<RVAdjustableGradientSettings> adjustableGradientSettings() const override { return m_toolSettings.adjustableGradientSettings(); }
    std::shared_ptr<RVSunLightRaysSettings> sunLightRaysSettings() const override { return m_toolSettings.sunLightRaysSettings(); }
    std::shared_ptr<RVDodgeBurnSettings> dodgeBurnSettings() const override { return m_toolSettings.dodgeBurnSettings(); }
    std::shared_ptr<RVImageProcessorProtocol> workingProcessor() const override { return m_toolSettings.workingProcessor(); }
    void setWorkingProcessor(std::shared_ptr<RVImageProcessorProtocol> processor) override { m_toolSettings.setWorkingProcessor(std::move(processor)); }
    void focusAreaWithConfiguration(const QVariantMap& configuration) override { m_toolSettings.focusAreaWithConfiguration(configuration); }
    void focusAreaDidChange(const QVariantMap& region) override { m_toolSettings.focusAreaDidChange(region); }
    void gradientToolAddModeButtonClicked() override { m_toolSettings.gradientToolAddModeButtonClicked(); }
    void gradientToolSubtractModeButtonClicked() override { m_toolSettings.gradientToolSubtractModeButtonClicked(); }
    void radialGradientToolInvertButtonClicked() override { m_toolSettings.radialGradientToolInvertButtonClicked(); }

    // The window as a whole.
    void createNewPreset() override;
    // Copies another window's mode and panels (nothing without one).
    void syncWith(const RVAppStateService* other);
    // A manager must have been set before this call, since the pointer is dereferenced without a
    // check. The reference does not extend the manager's life: after setOverlayPixelsManager()
    // puts another in place, one obtained earlier may refer to a destroyed object, so fetch it
    // anew for each use.
    RVOverlayPixelsManager& overlayPixelsManager() override { return *m_overlayPixelsManager; }
    void setOverlayPixelsManager(std::shared_ptr<RVOverlayPixelsManager> manager);
    // Returned by value, so the caller's share keeps the model alive even if setDebugModel()
    // installs another one in the meantime.
    std::shared_ptr<RVCorDebugModel> debugModel() const override;
    void setDebugModel(std::shared_ptr<RVCorDebugModel> model);
    std::shared_ptr<RVImageOrientationModel> imageOrientationModel() override;
    // Only replaces the pointer: no notification is sent, and observers registered with the
    // previous model are not carried over to the new one. The previous model is destroyed here if
    // the service held the last share of it.
    void setImageOrientationModel(std::shared_ptr<RVImageOrientationModel> model) { m_imageOrientationModel = std::move(model); }
    std::shared_ptr<RVActiveFilterModel> activeFilterModel() override;
    // As with the orientation model, a plain replacement without any notice to observers; an empty
    // pointer is accepted and clears the member.
    void setActiveFilterModel(std::shared_ptr<RVActiveFilterModel> model) { m_activeFilterModel = std::move(model); }
    QWidget* currentWindow() const override { return m_currentWindow; }
    // The window is not owned. The QPointer turns null when the widget is destroyed, so
    // currentWindow() then returns null instead of a dangling pointer, and callers have to check
    // for it.
    void setCurrentWindow(QWidget* window) override { m_currentWindow = window; }
    // Gives an empty pointer once the delegate is gone, so test the result before use. While the
    // caller holds the result, the delegate cannot be destroyed in the middle of a call.
    std::shared_ptr<RVAppStateDelegateProtocol> delegate() const { return m_delegate.lock(); }
    // Held weakly so that a delegate which owns this service does not form an ownership cycle with
    // it. Somebody else must therefore keep the delegate alive; setting it here does not.
    void setDelegate(std::weak_ptr<RVAppStateDelegateProtocol> delegate) override { m_delegate = std::move(delegate); }

private:
    // RVModeMachineListener: the panels and the view follow the transitions.
    void transitionWillStart() override;
    // Private here yet callable by the mode machine, because access is checked against the
    // listener type through which the call is made. Other code cannot trigger a transition step by
    // calling these on the service.
    void transitionDidPostEscape() override;
    void transitionDidPostEnd() override;
    void transitionWillRecordEnd() override;
    void sendReactionMark(std::int64_t mark);

    // Mutable so that a const member such as debugModel() can lock it.
    mutable std::mutex m_debugModelMutex;
    std::shared_ptr<RVCorDebugModel> m_debugModel;
    std::unique_ptr<RVAppStateEventMonitor> m_eventMonitor;
    // Members are built in this order and destroyed in reverse. The view and the panels therefore
    // exist before the mode machine whose transitions they follow, and outlive it; moving the
    // machine above them would break both.
    RVViewState m_view;
    RVPanelsState m_panels;
    RVModeMachine m_modeMachine;
    // Declared after the mode machine, so it is built later and destroyed earlier. A constructor
    // argument taken from the machine would be usable here, but not the other way round.
    RVToolSettingsHolder m_toolSettings;
    std::shared_ptr<RVImageOrientationModel> m_imageOrientationModel;
    std::shared_ptr<RVOverlayPixelsManager> m_overlayPixelsManager;
    std::shared_ptr<RVActiveFilterModel> m_activeFilterModel;
    QPointer<QWidget> m_currentWindow;
    std::weak_ptr<RVAppStateDelegateProtocol> m_delegate;
};
