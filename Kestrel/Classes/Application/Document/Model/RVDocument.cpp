/*
 * Holds the state of one open document and connects it to the services around it. Application
 * state, validator, reaction, progress coordinator, export service and history manager are made on
 * first use, nearly all through the document factory, and then kept. Setters for the processor,
 * history, thumbnail and image name ignore an unchanged value and otherwise store it before
 * posting a notification, so observers read the new state. Closing stops the work, clears the
 * history and lets go of windows and observers.
 */
#include "Application/Document/Model/RVDocument.h"
#include "Application/Document/Export/RVExportService.h"

#include "Application/Document/Model/RVDocumentEnvironment.h"
#include "Application/Document/Model/RVDocumentFactory.h"
#include "Application/Protocols/RVDocumentNotification.h"
#include "Service/Protocols/RVInjectableProtocols.h"
#include "Service/Services/RVAppStateService.h"
#include "Service/Services/RVUserInterfaceService.h"
#include "Service/Settings/RVBrushSettings.h"

#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVImageProtocol.h"
#include "RVCore/RVImageUtils.h"
#include "RVFoundation/RVUserDefaults.h"
#include "RVServices/RVSApplication.h"

#include <QFileInfo>

namespace {
const QString kLastSavedFileDirectoryKey = QStringLiteral("RVLastSavedFileDirectory");
constexpr double kPreviewSide = 100;
} // namespace

RVDocument::RVDocument() = default;

RVDocument::~RVDocument()
{
    // Observers go with their registrations; pending steps hold the document weakly.
    RVScheduler::main().cancel(m_denoisingTask);
    RVScheduler::main().cancel(m_loadingProgressTask);
    RVScheduler::main().cancel(m_hostPluginsTask);
    if (m_imageProcessor)
        m_imageProcessor->cancelProcessingQueue();
}

// Reads the member directly, so asking for the sender does not create the state; until it exists
// the answer is null.
const void* RVDocument::appStateSender() const
{
    return m_appState.get();
}

// The window asks through a const protocol; the state is still made on first use.
std::shared_ptr<RVAppStateProtocol> RVDocument::applicationState() const
{
    return const_cast<RVDocument*>(this)->appState();
}

bool RVDocument::isDocumentEdited() const
{
    return const_cast<RVDocument*>(this)->hasChanges();
}

// Closing goes ahead without a question when the document is already closed, has no changes, runs
// in plugin mode, or no confirmation hook is installed. Otherwise the hook's answer decides.
bool RVDocument::windowShouldClose()
{
    const auto& environment = RVDocumentEnvironment::shared();
    if (m_closed || !hasChanges() || environment.launchMode() == RVLaunchModePlugin)
        return true;
    return !environment.confirmCloseWithChanges || environment.confirmCloseWithChanges(*this);
}

// Follows the same precedence as historyManager() but creates nothing, so it can be null.
const void* RVDocument::historyManagerSender() const
{
    return m_alternateHistoryManager ? m_alternateHistoryManager.get() : m_historyManager.get();
}

const void* RVDocument::brushSettingsSender() const
{
    return &const_cast<RVDocument*>(this)->appState()->brushSettings();
}

bool RVDocument::brushSettingsShowMask() const
{
    return const_cast<RVDocument*>(this)->appState()->brushSettings().showMask();
}

void RVDocument::setProcessorShowMask(bool show)
{
    if (m_imageProcessor)
        m_imageProcessor->setShowMask(show);
}

bool RVDocument::hiddenMark(std::int64_t mark)
{
    const auto validator = this->validator();
    return validator && validator->hiddenMark(mark);
}

// The environment's hooks are optional here and in the two key methods below; an unset hook counts
// as not handled or not allowed.
bool RVDocument::performKeyCommand(const QKeyEvent& event)
{
    const auto& handle = RVDocumentEnvironment::shared().handleKeyCommand;
    return handle && handle(*this, event);
}

bool RVDocument::imageFullScreenAllowsKey(RVUnicodeValues key)
{
    const auto& allows = RVDocumentEnvironment::shared().imageFullScreenAllowsKey;
    return allows && allows(key);
}

bool RVDocument::executeKey(RVUnicodeValues key)
{
    const auto& execute = RVDocumentEnvironment::shared().executeKey;
    return execute && execute(*this, key);
}

std::int64_t RVDocument::markForKey(RVUnicodeValues key)
{
    return RVUserInterfaceService::sharedInstance().markForUnicodeValues(key);
}

std::shared_ptr<RVAppStateProtocol> RVDocument::appState()
{
    return appStateService();
}

// The delegate is set through weak_from_this, so the document has to be owned by a shared_ptr
// before the first call. From a constructor the reference would be empty. Being weak, it also
// keeps state and document from owning each other.
std::shared_ptr<RVAppStateService> RVDocument::appStateService()
{
    if (!m_appState) {
        m_appState = RVDocumentFactory::shared().makeAppState();
        if (m_appState)
            m_appState->setDelegate(std::weak_ptr<RVAppStateDelegateProtocol>(weak_from_this()));
    }
    return m_appState;
}

