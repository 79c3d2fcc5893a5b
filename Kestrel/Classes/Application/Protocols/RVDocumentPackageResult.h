#pragma once
// The outcome of a package read or write: on failure, the two texts of the alert the caller shows.
#include <QString>

struct RVDocumentPackageResult {
    QString messageText;       // empty on success
    QString informativeText;
    bool heldByAnotherEditor = false;   // the package is open in another editor: no other form is tried

    bool ok() const { return messageText.isEmpty(); }
    static RVDocumentPackageResult success() { return {}; }
    static RVDocumentPackageResult failure(const QString& message, const QString& informative)
    {
        return {message, informative};
    }
};
