#pragma once
// The editor's document controller: opens lists of URLs in order, each into a window of its own or
// into a tab of the window opened before it.
#include "RVDocumentController.h"

class RVCorDocumentController : public RVDocumentController {
    Q_OBJECT
public:
    using RVDocumentController::RVDocumentController;
    void handleOpenDocumentsWithContentOfUrls(const QList<QUrl>& urls, bool moveTabToNewWindow) override;
    using RVDocumentController::openDocumentWithContentsOfURL;
    void openDocumentWithContentsOfURL(const QUrl& url, bool moveTabToNewWindow);
    std::shared_ptr<RVOpenedDocumentProtocol> openUntitledDocumentAndDisplay(bool display) override;

    // Delay between the request and the opening of a list, and before the title follows the URL.
    static constexpr double kOpenListDelay = 0.1;
    static constexpr double kTitleDelay = 0.4;

    // The files named at launch open on the event loop's first turn, without the list's delay:
    // nothing else is on screen yet that the delay would let settle.
    void openFilesAtLaunch(const QStringList& paths);

private:
    bool m_opensAtLaunch = false;
};
