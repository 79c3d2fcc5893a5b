// Loading a document's image: as part of the window's transition into editing, held at its
// post-escape step until the engine answers.
#include "Application/Document/Model/RVDocument.h"

#include "Application/Document/Model/RVDocumentEnvironment.h"
#include "Application/Document/Model/RVDocumentFactory.h"
#include "Application/Protocols/RVDocumentNotification.h"
#include "Application/Document/Package/RVPackageFiles.h"
#include "Application/Document/Validation/RVContentValidationService.h"
#include "Common/Classes/RVAnalyticsEvents/RVTrackUserAction.h"
#include "Common/Helpers/GXCommon.h"
#include "Common/Progress/RVProgress.h"
#include "Service/Protocols/RVAppStateNotifications.h"
#include "Service/Protocols/RVTransitTag.h"
#include "Service/Services/RVAppStateService.h"
#include "Service/Services/RVImageOrientationModel.h"

#include "RVClasses/RVLogCoordinator.h"
#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVImageProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/Protocols/RVPresetModelProtocol.h"
#include "RVCore/RVCoreNotifications.h"
#include "RVCore/RVImageUtils.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVStartupTrace.h"
#include "RVFoundation/RVUserDefaults.h"
#include "RVServices/RVSApplication.h"
#include "RVServices/RVSLocalization.h"
#include "RVServices/RVSPluginModeManager.h"

#include <QFileInfo>

namespace {
const QString kHasLaunchedOnceKey = QStringLiteral("RVHasLaunchedOnce");
const QString kCrashContextOriginalImagePathKey = QStringLiteral("RVCrashHandlerContextsUserInfoOriginalImagePathKey");
const QString kAutoEnhancerLookName = QStringLiteral("AI Auto Enhancer");
const QString kAutoEnhancerGroup = QStringLiteral("Professional");
constexpr int kPhotosExtensionFailureStatus = 527;
// The delays are in seconds. In full screen the loading sheet waits this long, so a load answered
// sooner shows no sheet at all.
constexpr double kFullScreenProgressDelay = 2.0;
constexpr double kDenoisingProgressDelay = 10.0;
constexpr double kFailureEndingDelay = 0.1;
constexpr double kHostPluginsCheckDelay = 0.4;
constexpr double kHostPluginsRetryInterval = 0.2;
// Modes whose tool works on the edited layer.
const RVModeList kEditedLayerModes{RVModeBrush,    RVModeCrop,     RVModeGradient, RVModeRadial,
                                   RVModeVingette, RVModeBiColor,  RVModeDodgeBurn, RVModeAdjGradient,
                                   RVModePipette,  RVModeSunLightRays};

QString lastPathComponent(const QString& path)
{
    return QFileInfo(path).fileName();
}

RVDocumentEnvironment& env()
{
    return RVDocumentEnvironment::shared();
}
} // namespace

// Resumes the history registration a load switched off, once, at the latest when it goes.
class RVHistoryRegistrationPause {
public:
    explicit RVHistoryRegistrationPause(std::weak_ptr<RVHistoryManagerProtocol> history) : m_history(std::move(history)) {}
    ~RVHistoryRegistrationPause() { resume(); }
    RVHistoryRegistrationPause(const RVHistoryRegistrationPause&) = delete;
    RVHistoryRegistrationPause& operator=(const RVHistoryRegistrationPause&) = delete;
    void resume()
    {
        if (auto h = m_history.lock())
            h->setDisableHistoryRegistration(false);
        // Dropping the pointer makes a second call do nothing. loadDidAnswer resumes early, and
        // without this the destructor would clear the flag again, even if the completion had set
        // it meanwhile.
        m_history.reset();
    }
private:
    std::weak_ptr<RVHistoryManagerProtocol> m_history;
};

// Shared between one load call, its delayed progress step and its answer.
struct RVDocument::LoadState {
    // Cleared by the completion, so that the delayed progress step of this load does not raise a
    // sheet after the answer. Each load call has its own flag.
    bool stillLoading = true;
};

