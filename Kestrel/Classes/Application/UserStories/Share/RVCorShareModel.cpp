/*
 * Offers the edited picture to mail, to desktop applications and to registered sharing services,
 * and fills the menus that list them. Each of these routes first has a file written into a new
 * share folder and goes on in a completion callback, by which time the model or its window may be
 * gone; hence the guarded pointers. One check decides both whether the menu items are enabled and
 * whether a chosen action starts, since the state can change while a menu is open. What touches
 * the desktop for these routes goes through replaceable hooks, and an unset application hook
 * counts as no applications.
 */
#include "RVCorShareModel.h"

#include "Application/UserStories/Share/RVShareFiles.h"
#include "Common/Classes/RVAnalyticsEvents/RVTrackUserAction.h"
#include "Common/Helpers/RVDesktopLaunch.h"
#include "Application/UserStories/Topbar/RVChromeGeometryLog.h"

#include "Application/DocumentActions/RVDocumentExportToImage.h"
#include "Application/Document/Model/RVDocument.h"
#include "Application/Document/Package/RVDocumentImageProperties.h"
#include "Common/Menus/RVASuperMenu.h"
#include "Common/Menus/RVMenuStyles.h"
#include "Common/Progress/RVProgress.h"
#include "Service/Protocols/RVAppStateProtocol.h"

#include "RVFoundation/RVLog.h"
#include "RVServices/RVSLocalization.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>

namespace {

QString localized(const QString& text)
{
    return RVSLocalization::localizedStringForKey(text);
}

bool isJpeg(const QString& type)
{
    // Ignores case. Any other type, an empty one included, is written as TIFF by prepareImage.
    return type.compare(QLatin1String("public.jpeg"), Qt::CaseInsensitive) == 0;
}

} // namespace

RVCorShareModel::~RVCorShareModel() = default;

// A launching hook reports trouble in two ways: it returns false and fills the error text when it
// cannot start, or it calls the failure function it was given if the trouble shows only later.
RVCorShareModel::Hooks RVCorShareModel::standardHooks()
{
    Hooks hooks;
    hooks.sendMail = [](const QString& file, std::function<void(const QString&)> failed, QString* error) {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
        // The search gives an empty string when the program is not on the PATH. The error pointer
        // is written without a check, so callers must pass a valid one.
        if (program.isEmpty()) {
            *error = localized(QStringLiteral("Sending by e-mail needs xdg-email (the xdg-utils package)."));
            return false;
        }
        // The file is one argument of its own: nothing in its name reaches a shell.
        const auto noMailClient = [failed] {
            failed(localized(QStringLiteral("No e-mail program is set up on this computer. The image was not sent.")));
        };
        if (!RVDesktopLaunch::runLauncher(program, {QStringLiteral("--utf8"), QStringLiteral("--attach"), file}, noMailClient)) {
            *error = localized(QStringLiteral("The e-mail program could not be started."));
            return false;
        }
        return true;
    };
    hooks.applications = [](const QString& mimeType) { return RVDesktopApplications::applicationsForMimeType(mimeType); };
    hooks.openIn = [](const RVDesktopApplication& app, const QString& file, std::function<void(const QString&)> failed, QString* error) {
        return RVDesktopApplications::openFile(app, file, std::move(failed), error);
    };
    hooks.showError = [](QWidget* window, const QString& error) {
        QMessageBox::warning(window, localized(QStringLiteral("Image cannot be saved")), error);
    };
    return hooks;
}

// Takes a function and not a document, so each action asks anew which document is active; a null
// result means there is none.
RVCorShareModel::RVCorShareModel(std::function<std::shared_ptr<RVDocument>()> activeDocument, QObject* parent)
    : QObject(parent), m_activeDocument(std::move(activeDocument)), m_hooks(standardHooks())
{
}

QWidget* RVCorShareModel::window() const
{
    const auto doc = m_activeDocument ? m_activeDocument() : nullptr;
    if (!doc)
        return nullptr;
    // The application state's current window comes first, then the document's first window. With
    // no window at all, value(0) gives null instead of reading past the end of the list, and
    // callers have to expect that.
    if (auto state = doc->applicationState(); state && state->currentWindow())
        return state->currentWindow();
    return doc->windowControllers().value(0);
}

