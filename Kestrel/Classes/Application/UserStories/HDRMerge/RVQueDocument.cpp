/*
 * Takes a set of brackets from the merge screen to an editable picture. startMerge() asks for the
 * merge mode, and the notification sent after entering it brings up the screen over the host
 * widget. A Create request starts the merge with a callback that leads to mergeFinished(): an
 * error leaves the screen open for another try, while success sets the result as the original
 * image and moves on to the editing mode. m_merging and m_merged keep a second Create from
 * starting meanwhile. Callbacks hold the document weakly, so they do not keep it alive.
 */
#include "Application/UserStories/HDRMerge/RVQueDocument.h"

#include "Application/UserStories/HDRMerge/RVHDRMergeViewController.h"
#include "Application/UserStories/HDRMerge/RVQueMainViewController.h"
#include "Common/Progress/RVProgress.h"
#include "Service/Protocols/RVAppStateNotifications.h"
#include "Service/Protocols/RVModes.h"
#include "Service/Services/RVAppStateService.h"

#include "RVCore/RVHDRMerge.h"
#include "RVCore/RVHDRSettings.h"
#include "RVFoundation/RVLog.h"
#include "RVServices/RVSLocalization.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace {
QString localized(const char* key)
{
    return RVSLocalization::localizedStringForKey(QString::fromUtf8(key));
}

// Keeps the merge screen over the whole of its host as the host resizes.
class RVCoverHost : public QObject {
public:
    // Owned by the cover, so it goes away with the merge screen, and Qt then drops the event
    // filter from the host.
    RVCoverHost(QWidget* host, QWidget* cover) : QObject(cover), m_host(host), m_cover(cover) { host->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The parent check stops the resizing once the cover has been moved to another parent.
        if (watched == m_host && event->type() == QEvent::Resize && m_cover && m_cover->parent() == m_host)
            m_cover->setGeometry(m_host->rect());
        return false;
    }

private:
    QPointer<QWidget> m_host;
    QPointer<QWidget> m_cover;
};
} // namespace

std::shared_ptr<RVQueDocument> RVQueDocument::newInstance(const QList<QUrl>& brackets)
{
    // The document must be owned by a shared_ptr, because shared_from_this() and weak_from_this()
    // are used throughout its later steps.
    auto document = std::make_shared<RVQueDocument>();
    document->m_brackets = brackets;
    return document;
}

RVQueDocument::~RVQueDocument()
{
    // The controller is also created with the host as its parent. If the host has already
    // destroyed it, the QPointer is null and nothing is deleted twice.
    if (m_mergeController)
        m_mergeController->deleteLater();
}

RVHDRSettingsPtr RVQueDocument::hdrSettings()
{
    // Once the merge screen exists, its settings object is the one in force, so edits made there
    // are seen here. The stored settings serve only until then.
    if (m_mergeController)
        return m_mergeController->hdrSettingsModel();
    if (!m_settings)
        m_settings = RVHDRSettings::storedSettings();
    return m_settings;
}

QVariant RVQueDocument::evForURL(const QUrl& url) const
{
    if (m_mergeController)
        return m_mergeController->evForURL(url);
    return {};
}

RVViewController* RVQueDocument::makeMainViewController(QObject* parent)
{
    auto* controller = new RVQueMainViewController(parent);
    controller->setMainModel(shared_from_this());
    return controller;
}

void RVQueDocument::startMerge()
{
    // Registered before the transition is started, so that its post-enter notification cannot be
    // missed.
    observeMergeTransitions();
    appState()->transitStartWithRelease(RVModeHDRMerge);
}

void RVQueDocument::observeMergeTransitions()
{
    const auto state = appState();
    std::weak_ptr<RVDocument> weak = weak_from_this();
    m_postEnterObserver = RVNotificationCenter::defaultCenter().observe(
        kRVTransitPostEnterNotification, state.get(), [weak](const RVNotification&) {
            const auto self = std::dynamic_pointer_cast<RVQueDocument>(weak.lock());
            // The same notification comes for other modes too, so the target mode is checked.
            if (self && self->appState()->toMode() == RVModeHDRMerge)
                self->showMergeScreen();
        });
}

void RVQueDocument::showMergeScreen()
{
    if (!m_mergeHost)
        return;
    RV_LOG_INFO(QStringLiteral("HDR merge: screen for %1 images").arg(m_brackets.size()));
    if (!m_mergeController)
        m_mergeController = new RVHDRMergeViewController(shared_from_this(), m_brackets, m_mergeHost);
    QWidget* screen = m_mergeController->view();
    // On a repeated call the screen already sits in the host, so no second resize follower is
    // installed. The check has to come before setParent() for that reason.
    if (screen->parent() != m_mergeHost)
        new RVCoverHost(m_mergeHost, screen);
    screen->setParent(m_mergeHost);
    screen->setGeometry(m_mergeHost->rect());
    screen->show();
    screen->raise();
    m_mergeController->hdrMergeControllerShow();
}