// Stores the path only when none is set, so a document that already has one keeps it. Loading
// starts here only when a window is attached; otherwise addWindowController starts it once the
// window comes.
void RVDocument::setURL(const QUrl& url, const QString& typeName)
{
    if (m_originalImagePath.isEmpty()) {
        m_originalImagePath = url.toLocalFile();
        m_originalImageName = lastPathComponent(m_originalImagePath);
    }
    if (env().launchMode() == RVLaunchModePlugin) {
        RV_LOG_INFO(QStringLiteral("Plugin started with url: %1 type: %2").arg(url.toString(), typeName));
        const auto& plugin = RVSPluginModeManager::sharedManager();
        // In plug-in mode the host's name for the image wins, and it replaces the stored name even
        // when the path was set earlier. With an empty host name and the image path /a/photo.tif,
        // the name becomes photo.tif.
        m_originalImageName = plugin.originalImageName().isEmpty() ? lastPathComponent(plugin.imagePath())
                                                                   : plugin.originalImageName();
    }
    const auto state = appState();
    if (state->currentMode() == RVModeOnboarding) {
        QVariantMap info;
        if (!typeName.isEmpty())
            info.insert(QStringLiteral("typeName"), typeName);
        RVNotificationCenter::defaultCenter().post(kRVOnboardingAutoCompleteNotification, state.get(), info);
        return;
    }
    if (!windowControllers().isEmpty())
        loadModel();
}

void RVDocument::addWindowController(QWidget* window)
{
    // Adding the same window twice would queue a second load, so a repeat is ignored.
    if (!window || windowControllers().contains(window))
        return;
    appState()->setCurrentWindow(window);
    m_windows << QPointer<QWidget>(window);
    auto& defaults = RVUserDefaults::standard();
    if (!defaults.boolForKey(kHasLaunchedOnceKey))
        defaults.setValue(kHasLaunchedOnceKey, true);
    if (m_originalImagePath.isEmpty())
        return;
    // The onboarding screen comes first and starts loading when it ends.
    if (isShowUserOboarding() && !env().onboardingAlreadyShown() && env().launchMode() != RVLaunchModePlugin)
        return;
    std::weak_ptr<RVDocument> weak = weak_from_this();
    // Loading is queued rather than run inside this call. By the time it runs the document may be
    // gone or closed, so both are checked.
    RVScheduler::main().async([weak] {
        if (auto self = weak.lock(); self && !self->m_closed)
            self->loadModel();
    });
}

namespace {

// A notification handler that calls `method` on the document for as long as it lives.
std::function<void(const RVNotification&)> whileAlive(const std::weak_ptr<RVDocument>& weak, void (RVDocument::*method)())
{
    // The strong pointer taken here keeps the document alive for the whole call, even if the
    // method drops its last other owner.
    return [weak, method](const RVNotification&) {
        if (auto self = weak.lock())
            ((*self).*method)();
    };
}

} // namespace

// Has to run before transitStart, so that the post-escape notification finds its observer even
// when it is posted during that call. Only notifications from this document's own state are
// observed.
void RVDocument::observeTransitions()
{
    const auto state = appState();
    auto call = [weak = weak_from_this()](void (RVDocument::*method)()) { return whileAlive(weak, method); };
    auto& center = RVNotificationCenter::defaultCenter();
    m_postEscapeObserver = center.observe(kRVTransitPostEscapeNotification, state.get(), call(&RVDocument::appTransitPostEscape));
    observeModeChanges();
}

void RVDocument::observeModeChanges()
{
    const auto state = appState();
    auto call = [weak = weak_from_this()](void (RVDocument::*method)()) { return whileAlive(weak, method); };
    auto& center = RVNotificationCenter::defaultCenter();
    // Made only when missing, because loadModel can reach this method twice, directly and through
    // observeTransitions. unloadModel drops the start observer, so the next loadModel makes that
    // one again.
    if (!m_transitEndObserver)
        m_transitEndObserver = center.observe(kRVTransitEndNotification, state.get(), call(&RVDocument::appTransitEnd));
    if (!m_transitStartObserver)
        m_transitStartObserver = center.observe(kRVTransitStartNotification, state.get(), call(&RVDocument::appTransitStart));
}