bool RVCorShareModel::canExport() const
{
    const auto doc = m_activeDocument ? m_activeDocument() : nullptr;
    if (!doc || !doc->documentLoaded())
        return false;
    const auto state = doc->applicationState();
    QWidget* w = window();
    // A running progress in the window blocks a further export, and as prepareImage starts one
    // there, a second share has to wait for the first. Without a window, this last condition does
    // not block.
    return state && state->isCurrentMode({1, 2}) && !(w && RVProgress::isProgressActive(w));
}

QString RVCorShareModel::activeImageName() const
{
    const auto doc = m_activeDocument ? m_activeDocument() : nullptr;
    // Only the last suffix is dropped: "a.b.tif" gives "a.b". The fallback name also covers a
    // document without an original path.
    const QString name = doc ? QFileInfo(doc->originalImagePath()).completeBaseName() : QString();
    return name.isEmpty() ? QStringLiteral("Untitled") : name;
}

bool RVCorShareModel::isDefaultMailApp() const
{
    // Asks for handlers of mailto links; the Email item is shown only when at least one is
    // registered.
    return m_hooks.applications && !m_hooks.applications(QStringLiteral("x-scheme-handler/mailto")).isEmpty();
}

void RVCorShareModel::fillShareMenu(QMenu* menu)
{
    // The menu can be filled again each time it opens without doubling its items.
    menu->clear();
    const bool enabled = canExport();
    // The menu's own validation leaves these as they are made here.
    const auto mark = [](QAction* item) { item->setProperty("rvShareItem", true); };
    if (isDefaultMailApp()) {
        QAction* mail = menu->addAction(localized(QStringLiteral("Email")));
        mail->setObjectName(QStringLiteral("RVShareMail"));
        mail->setEnabled(enabled);
        mark(mail);
        // With the model as context object, the connection ends when the model is destroyed, so
        // the captured pointer is not used after that.
        connect(mail, &QAction::triggered, this, [this] { shareByMail(); });
    }
    for (const RVSharingService& service : RVShareManager::sharingServices()) {
        QAction* item = menu->addAction(service.title);
        item->setObjectName(service.identifier);
        // A service without a handler is still listed but cannot be chosen.
        item->setEnabled(enabled && bool(service.handler));
        mark(item);
        // The service is captured by value, since the loop's list is gone by the time the item is
        // triggered.
        connect(item, &QAction::triggered, this, [this, service] { shareWithService(service); });
    }
}

void RVCorShareModel::fillOpenInMenu(QMenu* menu)
{
    menu->clear();
    const bool enabled = canExport();
    // Asks for TIFF because that is what openIn writes for the chosen application.
    const QList<RVDesktopApplication> apps = m_hooks.applications ? m_hooks.applications(QStringLiteral("image/tiff")) : QList<RVDesktopApplication>();
    for (const RVDesktopApplication& app : apps) {
        QAction* item = menu->addAction(app.name);
        item->setData(app.desktopFile);
        item->setEnabled(enabled);
        item->setProperty("rvShareItem", true);
        connect(item, &QAction::triggered, this, [this, app] { openIn(app); });
    }
}

