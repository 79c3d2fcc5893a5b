/*
 * Keeps images as PNG files in one folder on disk, named by a hash of their key, and treats files
 * older than a set lifetime as missing. The public calls that touch files take the mutex and then
 * use the private path and age helpers, which do not lock. Failure to store is logged and not
 * reported to the caller.
 */
#include "Service/Looks/RVImageCache.h"

#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVScheduler.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
// The first variable names the cache root itself, while the other two choices get a fixed
// subfolder. Empty variables count as unset.
QString cacheRoot()
{
    if (!qEnvironmentVariableIsEmpty("RV_CACHE_HOME"))
        return QDir::cleanPath(qEnvironmentVariable("RV_CACHE_HOME"));
    const QString base = !qEnvironmentVariableIsEmpty("XDG_CACHE_HOME") ? QDir::cleanPath(qEnvironmentVariable("XDG_CACHE_HOME"))
                                                                         : QDir::homePath() + QStringLiteral("/.cache");
    return base + QStringLiteral("/CorvaneVarion");
}
} // namespace

RVImageCache& RVImageCache::sharedImageCache()
{
    // Never destroyed: generators that outlive the application's end still reach it.
    static RVImageCache* cache = new RVImageCache(QStringLiteral("LookThumbnails"));
    return *cache;
}

// The clock is held as a function, and expired() asks it for the time on each check.
RVImageCache::RVImageCache(QString folderName, int64_t lifetimeSeconds)
    : m_folderName(std::move(folderName)), m_lifetime(lifetimeSeconds), m_now([] { return QDateTime::currentDateTimeUtc(); })
{
}

QString RVImageCache::folder() const
{
    return QDir(cacheRoot()).filePath(m_folderName);
}

QString RVImageCache::pathForKey(const QString& key) const
{
    // Hashing gives every key a name of 64 hex digits, so slashes or long keys cannot affect the
    // path.
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QDir(folder()).filePath(QString::fromLatin1(digest) + QStringLiteral(".png"));
}

bool RVImageCache::expired(const QString& path) const
{
    const QFileInfo info(path);
    // The comparison is strict: with a lifetime of 60, a file 60 seconds old is still good and one
    // 61 seconds old has expired. Callers check first that the file exists.
    return info.lastModified().toUTC().secsTo(m_now()) > m_lifetime;
}

bool RVImageCache::hasImageForKey(const QString& key) const
{
    // Only answers the question: an expired file is left in place here, while imageForKey deletes
    // it.
    QMutexLocker lock(&m_mutex);
    const QString path = pathForKey(key);
    return QFileInfo(path).isFile() && !expired(path);
}

QImage RVImageCache::imageForKey(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    const QString path = pathForKey(key);
    if (!QFileInfo(path).isFile())
        return {};
    if (expired(path)) {
        QFile::remove(path);
        return {};
    }
    // A file that cannot be read as PNG gives a null image, the same result as a miss.
    return QImage(path, "PNG");
}

void RVImageCache::storeImage(const QImage& image, const QString& key)
{
    // A null image is ignored, so an entry already stored under the key stays.
    if (image.isNull())
        return;
    QMutexLocker lock(&m_mutex);
    if (!QDir().mkpath(folder()))
        return;
    // QSaveFile replaces the target only on commit, so a failed write leaves an earlier image
    // intact.
    QSaveFile file(pathForKey(key));
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit())
        RV_LOG_WARNING(QStringLiteral("could not cache a thumbnail in %1").arg(folder()));
}

void RVImageCache::removeImageForKey(const QString& key)
{
    QMutexLocker lock(&m_mutex);
    QFile::remove(pathForKey(key));
}

void RVImageCache::clear()
{
    QMutexLocker lock(&m_mutex);
    QDir dir(folder());
    // Removes only the PNG files and keeps the folder. A missing folder gives an empty list.
    for (const QString& name : dir.entryList({QStringLiteral("*.png")}, QDir::Files))
        dir.remove(name);
}

void RVImageCache::clear(std::function<void()> completion)
{
    // The files are removed on the calling thread, and the lock is released before the completion
    // is queued on the main scheduler.
    clear();
    if (completion)
        RVScheduler::main().async(std::move(completion));
}