// Lets the transition into RVModeHand do the loading: its post-escape notification reaches
// appTransitPostEscape, which holds the transition and loads. When the state is in that mode
// already there is no transition to wait for, so loading runs directly.
void RVDocument::loadModel()
{
    const auto state = appState();
    // Every transition of the loaded document is reported (the console follows the mode).
    observeModeChanges();
    if (state->currentMode() == RVModeHand) {
        loadDocument();
        return;
    }
    observeTransitions();
    if (state->transitStart(RVModeHand))
        state->transitRelease(RV_TRANSIT_TAG);
}

// Posts the change check with the apply flag while the window is still set on the state, then lets
// the window go. The processor and m_documentLoaded stay, so a later loadDocument takes the short
// path that only restores the history.
void RVDocument::unloadModel()
{
    const auto state = appState();
    RVNotificationCenter::defaultCenter().post(kRVTransitChangeCheckNotification, state.get(), {{kRVApplyMode, true}});
    m_transitStartObserver.reset();
    state->setCurrentWindow(nullptr);
}

void RVDocument::appTransitStart()
{
    env().modeDidChange();
}

void RVDocument::appTransitPostEscape()
{
    // Inside the photo-library extension its own controller handles this step.
    if (env().launchMode() == RVLaunchModePhotosExtension)
        return;
    // The already-loaded path of loadDocumentWithCompletion returns without releasing a hold, so
    // none is taken for a loaded document. The tag is kept because the release has to name the
    // same one; while it is non-empty a hold is in place and a second is not taken.
    if (!m_documentLoaded && m_loadHoldTag.isEmpty()) {
        m_loadHoldTag = RV_TRANSIT_TAG;
        appState()->transitRetain(m_loadHoldTag);
    }
    // Dropped before loading, so that later transitions do not start the load again; loadModel
    // sets it up anew when needed.
    m_postEscapeObserver.reset();
    loadDocument();
}

void RVDocument::appTransitEnd()
{
    env().modeDidChange();
    const auto state = appState();
    // A user level was just chosen on the onboarding screen; the state resets it after this step.
    if (state->currentMode() == RVModeHand && state->userLevel() != 0)
        applyAutoEnhancerLook();
}

// Installs the look as a single history step: it registers the action name, installs the layers
// with registration off, then records the change. Without a processor, a look of that name or a
// history manager it does nothing.
void RVDocument::applyAutoEnhancerLook()
{
    if (!m_imageProcessor)
        return;
    RVPresetModelPtr look;
    for (const auto& preset : env().loadPresetsFromGroupIdentifier(kAutoEnhancerGroup))
        if (preset && preset->name() == kAutoEnhancerLookName) {
            look = preset;
            break;
        }
    const auto layer = m_imageProcessor->activeLayer();
    const auto history = layer ? layer->historyManager() : m_imageProcessor->historyManager();
    if (!look || !history)
        return;
    history->registerHistoryWithActionName(
        RVSLocalization::localizedStringForKey(QStringLiteral("Preset %1: Activated")).arg(look->name()));
    // The look's layers arrive as one step, not one per layer.
    history->setDisableHistoryRegistration(true);
    env().installLayersCreatedWithPreset(look, m_imageProcessor.get());
    history->setDisableHistoryRegistration(false);
    history->recordChange();
}