void RVCorShareModel::showSharePopupFromView(QWidget* view, std::function<void()> closeCallback)
{
    // An open popup is closed before the assignment below destroys it.
    if (m_popup && m_popup->isOpen())
        m_popup->close();
    // Made afresh each time: the desktop's applications and the registered services may change.
    m_popup = std::make_unique<RVASuperMenu>();
    m_popup->setSettings(RVSuperMenuSettingsApplicationStyle::applicationToolBarStyle());
    const bool enabled = canExport();
    // The items' actions capture the bare model pointer, so each is run only while this guard says
    // the model still exists.
    QPointer<RVCorShareModel> self(this);
    const auto add = [&](RVSuperMenu& menu, const QString& title, bool on, std::function<void()> run) {
        auto* item = new RVAppStyleMenuItem(title, [self, run = std::move(run)](RVSuperMenuItem*) {
            if (self)
                run();
        });
        item->setEnabled(on);
        menu.addItem(item);
        return item;
    };
    add(*m_popup, localized(QStringLiteral("Export to Image...")), enabled, [this] { exportToImage(); });
    const bool mail = isDefaultMailApp();
    const QList<RVSharingService> services = RVShareManager::sharingServices();
    // The separator goes in only when at least one item will follow it.
    if (mail || !services.isEmpty())
        m_popup->addItem(RVAppStyleMenuItem::separatorItem());
    if (mail)
        add(*m_popup, localized(QStringLiteral("Email")), enabled, [this] { shareByMail(); });
    for (const RVSharingService& service : services)
        add(*m_popup, service.title, enabled && bool(service.handler), [this, service] { shareWithService(service); });
    m_popup->addItem(RVAppStyleMenuItem::separatorItem());
    const QList<RVDesktopApplication> apps = m_hooks.applications ? m_hooks.applications(QStringLiteral("image/tiff")) : QList<RVDesktopApplication>();
    // The item itself does nothing, it only carries the submenu, and it is disabled when no
    // application can take the file.
    RVAppStyleMenuItem* openInItem = add(*m_popup, localized(QStringLiteral("Open In")), enabled && !apps.isEmpty(), [] {});
    auto openInMenu = std::make_unique<RVASuperMenu>();
    openInMenu->setSettings(m_popup->settings());
    for (const RVDesktopApplication& app : apps)
        add(*openInMenu, app.name, enabled, [this, app] { openIn(app); });
    // The submenu has to be filled before this line, as the move leaves the local pointer empty.
    openInItem->setSubmenu(std::move(openInMenu));
    m_popup->setCloseCallback(std::move(closeCallback));
    m_popup->show(view);
    RVChromeGeometryLog::logMenuRows(*m_popup);
}

void RVCorShareModel::exportToImage()
{
    const auto doc = m_activeDocument ? m_activeDocument() : nullptr;
    if (!doc || !canExport())
        return;
    RVDocumentExportToImage::exportToImage(doc, RVDocumentExportToImage::standardHooks(window()));
}

// Writes the edited picture to a new file and reports through the callback: a path with an empty
// error on success, an empty path with a message on failure. The early failures call it before
// this method returns, so callers must be ready for the answer at once.
void RVCorShareModel::prepareImage(const QString& type, std::function<void(const QString&, const QString&)> done)
{
    const auto doc = m_activeDocument ? m_activeDocument() : nullptr;
    const RVImageProcessorPtr processor = doc ? doc->imageProcessor() : nullptr;
    if (!doc || !processor) {
        done({}, localized(QStringLiteral("There is no image to share.")));
        return;
    }
    // Made before the progress starts, so that an early return leaves no progress running in the
    // window.
    const QString folder = RVShareFiles::newShareFolder();
    if (folder.isEmpty()) {
        done({}, localized(QStringLiteral("No private folder for the shared image could be made.")));
        return;
    }
    RVDocumentExportToImage::Options options;
    const bool jpeg = isJpeg(type);
    options.format = jpeg ? QStringLiteral("jpeg") : QStringLiteral("tiff");
    // Both arguments are put in at once, so a "%2" inside the picture's name is not taken for a
    // placeholder. A picture "a.tif" shared as JPEG becomes "a_edit.jpeg".
    options.path = QDir(folder).filePath(QStringLiteral("%1_edit.%2").arg(activeImageName(), jpeg ? QStringLiteral("jpeg") : QStringLiteral("tiff")));
    // JPEG is written with 8 bits per channel; TIFF keeps 16 for further editing.
    options.depth = jpeg ? 8 : 16;
    options.keepMetadata = true;
    options.keepLocation = false;   // a shared photo does not tell where it was taken
    options.metadataPath = doc->originalImagePath();
    // The window may be closed before the export ends, and the guard then skips ending its
    // progress.
    QPointer<QWidget> w = window();
    if (w)
        RVProgress::beginProgressForWindow(w, localized(QStringLiteral("Processing...")));
    // A weak pointer, so that this wrapper does not keep a closed document alive. If the document
    // is gone, the block still runs, only without the history wrapper, and the export can finish.
    std::weak_ptr<RVDocument> weak = doc;
    const auto withoutHistory = [weak](const std::function<void()>& block) {
        if (auto d = weak.lock())
            d->runBlockWithoutHistoryRegistration(block);
        else
            block();
    };
    const QString path = options.path;
    RVDocumentExportToImage::exportThroughCopy(processor, options, withoutHistory, [w, path, done](const QString& error) {
        if (w)
            RVProgress::endProgressForWindow(w);
        if (!error.isEmpty())
            RV_LOG_ERROR(QStringLiteral("the shared image %1 could not be written: %2").arg(path, error));
        done(error.isEmpty() ? path : QString(), error);
    });
}

