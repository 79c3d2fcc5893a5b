#pragma once
// The outcome of a package read or write: on failure, the two texts of the alert the caller shows.
#include <QString>

struct RVDocumentPackageResult {
    QString messageText;       // empty on success
    QString informativeText;   // the reason; a full disk is named as such
    int systemError = 0;       // the errno of the file operation that failed (ENOSPC: a full disk), 0 when none
    bool heldByAnotherEditor = false;   // the package is open in another editor: no other form is tried

    bool ok() const { return messageText.isEmpty(); }
    static RVDocumentPackageResult success() { return {}; }
    static RVDocumentPackageResult failure(const QString& message, const QString& informative, int systemError = 0)
    {
        return {message, informative, systemError};
    }
};