// The completion runs at once for an empty path or a loaded document. Otherwise it runs when the
// engine's answer is accepted or cancelled while the document exists, but not after a failed load,
// where failLoad clears the progress and closes the document instead.
void RVDocument::loadDocumentWithCompletion(std::function<void()> completion)
{
    if (m_originalImagePath.isEmpty()) {
        if (completion)
            completion();
        return;
    }
    RVCrashLogContextSetValue(kCrashContextOriginalImagePathKey, m_originalImagePath);
    if (m_documentLoaded) {
        appState()->setWorkingProcessor(m_imageProcessor);
        historyManager()->restoreHistory();
        if (completion)
            completion();
        return;
    }

    auto state = std::make_shared<LoadState>();
    std::weak_ptr<RVDocument> weak = weak_from_this();
    if (env().isFullScreenPresentation()) {
        RVScheduler::main().cancel(m_loadingProgressTask);
        m_loadingProgressTask = RVScheduler::main().after(kFullScreenProgressDelay, [weak, state] {
            if (auto self = weak.lock(); self && state->stillLoading) {
                self->m_loadingProgressTask = 0;
                self->showLoadingProgress();
            }
        });
    } else {
        showLoadingProgress();
    }

    // The raw check gets the original when it is a regular file, else its cached copy. With no
    // cached copy, cachedUrlForPath hands the same path back.
    const QString fileToTest = RVPackageFiles::isRegularFile(m_originalImagePath)
                                   ? m_originalImagePath
                                   : cachedUrlForPath(m_originalImagePath).toLocalFile();
    // Only a raw image opened directly gets the retitling step; a document read from or saved as a
    // package has m_fileURL set.
    if (RVImageUtils::isRawImage(fileToTest) && m_fileURL.isEmpty()) {
        RVScheduler::main().cancel(m_denoisingTask);
        m_denoisingTask = RVScheduler::main().after(kDenoisingProgressDelay, [weak] {
            if (auto self = weak.lock()) {
                self->m_denoisingTask = 0;
                self->showDenoisingProgress();
            }
        });
    }

    load([weak, state, completion] {
        auto self = weak.lock();
        if (!self)
            return;
        // Set first, so that code run by the transition release or by the completion already sees
        // a loaded document.
        self->m_documentLoaded = true;
        RVScheduler::main().cancel(self->m_denoisingTask);
        RVScheduler::main().cancel(self->m_loadingProgressTask);
        self->m_denoisingTask = self->m_loadingProgressTask = 0;
        state->stillLoading = false;
        self->hideProgress();
        // The transition held since appTransitPostEscape goes on from here, after the sheet is
        // gone. A load started directly by loadModel has no tag and nothing to release.
        if (!self->m_loadHoldTag.isEmpty()) {
            self->appState()->transitRelease(self->m_loadHoldTag);
            self->m_loadHoldTag.clear();
        }
        if (completion)
            completion();
    });
}

void RVDocument::makeImageProcessor()
{
    if (m_imageProcessor)
        return;
    auto processor = RVDocumentFactory::shared().makeImageProcessor(imageProcessorConcreteProtocol());
    if (!processor)
        return;
    // Has to come before configureImageProcessor, which works on the member and returns early when
    // it is null.
    setImageProcessor(processor);
    configureImageProcessor();
}

void RVDocument::configureImageProcessor()
{
    if (!m_imageProcessor)
        return;
    if (const auto history = historyManager())
        m_imageProcessor->setHistoryManager(history);
    appState()->imageOrientationModel()->setProcessor(m_imageProcessor);

    // Notifications are matched by the sender's address, so this has to be the protocol-typed
    // pointer. With multiple inheritance, a pointer to the same object through another base can
    // have a different value.
    const void* sender = static_cast<const RVImageProcessorProtocol*>(m_imageProcessor.get());
    std::weak_ptr<RVDocument> weak = weak_from_this();
    auto& center = RVNotificationCenter::defaultCenter();
    m_hardStateStartObserver = center.observe(kRVImageProcessorHardStateStartChangeNotification, sender,
                                              [weak](const RVNotification&) {
                                                  if (auto self = weak.lock())
                                                      self->needShowProcessingProgress();
                                              });
    m_hardStateFinishObserver = center.observe(kRVImageProcessorHardStateFinishChangeNotification, sender,
                                               [weak](const RVNotification&) {
                                                   if (auto self = weak.lock())
                                                       self->needHideProcessingProgress();
                                               });
}

void RVDocument::needShowProcessingProgress()
{
    if (m_closed)
        return;
    RVProgress::beginProgressForWindow(appState()->currentWindow(),
                                       RVSLocalization::localizedStringForKey(QStringLiteral("Processing...")));
}

void RVDocument::needHideProcessingProgress()
{
    // Whoever began the sheet on the window (this document or a tool), the change has finished.
    RVProgress::endProgressForWindow(appState()->currentWindow());
}

