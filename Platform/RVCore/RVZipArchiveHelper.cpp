/*
 * Packs a folder into a zip archive and unpacks one again, going through temporary names beside
 * the destination in document packing and in extraction. Packing a document writes the archive
 * first, moves the folder aside and then renames the archive into its place. Extraction checks the
 * declared sizes, then writes entry after entry into a staging folder, checking each name and
 * landing place, and renames that folder to the target at the end. The caller's extraction record
 * carries limits, progress and cancellation in and the kind of failure out.
 */
#include "RVCore/RVZipArchiveHelper.h"

#include "RVFoundation/RVLog.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QUuid>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <zip.h>

namespace {
void setError(QString* error, const QString& message)
{
    // The message is logged even without an `error` string, since the two document functions pass
    // none.
    if (error)
        *error = message;
    RV_LOG_ERROR(message);
}

bool addFolder(zip_t* za, const QString& folder, const QString& prefix, QString* error)
{
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    // Folders get entries of their own, so empty ones survive the round trip. With prefix "Doc",
    // the file Contents/a.plist below `folder` is stored as "Doc/Contents/a.plist".
    if (zip_dir_add(za, prefix.toUtf8().constData(), ZIP_FL_ENC_UTF_8) < 0) {
        setError(error, QStringLiteral("!zip_dir_add(%1): %2").arg(prefix, QString::fromUtf8(zip_strerror(za))));
        return false;
    }
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        if (info.isSymLink())
            continue;   // a link could name anything on the disk
        const QString name = prefix + QLatin1Char('/') + QDir(folder).relativeFilePath(path);
        if (info.isDir()) {
            if (zip_dir_add(za, name.toUtf8().constData(), ZIP_FL_ENC_UTF_8) < 0) {
                setError(error, QStringLiteral("!zip_dir_add(%1)").arg(name));
                return false;
            }
            continue;
        }
        // The source covers the whole file, which is not read until zip_close, so the files must
        // stay in place until then. A successful zip_file_add takes ownership of the source; only
        // after a failure must it be freed here.
        zip_source_t* src = zip_source_file(za, QFile::encodeName(path).constData(), 0, -1);
        if (!src || zip_file_add(za, name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            if (src)
                zip_source_free(src);
            setError(error, QStringLiteral("!zip_file_add(%1)").arg(name));
            return false;
        }
    }
    return true;
}

bool isLink(zip_t* za, zip_uint64_t index)
{
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(za, index, 0, &opsys, &attributes) < 0)
        return false;
    // Unix archivers keep the file mode in the upper 16 bits: attributes 0xA1FF0000 give mode
    // 0xA1FF, whose type bits 0xA000 mean a symbolic link. The lower bits mean something else,
    // hence the shift, and other systems' attributes are not read this way.
    return opsys == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}
} // namespace

bool RVZipArchiveHelper::isSafeEntryName(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.contains(QChar(0)) || (name.size() > 1 && name[1] == QLatin1Char(':')))
        return false;
    // Only a whole part equal to ".." is refused: "a/../b" fails while "a..b/c" passes. Empty
    // parts are skipped, so the folder entry "Doc/" counts as the single part "Doc".
    const QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const auto& part : parts)
        if (part == QLatin1String(".."))
            return false;
    return !parts.isEmpty();
}

