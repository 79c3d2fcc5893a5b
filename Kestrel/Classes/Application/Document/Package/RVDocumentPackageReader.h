#pragma once
// Reads a saved edit: a "crvn" package folder, its zipped form, or the flat property-list form.
// What a package names is checked before use: cached-resource names must be plain file names, and
// the original image is offered for opening only when it is a regular file.
#include "Application/Protocols/RVDocumentPackageResult.h"

#include <QImage>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class RVHistoryManagerProtocol;

struct RVDocumentPackageReadRequest {
    QString typeName;                 // must be kDocumentType
    QString replacementImagePath;     // a re-edit: this image takes the place of the cached original
    // The document's history manager, if it has one yet.
    std::shared_ptr<RVHistoryManagerProtocol> historyManager;
    // Makes a new, empty history manager (the injector's newHistoryManager).
    std::function<std::shared_ptr<RVHistoryManagerProtocol>()> makeHistoryManager;
};

struct RVDocumentPackageReadResult {
    RVDocumentPackageResult result;
    QVariantMap info;                 // the whole Info.plist (for the document's additional properties)
    // The history manager the document uses from now on: a new one, or the request's with the
    // stored steps appended.
    std::shared_ptr<RVHistoryManagerProtocol> historyManager;
    bool historyManagerIsNew = false;
    bool migrated = false;
    QString originalImagePath;        // as stored (or the replacement), possibly in Windows form
    QString originalImageName;
    QUrl originalImageURL;            // set only when originalImagePath names a regular file
    std::optional<bool> needSaveFullHistory;
    std::optional<bool> deleteOrigResources;
    QImage preview;                   // the stored thumbnail, also after a failed read

    bool ok() const { return result.ok(); }
};

class RVDocumentPackageReader {
public:
    // A package folder, a zipped package or a flat property list, told apart by what is at `path`.
    static RVDocumentPackageReadResult readFromPath(const QString& path, const RVDocumentPackageReadRequest& request);
    static RVDocumentPackageReadResult readPackageFolder(const QString& packagePath,
                                                         const RVDocumentPackageReadRequest& request);
    static RVDocumentPackageReadResult readZippedPackage(const QString& zipPath,
                                                         const RVDocumentPackageReadRequest& request);
    // The flat form: a property list with "RVOriginalImagePath" and "RVHistoryDict". `name` is
    // the file name the alert shows.
    static RVDocumentPackageReadResult readFromData(const QByteArray& data, const QString& name,
                                                    const RVDocumentPackageReadRequest& request);

    // False when a "cachedTexturesDict" entry names anything but a plain file in "resources".
    static bool hasConfinedResourceNames(const QVariantMap& historyDict);
    // A path like "C:\Photos\a.jpg" or "\\server\share\a.jpg".
    static bool isWinPath(const QString& path);
    static QString lastPathComponent(const QString& path);
};
