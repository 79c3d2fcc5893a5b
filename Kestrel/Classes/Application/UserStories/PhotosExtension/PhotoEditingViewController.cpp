/*
 * Takes one photo from the host through an edit session: open, show, load, render, clear. The
 * input and the view's appearance arrive in either order, and the later one starts the
 * presentation. That builds the document, watches its mode transitions and fills the two
 * containers; the first transition that leads into editing starts the load. Finishing renders the
 * loaded document to the output file, and both finishing and cancelling end in the same teardown.
 * Work that runs later holds the controller through a weak pointer, because the host may drop it
 * in between.
 */
#include "Application/UserStories/PhotosExtension/PhotoEditingViewController.h"

#include "Application/DocumentActions/RVDocumentOpeningAdapter.h"
#include "Application/DocumentActions/RVExportHelper.h"
#include "Application/Document/Export/RVExportService.h"
#include "Application/Document/Model/RVCorDocument.h"
#include "Application/Document/Validation/RVContentValidationService.h"
#include "Application/UserStories/HDRMerge/RVQueDocument.h"
#include "Application/UserStories/Main/RVDocumentController.h"
#include "Application/UserStories/PhotosExtension/RVExtSuperMenuView.h"
#include "Application/UserStories/PhotosExtension/RVExtensionContainerView.h"
#include "Application/Window/Support/RVWindowEnvironment.h"
#include "Common/Containers/RVContainer.h"
#include "Common/Controllers/RVViewController.h"
#include "Common/Helpers/GXCommon.h"
#include "Common/Progress/RVProgress.h"
#include "Service/Looks/RVPresetToLookMigrationService.h"
#include "Service/Protocols/RVModes.h"
#include "Service/Protocols/RVTransitTag.h"
#include "Service/Protocols/RVAppStateProtocol.h"
#include "Service/Protocols/RVAppStateNotifications.h"

#include "RVClasses/RVBaseInjectorService.h"
#include "RVClasses/RVLogCoordinator.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/RVImageUtils.h"
#include "RVCore/RVVeskService.h"
#include "RVFoundation/RVBundle.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVNotificationCenter.h"
#include "RVFoundation/RVScheduler.h"
#include "RVFoundation/RVSharedContainer.h"
#include "RVServices/RVAnalytics.h"
#include "RVServices/RVSLocalization.h"
#include "RVServices/RVServiceUtils.h"
#include "RVServices/RVStatistics.h"

#include <QCoreApplication>
#include <QDir>
#include <QImageReader>
#include <QMessageBox>
#include <QVBoxLayout>

#include <atomic>

namespace {
constexpr int kTopbarHeight = 44;
// A raw photo still loading after this delay gets a raw-specific progress title; a quicker load
// cancels the change.
constexpr double kRawRetitleDelay = 10.0;
// Added to or stripped from bundle identifiers, so the leading dot belongs to it.
const QString kExtensionSuffix = QStringLiteral(".sidelume");

QString localized(const char* key)
{
    return RVSLocalization::localizedStringForKey(QString::fromUtf8(key));
}
} // namespace

// Defined here so that the header needs no notification types. Assigning an empty registration to
// the field ends the observation.
struct PhotoEditingViewController::Observers {
    RVObserverRegistration postEscape;
};

PhotoEditingViewController::PhotoEditingViewController(QObject* parent)
    : RVSViewController(QStringLiteral("PhotoEditingViewController"), parent), m_observers(std::make_unique<Observers>())
{
    initialize();
}

// m_denoiseTask is 0 unless a retitle is pending. The observers go explicitly, so no transition
// reaches a controller that is half destroyed.
PhotoEditingViewController::~PhotoEditingViewController()
{
    RVScheduler::main().cancel(m_denoiseTask);
    m_observers.reset();
}

