/*
 * Drives the 500px sheet from its opening to the result of an upload. show500pxInWindow gives the
 * client its key, lets update() pick the face from the stored flag and the client's helper, and
 * opens the sheet later. The button row reports clicks as numbers to rvButtonView, which closes,
 * signs in or uploads. Replies come back through callbacks that hold a QPointer, because the
 * dialog deletes itself on closing. Views are looked up in their containers when needed, as they
 * are replaced on each change of face.
 */
#include "Application/UserStories/Share500px/RV500pxWindowController.h"

#include "Application/UserStories/Share500px/RV500pxStyle.h"
#include "Application/UserStories/Share500px/Views/RVLoginView.h"
#include "Application/UserStories/Share500px/Views/RVShareView.h"

#include "RV500px/API/RV500pxConfiguration.h"
#include "RV500px/API/RV500pxConstants.h"
#include "RV500px/API/RV500pxSecretStore.h"
#include "RV500px/API/RVApiRequest.h"

#include "RVFoundation/RVBoundedFile.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVScheduler.h"
#include "RVFoundation/RVUserDefaults.h"
#include "RVServices/RVSLocalization.h"

#include "Common/Controls/RVButton.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

QPointer<RV500pxWindowController>& currentController()
{
    // A QPointer turns null when the dialog is deleted, so current() gives null after the sheet
    // has gone and not a dangling pointer. It does not own the dialog.
    static QPointer<RV500pxWindowController> controller;
    return controller;
}

QString text(const char* key)
{
    return RVSLocalization::localizedStringForKey(QString::fromUtf8(key), QString());
}

bool oAuthOk()
{
    return RVUserDefaults::standard().boolForKey(kRVRequestOAuthOk);
}

// The bytes to upload. A JPEG prepared by the share menu goes as it was written, with the EXIF
// the export put in (never the location); any other image is written afresh as JPEG of quality
// 90, without its metadata.
QByteArray jpegFromFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return {};
    }
    // peek leaves the read position alone. FF D8 FF is how a JPEG begins, so the content decides
    // here and not the file's extension.
    if (file.peek(3) == QByteArray("\xFF\xD8\xFF", 3)) {
        file.close();
        QByteArray bytes;
        if (!RVBoundedFile::read(path, RVFileKind::Photo, &bytes, error))
            return {};
        return bytes;
    }
    file.close();
    QImageReader reader(path);
    // Turns the pixels as the orientation tag says, since the rewritten JPEG does not carry that
    // tag and would otherwise show the photo on its side.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        *error = reader.errorString();
        return {};
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setQuality(90);
    // JPEG has no alpha channel, so the image is brought to plain 24-bit RGB first.
    if (!writer.write(image.convertToFormat(QImage::Format_RGB888))) {
        *error = writer.errorString();
        return {};
    }
    return bytes;
}

} // namespace

RV500pxWindowController* RV500pxWindowController::current()
{
    return currentController();
}

void RV500pxWindowController::show500pxInWindow(QWidget* window, const QString& apiKey, const QString& apiSecret,
                                                const QString& imageName, const QString& imagePath,
                                                const QVariantMap& userInfo)
{
    Q_UNUSED(imageName);
    // One sheet at a time: the earlier one is closed before the pointer moves to the new one.
    if (RV500pxWindowController* previous = currentController())
        previous->close500px();
    auto* controller = new RV500pxWindowController(window);
    controller->m_userInfo = userInfo;
    controller->m_imagePath = imagePath;
    currentController() = controller;

    // A signed-in flag without a stored token is stale. It has to go before update(), which would
    // otherwise show the share face.
    if (RV500pxSecretStore::standard()->secretForKey(kRVRequestOAuthToken).isEmpty())
        RVUserDefaults::standard().remove(kRVRequestOAuthOk);
    RVApiRequest::setConsumerKey(apiKey, apiSecret);
    controller->update();

    // The sheet can be closed, or replaced by another call, before the delayed open runs; the
    // guard is then null and nothing happens.
    const QPointer<RV500pxWindowController> guard(controller);
    RVScheduler::main().after(1.0, [guard] {
        if (guard) {
            guard->open();
            guard->logControls();
        }
    });
}

// Logs the centre, in screen coordinates, of the visible line edits, buttons and plain text edits
// that have an object name. The work is queued on this dialog, so it runs from the event loop and
// is dropped if the dialog is deleted first.
void RV500pxWindowController::logControls()
{
    // Once laid out: where the sheet's fields and buttons sit, for a session driven from outside.
    QMetaObject::invokeMethod(this, [this] {
        for (QWidget* control : findChildren<QWidget*>()) {
            if (control->objectName().isEmpty() || !control->isVisible()
                || !(qobject_cast<QLineEdit*>(control) || qobject_cast<QAbstractButton*>(control) || qobject_cast<QPlainTextEdit*>(control)))
                continue;
            const QPoint centre = control->mapToGlobal(control->rect().center());
            RV_LOG_DEBUG(QStringLiteral("control 500px %1 at %2,%3").arg(control->objectName()).arg(centre.x()).arg(centre.y()));
        }
    }, Qt::QueuedConnection);
}