bool RVZipArchiveHelper::zipFolder(const QString& folder, const QString& zipPath, QString* error, int* systemError)
{
    // Cleared first, so a failure that has no errno to report leaves 0 rather than a stale value.
    if (systemError)
        *systemError = 0;
    const QFileInfo info(folder);
    if (!info.isDir()) {
        setError(error, QStringLiteral("not a folder: %1").arg(folder));
        return false;
    }
    int code = 0;
    // Old content at `zipPath` is disregarded, and the failure paths after opening remove the file
    // there, so the path should name nothing worth keeping.
    zip_t* za = zip_open(QFile::encodeName(zipPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za) {
        setError(error, QStringLiteral("!zip_open(%1): %2").arg(zipPath).arg(code));
        return false;
    }
    if (!addFolder(za, folder, info.fileName(), error)) {
        zip_discard(za);
        QFile::remove(zipPath);
        return false;
    }
    if (zip_close(za) < 0) {
        setError(error, QStringLiteral("!zip_close(%1): %2").arg(zipPath, QString::fromUtf8(zip_strerror(za))));
        // The archive is written here: a write the system refused names its errno.
        zip_error_t* failure = zip_get_error(za);
        // The error belongs to `za`, so it must be read before zip_discard frees the archive. A
        // failed zip_close leaves the archive open, which is why the discard is needed at all.
        if (systemError && zip_error_system_type(failure) == ZIP_ET_SYS)
            *systemError = zip_error_code_system(failure);
        zip_discard(za);
        QFile::remove(zipPath);
        return false;
    }
    return true;
}

namespace {

// Extraction only reads the archive, so it is discarded rather than closed; held by a unique_ptr,
// it is released on every return path.
struct ArchiveCloser {
    void operator()(zip_t* za) const { zip_discard(za); }
};

// The entries' declared sizes against the limits; the extraction then holds each entry to its
// declared size, so the check is binding.
RVZipFailure checkLimits(zip_t* za, int64_t archiveBytes, const RVZipLimits& limits, QString& why)
{
    const zip_int64_t count = zip_get_num_entries(za, 0);
    if (count < 0)
        return RVZipFailure::Unreadable;
    if (count > limits.maxEntries) {
        why = QStringLiteral("%1 entries, at most %2").arg(count).arg(limits.maxEntries);
        return RVZipFailure::TooManyEntries;
    }
    uint64_t expanded = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za, zip_uint64_t(i), 0, &st) < 0 || !(st.valid & ZIP_STAT_SIZE))
            return RVZipFailure::Unreadable;
        // The single size is tested before it is added, so the sum cannot wrap: a declared size
        // near 2^64 is refused at once instead of making `expanded` small. This also keeps the
        // casts to int64_t below in range.
        if (st.size > uint64_t(limits.maxExpandedBytes) || (expanded += st.size) > uint64_t(limits.maxExpandedBytes)) {
            why = QStringLiteral("expands to more than %1 bytes").arg(limits.maxExpandedBytes);
            return RVZipFailure::TooLarge;
        }
    }
    // With the default limits, 300 MiB from a 4 MiB archive is past the free 256 MiB but gives a
    // ratio of 75 and passes; from 2 MiB it gives 150 and is refused. The division drops
    // fractions, and the lower bound of 1 prevents dividing by zero for an empty file.
    if (int64_t(expanded) > limits.ratioFreeBytes && int64_t(expanded) / std::max<int64_t>(archiveBytes, 1) > limits.maxRatio) {
        why = QStringLiteral("%1 bytes from %2, more than %3 times").arg(expanded).arg(archiveBytes).arg(limits.maxRatio);
        return RVZipFailure::TooCompressed;
    }
    return RVZipFailure::None;
}

} // namespace

QString RVZipArchiveHelper::failureText(RVZipFailure failure)
{
    switch (failure) {
    case RVZipFailure::TooManyEntries:
        return QStringLiteral("The compressed document holds too many files.");
    case RVZipFailure::TooLarge:
    case RVZipFailure::TooCompressed:
        return QStringLiteral("The compressed document expands to far more data than a document holds.");
    case RVZipFailure::Cancelled:
        return QStringLiteral("Opening was cancelled.");
    case RVZipFailure::UnsafeEntry:
        return QStringLiteral("The compressed document names files outside itself.");
    case RVZipFailure::WriteFailed:
        return QStringLiteral("The compressed document could not be unpacked to the disk.");
    // These give an empty text, so the caller needs words of its own for an unreadable archive.
    case RVZipFailure::Unreadable:
    case RVZipFailure::None:
        break;
    }
    return {};
}

