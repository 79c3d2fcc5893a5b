/*
 * Keeps a small dictionary of values in one property-list file that only its owner can read. A
 * change reads the whole dictionary, edits it in memory, serialises it and replaces the file by a
 * rename, all under one process-wide mutex. A reader therefore sees either the old file or the new
 * one.
 */
#include "RVClasses/RVSecureStore.h"

#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVPropertyList.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>

namespace {

std::mutex g_mutex;   // one writer at a time for every store in the process

// Writes `bytes` to a new 0600 file and renames it over `path`; the content is never readable by
// others, not even for a moment.
bool writePrivately(const QString& path, const QByteArray& bytes)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return false;
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    // The temporary file sits beside the target because rename() replaces atomically only within
    // one file system. A leftover from an interrupted write is unlinked first, or O_EXCL would
    // make the open fail.
    const QByteArray tmp = QFile::encodeName(path + QStringLiteral(".tmp"));
    ::unlink(tmp.constData());
    const int fd = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        RV_LOG_ERROR(QStringLiteral("cannot write the secure store: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    // write() may accept only part of the data or be interrupted by a signal, so the loop
    // continues from the count reached.
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += n;
    }
    // The data is flushed before the rename, so that a crash cannot leave the new name on
    // unwritten content.
    const bool ok = written == bytes.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || ::rename(tmp.constData(), QFile::encodeName(path).constData()) != 0) {
        RV_LOG_ERROR(QStringLiteral("cannot write the secure store %1").arg(path));
        ::unlink(tmp.constData());
        return false;
    }
    return true;
}

QVariantMap readStore(const QString& path)
{
    // A store that others can read has leaked already; tighten it rather than keep it open.
    struct stat st;
    const QByteArray native = QFile::encodeName(path);
    // The mask 077 picks the group and other bits: 0644 gives 044 and is tightened, 0600 gives 0
    // and is left alone.
    if (::stat(native.constData(), &st) == 0 && (st.st_mode & 077))
        ::chmod(native.constData(), 0600);
    return RVPropertyList::readDictionary(path);
}

} // namespace

RVSecureStore::RVSecureStore(const RVUserDefaults& target)
    : m_path(QFileInfo(target.filePath()).absolutePath() + QStringLiteral("/secure-store.plist"))
{
}

QVariant RVSecureStore::secureObjectForKey(const QString& key) const
{
    std::lock_guard lock(g_mutex);
    return readStore(m_path).value(key);
}

bool RVSecureStore::secureSetObject(const QVariant& value, const QString& key)
{
    std::lock_guard lock(g_mutex);
    QVariantMap store = readStore(m_path);
    // Removing a key that is not there counts as success and skips the write.
    if (value.isValid())
        store.insert(key, value);
    else if (!store.remove(key))
        return true;
    QString error;
    const QByteArray bytes = RVPropertyList::toData(store, RVPropertyListFormat::Xml, &error);
    // Empty output means serialising failed; returning here leaves the existing file untouched.
    if (bytes.isEmpty()) {
        RV_LOG_ERROR(QStringLiteral("secure store key \"%1\": %2").arg(key, error));
        return false;
    }
    return writePrivately(m_path, bytes);
}
