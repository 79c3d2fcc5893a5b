#include "Application/Document/Package/RVPackageLock.h"

#include "RVFoundation/RVLog.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

int64_t pidIn(int fd)
{
    char buffer[32] = {};
    const ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
    if (n <= 0)
        return 0;
    bool ok = false;
    const int64_t pid = QByteArray(buffer, int(n)).trimmed().toLongLong(&ok);
    return ok && pid > 0 ? pid : 0;
}

// The file at `path` is still the one open at `fd`: a holder that let go removes its file, and a
// lock on a removed file guards nothing.
bool isSameFile(int fd, const QByteArray& path)
{
    struct stat open {}, named {};
    return ::fstat(fd, &open) == 0 && ::lstat(path.constData(), &named) == 0 && open.st_dev == named.st_dev
           && open.st_ino == named.st_ino;
}

} // namespace

QString RVPackageLock::lockPathFor(const QString& packagePath)
{
    const QFileInfo package(packagePath);
    return package.absoluteDir().filePath(QStringLiteral(".%1.lock").arg(package.fileName()));
}

bool RVPackageLock::acquire(const QString& packagePath, int64_t* holder)
{
    release();
    if (holder)
        *holder = 0;
    const QString lockPath = lockPathFor(packagePath);
    const QByteArray path = QFile::encodeName(lockPath);
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
        if (fd < 0) {
            RV_LOG_WARNING(QStringLiteral("no lock for %1: !open(%2): %3").arg(packagePath, lockPath, QString::fromLocal8Bit(strerror(errno))));
            return true;
        }
        struct stat status {};
        if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
            ::close(fd);
            RV_LOG_WARNING(QStringLiteral("no lock for %1: %2 is not a file").arg(packagePath, lockPath));
            return true;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int64_t pid = pidIn(fd);
            ::close(fd);
            if (holder)
                *holder = pid;
            return false;
        }
        if (!isSameFile(fd, path)) {
            ::close(fd);   // its holder removed it meanwhile: try the new one
            continue;
        }
        // Whatever an ended holder wrote is replaced by this process's id.
        const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
        if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.constData(), size_t(pid.size()), 0) != pid.size())
            RV_LOG_WARNING(QStringLiteral("!write(%1): %2").arg(lockPath, QString::fromLocal8Bit(strerror(errno))));
        m_fd = fd;
        m_packagePath = packagePath;
        m_lockPath = lockPath;
        return true;
    }
    return true;
}

void RVPackageLock::release()
{
    if (m_fd < 0)
        return;
    // Removed while still locked, so no one takes a lock on a file that is about to go.
    ::unlink(QFile::encodeName(m_lockPath).constData());
    ::close(m_fd);
    m_fd = -1;
    m_packagePath.clear();
    m_lockPath.clear();
}