std::shared_ptr<RVUIValidatorProtocol> RVDocument::validator()
{
    if (!m_validator)
        m_validator = RVDocumentFactory::shared().makeValidator(*this);
    return m_validator;
}

std::shared_ptr<RVUIReactionProtocol> RVDocument::reaction()
{
    if (!m_reaction)
        m_reaction = RVDocumentFactory::shared().makeReaction(*this);
    return m_reaction;
}

std::shared_ptr<RVProgressDelegate> RVDocument::progressCoordinator()
{
    if (!m_progressCoordinator)
        m_progressCoordinator = RVDocumentFactory::shared().makeProgressCoordinator(*this);
    return m_progressCoordinator;
}

// The service gets a weak reference for the same reason as the application state does: the
// document owns the service, and a strong one back would keep both alive.
std::shared_ptr<RVExportService> RVDocument::exportService()
{
    if (!m_exportService)
        m_exportService = std::make_shared<RVExportService>(weak_from_this());
    return m_exportService;
}

void RVDocument::generateImageForExport(std::function<void(const RVImagePtr& image)> completion, QSizeF newSize,
                                        std::int64_t colorSpace, std::uint64_t depth)
{
    // The engine's reason is dropped on this route; the completion sees a failure only as a null
    // image.
    exportService()->generateImageForExport([completion = std::move(completion)](const RVImagePtr& image, const QString&) {
        if (completion)
            completion(image);
    }, newSize, colorSpace, depth);
}

void RVDocument::reactionMark(std::int64_t mark)
{
    if (auto r = reaction())
        r->reactionMark(mark);
}

void RVDocument::reactionMarkWithObject(std::int64_t mark, const QVariant& object)
{
    if (auto r = reaction())
        r->reactionMarkWithObject(mark, object);
}

RVHistoryManagerPtr RVDocument::newHistoryManager()
{
    return RVDocumentFactory::shared().makeHistoryManager();
}

RVHistoryManagerPtr RVDocument::historyManager()
{
    // An alternate manager, while set, hides the document's own one, which stays untouched and
    // takes over again once the alternate is set to null.
    if (m_alternateHistoryManager)
        return m_alternateHistoryManager;
    if (!m_historyManager)
        m_historyManager = newHistoryManager();
    return m_historyManager;
}

void RVDocument::setHistoryManager(const RVHistoryManagerPtr& manager)
{
    if (manager == m_historyManager)
        return;
    m_historyManager = manager;
    RVNotificationCenter::defaultCenter().post(kRVMainModelDidChangeHistoryManagerNotification, notificationSender());
}

void RVDocument::setAlternateHistoryManager(const RVHistoryManagerPtr& manager)
{
    if (manager == m_alternateHistoryManager)
        return;
    m_alternateHistoryManager = manager;
    RVNotificationCenter::defaultCenter().post(kRVMainModelDidChangeHistoryManagerNotification, notificationSender());
}

// The wrapper is rebuilt with each new processor, a null one included, and both members are in
// place before the first of the two notifications goes out.
void RVDocument::setImageProcessor(const RVImageProcessorPtr& processor)
{
    if (processor == m_imageProcessor)
        return;
    m_imageProcessor = processor;
    m_imageProcessorWrapper = std::make_shared<RVImageProcessorViewModel>(processor);
    RVNotificationCenter::defaultCenter().post(RVDocumentNotification::didChangeImageProcessorWrapper(), notificationSender());
    RVNotificationCenter::defaultCenter().post(RVDocumentNotification::didChangeImageProcessor(), notificationSender());
}

void RVDocument::setProcessedThumbnail(const RVImagePtr& thumbnail)
{
    if (thumbnail == m_processedThumbnail)
        return;
    m_processedThumbnail = thumbnail;
    // The cached preview came from the old thumbnail; emptying it makes the next preview() build a
    // new one.
    m_preview = QImage();
    RVNotificationCenter::defaultCenter().post(kRVProcessedThumbnailDidChange, notificationSender(),
                                               {{kRVNotificationUserInfo, QVariant::fromValue(thumbnail)}});
}

QImage RVDocument::preview()
{
    // A null result is not remembered as such, so a preview that could not be made is tried again
    // on the next call.
    if (m_preview.isNull())
        m_preview = generateThumbnail();
    return m_preview;
}

QImage RVDocument::generateThumbnail() const
{
    // The processed thumbnail is a render: the user's turns and flips are already in it.
    if (m_processedThumbnail)
        return m_processedThumbnail->CGImage();
    // Without a render the preview comes from the original file, requested at 100 by 100; with no
    // valid URL either, the result is a null image.
    const QUrl url = const_cast<RVDocument*>(this)->originalImageURL();
    if (url.isValid())
        return RVImageUtils::thumbnailJPEGFromImageAtPath(url.toLocalFile(), QSizeF(kPreviewSide, kPreviewSide));
    return {};
}

