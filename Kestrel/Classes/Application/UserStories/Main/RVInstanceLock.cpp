#include "RVInstanceLock.h"

#include "RVFoundation/RVLog.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

RVInstanceLock::RVInstanceLock(const QString& containerDirectory)
    : m_path(QDir(containerDirectory).filePath(QStringLiteral(".RVRunningInstances.lock")))
{
    m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0) {
        RV_LOG_ERROR(QStringLiteral("cannot open %1: %2").arg(m_path, QString::fromLocal8Bit(std::strerror(errno))));
        return;
    }
    while (::flock(m_fd, LOCK_SH) != 0 && errno == EINTR) {
    }
}

RVInstanceLock::~RVInstanceLock()
{
    if (m_fd >= 0)
        ::close(m_fd);   // releases the lock
}

bool RVInstanceLock::runIfOnlyInstance(const std::function<void()>& work)
{
    if (m_fd < 0)
        return false;   // without the lock we cannot know: leave other instances' data alone
    const bool alone = ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
    if (alone)
        work();
    // A failed conversion may have dropped the shared lock; take it again either way.
    while (::flock(m_fd, LOCK_SH) != 0 && errno == EINTR) {
    }
    return alone;
}