// Builds the frame and the button row but leaves the main view empty; update() must run before the
// sheet is of use. The parent is widened to its top-level window, so the sheet blocks that whole
// window.
RV500pxWindowController::RV500pxWindowController(QWidget* parentWindow) : QDialog(parentWindow ? parentWindow->window() : nullptr)
{
    setObjectName(QStringLiteral("RV500pxWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    setWindowTitle(text("Share to 500px"));
    setStyleSheet(RV500pxStyle::styleSheet());
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, RV500pxStyle::backgroundColor());
    setPalette(palette);
    setAutoFillBackground(true);
    setFixedWidth(440);
    setMinimumHeight(360);

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(24, 20, 24, m_bButtonViewConstraint);
    m_layout->setSpacing(14);
    m_mainView = new QWidget(this);
    m_mainView->setObjectName(QStringLiteral("mainView"));
    m_resultLabel = new QLabel(this);
    m_resultLabel->setObjectName(QStringLiteral("resultLabel"));
    m_resultLabel->setProperty("role", QStringLiteral("title"));
    m_resultLabel->setWordWrap(true);
    m_resultLabel->setAlignment(Qt::AlignCenter);
    m_resultLabel->hide();
    m_buttonView = new QWidget(this);
    m_buttonView->setObjectName(QStringLiteral("buttonView"));
    // The main view and the result label have the same stretch and are not shown together, so
    // whichever is visible takes the space above the buttons.
    m_layout->addWidget(m_mainView, 1);
    m_layout->addWidget(m_resultLabel, 1);
    m_layout->addWidget(m_buttonView);
    RVView::showInView<RVButtonView>(m_buttonView, this);

    // The handler uses a bare `this`; its registration is a member and is destroyed with the
    // dialog.
    m_endSheetObserver = RVNotificationCenter::defaultCenter().observe(
        QStringLiteral("endSheetWindow"), nullptr, [this](const RVNotification&) { close500px(); });
}

RV500pxWindowController::~RV500pxWindowController() = default;

// Null when the container holds no such view. Searching direct children works because RVView
// detaches a replaced view at once, even though its deletion comes later.
RVButtonView* RV500pxWindowController::buttons() const
{
    return m_buttonView->findChild<RVButtonView*>(QString(), Qt::FindDirectChildrenOnly);
}

RVLoginView* RV500pxWindowController::loginView() const
{
    return m_mainView->findChild<RVLoginView*>(QString(), Qt::FindDirectChildrenOnly);
}

RVShareView* RV500pxWindowController::shareView() const
{
    return m_mainView->findChild<RVShareView*>(QString(), Qt::FindDirectChildrenOnly);
}

// Brings the sheet in line with the sign-in state, and must be called after each change of it. The
// bottom margin is 24 signed in and 45 signed out.
void RV500pxWindowController::update()
{
    m_bButtonViewConstraint = oAuthOk() ? 24 : 45;
    QMargins margins = m_layout->contentsMargins();
    margins.setBottom(int(m_bButtonViewConstraint));
    m_layout->setContentsMargins(margins);
    reloadMainView();
    if (RVButtonView* row = buttons())
        row->updateTitle();
}

void RV500pxWindowController::reloadMainView()
{
    const QString problem = RV500pxConfiguration::load().problem();
    // The share face needs both the flag and a helper. Without a helper the login view gets the
    // configuration's problem text and the apply button is disabled.
    if (!oAuthOk() || !RVApiRequest::apiHelper()) {
        RVView::showInView<RVLoginView>(m_mainView, RVApiRequest::apiHelper() ? QString() : problem);
        if (RVButtonView* row = buttons())
            row->applyButton()->setEnabled(RVApiRequest::apiHelper() != nullptr);
        return;
    }
    // One of the two coordinates is enough to offer the location choice.
    const bool hasLocation = m_userInfo.contains(QStringLiteral("latitude")) || m_userInfo.contains(QStringLiteral("longitude"));
    RVShareView* share = RVView::showInView<RVShareView>(m_mainView, hasLocation);
    // Runs from the sign-out button of the very view that update() replaces, which works because
    // RVView defers the deletion. The flag is removed first, as update() reads it; the button row
    // is then built anew.
    share->setCloseCallback([this] {
        RVUserDefaults::standard().remove(kRVRequestOAuthOk);
        update();
        RVView::showInView<RVButtonView>(m_buttonView, this);
    });
    share->setEmail(RVApiRequest::apiHelper()->email());
    share->nameTextField()->setFocus();
    // On the first build the sheet is still hidden and show500pxInWindow logs after opening it, so
    // this covers later changes of face only.
    if (isVisible())
        logControls();
}

// Lets go of the sheet's hold on a running request, then closes. The deletion waits for the event
// loop, so a click handler inside the sheet can still return normally.
void RV500pxWindowController::close500px()
{
    if (m_upload)
        m_upload.reset();
    close();
}

void RV500pxWindowController::rvButtonView(RVButtonView* view, qint64 type)
{
    Q_UNUSED(view);
    switch (type) {
    case 0:
        close500px();
        break;
    case 1:
        signIn();
        break;
    case 2:
        // The row goes on sending 2 after a finished upload, so m_done is what turns that click
        // into a close and prevents a second upload.
        if (m_done)
            close500px();
        else
            upload();
        break;
    default:
        break;
    }
}

// Locks the whole button row, Cancel included, and whichever face is present; the lookup of the
// other one gives null. Every setBusy(true) needs a setBusy(false) in the completion.
void RV500pxWindowController::setBusy(bool busy)
{
    m_buttonView->setEnabled(!busy);
    if (RVLoginView* login = loginView())
        login->setEnabled(!busy);
    if (RVShareView* share = shareView())
        share->setUploading(busy);
}

// Takes no credentials: the login view has already written them to the client's helper as they
// were typed.
void RV500pxWindowController::signIn()
{
    setBusy(true);
    const QPointer<RV500pxWindowController> guard(this);
    RVApiRequest::authenticateWithCompletion([guard](qint64 status) {
        if (!guard)
            return;
        guard->setBusy(false);
        // Status 2 is a refused login and 0 is success; any other value is reported as a client
        // that is not set up.
        if (status == 2) {
            RV500pxStyle::showAlert(guard, RVSLocalization::localizedStringForKey(QStringLiteral("Wrong login or password"),
                                                                                   QStringLiteral("Wrong login or password")));
        } else if (status == 0) {
            // Stored before update(), which reads the flag to choose the share face.
            RVUserDefaults::standard().setValue(kRVRequestOAuthOk, true);
            guard->update();
        } else {
            RV500pxStyle::showAlert(guard, text("500px is not set up."), RV500pxConfiguration::load().problem());
        }
    });
}

void RV500pxWindowController::upload()
{
    RVShareView* share = shareView();
    if (!share)
        return;
    QString error;
    const QByteArray jpeg = jpegFromFile(m_imagePath, &error);
    // Checked before setBusy, so an unreadable image leaves the sheet usable after the alert.
    if (jpeg.isEmpty()) {
        RV_LOG_ERROR(QStringLiteral("cannot read %1 for 500px: %2").arg(m_imagePath, error));
        RV500pxStyle::showAlert(this, text("The photo could not be uploaded."), text("The exported image could not be read."));
        return;
    }
    // A copy, so that m_userInfo keeps the coordinates: after a failed try without the location,
    // the user can tick the box and the next try sends them.
    QVariantMap fields = m_userInfo;
    if (!share->includesLocation()) {
        fields.remove(QStringLiteral("latitude"));
        fields.remove(QStringLiteral("longitude"));
    }
    setBusy(true);
    const QPointer<RV500pxWindowController> guard(this);
    m_upload = RVApiRequest::requestToUploadPhotoImage(
        jpeg, share->getName(), share->getDescription(), share->getCategory(), share->getPrivacy(), fields,
        [guard](const QVariant& answer, const RVRequestErrorPtr& failure) {
            if (!guard)
                return;
            guard->m_upload.reset();
            guard->setBusy(false);
            // A failure leaves m_done false and the share view in place, so the same button tries
            // again with the same text.
            if (failure) {
                RV500pxStyle::showAlert(guard, text("The photo could not be uploaded."), failure->localizedDescription);
                return;
            }
            guard->showResult(answer);
        });
    if (m_upload) {
        m_upload->setProgressHandler([guard](qint64 sent, qint64 total) {
            // The share view is looked up at each report, since it may have been replaced since
            // the upload began.
            if (guard && guard->shareView())
                guard->shareView()->setProgress(sent, total);
        });
    }
}

// Ends the sheet's work: the form is hidden, and "Done" is the one button left. The title is set
// directly here; a later updateTitle() would overwrite it.
void RV500pxWindowController::showResult(const QVariant& answer)
{
    Q_UNUSED(answer);
    m_done = true;
    m_mainView->hide();
    m_resultLabel->setText(text("Your photo was uploaded to 500px."));
    m_resultLabel->show();
    if (RVButtonView* row = buttons()) {
        row->applyButton()->setText(text("Done"));
        row->cancelButton()->hide();
    }
}