bool RVZipArchiveHelper::unzipArchive(const QString& zipPath, const QString& target, QString* error,
                                      RVZipExtraction* extraction)
{
    // Without a caller's record the default limits still apply, and the code below can use `job`
    // without null checks.
    RVZipExtraction defaults;
    RVZipExtraction& job = extraction ? *extraction : defaults;
    const auto failWith = [&](RVZipFailure failure, const QString& message) {
        job.failure = failure;
        setError(error, message);
        return false;
    };
    // A record may be reused, so the failure of an earlier run is cleared.
    job.failure = RVZipFailure::None;
    if (QFileInfo::exists(target))
        return failWith(RVZipFailure::WriteFailed, QStringLiteral("the target already exists: %1").arg(target));
    int code = 0;
    std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &code));
    zip_t* za = archive.get();
    if (!za)
        return failWith(RVZipFailure::Unreadable, QStringLiteral("!zip_open(%1): %2").arg(zipPath).arg(code));
    QString why;
    const RVZipFailure overLimit = checkLimits(za, QFileInfo(zipPath).size(), job.limits, why);
    if (overLimit != RVZipFailure::None)
        return failWith(overLimit, QStringLiteral("refused archive %1: %2").arg(zipPath, why));

    // A fresh private folder beside the target; it becomes the target only when every entry is in.
    const QString staging = target + QStringLiteral(".partial-") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    // The last folder is made with mkdir because it fails if the name already exists and sets the
    // owner-only mode from the start. Lying beside the target, it can later be renamed without
    // copying.
    if (!QDir().mkpath(QFileInfo(staging).absolutePath()) || ::mkdir(QFile::encodeName(staging).constData(), 0700) != 0)
        return failWith(RVZipFailure::WriteFailed, QStringLiteral("!mkdir(%1)").arg(staging));
    // The landing check compares resolved paths, so the root must be resolved too, for instance
    // where a parent folder is a link. This works only once the folder exists.
    const QString root = QFileInfo(staging).canonicalFilePath();
    // From here on the staging folder exists, so failures must go through this rather than
    // failWith, or the partial files would stay behind.
    const auto abandon = [&](RVZipFailure failure, const QString& message) {
        QDir(staging).removeRecursively();
        return failWith(failure, message);
    };
    const auto isCancelled = [&] { return job.cancelled && job.cancelled->load(); };
    const zip_int64_t count = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        if (isCancelled())
            return abandon(RVZipFailure::Cancelled, QStringLiteral("extraction of %1 cancelled").arg(zipPath));
        // Four entries report 0, 0.25, 0.5 and 0.75; 1.0 follows only after the final rename.
        if (job.progress)
            job.progress(double(i) / double(count));
        const char* raw = zip_get_name(za, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        const QString name = raw ? QString::fromUtf8(raw) : QString();
        // An entry whose name cannot be read becomes an empty name and is refused here as well.
        if (!isSafeEntryName(name) || isLink(za, zip_uint64_t(i)))
            return abandon(RVZipFailure::UnsafeEntry, QStringLiteral("refused archive entry \"%1\" in %2").arg(name, zipPath));
        const QString out = QDir(root).filePath(name);
        // A trailing slash marks a folder entry, which has no data to extract.
        if (name.endsWith(QLatin1Char('/'))) {
            if (!QDir().mkpath(out))
                return abandon(RVZipFailure::WriteFailed, QStringLiteral("!mkdir(%1)").arg(out));
            continue;
        }
        if (!QDir().mkpath(QFileInfo(out).absolutePath()))
            return abandon(RVZipFailure::WriteFailed, QStringLiteral("!mkdir(%1)").arg(out));
        // A folder made above may not have been a link; check where the file really lands.
        const QString landing = QFileInfo(QFileInfo(out).absolutePath()).canonicalFilePath();
        // The added slash matters: without it a sibling such as "/x/ab" would pass for something
        // inside "/x/a". A folder that cannot be resolved gives an empty path, which fails both
        // tests.
        if (landing != root && !landing.startsWith(root + QLatin1Char('/')))
            return abandon(RVZipFailure::UnsafeEntry, QStringLiteral("refused archive entry \"%1\"").arg(name));
        zip_stat_t st;
        zip_stat_init(&st);
        zip_stat_index(za, zip_uint64_t(i), 0, &st);
        zip_file_t* zf = zip_fopen_index(za, zip_uint64_t(i), 0);
        // The data goes to a temporary file that takes the entry's name only at commit; leaving
        // the scope earlier drops it.
        QSaveFile file(out);
        if (!zf || !file.open(QIODevice::WriteOnly)) {
            if (zf)
                zip_fclose(zf);
            return abandon(RVZipFailure::WriteFailed, QStringLiteral("!zip_fopen_index(%1)").arg(name));
        }
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        char buffer[64 * 1024];
        zip_int64_t n = 0;
        uint64_t written = 0;
        bool ok = true;
        // zip_fread returns 0 at the end and a negative value on an error, which is tested after
        // the loop. The size test comes before the write: an entry that declares 100 bytes but
        // yields 4096 stops with nothing written.
        while (ok && (n = zip_fread(zf, buffer, sizeof buffer)) > 0) {
            written += uint64_t(n);
            // An entry is held to the size it declared, which the limits were checked against.
            ok = written <= st.size && file.write(buffer, n) == n && !isCancelled();
        }
        zip_fclose(zf);
        // Cancelling also clears `ok`, so it must be tested first, or it would be reported as an
        // unreadable archive.
        if (isCancelled())
            return abandon(RVZipFailure::Cancelled, QStringLiteral("extraction of %1 cancelled").arg(zipPath));
        if (!ok || n < 0 || !file.commit())
            return abandon(RVZipFailure::Unreadable, QStringLiteral("!zip_fread(%1)").arg(name));
    }
    // The target appears in one step with every entry in it, so its existence means that the
    // extraction completed.
    if (!QDir().rename(staging, target))
        return abandon(RVZipFailure::WriteFailed, QStringLiteral("!rename(%1, %2)").arg(staging, target));
    if (job.progress)
        job.progress(1.0);
    return true;
}

