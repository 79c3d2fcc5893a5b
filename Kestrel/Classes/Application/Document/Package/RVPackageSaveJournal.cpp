/*
 * Keeps track of staging folders while saves run and removes those that interrupted saves left
 * behind. A Note writes the staging path to a file in the data folder and holds a flock on it
 * until it is destroyed. The system drops that lock when a process ends, so
 * removeLeftoversOfEarlierRuns takes an unlocked note for an abandoned save. Both cleanup
 * functions let isStagingFolder check name and content before a tree is removed.
 */
#include "Application/Document/Package/RVPackageSaveJournal.h"

#include "Application/Document/Package/RVPackageFiles.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVStandardPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUuid>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const QString kSavingTag = QStringLiteral("saving");

QString notesFolder() { return QDir(RVStandardPaths::dataDirectory()).filePath(QStringLiteral("Saving")); }

// The name uniqueSiblingPath gives a staging folder of `packageName`.
bool isStagingName(const QString& name, const QString& packageName)
{
    static const QRegularExpression tail(QStringLiteral("^\\.saving-[0-9a-f]{12}$"));
    const QString prefix = QLatin1Char('.') + packageName.left(64);
    // For the package Book.pkg, .Book.pkg.saving-0123456789ab matches. The name is cut to 64
    // characters just as uniqueSiblingPath cuts it.
    return name.startsWith(prefix) && tail.match(name.mid(prefix.size())).hasMatch();
}

} // namespace

namespace RVPackageSaveJournal {

Note::Note(const QString& staging)
{
    if (!QDir().mkpath(notesFolder()))
        return;
    m_path = QDir(notesFolder()).filePath(QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".note"));
    // Stored as an absolute path, since a later start may run in another working directory.
    const QByteArray target = QFile::encodeName(QFileInfo(staging).absoluteFilePath());
    m_fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    // A note that can't be made does not stop the save: m_fd goes back to -1 and the destructor
    // then has nothing to do.
    if (m_fd < 0 || ::flock(m_fd, LOCK_EX) != 0 || ::write(m_fd, target.constData(), size_t(target.size())) != target.size()) {
        RV_LOG_WARNING(QStringLiteral("cannot note the save in %1").arg(m_path));
        if (m_fd >= 0)
            ::close(m_fd);
        QFile::remove(m_path);
        m_fd = -1;
        m_path.clear();
    }
}

Note::~Note()
{
    if (m_fd < 0)
        return;
    // Removed before the close gives up the lock, so no other process finds this note unlocked
    // under its name.
    QFile::remove(m_path);
    ::close(m_fd);
}

bool isStagingFolder(const QString& path, const QString& packageName)
{
    const QFileInfo info(path);
    // isDir follows links, so the link test is needed beside it.
    if (info.isSymLink() || !info.isDir() || !isStagingName(info.fileName(), packageName))
        return false;
    // It holds the package under its own name, and beside it at most the zipped form's own
    // temporary entries.
    const QStringList entries = QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    // One unexpected entry is enough to keep the folder. An empty folder passes.
    for (const QString& entry : entries)
        if (entry != packageName && !entry.startsWith(packageName + QStringLiteral(".zip-"))
            && !entry.startsWith(packageName + QStringLiteral(".old-")))
            return false;
    return true;
}

void removeLeftoversBeside(const QString& packagePath)
{
    const QFileInfo package(packagePath);
    const QString name = package.fileName();
    const QDir folder = package.absoluteDir();
    const QStringList candidates = folder.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& entry : candidates) {
        const QString path = folder.filePath(entry);
        if (isStagingFolder(path, name)) {
            RV_LOG_INFO(QStringLiteral("removing the unfinished save %1").arg(path));
            RVPackageFiles::removeEntry(path);
        }
    }
}

void removeLeftoversOfEarlierRuns()
{
    const QDir notes(notesFolder());
    for (const QString& entry : notes.entryList({QStringLiteral("*.note")}, QDir::Files)) {
        const QString note = notes.filePath(entry);
        const int fd = ::open(QFile::encodeName(note).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        // Also reached when another process has just removed the note.
        if (fd < 0)
            continue;
        // A note still locked belongs to a save that is running now.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            continue;
        }
        char buffer[4096];
        const ssize_t length = ::read(fd, buffer, sizeof buffer);
        const QString staging = length > 0 ? QFile::decodeName(QByteArray(buffer, int(length))) : QString();
        // A cheap test of the name before the folder is looked into; a note that fails it is still
        // removed below.
        if (!staging.isEmpty() && QFileInfo(staging).fileName().contains(QStringLiteral(".saving-"))) {
            // The package's name is the one entry the writer puts inside.
            const QStringList inside = QDir(staging).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
            // The note does not tell which entry is the package, so each one is tried; the check
            // matches only if the folder's own name was formed from that entry.
            for (const QString& packageName : inside)
                if (isStagingFolder(staging, packageName)) {
                    RV_LOG_INFO(QStringLiteral("removing the unfinished save %1").arg(staging));
                    RVPackageFiles::removeEntry(staging);
                    break;
                }
            // Killed before anything was written: an empty folder goes only with rmdir.
            if (inside.isEmpty() && !QFileInfo(staging).isSymLink())
                QDir().rmdir(staging);
        }
        // The note goes whatever became of its folder, and while it is still locked.
        QFile::remove(note);
        ::close(fd);
    }
}

} // namespace RVPackageSaveJournal
