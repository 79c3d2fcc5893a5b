#include "RVCorDocumentController.h"


#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVScheduler.h"
#include "RVServices/RVSApplication.h"

#include <QPointer>

void RVCorDocumentController::handleOpenDocumentsWithContentOfUrls(const QList<QUrl>& urls, bool moveTabToNewWindow)
{
    if (urls.isEmpty()) {
        if (documentCount() == 0 && !openUntitledDocumentAndDisplay(true))
            RV_LOG_ERROR(QStringLiteral("![self openUntitledDocumentAndDisplay:YES error:%1]").arg(QString()));
        return;
    }
    // The first photo decodes during the delay and while its window is built.
    decodeAhead(urls.first());
    QPointer<RVCorDocumentController> weakSelf(this);
    RVScheduler::main().after(m_opensAtLaunch ? 0.0 : kOpenListDelay, [weakSelf, urls, moveTabToNewWindow] {
        if (!weakSelf)
            return;
        for (const QUrl& url : urls)
            weakSelf->openDocumentWithContentsOfURL(url, moveTabToNewWindow);
    });
}

void RVCorDocumentController::openFilesAtLaunch(const QStringList& paths)
{
    m_opensAtLaunch = true;
    applicationOpenFiles(paths);
    m_opensAtLaunch = false;
}

void RVCorDocumentController::openDocumentWithContentsOfURL(const QUrl& url, bool moveTabToNewWindow)
{
    if (url.isEmpty())
        return;
    openDocumentWithContentsOfURL(url, true, [this, url, moveTabToNewWindow](const std::shared_ptr<RVOpenedDocumentProtocol>& document,
                                                                             bool alreadyOpen) {
        if (!document) {
            RV_LOG_ERROR(QStringLiteral("[super openDocumentWithContentsOfURL:%1 display:YES completionHandler:]")
                             .arg(url.toString()));
            return;
        }
        if (!alreadyOpen && document->isProductDocument()) {
            const auto open = documents();
            if (moveTabToNewWindow) {
                if (openingFactory().moveTabToNewWindow)
                    openingFactory().moveTabToNewWindow(*document);
            } else if (open.size() > 1 && openingFactory().addTabbedWindow) {
                openingFactory().addTabbedWindow(*open.at(open.size() - 2), *document);
            }
        }
        std::weak_ptr<RVOpenedDocumentProtocol> weakDocument = document;
        RVScheduler::main().after(kTitleDelay, [weakDocument, url] {
            if (auto d = weakDocument.lock())
                d->setDisplayNameWhenUrlOfContents(url);
        });
    });
}

std::shared_ptr<RVOpenedDocumentProtocol> RVCorDocumentController::openUntitledDocumentAndDisplay(bool display)
{
    auto document = RVDocumentController::openUntitledDocumentAndDisplay(display);
    if (launchMode() == RVLaunchModePlugin && !pluginSmartObjectDataExists() && !pluginImagePath().isEmpty())
        openDocumentWithContentsOfURL(QUrl::fromLocalFile(pluginImagePath()), true);
    return document;
}