void PhotoEditingViewController::initialize()
{
    // The exchange returns the old value, so the first caller gets false and goes on, while later
    // ones get true and leave. The flag is set before the work: an engine that fails to start is
    // logged and not tried again.
    static std::atomic<bool> done{false};
    if (done.exchange(true))
        return;
    const QString engineResources = QDir(RVBundle::resourcesPath()).filePath(QStringLiteral("VESKResources"));
    if (!RVVeskService::veskInitWithResourcePath(engineResources))
        RV_LOG_ERROR(QStringLiteral("the engine did not start with %1").arg(engineResources));
    // The services framework's super menus ask the injector for their content view.
    RVBaseInjectorService::bindProtocol<RVSuperMenuContentDisplaying, RVExtSuperMenuView>();
    RVPresetToLookMigrationService::migratePresetsToLooks();
}

QString PhotoEditingViewController::extensionBundleIdentifier()
{
    const QString application = RVBundle::bundleIdentifier();
    // Gives the same answer in either process: "a.b" becomes "a.b.sidelume", and "a.b.sidelume"
    // stays as it is.
    return application.endsWith(kExtensionSuffix) ? application : application + kExtensionSuffix;
}

// Builds two empty containers that configContainerWithModel fills once there is a document. The
// centre has the only stretch factor, so it takes what the fixed bar leaves: in a view 600 high,
// 600 - 44 = 556.
QWidget* PhotoEditingViewController::loadView()
{
    auto* root = new RVExtensionContainerView;
    root->setAutoFillBackground(true);
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, QColor(30, 30, 32));
    root->setPalette(palette);
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_topContainer = new RVContainer(root);
    m_topContainer->setObjectName(QStringLiteral("topContainer"));
    m_topContainer->setFixedHeight(kTopbarHeight);
    column->addWidget(m_topContainer);
    m_centerContainer = new RVContainer(root);
    m_centerContainer->setObjectName(QStringLiteral("centerContainer"));
    column->addWidget(m_centerContainer, 1);
    return root;
}

void PhotoEditingViewController::viewDidLoad()
{
    RVLogCoordinator::setupLoggers();
    RVStatistics::start();
    RVAnalytics::loadConfiguration();
    QString identifier = QStringLiteral("%1.%2").arg(RVServiceUtils::containerIdentifier(), extensionBundleIdentifier());
    // The shared container is named after the application, not the extension: with the prefix "G",
    // "G.a.b.sidelume" becomes "G.a.b". The replacement removes every occurrence of the suffix,
    // including one inside the prefix.
    identifier.replace(kExtensionSuffix, QString());
    RVSharedContainer::configureWithContainerIdentifier(identifier);
}

RVExtensionContainerView* PhotoEditingViewController::containerView() const
{
    // The cast yields null when the view is missing or of another type, so callers test the
    // result.
    return qobject_cast<RVExtensionContainerView*>(const_cast<PhotoEditingViewController*>(this)->view());
}

QWidget* PhotoEditingViewController::hostWindow() const
{
    auto* self = const_cast<PhotoEditingViewController*>(this);
    // Until the host embeds the view in a window of its own, this is the view itself.
    return self->view() ? self->view()->window() : nullptr;
}

bool PhotoEditingViewController::canHandleAdjustmentData(const PHAdjustmentData&) const
{
    // The host always passes the rendered photo: no earlier edit is resumed.
    return false;
}

void PhotoEditingViewController::startContentEditingWithInput(const PHContentEditingInputPtr& input, const QImage&)
{
    // Kept even when the view has not appeared yet; viewWillAppear then finds it and presents. The
    // placeholder image is not used.
    m_input = input;
    if (m_viewWillAppearDidHappen)
        presentContent();
}

void PhotoEditingViewController::viewWillAppear()
{
    // Called for its effect: the containers must exist before content is put into them.
    view();
    m_viewWillAppearDidHappen = true;
    if (m_input)
        presentContent();
}

