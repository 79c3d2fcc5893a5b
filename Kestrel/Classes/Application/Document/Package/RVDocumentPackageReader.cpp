/*
 * Turns a saved document, be it a package folder, a zip archive of one or a flat property list,
 * into a history manager, an original image and flags. readFromPath picks the form; an archive is
 * unpacked into a scratch folder and then read like a package folder, while the flat form is
 * parsed straight from its bytes. Both routes check the type and the cached resource names before
 * they touch a history. The folder route also merges the stored history files into the manager's
 * folder and runs the migration. Reasons for a failure go to the log, and the user gets a more
 * general text.
 */
#include "Application/Document/Package/RVDocumentPackageReader.h"

#include "Application/Document/Migration/RVDocumentMigration.h"
#include "Application/Document/Package/RVDocumentPackageFormat.h"
#include "Application/Document/Package/RVPackageFiles.h"
#include "Application/Document/Package/RVPackageUnzip.h"
#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/RVZipArchiveHelper.h"
#include "RVFoundation/RVLocalFileName.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVPropertyList.h"
#include "RVServices/RVSLocalization.h"
#include "RVServices/RVServiceUtils.h"

#include "Common/Progress/RVBackgroundWork.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>

using namespace RVDocumentPackage;

namespace {

// The English text itself is the lookup key. It is decoded as UTF-8 because some keys hold a
// typographic apostrophe.
QString tr(const char* text) { return RVSLocalization::localizedStringForKey(QString::fromUtf8(text)); }

RVDocumentPackageResult couldNotOpen(const QString& name)
{
    return RVDocumentPackageResult::failure(
        tr("The file \"%@\" could not be opened.").replace(QStringLiteral("%@"), name),
        tr("It may be damaged or use a file format that %@ doesn’t recognize.")
            .replace(QStringLiteral("%@"), RVServiceUtils::applicationName()));
}

// Why a folder package beyond the limits of its zipped form is refused, in the user's words.
QString folderLimitText(RVZipFailure failure)
{
    switch (failure) {
    case RVZipFailure::TooManyEntries:
        return tr("The document holds too many files.");
    case RVZipFailure::TooLarge:
        return tr("The document holds far more data than a document holds.");
    default:
        // An empty text tells the caller to keep the general message.
        return {};
    }
}

// The reason appears only in the log; the result carries the general text of couldNotOpen.
RVDocumentPackageReadResult failed(const QString& name, const QString& why)
{
    RV_LOG_ERROR(QStringLiteral("cannot read \"%1\": %2").arg(name, why));
    RVDocumentPackageReadResult read;
    read.result = couldNotOpen(name);
    return read;
}

// Path and name are set even when the file is missing; only the URL then stays empty. readFromData
// treats that as a failure, while the folder form goes on, since its package can hold a cached
// copy.
void setOriginalImage(RVDocumentPackageReadResult& read, const QString& stored)
{
    // A stored name that is not UTF-8 was kept as Qt decodes it: looked up by its bytes.
    const QString path = RVLocalFileName::resolved(stored);
    read.originalImagePath = path;
    read.originalImageName = RVDocumentPackageReader::lastPathComponent(path);
    if (RVPackageFiles::isRegularFile(path))
        read.originalImageURL = QUrl::fromLocalFile(path);
    else
        RV_LOG_WARNING(QStringLiteral("the original image \"%1\" is not a regular file").arg(path));
}

// A new history manager holding `historyDict`, or an empty pointer.
std::shared_ptr<RVHistoryManagerProtocol> newHistory(const RVDocumentPackageReadRequest& request,
                                                     const QVariantMap& historyDict)
{
    // The factory in the request may be unset or may return null; both end as an empty pointer
    // here, which the callers report as a history that cannot be restored.
    auto history = request.makeHistoryManager ? request.makeHistoryManager() : nullptr;
    if (!history) {
        RV_LOG_ERROR(QStringLiteral("no history manager could be made"));
        return nullptr;
    }
    if (!history->applyHistoryDict(historyDict, false)) {
        RV_LOG_ERROR(QStringLiteral("!applyHistoryDict"));
        return nullptr;
    }
    // What a package holds is saved: opened untouched it has nothing to save, whatever saved level
    // the dictionary carries (written before the save marked its level).
    history->setLastSavedLevel(history->currentLevelOfHistory());
    return history;
}

} // namespace

