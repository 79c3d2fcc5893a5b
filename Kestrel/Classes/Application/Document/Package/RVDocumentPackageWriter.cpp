/*
 * Turns a document's edit history, thumbnail and extra properties into a package on disk, as a
 * folder or zipped. writePackage drives the work in a fixed order: bring the history folder up to
 * date, take its dictionary, build everything in a staging folder, flush, optionally compress,
 * then swap the result into place. The dictionary feeds both resourcesLeftOut, which filters the
 * copied history, and infoDictionary, which becomes Info.plist. Until the swap a failure only
 * discards the staging folder, and the history's saved level moves only after the swap has
 * succeeded.
 */
#include "Application/Document/Package/RVDocumentPackageWriter.h"

#include "Application/Document/Package/RVDocumentPackageFormat.h"
#include "Application/Document/Package/RVPackageFiles.h"
#include "Application/Document/Package/RVPackageSaveJournal.h"
#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/RVZipArchiveHelper.h"
#include "RVFoundation/RVBundle.h"
#include "RVFoundation/RVLocalFileName.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVPropertyList.h"
#include "RVFoundation/RVUserDefaults.h"
#include "RVServices/RVSLocalization.h"
#include "RVServices/RVSystemErrorText.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QUrl>

#include <filesystem>
#include <system_error>

using namespace RVDocumentPackage;

namespace {

// Keys are passed as UTF-8 because they hold typographic characters such as “ ” and ’.
QString tr(const char* text) { return RVSLocalization::localizedStringForKey(QString::fromUtf8(text)); }

// Builds the failure result for the steps of writePackage. The message names the document without
// its folder and last extension, so "/d/My.Photo.crvn" is shown as "My.Photo", while the reason
// and system error pass through unchanged.
RVDocumentPackageResult saveFailure(const QString& packagePath, const QString& reason, int systemError = 0)
{
    const QString message = tr("The document “%@” could not be saved.")
                                .replace(QStringLiteral("%@"), QFileInfo(packagePath).completeBaseName());
    return RVDocumentPackageResult::failure(message, reason, systemError);
}

// What the user reads when the disk refused a write: the system's reason ("The disk is full."), and
// that the package saved before is untouched; else the step's own text.
QString failureReason(const QString& stepText, const RVPackageFiles::Failure& failure, bool hadPackage)
{
    // Zero means that the step failed without a system error, so the step's own text is the only
    // explanation there is.
    if (!failure.systemError)
        return stepText;
    QString reason = RVSystemErrorText::describe(failure.systemError);
    if (hadPackage)
        reason += QLatin1Char(' ') + tr("The document as saved before is kept unchanged.");
    return reason;
}

} // namespace

// Only reads the preference. writePackage does not consult it and goes by options.zipped alone.
bool RVDocumentPackageWriter::isWinCompatibleEnabled()
{
    return RVUserDefaults::standard().boolForKey(kWinCompatibleDocumentKey);
}

// Encodes in memory, so writePackage knows whether there is a thumbnail before it builds
// Info.plist. A failed encode returns an empty array and drops any bytes already in the buffer,
// which lets callers test isEmpty() alone.
QByteArray RVDocumentPackageWriter::thumbnailData(const QImage& image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(kThumbnailJpegQuality);
    // JPEG has no alpha: flatten over white rather than letting transparent pixels turn black.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        // The inner scope ends the painter before the writer reads the image; painting must be
        // finished by then.
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
    }
    return writer.write(flat) ? data : QByteArray();
}

// Plain number formatting without padding: 256 by 170.5 gives "{256, 170.5}".
QString RVDocumentPackageWriter::sizeString(const QSizeF& size)
{
    return QStringLiteral("{%1, %2}").arg(size.width()).arg(size.height());
}

// Works on the cached-textures dictionary, which maps an image's path to its file name in
// "resources". With removeOriginalCachedTextures every name except camera profiles is returned,
// and removeCachedOrigImage is then not looked at. Otherwise at most one name comes back, the one
// stored for the original. With neither option the set is empty and everything is copied.
QSet<QString> RVDocumentPackageWriter::resourcesLeftOut(const QVariantMap& historyDict, const QString& originalImagePath,
                                                        const RVDocumentPackageOptions& options)
{
    QSet<QString> names;
    const QVariantMap cached = historyDict.value(kCachedTexturesDictKey).toMap();
    if (options.removeOriginalCachedTextures) {
        for (auto it = cached.cbegin(); it != cached.cend(); ++it) {
            const QString name = it.value().toString();
            // The suffix is compared in lower case, so "Look.DCP" stays in the package just like
            // "look.dcp".
            if (QFileInfo(name).suffix().toLower() != QLatin1String("dcp"))   // camera profiles stay
                names.insert(name);
        }
    } else if (options.removeCachedOrigImage && !originalImagePath.isEmpty()) {
        // The lookup needs the same path string that the history used as its key. An original that
        // was never cached yields an empty name, and nothing is left out.
        const QString name = cached.value(originalImagePath).toString();
        if (!name.isEmpty())
            names.insert(name);
    }
    return names;
}