// Switches history registration off and asks the engine for the image; the rest happens in the
// answer. An accepted answer goes to loadDidAnswer. One that comes after the processor was
// replaced or invalidated, or the document closed, is treated as cancelled.
void RVDocument::load(std::function<void()> completion)
{
    makeImageProcessor();
    const auto processor = m_imageProcessor;
    // This failure comes before registration is switched off and before the load is counted, so
    // neither has to be undone.
    if (!processor) {
        RV_LOG_ERROR(QStringLiteral("no image processor for %1").arg(m_originalImagePath));
        failToOpen();
        return;
    }
    const auto history = historyManager();
    history->setDisableHistoryRegistration(true);
    RVNotificationCenter::defaultCenter().post(RVDocumentNotification::loadStarted(), notificationSender());
    RVGenericAction::openImageInRAW(RVImageUtils::isRawImage(m_originalImagePath)).fire();

    std::weak_ptr<RVDocument> weakSelf = weak_from_this();
    std::weak_ptr<RVImageProcessorProtocol> weakProcessor = processor;
    std::weak_ptr<RVHistoryManagerProtocol> weakHistory = history;
    // Counted from here until the answer (or until the answer can no longer come).
    struct LoadInProgress {
        LoadInProgress() { ++loadsInProgressCount(); }
        ~LoadInProgress() { --loadsInProgressCount(); }
    };
    // Shared, because std::function needs a copyable callable. The count falls when the last copy
    // goes, so a callback that is dropped without being called is taken off too.
    auto counted = std::make_shared<LoadInProgress>();
    processor->loadImageFromURLs(
        urlsToLoad(), precachedJpgURLs(), true, true,
        [weakSelf, weakProcessor, weakHistory, completion, counted](bool ok, RVImagePtr image, QString error) mutable {
            // Has to come before loadDidAnswer: failLoad asks whether loadsInProgress() is 0, and
            // this load must not count itself. When two pictures both fail, the first sees 1 and
            // leaves the report waiting, the second sees 0 and has it shown at once.
            counted.reset();
            // Registration comes back on whatever path the answer takes.
            RVHistoryRegistrationPause pause(weakHistory);
            auto self = weakSelf.lock();
            auto processor = weakProcessor.lock();
            // A load stopped by closing the document answers here too: no alert for it.
            if (!self || !processor || self->m_imageProcessor != processor || processor->isInvalid() || self->m_closed) {
                // Called for a cancelled load too, so that the progress sheet and the transition
                // hold set up by loadDocumentWithCompletion are let go.
                if (completion)
                    completion();
                if (self)
                    RVNotificationCenter::defaultCenter().post(RVDocumentNotification::loadCancelled(),
                                                               self->notificationSender());
                return;
            }
            if (!ok && !error.isEmpty())
                RV_LOG_ERROR(QStringLiteral("!load(%1): %2").arg(self->m_originalImagePath, error));
            self->loadDidAnswer(processor, ok, image, completion, pause);
        });
}

int& RVDocument::loadsInProgressCount()
{
    static int count = 0;
    return count;
}

int RVDocument::loadsInProgress()
{
    return loadsInProgressCount();
}

// Checks the answer, then sets up the edit in order: history, application state, default
// workspace, host look, layer name. All of this runs with history registration off, so that
// opening an image does not add steps to the user's history.
void RVDocument::loadDidAnswer(const RVImageProcessorPtr& processor, bool ok, const RVImagePtr& image,
                               const std::function<void()>& completion, RVHistoryRegistrationPause& pause)
{
    RVStartupTrace::mark(QStringLiteral("first load answered"));
    const QSizeF canvas = processor->canvasSize();
    if (!ok || !image) {
        // Resumed by hand because failToOpen closes the document, and the destructor of the pause
        // would run only after that.
        pause.resume();
        failToOpen();
        return;
    }
    // The size tested is the engine's canvas after loading, not the size of the returned image.
    if (!RVContentValidationService::isValidImageSize(canvas)) {
        pause.resume();
        failLoad(GXCommon::messageTextForAlertType(RVAlertTypeImageBelowMinimumSize),
                 GXCommon::informativeTextForAlertType(RVAlertTypeImageBelowMinimumSize), RVContentValidationResultTooSmall);
        return;
    }

    setProcessedThumbnail(image);
    const auto history = historyManager();
    // Chooses between two starts. A level read from a package, 0 included, restores the saved
    // history; kHistoryLevelNotFound (-1) marks a new image, whose active layer gets the default
    // workspace instead.
    const bool historyFound = levelOfHistoryNeededToApply() != kHistoryLevelNotFound;
    if (historyFound) {
        history->restoreHistory();
    }
    const auto state = appState();
    state->configureWithOriginalImage(image->CGImage());
    state->setWorkingProcessor(processor);
    if (!historyFound)
        env().resetActiveLayerToDefaultWorkspace(processor.get());

    const std::uint64_t launchMode = env().launchMode();
    if (launchMode == RVLaunchModePlugin)
        applyHostLook();
    else if (launchMode == RVLaunchModeStandalone)
        scheduleHostPluginsCheck();

    // An initial layer that already has a name keeps it, except in the photo-library extension,
    // where the image's name replaces it each time.
    if (const auto initial = processor->initialLayer();
        initial && (initial->name().isEmpty() || launchMode == RVLaunchModePhotosExtension))
        initial->setName(m_originalImageName);

    // Registration is back before the completion runs, so changes made by it or by the released
    // transition are registered.
    pause.resume();
    if (completion)
        completion();

    // Asks about the target mode as well, since a transition into one of these modes may still be
    // under way when the load ends.
    if (RVModeIsIn(state->currentMode(), kEditedLayerModes) || state->isToMode(kEditedLayerModes))
        processor->setEditedLayer(processor->activeLayer());
    if (const auto& debugWindow = RVDocumentEnvironment::shared().showDebugWindowIfAsked)
        debugWindow(*this);
    RVEditImageScreenAction::startEditing().fire();
    RVUsageScreens::fileGenericEventsUnder(RVUsageScreens::kEditing);
    RVNotificationCenter::defaultCenter().post(kRVDocumentDidLoad, notificationSender());
}

