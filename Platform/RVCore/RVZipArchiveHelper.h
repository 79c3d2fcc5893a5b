#pragma once
// Zipped document packages and look packs. Extraction is refused for any entry that would land
// outside the target (absolute paths, "..", links) and always goes to a fresh folder first, so a
// bad archive never leaves files behind or touches what is already there.
#include <QString>
#include <QUrl>

class RVZipArchiveHelper {
public:
    // Replaces the package folder at `url` with a zip archive of it under the same name.
    static bool zipDocumentAtURL(const QUrl& url);
    // The unzipped package (in a new temporary folder), or an empty URL.
    static QUrl unzipDocumentAtURL(const QUrl& url);

    // `folder` as an archive whose entries start with the folder's own name. Links are left out.
    static bool zipFolder(const QString& folder, const QString& zipPath, QString* error = nullptr);
    // Extracts into `target`, which must not exist yet; on failure nothing is left there.
    static bool unzipArchive(const QString& zipPath, const QString& target, QString* error = nullptr);
    // True when the entry name is a plain relative path (no root, no "..", no backslashes, no drive).
    static bool isSafeEntryName(const QString& name);
};
