/*
 * Copies one plug-in file from the application's bundle into a per-user folder and judges the copy
 * by its content, not by a version or date. Both paths are set at construction, while the state is
 * read from disk at each query, so no cached answer can go stale. The automatic check goes through
 * the same install method as the user's button, but only for a copy that is present and differs.
 */
#include "Application/UserStories/PluginsInstall/RVSPluginsInstaller.h"

#include "RVFoundation/RVBundle.h"
#include "RVFoundation/RVLog.h"
#include "RVServices/RVSLocalization.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

QString localized(const QString& text)
{
    return RVSLocalization::localizedStringForKey(text);
}

} // namespace

RVSPluginsInstaller::RVSPluginsInstaller(QString sourcePath, QString pluginFolder)
    : m_source(sourcePath.isEmpty() ? standardSourcePath() : std::move(sourcePath))
    , m_folder(pluginFolder.isEmpty() ? standardPluginFolder() : std::move(pluginFolder))
{
}

QString RVSPluginsInstaller::standardSourcePath()
{
    return QDir(RVBundle::bundlePath()).filePath(QStringLiteral("lib/") + pluginFileName());
}

QString RVSPluginsInstaller::standardPluginFolder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return data.isEmpty() ? QString() : QDir(data).filePath(QStringLiteral("Adobe/Plug-Ins"));
}

QString RVSPluginsInstaller::installedPath() const
{
    // An empty folder must give an empty path: joined with the file name it would become a path
    // relative to the working directory.
    return m_folder.isEmpty() ? QString() : QDir(m_folder).filePath(pluginFileName());
}

// An empty result means the file could not be opened or read. An empty file still has a 32-byte
// hash, so the two cases stay distinct.
QByteArray RVSPluginsInstaller::checksumOfFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return hash.result();
}

bool RVSPluginsInstaller::isInstalled(Host host) const
{
    if (!isSupported(host) || !QFileInfo(installedPath()).isFile())
        return false;
    const QByteArray source = checksumOfFile(m_source);
    // Without the test for empty, two unreadable files would compare as equal and count as
    // installed.
    return !source.isEmpty() && source == checksumOfFile(installedPath());
}

bool RVSPluginsInstaller::isOutdated(Host host) const
{
    // If the bundle's file cannot be read, a present copy counts as outdated too; install then
    // fails on opening the source and leaves that copy alone.
    return isSupported(host) && QFileInfo(installedPath()).isFile() && !isInstalled(host);
}

bool RVSPluginsInstaller::install(Host host, QString* error)
{
    // The log gets the technical detail and the caller the translated message; `error` may be
    // null.
    const auto fail = [&](const QString& message, const QString& detail) {
        RV_LOG_ERROR(QStringLiteral("host plug-in not installed in %1: %2").arg(m_folder, detail));
        if (error)
            *error = message;
        return false;
    };
    if (!isSupported(host))
        return fail(localized(QStringLiteral("This host has no plug-in on this system.")), QStringLiteral("unsupported host"));
    QFile source(m_source);
    if (!source.open(QIODevice::ReadOnly))
        return fail(localized(QStringLiteral("The plug-in is missing from the application.")), source.errorString());
    const QByteArray bytes = source.readAll();
    // Hashed from the same bytes that are written below, so a change to the bundle's file in the
    // meantime cannot upset the comparison.
    const QByteArray expected = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    if (m_folder.isEmpty() || !QDir().mkpath(m_folder))
        return fail(localized(QStringLiteral("The plug-in folder could not be made.")), QStringLiteral("no folder"));
    // A link in the plug-in's place could send the copy elsewhere: it is replaced, never followed.
    const QFileInfo target(installedPath());
    // exists() follows links, so a link to a missing file would look like nothing at all;
    // isSymLink catches it.
    if (target.isSymLink() || (target.exists() && !target.isFile()))
        QFile::remove(target.filePath());
    // Until commit the data is in a temporary file, so each earlier return discards it and leaves
    // an existing plug-in file as it was.
    QSaveFile out(installedPath());
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return fail(localized(QStringLiteral("The plug-in could not be copied.")), out.errorString());
    // Set before commit, so the file appears under its final name with its permissions already in
    // place.
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                       | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    if (!out.commit())
        return fail(localized(QStringLiteral("The plug-in could not be copied.")), out.errorString());
    // Read back from disk. The previous plug-in has been replaced by now, so a mismatch leaves
    // none installed.
    if (checksumOfFile(installedPath()) != expected) {
        QFile::remove(installedPath());
        return fail(localized(QStringLiteral("The copied plug-in does not match the application's.")), QStringLiteral("checksum differs"));
    }
    RV_LOG_INFO(QStringLiteral("host plug-in installed at %1").arg(installedPath()));
    return true;
}

void RVSPluginsInstaller::checkAndUpdatePlugins()
{
    // Only Photoshop is asked because isSupported refuses the other hosts. The message is dropped
    // here, but install has logged the failure.
    if (isOutdated(Host::Photoshop)) {
        QString error;
        install(Host::Photoshop, &error);
    }
}
