#include "RVLauncher.h"

#include "RVFoundation/RVBundle.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVPropertyList.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <vector>

extern char** environ;

namespace {

const QString kEditorExecutableName = QStringLiteral("CorvaneVarion");

// Owns the spawn attributes and file actions so every exit path releases them.
struct SpawnSetup {
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;
    SpawnSetup()
    {
        posix_spawnattr_init(&attributes);
        posix_spawn_file_actions_init(&actions);
    }
    ~SpawnSetup()
    {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
};

bool waitForExit(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

} // namespace

QString RVLauncher::targetedAppId()
{
    return QStringLiteral("com.corvane.varion");
}

QString RVLauncher::targetedAppURL()
{
    const QString candidate = RVBundle::bundlePath();
    return isTargetedApp(candidate) ? candidate : QString();
}

QString RVLauncher::bundleIdentifierAt(const QString& bundlePath)
{
    if (bundlePath.isEmpty() || !QFileInfo(bundlePath).isDir())
        return {};
    const QVariant value = RVPropertyList::readDictionary(bundlePath + QStringLiteral("/Resources/Info.plist"))
                               .value(QStringLiteral("CFBundleIdentifier"));
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

bool RVLauncher::isTargetedApp(const QString& bundlePath)
{
    const QString identifier = bundleIdentifierAt(bundlePath);
    return !identifier.isEmpty() && identifier.compare(targetedAppId(), Qt::CaseInsensitive) == 0;
}

QString RVLauncher::executablePathInBundle(const QString& bundlePath)
{
    return bundlePath + QLatin1Char('/') + kEditorExecutableName;
}

bool RVLauncher::launchApplicationAtURL(const QString& bundlePath, const QStringList& arguments, bool waitUntilFinish,
                                        bool silent)
{
    m_lastError.clear();
    const QByteArray executable = QFile::encodeName(executablePathInBundle(bundlePath));

    std::vector<QByteArray> storage;
    storage.reserve(size_t(arguments.size()) + 1);
    storage.push_back(executable);
    for (const QString& arg : arguments)
        storage.push_back(QFile::encodeName(arg));
    std::vector<char*> argv;
    for (QByteArray& s : storage)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    SpawnSetup setup;
    if (!silent) {
        // A new instance of its own: not tied to the host's terminal or to the launcher's pipes,
        // so a host that reads the launcher's output is not held until the editor quits.
        posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSID);
        for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
            posix_spawn_file_actions_addopen(&setup.actions, fd, "/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
    }

    pid_t pid = 0;
    const int error = posix_spawn(&pid, executable.constData(), &setup.actions, &setup.attributes, argv.data(), environ);
    if (error != 0) {
        m_lastError = QString::fromLocal8Bit(executable) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
        RV_LOG_ERROR(QStringLiteral("Error: Could not launch application: %1").arg(m_lastError));
        return false;
    }
    if (waitUntilFinish && !waitForExit(pid))
        RV_LOG_WARNING(QStringLiteral("Lost track of the editor (process %1): %2").arg(pid).arg(std::strerror(errno)));
    return true;
}