void PhotoEditingViewController::presentContent()
{
    // Both the input and the view call here; the content is presented once.
    if (m_presenting)
        return;
    // Set before the work is queued, so a second call that comes before the queue runs is stopped
    // too. It is not reset, so one controller presents one session.
    m_presenting = true;
    QPointer<PhotoEditingViewController> weak(this);
    RVScheduler::main().async([weak] {
        if (!weak || !weak->m_input)
            return;
        const QUrl url = weak->m_input->fullSizeImageURL();
        RV_LOG_INFO(QStringLiteral("extension: presenting %1").arg(url.fileName()));
        // A refusal may show a modal alert, whose event loop can delete the controller, so the
        // weak pointer is tested again before the signal. The signal goes out before the
        // application is told to quit.
        if (!weak->validateSizeForURL(url)) {
            if (weak)
                emit weak->refused();
            QCoreApplication::quit();
            return;
        }
        if (!weak)
            return;
        std::shared_ptr<RVDocument> model;
        // Three bracket URLs open the merge document; none or a single one opens the ordinary
        // document. Either way the model's URL is the input's photo.
        if (weak->m_bracketURLs.size() > 1) {
            auto hdr = RVQueDocument::newInstance(weak->m_bracketURLs);
            hdr->setCancelHandler([weak] {
                if (weak)
                    emit weak->cancelRequested();
            });
            model = hdr;
        } else
            model = RVCorDocument::newInstance();
        weak->m_mainModel = model;
        // Without a shared document controller m_openedDocument stays null, and clearContent then
        // has nothing to remove.
        if (RVDocumentController* documents = RVDocumentController::sharedDocumentController()) {
            weak->m_openedDocument = std::make_shared<RVDocumentOpeningAdapter>(model);
            documents->addDocument(weak->m_openedDocument);
        }
        const auto state = model->applicationState();
        // Observing starts before the URL is set and the panels are built, so a transition that
        // these set off is not missed. The state is passed as the sender to hear only this
        // document.
        weak->m_observers->postEscape = RVNotificationCenter::defaultCenter().observe(
            kRVTransitPostEscapeNotification, state.get(), [weak](const RVNotification&) {
                if (weak)
                    weak->appTransitPostEscape();
            });
        model->setURL(url);
        weak->configContainerWithModel(model);
    });
}

void PhotoEditingViewController::configContainerWithModel(const std::shared_ptr<RVDocument>& model)
{
    auto& environment = RVWindowEnvironment::shared();
    m_topbarController = environment.makePanel(RVWindowPanel::Topbar, model, this);
    if (m_topbarController)
        m_topContainer->addContentWithFitToSize(m_topbarController->contentView());
    // The merge document supplies its own main controller, since its merge screen comes before the
    // editor. The environment makes the main panel for an ordinary document.
    if (auto* hdr = dynamic_cast<RVQueDocument*>(model.get()))
        m_mainController = hdr->makeMainViewController(this);
    else
        m_mainController = environment.makePanel(RVWindowPanel::Main, model, this);
    if (m_mainController) {
        m_centerContainer->addContentWithFitToSize(m_mainController->contentView());
        m_mainController->reload();
    }
    if (auto* container = containerView())
        container->setMainModel(model);
    if (m_mainController)
        m_mainController->contentView()->setFocus();
}

void PhotoEditingViewController::appTransitPostEscape()
{
    // This local reference keeps the document alive for the whole call.
    const auto model = m_mainModel;
    if (!model)
        return;
    const auto state = model->applicationState();
    // Onboarding and the merge screen have nothing to load yet; the next transition into editing does.
    if (state->isToMode(modeArray({RVModeOnboarding, RVModeHDRMerge})))
        return;
    // The early return above leaves the observer in place. With brackets, the transition to the
    // merge screen is passed over and the later one into editing arrives here.
    loadContent();
}

