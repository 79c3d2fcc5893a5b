#pragma once
// The editor's document controller. Opening files into documents comes with the document issue;
// until then a request to open files is logged and nothing opens.
#include "RVDocumentController.h"

class RVCorDocumentController : public RVDocumentController {
    Q_OBJECT
public:
    using RVDocumentController::RVDocumentController;
    void handleOpenDocumentsWithContentOfUrls(const QList<QUrl>& urls, bool moveTabToNewWindow) override;
};