// True for a drive letter followed by either slash, and for a leading double backslash. "C:\a.jpg"
// and "C:/a.jpg" match; "C:a.jpg" and "/a.jpg" do not.
bool RVDocumentPackageReader::isWinPath(const QString& path)
{
    static const QRegularExpression drive(QStringLiteral(R"(^[A-Za-z]:[\\/])"));
    return drive.match(path).hasMatch() || path.startsWith(QLatin1String("\\\\"));
}

// A path stored on Windows is split at both kinds of slash, because QFileInfo does not take a
// backslash for a separator on other systems. "C:\Pics\a.jpg" gives "a.jpg" everywhere.
QString RVDocumentPackageReader::lastPathComponent(const QString& path)
{
    if (isWinPath(path))
        return path.section(QRegularExpression(QStringLiteral(R"([\\/])")), -1, -1, QString::SectionSkipEmpty);
    return QFileInfo(path).fileName();
}

// The values of this dictionary are later joined to the resources folder as file names, where one
// like "../x" would lead out of it. A missing dictionary passes; one of another type, or with a
// single value that is not a plain name, fails as a whole. The keys are original paths and are not
// checked.
bool RVDocumentPackageReader::hasConfinedResourceNames(const QVariantMap& historyDict)
{
    const QVariant cached = historyDict.value(kCachedTexturesDictKey);
    if (!cached.isValid())
        return true;
    if (cached.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariantMap map = cached.toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        if (it.value().typeId() != QMetaType::QString || !RVPackageFiles::isPlainFileName(it.value().toString()))
            return false;
    return true;
}

// Decides by what is on disk and by the first bytes, not by the file's extension. Folders are
// taken first, then anything that is not a regular file is turned away before it is opened.
RVDocumentPackageReadResult RVDocumentPackageReader::readFromPath(const QString& path,
                                                                  const RVDocumentPackageReadRequest& request)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (info.isDir())
        return readPackageFolder(path, request);
    if (!RVPackageFiles::isRegularFile(path))
        return failed(name, QStringLiteral("not a package, an archive or a file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(name, file.errorString());
    // peek leaves the read position at the start, so the flat form below still gets the whole
    // file. The four bytes are the signature of a zip archive's first entry.
    if (file.peek(4) == QByteArrayLiteral("PK\x03\x04")) {
        file.close();
        return readZippedPackage(path, request);
    }
    // The flat form is a property list: nothing beyond its bound is read.
    const qint64 bound = RVPropertyList::maxBytes(RVPropertyListKind::DocumentInfo);
    if (file.size() > bound)
        return failed(name, QStringLiteral("%1 bytes, more than a document's %2").arg(file.size()).arg(bound));
    // Asks for one byte more than the bound, so a file that grew after the size check arrives
    // longer than the bound instead of being silently cut to it. With a bound of 100 up to 101
    // bytes are read.
    return readFromData(file.read(bound + 1), name, request);
}

// Unpacks the archive, finds the package folder in it and hands that to readPackageFolder, which
// also checks the document type. The scratch folder must outlive that call, as the history files
// are copied out of it.
RVDocumentPackageReadResult RVDocumentPackageReader::readZippedPackage(const QString& zipPath,
                                                                       const RVDocumentPackageReadRequest& request)
{
    const QString name = QFileInfo(zipPath).fileName();
    // A private folder (0700), removed on every way out.
    QTemporaryDir scratch(QDir::temp().filePath(QStringLiteral("CorvaneVarion-Package-XXXXXX")));
    const QString target = scratch.filePath(QStringLiteral("archive"));
    QString error;
    RVZipFailure failure = RVZipFailure::None;
    if (!scratch.isValid())
        return failed(name, QStringLiteral("no temporary folder"));
    const auto extract = [&](RVZipExtraction& job) { return RVZipArchiveHelper::unzipArchive(zipPath, target, &error, &job); };
    if (!RVPackageUnzip::run(extract, name, &failure)) {
        RVDocumentPackageReadResult read = failed(name, error);
        const QString why = RVZipArchiveHelper::failureText(failure);
        // The general text stays unless the kind of failure has a text of its own, which serves as
        // the key for the translation.
        if (!why.isEmpty())
            read.result.informativeText = tr(why.toUtf8().constData());
        return read;
    }
    // The archive holds the package folder, or the package's own entries.
    QString package = target;
    // Hidden entries count too. A top level of only "Trip.crvn" makes that folder the package, one
    // that includes "Contents" makes the target itself the package, and "Trip.crvn" beside any
    // other entry is refused.
    const QStringList top = QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    if (!top.contains(kContents)) {
        if (top.size() != 1 || !QFileInfo(QDir(target).filePath(top.first())).isDir())
            return failed(name, QStringLiteral("the archive holds no package"));
        package = QDir(target).filePath(top.first());
    }
    // The history folder is merged into the manager's own, so the scratch copy can go afterwards.
    RVDocumentPackageReadResult read = readPackageFolder(package, request);
    // The failure is worded again with the archive's name, because the inner one names the
    // unpacked folder, which is just "archive" when the entries lie at the top level.
    if (!read.ok())
        read.result = couldNotOpen(name);
    return read;
}

// The checks of the type, of Info.plist and of the history folder's size come first, so a refusal
// by any of them leaves the request's history manager unchanged. Only then is the history restored
// or extended, its files merged, and the original image and flags filled in.
RVDocumentPackageReadResult RVDocumentPackageReader::readPackageFolder(const QString& packagePath,
                                                                       const RVDocumentPackageReadRequest& request)
{
    const QString name = QFileInfo(packagePath).fileName();
    if (request.typeName != kDocumentType)
        return failed(name, QStringLiteral("the type \"%1\" is not a document").arg(request.typeName));

    const QDir contents(QDir(packagePath).filePath(kContents));
    RVDocumentPackageReadResult read;
    // Ends every way out below this point. An empty reason means success; otherwise the reason is
    // logged and the result becomes a failure. It changes read itself and returns a copy of it.
    auto finish = [&](const QString& why) {
        // The thumbnail is shown even when the rest cannot be read.
        QByteArray thumbnail;
        // The link test is repeated here because finish also runs for a linked "Contents", whose
        // thumbnail would come from outside the package.
        if (!QFileInfo(contents.path()).isSymLink() && RVPackageFiles::readPackageFile(contents.filePath(kThumbnail), kMaxThumbnailBytes, &thumbnail))
            read.preview = QImage::fromData(thumbnail);
        if (!why.isEmpty()) {
            RV_LOG_ERROR(QStringLiteral("cannot read \"%1\": %2").arg(name, why));
            read.result = couldNotOpen(name);
        }
        return read;
    };

    // Everything read must come from inside the package, not from where a link points.
    if (QFileInfo(contents.path()).isSymLink())
        return finish(QStringLiteral("Contents is a link"));
    QByteArray infoData;
    RVPackageFiles::Failure infoError;
    if (!RVPackageFiles::readPackageFile(contents.filePath(kInfoPlist), RVPropertyList::maxBytes(RVPropertyListKind::DocumentInfo),
                                         &infoData, &infoError))
        return finish(QStringLiteral("Contents/Info.plist: %1").arg(infoError.detail));
    const RVPropertyListResult plist = RVPropertyList::fromData(infoData, RVPropertyListKind::DocumentInfo);
    if (!plist.ok() || plist.value.typeId() != QMetaType::QVariantMap)
        return finish(QStringLiteral("Contents/Info.plist: %1").arg(plist.ok() ? QStringLiteral("not a dictionary") : plist.error));
    read.info = plist.value.toMap();
    // A missing dictionary, or a value that is no dictionary, becomes an empty map and passes the
    // name check.
    const QVariantMap historyDict = read.info.value(kHistoryDictKey).toMap();
    if (!hasConfinedResourceNames(historyDict))
        return finish(QStringLiteral("a cached resource name leaves the resources folder"));
    // Without its original's path as text the document would open with nothing to show.
    const QVariant storedOriginalValue = read.info.value(kOriginalImagePathKey);
    // A package without the key is accepted and simply gets no original image; only a value of
    // another type is refused.
    if (storedOriginalValue.isValid() && storedOriginalValue.typeId() != QMetaType::QString)
        return finish(QStringLiteral("RVOriginalImagePath is not a string"));

    // The folder form is held to the limits of the zipped form before anything is copied.
    const QString storedHistory = contents.filePath(kHistory);
    const QFileInfo storedHistoryInfo(storedHistory);
    // isDir follows links, hence the separate test. A linked "History" is treated as absent:
    // nothing is tallied or merged, and the read goes on.
    const bool hasStoredHistory = storedHistoryInfo.isDir() && !storedHistoryInfo.isSymLink();
    RVPackageFiles::FolderTally tally;
    if (hasStoredHistory) {
        QString why;
        const RVZipFailure over = RVPackageFiles::tallyFolder(storedHistory, RVZipLimits(), &tally, &why);
        if (over != RVZipFailure::None) {
            // Called for its effect on read, whose general text is then replaced where the
            // exceeded limit has its own.
            finish(QStringLiteral("Contents/History: %1").arg(why));
            const QString text = folderLimitText(over);
            if (!text.isEmpty())
                read.result.informativeText = text;
            return read;
        }
    }

    // History: a fresh manager for an empty history, else the stored steps are appended.
    if (!request.historyManager || request.historyManager->isHistoryClear()) {
        read.historyManager = newHistory(request, historyDict);
        read.historyManagerIsNew = true;
        if (!read.historyManager)
            return finish(QStringLiteral("the history cannot be restored"));
    } else {
        // The request's own manager is extended and returned, so the caller and the result share
        // it. Its saved level is not reset as newHistory does for a fresh one.
        read.historyManager = request.historyManager;
        if (!read.historyManager->addHistoryStepsFromInfoDict(historyDict))
            return finish(QStringLiteral("the stored steps cannot be added to the history"));
    }
    auto& history = read.historyManager;

    RVPackageFiles::Failure mergeError;
    bool merged = true;
    if (hasStoredHistory) {
        // Many files take a while: copied in the background, with the sheet after a moment.
        const QString into = history->historyPath();
        // The work captures locals by reference, which holds because run hands back the outcome
        // before this function continues. A failed merge does not return at once; it is kept in
        // merged for the end.
        merged = RVBackgroundWork::run(RVPackageUnzip::openingTitle(name), [&](RVBackgroundJob& job) {
            int64_t copied = 0;
            RVPackageFiles::CopyProgress progress;
            progress.cancelled = &job.cancelled;
            // With 12 tallied entries the third copied file reports 3 / 12 = 0.25. The lower bound
            // of 1 keeps an empty tally from dividing by zero.
            progress.fileCopied = [&] { job.progress(double(++copied) / double(std::max<int64_t>(tally.entries, 1))); };
            return RVPackageFiles::mergeFolder(storedHistory, into, &mergeError, &progress);
        });
    }

    const QString storedOriginal = storedOriginalValue.toString();
    if (!request.replacementImagePath.isEmpty() && !storedOriginal.isEmpty()) {
        // The cached file is looked up by the stored original path. If "/pics/a.jpg" maps to
        // "1.jpg", the replacement is written over "1.jpg" in the resources folder, so the
        // history's entry for the old path leads to the new image. This has to follow the merge,
        // which could otherwise put the stored copy there.
        const QString cachedName = historyDict.value(kCachedTexturesDictKey).toMap().value(storedOriginal).toString();
        if (!cachedName.isEmpty()) {
            const QString destination = QDir(history->resourcesPath()).filePath(cachedName);
            RVPackageFiles::Failure error;
            // A failed copy is only logged, and the document still opens.
            if (!RVPackageFiles::replaceFile(request.replacementImagePath, destination, &error))
                RV_LOG_ERROR(QStringLiteral("!copy(%1, %2): %3").arg(request.replacementImagePath, destination, error.detail));
        }
    }

    const QVariant version = read.info.value(kShortVersionKey);
    // Runs once the history has its steps, since it works on them. A package without a version
    // passes nullopt, which stays distinct from an empty version text.
    read.migrated = RVDocumentMigration::migrateToNormalizedTemperatureAndTintDocumentWithBundleVersion(
        version.isValid() ? std::optional<QString>(version.toString()) : std::nullopt, history.get());

    // A replacement takes the place of the stored path in the result, so path, name and URL all
    // refer to the new file.
    if (!storedOriginal.isEmpty())
        setOriginalImage(read, request.replacementImagePath.isEmpty() ? storedOriginal : request.replacementImagePath);
    // Set only when the key is present, so a package that says nothing leaves the choice to the
    // document.
    if (read.info.contains(kSaveHistoryKey))
        read.needSaveFullHistory = read.info.value(kSaveHistoryKey).toBool();
    if (read.info.contains(kDeleteOrigResourcesKey))
        read.deleteOrigResources = read.info.value(kDeleteOrigResourcesKey).toBool();

    // Reported last, so that a result with a failed merge still carries the history, original
    // image and flags read so far.
    return finish(merged ? QString() : QStringLiteral("the history folder cannot be merged: %1").arg(mergeError.detail));
}

// The flat form has no folder beside it, so there is no thumbnail and nothing to merge, and no
// migration runs. It makes a new manager each time; the request's existing manager and replacement
// image are not consulted.
RVDocumentPackageReadResult RVDocumentPackageReader::readFromData(const QByteArray& data, const QString& name,
                                                                  const RVDocumentPackageReadRequest& request)
{
    if (request.typeName != kDocumentType)
        return failed(name, QStringLiteral("the type \"%1\" is not a document").arg(request.typeName));
    const RVPropertyListResult plist = RVPropertyList::fromData(data, RVPropertyListKind::DocumentInfo);
    if (!plist.ok() || plist.value.typeId() != QMetaType::QVariantMap)
        return failed(name, QStringLiteral("not a property list dictionary"));
    const QVariantMap info = plist.value.toMap();
    // Without its original image the flat form has nothing to show.
    const QString original = info.value(kOriginalImagePathKey).toString();
    if (original.isEmpty())
        return failed(name, QStringLiteral("no RVOriginalImagePath"));
    const QVariantMap historyDict = info.value(kHistoryDictKey).toMap();
    if (!hasConfinedResourceNames(historyDict))
        return failed(name, QStringLiteral("a cached resource name leaves the resources folder"));

    RVDocumentPackageReadResult read;
    read.info = info;
    setOriginalImage(read, original);
    // Checked before a manager is made, as this form brings no cached copy to fall back on.
    if (read.originalImageURL.isEmpty())
        return failed(name, QStringLiteral("the original image \"%1\" is not a regular file").arg(original));
    read.historyManager = newHistory(request, historyDict);
    read.historyManagerIsNew = true;
    if (!read.historyManager)
        return failed(name, QStringLiteral("the history cannot be restored"));
    return read;
}