void PhotoEditingViewController::loadContent()
{
    // Loading starts at most once.
    m_observers->postEscape = {};
    QPointer<PhotoEditingViewController> weak(this);
    // Taken once and carried into the completion, so that the release names the same hold as the
    // retain. The hold starts before the queued work and lasts until the load has completed.
    const QString tag = RV_TRANSIT_TAG;
    if (m_mainModel)
        m_mainModel->applicationState()->transitRetain(tag);
    RVScheduler::main().async([weak, tag] {
        if (!weak || !weak->m_mainModel)
            return;
        const auto model = weak->m_mainModel;
        QWidget* window = weak->hostWindow();
        RVProgress::beginProgressForWindow(window, localized("Processing..."));
        if (RVImageUtils::isRawImage(model->originalImagePath()))
            weak->m_denoiseTask = RVScheduler::main().after(kRawRetitleDelay, [weak] {
                if (weak)
                    weak->showDenoiseProgress();
            });
        // A strong reference captured here could let the document's own completion keep it alive
        // after clearContent has dropped it.
        std::weak_ptr<RVDocument> weakModel = model;
        model->load([weak, weakModel, tag] {
            const auto model = weakModel.lock();
            if (!weak || !model)
                return;
            // Cancelled before the progress ends, so a late retitle cannot touch a progress that
            // is already over.
            RVScheduler::main().cancel(weak->m_denoiseTask);
            weak->m_denoiseTask = 0;
            QWidget* window = weak->hostWindow();
            RVProgress::endProgressForWindow(window);
            // finishContentEditingWithCompletionHandler later reads this window to show its own
            // progress.
            model->applicationState()->setCurrentWindow(window);
            model->applicationState()->transitRelease(tag);
            if (weak->m_mainController)
                weak->m_mainController->contentView()->setFocus();
        });
    });
}

void PhotoEditingViewController::showDenoiseProgress()
{
    // The task has now run, so its id is forgotten and no later cancel uses it.
    m_denoiseTask = 0;
    RVProgress::setTitle(localized("RAW Processing..."), hostWindow());
}

QSizeF PhotoEditingViewController::sizeForImageURL(const QUrl& url)
{
    QImageReader reader(url.toLocalFile());
    // The stored size is wanted, with no orientation applied: a 4000 by 3000 photo tagged for a
    // quarter turn still counts as 4000 by 3000.
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (size.isValid() && !size.isEmpty())
        return QSizeF(size);
    // What Qt cannot measure (camera files and the like) the engine's reader may.
    return RVImageUtils::sizeForImageWithPath(url.toLocalFile());
}

bool PhotoEditingViewController::validateSizeForURL(const QUrl& url)
{
    const QSizeF size = sizeForImageURL(url);
    // A single zero side already counts as empty, so a size of 0 by 3000 passes as unknown rather
    // than being refused as too small.
    if (size.isEmpty())
        return true;   // left to the engine
    if (RVContentValidationService::isValidImageSize(size))
        return true;
    RV_LOG_INFO(QStringLiteral("extension: photo refused, %1x%2").arg(size.width()).arg(size.height()));
    showAlert(QStringLiteral("RVExtensionSizeAlert"), GXCommon::messageTextForAlertType(RVAlertTypeImageBelowMinimumSize),
              GXCommon::informativeTextForAlertType(RVAlertTypeImageBelowMinimumSize));
    return false;
}

void PhotoEditingViewController::showAlert(const QString& name, const QString& message, const QString& informative)
{
    // A handler replaces the message box entirely, and the object name is then unused. Otherwise
    // exec() blocks in a nested event loop until the user answers, so the callers' objects may be
    // gone when it returns.
    if (m_showAlert) {
        m_showAlert(message, informative);
        return;
    }
    QMessageBox alert(hostWindow());
    alert.setObjectName(name);
    alert.setIcon(QMessageBox::Warning);
    alert.setText(message);
    alert.setInformativeText(informative);
    alert.addButton(localized("OK"), QMessageBox::AcceptRole);
    alert.exec();
}

