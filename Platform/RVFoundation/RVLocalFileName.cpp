/*
 * Gives files whose names are not valid UTF-8 a path that a QString can hold. fromLocalBytes is
 * the centre: fromUrl hands it the raw bytes of a URL, and resolved hands it bytes recovered by
 * listing folders. It makes or reuses a symbolic link per target, and lastingPath maps such a link
 * back to its target. The table of links and their temporary folder are shared by the whole
 * process and guarded by g_lock.
 */
#include "RVFoundation/RVLocalFileName.h"

#include "RVFoundation/RVLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <mutex>

namespace RVLocalFileName {

namespace {

std::mutex g_lock;

bool decodes(const QByteArray& bytes)
{
    return QFile::encodeName(QFile::decodeName(bytes)) == bytes;
}

QByteArray absoluteBytes(const QByteArray& path)
{
    // A symbolic link's relative target is taken from the link's own folder, so the target has to
    // be absolute before linking.
    if (path.startsWith('/'))
        return path;
    char buffer[4096];
    if (!::getcwd(buffer, sizeof buffer))
        return path;
    return QByteArray(buffer) + '/' + path;
}

// The stand-ins made, by the bytes of the file they lead to.
QHash<QByteArray, QString>& standIns()
{
    static QHash<QByteArray, QString> made;
    return made;
}

// Called with g_lock held. The folder goes with the process (its links, never what they name).
QString standInFor(const QByteArray& target)
{
    static std::unique_ptr<QTemporaryDir> folder;
    QHash<QByteArray, QString>& made = standIns();
    // One target keeps one link for the life of the process, so repeated calls return the same
    // path.
    if (const auto it = made.constFind(target); it != made.cend())
        return *it;
    if (!folder) {
        folder = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("CorvaneVarion-names-XXXXXX")));
        if (!folder->isValid()) {
            folder.reset();
            return {};
        }
    }
    // One subfolder per name, so the stand-in keeps the file's own name (and extension).
    const QString sub = folder->filePath(QString::number(made.size()));
    if (!QDir().mkdir(sub))
        return {};
    const QByteArray base = target.mid(target.lastIndexOf('/') + 1);
    const QString link = QDir(sub).filePath(QFile::decodeName(base));
    if (::symlink(target.constData(), QFile::encodeName(link).constData()) != 0) {
        RV_LOG_ERROR(QStringLiteral("cannot make a stand-in for %1").arg(QFile::decodeName(target)));
        return {};
    }
    made.insert(target, link);
    return link;
}

} // namespace

QString fromLocalBytes(const QByteArray& localPath)
{
    if (localPath.isEmpty() || decodes(localPath))
        return QFile::decodeName(localPath);
    const QByteArray target = absoluteBytes(localPath);
    struct stat status {};
    // Nothing is linked for a file that cannot be reached; the caller gets the lossy path instead.
    if (::stat(target.constData(), &status) != 0)
        return QFile::decodeName(localPath);
    std::lock_guard guard(g_lock);
    const QString standIn = standInFor(target);
    return standIn.isEmpty() ? QFile::decodeName(localPath) : standIn;
}

QString fromUrl(const QUrl& url)
{
    if (!url.isLocalFile())
        return {};
    if (!url.host().isEmpty())
        return url.toLocalFile();   // a network share: Qt's own form
    // The path is taken still encoded because decoding it to a QString would already lose the
    // bytes: %FF has to arrive as the single byte 0xFF.
    return fromLocalBytes(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

QString resolved(const QString& path)
{
    constexpr QChar kReplacement(0xFFFD);
    // A file may really have U+FFFD in its name, so a path that exists is left alone.
    if (!path.contains(kReplacement) || QFileInfo::exists(path))
        return path;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QByteArray bytes;
    for (const QString& part : absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (!part.contains(kReplacement)) {
            bytes += '/' + QFile::encodeName(part);
            continue;
        }
        DIR* dir = ::opendir(bytes.isEmpty() ? "/" : bytes.constData());
        if (!dir)
            return path;
        QByteArray found;
        int matches = 0;
        while (const dirent* entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            // Compared after decoding, since the given part is itself a decoded name.
            if (QFile::decodeName(name) == part) {
                found = name;
                ++matches;
            }
        }
        ::closedir(dir);
        if (matches != 1)
            return path;   // none, or several names that read alike
        bytes += '/' + found;
    }
    return fromLocalBytes(bytes);
}

QString lastingPath(const QString& path)
{
    std::lock_guard guard(g_lock);
    const QHash<QByteArray, QString>& made = standIns();
    // The table is keyed by target, so finding a link means walking its values.
    for (auto it = made.cbegin(); it != made.cend(); ++it)
        if (it.value() == path)
            return QFile::decodeName(it.key());
    return path;
}

QUrl reachableUrl(const QUrl& url)
{
    if (!url.isLocalFile() || !url.host().isEmpty())
        return url;
    return QUrl::fromLocalFile(resolved(fromUrl(url)));
}

} // namespace RVLocalFileName