bool RVQueDocument::reactionRVUIIdCreateHDR(const QVariant& object)
{
    // A request that comes during a merge, after a successful one or without a merge screen counts
    // as handled and is dropped. Only an empty URL list returns false.
    if (m_merging || m_merged || !m_mergeController)
        return true;
    const QVariantMap info = object.toMap();
    QList<QUrl> urls;
    for (const QVariant& url : info.value(kRVHDRCreateURLsKey).toList())
        urls << url.toUrl();
    RVHDRSettingsPtr settings = info.value(kRVHDRCreateSettingsKey).value<RVHDRSettingsPtr>();
    if (!settings)
        settings = hdrSettings();
    if (urls.isEmpty())
        return false;
    QList<double> evs;
    // An unknown exposure is an invalid variant and enters the merge as 0.0.
    for (const QUrl& url : urls)
        evs << m_mergeController->evForURL(url).toDouble();
    // QTemporaryDir removes its folder when destroyed. It is held as a member because the merged
    // file in it becomes the document's original image.
    m_workDirectory = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("CorvaneVarion-HDR-XXXXXX")));
    if (!m_workDirectory->isValid()) {
        mergeFinished(localized("No folder for the merged image could be made."), {});
        return true;
    }
    // Keeps the index inside the list: with 3 URLs, 5 becomes 2 and -1 becomes 0. The empty list
    // was turned away above, so the upper bound is at least 0.
    const int reference = std::clamp(int(settings->ghostRefImageIdx()), 0, int(urls.size()) - 1);
    // Only the last suffix is cut: a reference named scene.01.jpg gives scene.01_HDR.tiff.
    const QString output = m_workDirectory->filePath(QFileInfo(urls[reference].toLocalFile()).completeBaseName() +
                                                     QStringLiteral("_HDR.tiff"));
    m_merging = true;
    m_mergedEVs = evs;
    QWidget* window = m_mergeHost ? m_mergeHost->window() : nullptr;
    RVProgress::beginProgressForWindow(window, localized("Processing..."));
    RV_LOG_INFO(QStringLiteral("HDR merge: merging %1 images").arg(urls.size()));
    std::weak_ptr<RVDocument> weak = weak_from_this();
    RVHDRMerge::mergeBrackets(urls, evs, *settings, output, urls[reference].toLocalFile(),
                              [weak, output, window = QPointer<QWidget>(window)](QString error) {
                                  // Ended before the document is looked up, so the window does not
                                  // keep its progress display if the document has gone in the
                                  // meantime.
                                  RVProgress::endProgressForWindow(window);
                                  if (const auto self = std::dynamic_pointer_cast<RVQueDocument>(weak.lock()))
                                      self->mergeFinished(error, output);
                              });
    return true;
}

void RVQueDocument::mergeFinished(const QString& error, const QString& outputPath)
{
    m_merging = false;
    if (!error.isEmpty()) {
        // The screen stays, Create can be asked for again.
        QMessageBox alert(m_mergeHost ? m_mergeHost->window() : nullptr);
        alert.setIcon(QMessageBox::Warning);
        alert.setText(localized("The HDR image could not be made."));
        alert.setInformativeText(error);
        alert.exec();
        // exec() runs its own event loop, during which the screen may be destroyed, so the pointer
        // is tested after the alert and not before it.
        if (m_mergeController && m_mergeController->createButton())
            m_mergeController->createButton()->setEnabled(true);
        return;
    }
    m_merged = true;
    // Ends the observation, so entering the merge mode later does not raise the merge screen
    // again.
    m_postEnterObserver = {};
    // The image path is set before the transition, so the editing mode starts with the merged
    // picture in place.
    setOriginalImagePath(outputPath);
    setOriginalImageName(QFileInfo(outputPath).fileName());
    RV_LOG_INFO(QStringLiteral("HDR merge: merged into %1").arg(outputPath));
    QPointer<RVHDRMergeViewController> screen = m_mergeController;
    std::weak_ptr<RVDocument> weak = weak_from_this();
    const auto enterEditing = [weak] {
        if (const auto self = weak.lock())
            self->appState()->transitStartWithRelease(RVModeHand);
    };
    if (screen)
        screen->hdrMergeControllerHideWithCompletion(enterEditing);
    else
        enterEditing();
}

bool RVQueDocument::reactionRVUIIdCancelHDR(const QVariant&)
{
    if (m_merging)
        return true;
    QPointer<RVHDRMergeViewController> screen = m_mergeController;
    // Copied, so the completion does not depend on the document still being there when the screen
    // has finished hiding.
    const auto handler = m_cancelHandler;
    if (screen)
        screen->hdrMergeControllerHideWithCompletion(handler);
    else if (handler)
        handler();
    return true;
}