// Every path ends by calling the completion: with the output once the file exists, with null
// otherwise. Rendering and saving report through callbacks, so the method may return before the
// result is known.
void PhotoEditingViewController::finishContentEditingWithCompletionHandler(
    std::function<void(PHContentEditingOutputPtr)> completion)
{
    const PHContentEditingInputPtr input = m_input;
    auto output = std::make_shared<PHContentEditingOutput>(input);
    output->setAdjustmentData(std::make_shared<PHAdjustmentData>(
        extensionBundleIdentifier(), QString::fromLatin1(kRVExtensionAdjustmentFormatVersion),
        QByteArray(kRVExtensionAdjustmentData)));

    const auto model = m_mainModel;
    const RVImageProcessorPtr processor = model ? model->imageProcessor() : nullptr;
    QPointer<PhotoEditingViewController> weak(this);
    // A photo that was never rendered is not handed back as if edited.
    const auto fail = [weak, completion](const QString& error) {
        RV_LOG_ERROR(QStringLiteral("extension: no result: %1").arg(error));
        if (weak)
            weak->showAlert(QStringLiteral("RVExtensionFinishAlert"), localized("The edited photo could not be rendered."), error);
        // Runs even when the controller is gone, so the host still gets its answer. With the
        // message box, it comes after the user has dismissed the alert.
        completion(nullptr);
    };
    // The processor is null when there is no model, so passing this test also proves the model for
    // the code below. Failing here starts no progress and leaves the document open.
    if (!input || !processor || !processor->isLoaded() || output->renderedContentURL().isEmpty()) {
        fail(localized("There is no loaded photo to render."));
        return;
    }
    QWidget* window = model->applicationState()->currentWindow();
    RVProgress::beginProgressForWindow(window, localized("Processing..."));

    RVExportFileRequest request;
    request.path = output->renderedContentURL().toLocalFile();
    request.format = QStringLiteral("tiff");
    request.depth = 16;
    request.tiffCompression = QStringLiteral("none");
    request.keepMetadata = true;
    request.keepLocation = true;   // the host's own photo keeps what it had
    // Metadata comes from the input file, since the rendered image is saved to a different path.
    request.metadataPath = input->fullSizeImageURL().toLocalFile();
    // The window may close during the render; the pointer then turns null instead of dangling.
    const QPointer<QWidget> progressWindow(window);
    const auto done = [weak, progressWindow] {
        // Queued because it is called from inside the document's own export callbacks, and
        // clearContent closes that document. After a failure, the alert's event loop may already
        // run it while the alert is open.
        RVScheduler::main().async([weak, progressWindow] {
            RVProgress::endProgressForWindow(progressWindow);
            if (weak)
                weak->clearContent();
        });
    };
    // The document's export renderer: full size, sRGB (code 1), 16 bits; then a TIFF with the
    // input's metadata.
    model->exportService()->generateImageForExport(
        [request, output, done, fail, completion](const RVImagePtr& image, const QString&) {
            if (!image) {
                done();
                fail(localized("The photo could not be rendered."));
                return;
            }
            RVExportHelper::saveImage(image, request, [output, done, fail, completion](const QString& error) {
                done();
                // An empty error is not enough: the file must also exist. With no error and no
                // file the general message is shown, while a reported error is passed on as it is.
                if (!error.isEmpty() || !QFileInfo::exists(output->renderedContentURL().toLocalFile())) {
                    fail(error.isEmpty() ? localized("The photo could not be rendered.") : error);
                    return;
                }
                completion(output);
            });
        },
        processor->imageSize(), 1, 16, 0, true, nullptr);
}

void PhotoEditingViewController::cancelContentEditing()
{
    clearContent();
}

// The observer goes first, so a transition caused by closing cannot start a load. The views let go
// of the model before it is closed, and the controller's own reference goes last. A second call,
// such as a cancel after a finish, finds no opened document and no model to close.
void PhotoEditingViewController::clearContent()
{
    m_observers->postEscape = {};
    if (m_openedDocument) {
        if (RVDocumentController* documents = RVDocumentController::sharedDocumentController())
            documents->removeDocument(m_openedDocument.get());
        m_openedDocument.reset();
    }
    if (m_mainController)
        m_mainController->setMainModel(nullptr);
    if (auto* container = containerView())
        container->setMainModel(nullptr);
    if (m_mainModel)
        m_mainModel->close();
    m_mainModel.reset();
}
