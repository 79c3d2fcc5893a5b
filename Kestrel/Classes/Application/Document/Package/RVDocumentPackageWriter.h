#pragma once
// Writes a saved edit as a "crvn" package: the history folder, an XML Info.plist, PkgInfo and a
// JPEG thumbnail under "Contents". The package is built under a temporary name beside the target,
// flushed to the disk and only then put in place, so a failed or interrupted save leaves the last
// good package as it was.
#include "Application/Protocols/RVDocumentPackageResult.h"

#include <QImage>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include <memory>

class RVHistoryManagerProtocol;

struct RVDocumentPackageOptions {
    bool saveHistory = false;                    // the full history, else the current state only
    bool removeOriginalCachedTextures = false;   // leave out cached resources except camera profiles
    bool removeCachedOrigImage = false;          // leave out the cached original (when the above is off)
    bool forCopy = false;                        // only "History" and "Info.plist"
    bool zipped = false;                         // the form the other platform opens
    bool resaveCurrentState = false;             // the current state must be written again (brush strokes became a mask)
};

struct RVDocumentPackageContent {
    std::shared_ptr<RVHistoryManagerProtocol> historyManager;        // the document's own
    // The manager a tool works on during a temporary history; empty when it is the document's own.
    std::shared_ptr<RVHistoryManagerProtocol> historyManagerInUse;
    QString originalImagePath;
    QImage thumbnail;                                                 // none when null
    QVariantMap additionalProperties;                                 // merged over the written keys
};

class RVDocumentPackageWriter {
public:
    // Writes the package at `packagePath`, replacing what is there only on success. On success the
    // history is marked saved.
    static RVDocumentPackageResult writePackage(const QString& packagePath, const RVDocumentPackageContent& content,
                                                const RVDocumentPackageOptions& options);

    // The "Info.plist" dictionary for `historyDict` and the chosen thumbnail size (invalid: none).
    static QVariantMap infoDictionary(const RVDocumentPackageContent& content, const RVDocumentPackageOptions& options,
                                      const QVariantMap& historyDict, const QSizeF& thumbnailSize);
    // The files of "resources" that the options leave out of the package.
    static QSet<QString> resourcesLeftOut(const QVariantMap& historyDict, const QString& originalImagePath,
                                          const RVDocumentPackageOptions& options);
    // "{width, height}".
    static QString sizeString(const QSizeF& size);
    // The "Thumbnail" entry's bytes for `image`: JPEG at the package's quality, flattened over
    // white; empty when it cannot be encoded.
    static QByteArray thumbnailData(const QImage& image);

    // The user default "RVWinCompatibleDocumentKey".
    static bool isWinCompatibleEnabled();
    // The bytes of the "Info.plist" a package of `content` written now would hold (the history's
    // dictionary is inside it), for an estimate of the package's size; 0 without a history.
    static qint64 infoPlistSize(const RVDocumentPackageContent& content, const RVDocumentPackageOptions& options,
                                const QSizeF& thumbnailSize);
};
