#include "RVCorDocumentController.h"

#include "RVFoundation/RVLog.h"

void RVCorDocumentController::handleOpenDocumentsWithContentOfUrls(const QList<QUrl>& urls, bool)
{
    for (const QUrl& url : urls)
        RV_LOG_INFO(QStringLiteral("documents cannot be opened yet: %1").arg(url.toDisplayString()));
}