void RVDocument::setOriginalImageName(const QString& name)
{
    if (name == m_originalImageName)
        return;
    m_originalImageName = name;
    RVNotificationCenter::defaultCenter().post(kRVMainModelOriginalImageNameDidChange, notificationSender());
}

QUrl RVDocument::originalImageURL()
{
    // Derived from the path once and then kept, so a later change of the path alone does not alter
    // a URL already set.
    if (m_originalImageURL.isEmpty() && !m_originalImagePath.isEmpty())
        m_originalImageURL = QUrl::fromLocalFile(m_originalImagePath);
    return m_originalImageURL;
}

QUrl RVDocument::lastSavedFileDirectoryURL()
{
    const QString path = RVUserDefaults::standard().stringForKey(kLastSavedFileDirectoryKey);
    return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
}

void RVDocument::setLastSavedFileDirectoryURL(const QUrl& url)
{
    // An empty URL removes the stored entry, after which the getter returns an empty URL again.
    if (url.isEmpty())
        RVUserDefaults::standard().remove(kLastSavedFileDirectoryKey);
    else
        RVUserDefaults::standard().setValue(kLastSavedFileDirectoryKey, url.toLocalFile());
}

void RVDocument::runBlockWithoutHistoryRegistration(const std::function<void()>& block)
{
    // The manager is held in a local so that registration is switched back on for the same one,
    // even if the block replaces the document's manager.
    const auto history = historyManager();
    if (history)
        history->setDisableHistoryRegistration(true);
    if (block)
        block();
    if (history)
        history->setDisableHistoryRegistration(false);
}

// Compares positions in the history: saved at level 3 and now at 5 means changes, and stepping
// back to 3 means none. The early return avoids creating a manager just to ask.
bool RVDocument::hasChanges()
{
    if (!m_historyManager)
        return false;
    const auto history = historyManager();
    return history->currentLevelOfHistory() != history->lastSavedLevel();
}

// Makes the current level the saved one, so hasChanges() is false until the level moves.
void RVDocument::resetChanges()
{
    if (!m_historyManager)
        return;
    const auto history = historyManager();
    history->setLastSavedLevel(history->currentLevelOfHistory());
}

std::type_index RVDocument::imageProcessorConcreteProtocol() const
{
    return typeid(RVImageProcessorProtocol);
}

namespace {
// One window is shared by the documents that use the base makeWindowControllers(). The QPointer
// turns null when that window is destroyed, and the next call then creates another.
QPointer<QWidget>& sharedWindowController()
{
    static QPointer<QWidget> controller;
    return controller;
}
} // namespace

void RVDocument::makeWindowControllers()
{
    if (!windowControllers().isEmpty())
        return;
    auto& shared = sharedWindowController();
    if (!shared)
        shared = RVDocumentFactory::shared().createMainDocumentController(*this);
    if (shared)
        addWindowController(shared);
}

// Windows destroyed elsewhere leave null entries in the list; these are skipped, so callers get
// live pointers only.
QList<QWidget*> RVDocument::windowControllers() const
{
    QList<QWidget*> windows;
    for (const auto& w : m_windows)
        if (w)
            windows << w.data();
    return windows;
}

void RVDocument::cancelAllOperations()
{
    // The engine's reader stops with the processing queue.
    if (m_imageProcessor)
        m_imageProcessor->cancelProcessingQueue();
}

// Can be called repeatedly; the flag is set before anything else, so a call that comes back in
// during the teardown returns at once, and windowShouldClose() no longer asks.
void RVDocument::close()
{
    if (m_closed)
        return;
    m_closed = true;
    m_packageLock.release();
    cancelAllOperations();
    // Uses the member and not historyManager(), which could create a manager only to clear it or
    // return the alternate one.
    if (m_historyManager)
        m_historyManager->clearHistory();
    RVScheduler::main().cancel(m_denoisingTask);
    RVScheduler::main().cancel(m_loadingProgressTask);
    RVScheduler::main().cancel(m_hostPluginsTask);
    // Zeroed so that the destructor, which cancels the same three tasks, does not pass on
    // identifiers already cancelled.
    m_denoisingTask = m_loadingProgressTask = m_hostPluginsTask = 0;
    hideProgress();
    m_postEscapeObserver.reset();
    m_transitStartObserver.reset();
    m_transitEndObserver.reset();
    m_hardStateStartObserver.reset();
    m_hardStateFinishObserver.reset();
    // The current window is reset only if it is this document's first, which leaves another
    // document's window in place. It has to happen before the list is emptied below, as the
    // comparison needs its first entry.
    if (m_appState && !m_windows.isEmpty() && m_appState->currentWindow() == m_windows.first())
        m_appState->setCurrentWindow(nullptr);
    m_windows.clear();
}