int64_t RVDocument::levelOfHistoryNeededToApply() const
{
    return m_historyLevelToApply;
}

// Installs the look a host passed along with the image. Both its name and its ID must be present,
// though only the ID is used to find it; an unknown ID leaves the image as loaded. Called from
// loadDidAnswer while registration is off, so unlike applyAutoEnhancerLook it records no step of
// its own.
void RVDocument::applyHostLook()
{
    const auto& plugin = RVSPluginModeManager::sharedManager();
    if (plugin.pluginOwner() != RVPluginOwnerLightroom || plugin.presetName().isEmpty() || plugin.presetID().isEmpty())
        return;
    const auto look = env().extractPresetWithUUID(plugin.presetID());
    if (!look)
        return;
    const auto state = appState();
    state->setNeedValidatePresetGroup(true);
    env().installLayersCreatedWithPreset(look, m_imageProcessor.get());
    state->setNeedValidatePresetGroup(false);
}

void RVDocument::failToOpen()
{
    failLoad(RVSLocalization::localizedStringForKey(QStringLiteral("The file \"%1\" could not be opened."))
                 .arg(lastPathComponent(m_originalImagePath)),
             RVSLocalization::localizedStringForKey(
                 QStringLiteral("It may be damaged or use a file format that %1 doesn\u2019t recognize."))
                 .arg(RVSApplication::nameString()),
             RVContentValidationResultUnreadable);
}

// Ends the load and the document: the progress goes first, then the document closes with its
// windows, the user is told, and after a short delay the ending for the launch mode runs.
void RVDocument::failLoad(const QString& message, const QString& informative, std::int64_t reason)
{
    // Nothing of the load may keep the window busy once the user is told.
    RVScheduler::main().cancel(m_denoisingTask);
    RVScheduler::main().cancel(m_loadingProgressTask);
    m_denoisingTask = m_loadingProgressTask = 0;
    hideProgress();

    RV_LOG_WARNING(QStringLiteral("not opened: %1 (%2)").arg(m_originalImagePath, message));
    const std::uint64_t launchMode = env().launchMode();
    // Captures only the launch mode, since the document is closed by then and may be gone when the
    // delayed step runs.
    const auto ending = [launchMode] {
        RVScheduler::main().after(kFailureEndingDelay, [launchMode] {
            switch (launchMode) {
            case RVLaunchModePlugin:
                RVSPluginModeManager::sharedManager().cancelEditImage();
                break;
            case RVLaunchModePhotosExtension:
                env().exitProcess(kPhotosExtensionFailureStatus);
                break;
            default:
                env().openEmptyDocument();
                break;
            }
        });
    };
    // The refused picture leaves the screen with its window before the user is told; the ending
    // puts up the one window that follows.
    const QList<QPointer<QWidget>> windows = m_windows;
    // The window list is copied beforehand because close() lets the document's windows go. A
    // QPointer turns null when its window is deleted, which the loop tests.
    close();
    for (const QPointer<QWidget>& window : windows)
        if (window)
            window->close();
    // Pictures that fail together (several files opened at once) are told in one report once no
    // other picture is loading, and what follows comes once the user has read it.
    if (reason != RVContentValidationResultValid && env().reportUnopenedFile) {
        // The ending is handed over rather than run here, as the report may still be waiting for
        // other pictures.
        env().reportUnopenedFile(lastPathComponent(m_originalImagePath), reason, ending, loadsInProgress() == 0);
        return;
    }
    env().showAlert(message, informative);
    ending();
}

