#include "ExportStaging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vesk {

namespace {

constexpr const char kFileName[] = "export";

bool isStagingName(const QString& name, const QString& targetName)
{
    static const QRegularExpression tail(QStringLiteral("^-[A-Za-z0-9]{6}$"));
    const QString prefix = QLatin1Char('.') + targetName;
    return name.startsWith(prefix) && tail.match(name.mid(prefix.size())).hasMatch();
}

bool syncPath(const QByteArray& path, int flags)
{
    const int fd = ::open(path.constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

QString systemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

} // namespace

ExportStaging::ExportStaging(const QString& targetPath)
    : m_target(QFileInfo(targetPath).absoluteFilePath())
{
    const QFileInfo target(m_target);
    // A folder of our own (0700, a fresh random name): nothing planted beside the target, link or
    // file, is ever opened.
    QByteArray pattern = QFile::encodeName(target.absoluteDir().filePath(QStringLiteral(".%1-XXXXXX").arg(target.fileName())));
    if (!::mkdtemp(pattern.data())) {
        m_systemError = errno;
        return;
    }
    m_folder = QFile::decodeName(pattern);
    m_fd = ::open(pattern.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        m_systemError = errno;
        ::close(m_fd);
        m_fd = -1;
    } else if (m_fd < 0) {
        m_systemError = errno;
    }
    if (m_fd < 0)
        ::rmdir(pattern.constData());
}

ExportStaging::~ExportStaging()
{
    if (m_fd < 0)
        return;
    ::unlink(QFile::encodeName(filePath()).constData());
    ::rmdir(QFile::encodeName(m_folder).constData());
    ::close(m_fd);
}

bool ExportStaging::commit(QString* error, int* systemError)
{
    const auto failed = [&] {
        const int e = errno;
        *error = QStringLiteral("Export failed: cannot write \"%1\": %2.").arg(m_target, systemText(e));
        if (systemError)
            *systemError = e;
        return false;
    };
    const QByteArray written = QFile::encodeName(filePath());
    const QByteArray target = QFile::encodeName(m_target);
    if (!syncPath(written, O_RDONLY))
        return failed();
    // rename() replaces the target in one step (a link there is replaced, not followed).
    if (std::rename(written.constData(), target.constData()) != 0)
        return failed();
    // The new name lasts only once the folder holding it is on the disk too.
    if (!syncPath(QFile::encodeName(QFileInfo(m_target).absolutePath()), O_RDONLY | O_DIRECTORY))
        return failed();
    return true;
}

void ExportStaging::removeLeftovers(const QString& targetPath, const QDateTime& before)
{
    const QFileInfo target(targetPath);
    const QDir folder = target.absoluteDir();
    const QString name = target.fileName();
    for (const QString& entry : folder.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        if (!isStagingName(entry, name))
            continue;
        const QString path = folder.filePath(entry);
        const QByteArray encoded = QFile::encodeName(path);
        const int fd = ::open(encoded.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        // Held by an export running now, or made after this one started: left alone.
        const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        const bool older = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()
                           && qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000 < before.toMSecsSinceEpoch();
        // It holds nothing but the file an export writes (and the metadata writer's temporary
        // copies of it), no link and no folder.
        const QFileInfoList inside = QDir(path).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        const bool ours = std::all_of(inside.cbegin(), inside.cend(), [](const QFileInfo& file) {
            return file.fileName().startsWith(QLatin1String(kFileName)) && file.isFile() && !file.isSymLink();
        });
        if (free && older && ours) {
            for (const QFileInfo& file : inside)
                ::unlinkat(fd, QFile::encodeName(file.fileName()).constData(), 0);
            ::rmdir(encoded.constData());
        }
        ::close(fd);
    }
}

} // namespace vesk