bool RVZipArchiveHelper::zipDocumentAtURL(const QUrl& url, int* systemError)
{
    const QString path = url.toLocalFile();
    // The archive is written beside the folder so that the renames below stay on one file system.
    // A random suffix keeps the temporary name from meeting an existing one.
    const QString zipPath = path + QStringLiteral(".zip-") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    if (!zipFolder(path, zipPath, nullptr, systemError))
        return false;
    const auto renamed = [systemError](const QString& from, const QString& to) {
        if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
            return true;
        // errno is saved before logging, which could change it.
        if (systemError)
            *systemError = errno;
        RV_LOG_ERROR(QStringLiteral("!rename(%1, %2): %3").arg(from, to, QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    };
    // Keep the folder until the archive is in place under its name.
    const QString aside = path + QStringLiteral(".old-") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    // A file cannot be renamed over a folder, so the folder has to move away first. "Doc" becomes
    // "Doc.old-1a2b3c4d", then "Doc.zip-5e6f7a8b" becomes "Doc".
    if (!renamed(path, aside)) {
        QFile::remove(zipPath);
        return false;
    }
    if (!renamed(zipPath, path)) {
        // Puts the folder back under its own name, since the archive could not take its place.
        QDir().rename(aside, path);
        QFile::remove(zipPath);
        return false;
    }
    // The archive is in place by now, so leftovers of the old folder do not make the call fail.
    QDir(aside).removeRecursively();
    return true;
}

QUrl RVZipArchiveHelper::unzipDocumentAtURL(const QUrl& url, const QString& privateFolder, RVZipExtraction* extraction)
{
    // The name is fixed and unzipArchive refuses an existing target, so each successful extraction
    // needs a private folder of its own.
    const QString target = QDir(privateFolder).filePath(QStringLiteral("archive"));
    if (!unzipArchive(url.toLocalFile(), target, nullptr, extraction))
        return {};
    // The package is the archive's single top folder (or the archive itself when it holds "Contents").
    const QStringList top = QDir(target).entryList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot);
    // Tested before the single-folder case, because an archive holding only "Contents" would
    // otherwise return that folder instead of its parent. Hidden names are not listed, so a dot
    // file beside the package does not count.
    if (top.contains(QStringLiteral("Contents")))
        return QUrl::fromLocalFile(target);
    if (top.size() == 1 && QFileInfo(QDir(target).filePath(top.first())).isDir())
        return QUrl::fromLocalFile(QDir(target).filePath(top.first()));
    // Several top entries without "Contents" end here although the extraction succeeded and its
    // `failure` is None, so callers must test the URL. The extracted files stay in the private
    // folder.
    return {};
}