void RVDocument::scheduleHostPluginsCheck()
{
    if (m_hostPluginsChecked)
        return;
    std::weak_ptr<RVDocument> weak = weak_from_this();
    RVScheduler::main().cancel(m_hostPluginsTask);
    m_hostPluginsTask = RVScheduler::main().after(kHostPluginsCheckDelay, [weak] {
        if (auto self = weak.lock())
            self->runHostPluginsCheckStep();
    });
}

// The check waits while the window shows a progress sheet, looking again every 0.2 s.
void RVDocument::runHostPluginsCheckStep()
{
    m_hostPluginsTask = 0;
    // Tested again because the document may have been closed, or the check done, during the wait.
    if (m_hostPluginsChecked || m_closed)
        return;
    if (m_appState && RVProgress::isProgressActive(m_appState->currentWindow())) {
        std::weak_ptr<RVDocument> weak = weak_from_this();
        m_hostPluginsTask = RVScheduler::main().after(kHostPluginsRetryInterval, [weak] {
            if (auto self = weak.lock())
                self->runHostPluginsCheckStep();
        });
        return;
    }
    // Set before the call, so that a load finishing while the check runs does not schedule
    // another.
    m_hostPluginsChecked = true;
    env().checkHostPlugins();
}

void RVDocument::showLoadingProgress()
{
    // One sheet per document: beginning another would overwrite the stored request, and
    // hideProgress could then no longer end the first.
    if (m_progressRequest)
        return;
    m_progressRequest = RVProgress::beginProgressForWindow(
        appState()->currentWindow(), RVSLocalization::localizedStringForKey(QStringLiteral("Loading...")), nullptr, false);
}

void RVDocument::showDenoisingProgress()
{
    RVProgress::setTitle(RVSLocalization::localizedStringForKey(QStringLiteral("RAW Processing...")),
                         appState()->currentWindow());
}

void RVDocument::hideProgress()
{
    // Only the document's own sheet: another request on the window keeps its sheet.
    if (!m_progressRequest)
        return;
    RVProgress::endProgress(m_progressRequest, false);
    m_progressRequest = 0;
}

// Looks for a cached copy, makes one only from a regular file, and otherwise falls back to the
// path itself. The result can therefore name something that is not a regular file, which is why
// urlsToLoad tests it again.
QUrl RVDocument::cachedUrlForPath(const QString& path)
{
    const auto history = historyManager();
    QString cached = history ? history->cachedPathForTextureWithPath(path) : QString();
    // Caching reads the file: a folder, pipe or device named by a package is never read.
    if (cached.isEmpty() && history && RVPackageFiles::isRegularFile(path))
        cached = history->updateCacheTextureWithPath(path);
    return QUrl::fromLocalFile(cached.isEmpty() ? path : cached);
}

QList<QUrl> RVDocument::urlsToLoad()
{
    if (m_originalImagePath.isEmpty())
        return {};
    // A path from a package is opened only when it names a regular file; else its cached copy.
    if (RVPackageFiles::isRegularFile(m_originalImagePath))
        return {QUrl::fromLocalFile(m_originalImagePath)};
    // When a package names an original that has since been moved, the test above fails and the
    // cached copy is used. With no cached copy the same path comes back, fails the test below, and
    // the list stays empty.
    const QUrl cached = cachedUrlForPath(m_originalImagePath);
    if (RVPackageFiles::isRegularFile(cached.toLocalFile()))
        return {cached};
    return {};
}

QList<QUrl> RVDocument::precachedJpgURLs() const
{
    if (m_precachedJpgPath.isEmpty())
        return {};
    return {QUrl::fromLocalFile(m_precachedJpgPath)};
}
