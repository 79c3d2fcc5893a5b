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
#include <zip.h>

namespace {
void setError(QString* error, const QString& message)
{
    if (error)
        *error = message;
    RV_LOG_ERROR(message);
}

bool addFolder(zip_t* za, const QString& folder, const QString& prefix, QString* error)
{
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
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
    return opsys == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}
} // namespace

bool RVZipArchiveHelper::isSafeEntryName(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.contains(QChar(0)) || (name.size() > 1 && name[1] == QLatin1Char(':')))
        return false;
    const QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const auto& part : parts)
        if (part == QLatin1String(".."))
            return false;
    return !parts.isEmpty();
}

bool RVZipArchiveHelper::zipFolder(const QString& folder, const QString& zipPath, QString* error)
{
    const QFileInfo info(folder);
    if (!info.isDir()) {
        setError(error, QStringLiteral("not a folder: %1").arg(folder));
        return false;
    }
    int code = 0;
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
        zip_discard(za);
        QFile::remove(zipPath);
        return false;
    }
    return true;
}

bool RVZipArchiveHelper::unzipArchive(const QString& zipPath, const QString& target, QString* error)
{
    if (QFileInfo::exists(target)) {
        setError(error, QStringLiteral("the target already exists: %1").arg(target));
        return false;
    }
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &code);
    if (!za) {
        setError(error, QStringLiteral("!zip_open(%1): %2").arg(zipPath).arg(code));
        return false;
    }
    // A fresh folder beside the target; it becomes the target only when every entry is in.
    const QString staging = target + QStringLiteral(".partial-") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    bool ok = QDir().mkpath(staging);
    const QString root = QFileInfo(staging).canonicalFilePath();
    const zip_int64_t count = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; ok && i < count; ++i) {
        const char* raw = zip_get_name(za, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        const QString name = raw ? QString::fromUtf8(raw) : QString();
        if (!isSafeEntryName(name) || isLink(za, zip_uint64_t(i))) {
            setError(error, QStringLiteral("refused archive entry \"%1\" in %2").arg(name, zipPath));
            ok = false;
            break;
        }
        const QString out = QDir(root).filePath(name);
        if (name.endsWith(QLatin1Char('/'))) {
            ok = QDir().mkpath(out);
            continue;
        }
        ok = QDir().mkpath(QFileInfo(out).absolutePath());
        // A folder made above may not have been a link; check where the file really lands.
        const QString landing = QFileInfo(QFileInfo(out).absolutePath()).canonicalFilePath();
        if (ok && landing != root && !landing.startsWith(root + QLatin1Char('/'))) {
            setError(error, QStringLiteral("refused archive entry \"%1\"").arg(name));
            ok = false;
        }
        if (!ok)
            break;
        zip_file_t* zf = zip_fopen_index(za, zip_uint64_t(i), 0);
        QSaveFile file(out);
        if (!zf || !file.open(QIODevice::WriteOnly)) {
            setError(error, QStringLiteral("!zip_fopen_index(%1)").arg(name));
            if (zf)
                zip_fclose(zf);
            ok = false;
            break;
        }
        char buffer[64 * 1024];
        zip_int64_t n = 0;
        while ((n = zip_fread(zf, buffer, sizeof buffer)) > 0)
            file.write(buffer, n);
        zip_fclose(zf);
        if (n < 0 || !file.commit()) {
            setError(error, QStringLiteral("!zip_fread(%1)").arg(name));
            ok = false;
        }
    }
    zip_discard(za);
    if (ok)
        ok = QDir().rename(staging, target);
    if (!ok)
        QDir(staging).removeRecursively();
    return ok;
}

bool RVZipArchiveHelper::zipDocumentAtURL(const QUrl& url)
{
    const QString path = url.toLocalFile();
    const QString zipPath = path + QStringLiteral(".zip-") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    if (!zipFolder(path, zipPath))
        return false;
    // Keep the folder until the archive is in place under its name.
    const QString aside = path + QStringLiteral(".old-") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    if (!QDir().rename(path, aside)) {
        QFile::remove(zipPath);
        return false;
    }
    if (!QFile::rename(zipPath, path)) {
        QDir().rename(aside, path);
        QFile::remove(zipPath);
        return false;
    }
    QDir(aside).removeRecursively();
    return true;
}

QUrl RVZipArchiveHelper::unzipDocumentAtURL(const QUrl& url)
{
    const QString zipPath = url.toLocalFile();
    const QString base = QDir::temp().filePath(QStringLiteral("CorvaneVarion-Unzip-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    if (!QDir().mkpath(base))
        return {};
    const QString target = QDir(base).filePath(QStringLiteral("archive"));
    if (!unzipArchive(zipPath, target)) {
        QDir(base).removeRecursively();
        return {};
    }
    // The package is the archive's single top folder (or the archive itself when it holds "Contents").
    const QStringList top = QDir(target).entryList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot);
    if (top.contains(QStringLiteral("Contents")))
        return QUrl::fromLocalFile(target);
    if (top.size() == 1 && QFileInfo(QDir(target).filePath(top.first())).isDir())
        return QUrl::fromLocalFile(QDir(target).filePath(top.first()));
    QDir(base).removeRecursively();
    return {};
}