// Builds the dictionary in layers, later inserts replacing earlier values: the bundled template,
// the application's versions and identifier, the keys of this save, then the document's additional
// properties. A missing template is only logged, and the layers start from an empty dictionary.
QVariantMap RVDocumentPackageWriter::infoDictionary(const RVDocumentPackageContent& content,
                                                    const RVDocumentPackageOptions& options,
                                                    const QVariantMap& historyDict, const QSizeF& thumbnailSize)
{
    QVariantMap info;
    const QString templatePath = RVBundle::pathForResource(QStringLiteral("Info"), QStringLiteral("plist"), kTemplateFolder);
    if (!templatePath.isEmpty())
        info = RVPropertyList::readDictionary(templatePath);
    else
        RV_LOG_WARNING(QStringLiteral("the bundle has no %1/Info.plist").arg(kTemplateFolder));

    const QVariantMap bundleInfo = RVBundle::infoDictionary();
    for (const QString& key : {kShortVersionKey, kBundleVersionKey}) {
        // An empty bundle value is skipped, so whatever the template holds for that key remains.
        const QString value = bundleInfo.value(key).toString();
        if (!value.isEmpty())
            info.insert(key, value);
    }
    const QString identifier = RVBundle::bundleIdentifier();
    if (!identifier.isEmpty())
        info.insert(kMainBundleIdentifierKey, identifier);
    info.insert(kHistoryDictKey, historyDict);
    if (!options.forCopy && !content.originalImagePath.isEmpty())
        info.insert(kOriginalImagePathKey, RVLocalFileName::lastingPath(content.originalImagePath));
    info.insert(kSaveHistoryKey, options.saveHistory);
    info.insert(kDeleteOrigResourcesKey, options.removeOriginalCachedTextures);
    // A default QSizeF is -1 by -1 and fails isValid(), while 0 by 100 is valid but empty. Both
    // mean no thumbnail, so the key is not written.
    if (!options.forCopy && thumbnailSize.isValid() && !thumbnailSize.isEmpty())
        info.insert(kQuickLookThumbnailSizeKey, sizeString(thumbnailSize));
    for (auto it = content.additionalProperties.cbegin(); it != content.additionalProperties.cend(); ++it)
        info.insert(it.key(), it.value());
    return info;
}