// For trouble that shows only after a hook has returned true, such as a launcher that fails later.
// If the model has gone by then, the message is dropped.
std::function<void(const QString&)> RVCorShareModel::laterFailure()
{
    QPointer<RVCorShareModel> self(this);
    return [self](const QString& error) {
        if (self && self->m_hooks.showError)
            self->m_hooks.showError(self->window(), error);
    };
}

void RVCorShareModel::shareByMail()
{
    if (!canExport())
        return;
    QPointer<RVCorShareModel> self(this);
    prepareImage(QStringLiteral("public.jpeg"), [self](const QString& path, const QString& error) {
        if (!self)
            return;
        // Starts as the export's error; when that is empty, the hook may fill it, so one message
        // path below serves both failures.
        QString failure = error;
        if (failure.isEmpty() && self->m_hooks.sendMail && self->m_hooks.sendMail(path, self->laterFailure(), &failure)) {
            // Counted only once the mail program was started, not when the export or the start
            // failed.
            RVEditImageScreenAction::exportTo(localized(QStringLiteral("Email"))).fire();
            return;
        }
        if (self->m_hooks.showError)
            self->m_hooks.showError(self->window(), failure);
    });
}

void RVCorShareModel::openIn(const RVDesktopApplication& application)
{
    if (!canExport())
        return;
    QPointer<RVCorShareModel> self(this);
    prepareImage(QStringLiteral("public.tiff"), [self, application](const QString& path, const QString& error) {
        if (!self)
            return;
        QString failure = error;
        // A true result ends the action here; a later failure of the application comes through
        // laterFailure.
        if (failure.isEmpty() && self->m_hooks.openIn && self->m_hooks.openIn(application, path, self->laterFailure(), &failure))
            return;
        if (self->m_hooks.showError)
            self->m_hooks.showError(self->window(), failure);
    });
}

void RVCorShareModel::shareWithService(const RVSharingService& service)
{
    if (!canExport() || !service.handler)
        return;
    QPointer<RVCorShareModel> self(this);
    prepareImage(service.imageType, [self, service](const QString& path, const QString& error) {
        if (!self)
            return;
        // The handler is called only with a written file, so a service does not have to deal with
        // an empty path.
        if (!error.isEmpty()) {
            if (self->m_hooks.showError)
                self->m_hooks.showError(self->window(), error);
            return;
        }
        const auto doc = self->m_activeDocument ? self->m_activeDocument() : nullptr;
        RVShareRequest request;
        request.paths = {path};
        request.name = self->activeImageName();
        // The properties are read from the original picture and not from the exported copy, which
        // was written without its location.
        request.imageProperties = doc ? RVDocumentImageProperties::imagePropertiesAtURL(doc->originalImageURL()) : QVariantMap();
        request.window = self->window();
        service.handler(request);
        // A service without a title gets its request all the same, but no action is tracked for
        // it.
        if (!service.title.isEmpty())
            RVEditImageScreenAction::exportTo(service.title).fire();
    });
}