RVDocumentPackageResult RVDocumentPackageWriter::writePackage(const QString& packagePath,
                                                              const RVDocumentPackageContent& content,
                                                              const RVDocumentPackageOptions& options)
{
    const auto& history = content.historyManager;
    if (!history)
        return saveFailure(packagePath, tr("The document has no edit history to save."));

    // A package that keeps the original carries a copy of it, so that it opens after the original
    // has been moved or deleted.
    if (!options.removeOriginalCachedTextures && !options.removeCachedOrigImage
        && RVPackageFiles::isRegularFile(content.originalImagePath)
        && history->updateCacheTextureWithPath(content.originalImagePath).isEmpty())
        RV_LOG_WARNING(QStringLiteral("the original \"%1\" could not be cached").arg(content.originalImagePath));

    // 1. The history folder on disk up to date, then its dictionary.
    if (options.resaveCurrentState)
        history->resaveCurrentState();
    else
        history->saveCurrentSatateIfNeaded();
    // Must follow the save above, so that the dictionary describes the same state as the folder
    // copied below.
    const QVariantMap historyDict = history->historyDictWithResourcesData(false, options.saveHistory);

    // The full history is copied from its own folder; otherwise a folder holding a single step is
    // made and used. If that cannot be made the path stays empty, and the save fails before
    // anything is created beside the target.
    QString historyFolder;
    if (options.saveHistory) {
        historyFolder = history->historyPath();
    } else if (history->makeOneStepHistoryFolderIfNeaded()) {
        historyFolder = history->oneStepHistoryPath();
    }
    const QString cannotCopyHistory = tr("The edit history could not be copied into the document.");
    if (historyFolder.isEmpty() || !QFileInfo(historyFolder).isDir()) {
        RV_LOG_ERROR(QStringLiteral("no history folder to save: \"%1\"").arg(historyFolder));
        return saveFailure(packagePath, cannotCopyHistory);
    }

    // 2. Everything goes into a hidden folder beside the target first.
    const QString target = QFileInfo(packagePath).absoluteFilePath();
    // Taken before the swap, because a failure text may promise that the earlier document is kept
    // only if something was at the target.
    const bool hadPackage = QFileInfo::exists(target);
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return saveFailure(packagePath, tr("The folder of the document cannot be written to."));
    // The package keeps its own name inside the hidden folder: the zipped form's entries start with it.
    RVPackageSaveJournal::removeLeftoversBeside(target);
    // Chosen after the leftovers are cleared, so the cleanup cannot touch this save's folder. The
    // note is made before that folder exists and lives until the function returns, covering the
    // whole time the folder may be on disk.
    const QString staging = RVPackageFiles::uniqueSiblingPath(target, QStringLiteral("saving"));
    const RVPackageSaveJournal::Note note(staging);
    const QString staged = QDir(staging).filePath(QFileInfo(target).fileName());
    const QString contents = QDir(staged).filePath(kContents);
    RVPackageFiles::Failure error;
    // Every failure from here on must leave through this lambda, or the hidden folder stays
    // behind. It holds error by reference and so reports what the failing helper has just stored
    // there.
    auto abandon = [&](const QString& stepText) {
        RVPackageFiles::removeEntry(staging);
        return saveFailure(packagePath, failureReason(stepText, error, hadPackage), error.systemError);
    };
    {
        // The error_code overload hands a refused folder back as a value instead of an exception,
        // so it can take the same path as the other failures.
        std::error_code ec;
        std::filesystem::create_directories(QFile::encodeName(contents).toStdString(), ec);
        if (ec) {
            error = {QString::fromStdString(ec.message()), ec.value()};
            return abandon(tr("The folder of the document cannot be written to."));
        }
    }

    const QSet<QString> leftOut = resourcesLeftOut(historyDict, content.originalImagePath, options);
    if (!RVPackageFiles::copyFolder(historyFolder, QDir(contents).filePath(kHistory), kResources, leftOut, &error))
        return abandon(cannotCopyHistory);

    // The size is stored only for a thumbnail that is really written.
    const QImage& thumbnail = content.thumbnail;
    // A copy or a null thumbnail gives no bytes. An encoding failure is logged but does not stop
    // the save; the package then has neither the thumbnail nor its size key.
    const QByteArray jpeg = options.forCopy || thumbnail.isNull() ? QByteArray() : thumbnailData(thumbnail);
    if (!options.forCopy && !thumbnail.isNull() && jpeg.isEmpty())
        RV_LOG_ERROR(QStringLiteral("the thumbnail could not be encoded as JPEG"));
    const QVariantMap info = infoDictionary(content, options, historyDict, jpeg.isEmpty() ? QSizeF() : QSizeF(thumbnail.size()));
    QString plistError;
    const QByteArray infoData = RVPropertyList::toData(info, RVPropertyListFormat::Xml, &plistError);
    // Empty output is how a failed conversion shows. The detail goes to the log, and the user sees
    // the general text.
    if (infoData.isEmpty()) {
        RV_LOG_ERROR(QStringLiteral("!RVPropertyList::toData(Info.plist): %1").arg(plistError));
        return abandon(tr("The document’s information could not be written."));
    }
    const QString cannotWrite = tr("The document could not be written to the disk.");
    if (!RVPackageFiles::writeFile(QDir(contents).filePath(kInfoPlist), infoData, &error))
        return abandon(cannotWrite);

    if (!options.forCopy) {
        // A PkgInfo missing from the bundle is tolerated with a warning, but one that is there and
        // cannot be copied aborts the save.
        const QString pkgInfo = RVBundle::pathForResource(kPkgInfo, {}, kTemplateFolder);
        if (pkgInfo.isEmpty())
            RV_LOG_WARNING(QStringLiteral("the bundle has no %1/PkgInfo").arg(kTemplateFolder));
        else if (!RVPackageFiles::replaceFile(pkgInfo, QDir(contents).filePath(kPkgInfo), &error))
            return abandon(cannotWrite);
        if (!jpeg.isEmpty() && !RVPackageFiles::writeFile(QDir(contents).filePath(kThumbnail), jpeg, &error))
            return abandon(cannotWrite);
    }

    // 3. On the disk before it takes the old package's place.
    if (!RVPackageFiles::syncTree(staged, &error))
        return abandon(cannotWrite);
    // Compression works on the staged path itself, and the swap below takes whatever is there. The
    // second flush is needed because the first one covered only the uncompressed folder.
    if (options.zipped) {
        int zipError = 0;
        if (!RVZipArchiveHelper::zipDocumentAtURL(QUrl::fromLocalFile(staged), &zipError)) {
            error = {QStringLiteral("the package could not be compressed"), zipError};
            return abandon(tr("The document could not be compressed."));
        }
        RVPackageFiles::syncTree(staged);
    }
    if (!RVPackageFiles::replaceEntry(staged, target, &error))
        return abandon(tr("The document could not be put in place of the old one."));
    RVPackageFiles::removeEntry(staging);

    // 4. The edit is saved: what the user sees now is what the package holds.
    const auto& inUse = content.historyManagerInUse ? content.historyManagerInUse : history;
    // The level is read from the manager in use but recorded on the document's own. During a
    // temporary history these are two objects; otherwise both are the same one.
    history->setLastSavedLevel(inUse->currentLevelOfHistory());
    return RVDocumentPackageResult::success();
}

// Builds the dictionary through the same infoDictionary as a real save, so both carry the same set
// of keys. The caller supplies the thumbnail size because no JPEG is encoded here. A failed
// conversion also counts as 0.
qint64 RVDocumentPackageWriter::infoPlistSize(const RVDocumentPackageContent& content, const RVDocumentPackageOptions& options,
                                              const QSizeF& thumbnailSize)
{
    if (!content.historyManager)
        return 0;
    const QVariantMap historyDict = content.historyManager->historyDictWithResourcesData(false, options.saveHistory);
    return RVPropertyList::toData(infoDictionary(content, options, historyDict, thumbnailSize), RVPropertyListFormat::Xml).size();
}
