#pragma once
// Installs the editor's host plug-in (CorvaneVarionPlugin.so, built beside the editor in the
// bundle's "lib" folder) into the user's own plug-in folder of the image-editing host,
// "<data home>/Adobe/Plug-Ins" (the first folder the filter plug-ins search reads). Nothing is
// downloaded and nothing needs more rights than the user's: the file is written under a temporary
// name inside that folder and renamed into place, then its SHA-256 is compared with the bundle's
// copy and a copy that differs is removed, so no broken plug-in is left behind. Lightroom, Aperture and
// Photoshop Elements have no plug-in form on this system.
#include <QString>

class RVSPluginsInstaller {
public:
    enum class Host { Photoshop, Lightroom, Aperture, Elements };

    // `sourcePath` and `pluginFolder` empty: the bundle's plug-in and the user's folder.
    explicit RVSPluginsInstaller(QString sourcePath = {}, QString pluginFolder = {});

    static QString standardSourcePath();
    static QString standardPluginFolder();
    static QString pluginFileName() { return QStringLiteral("CorvaneVarionPlugin.so"); }

    QString sourcePath() const { return m_source; }
    QString pluginFolder() const { return m_folder; }
    QString installedPath() const;

    // Whether the host can take our plug-in on this system at all.
    static bool isSupported(Host host) { return host == Host::Photoshop; }
    // Installed: the file in the folder is the bundle's plug-in, byte for byte.
    bool isInstalled(Host host) const;
    // Installed once, but not the bundle's current plug-in (an older editor's).
    bool isOutdated(Host host) const;

    // Copies the plug-in in; false with a message for the user when it cannot.
    bool install(Host host, QString* error);
    // Reinstalls an outdated copy; leaves a missing one missing (the user never asked for it).
    void checkAndUpdatePlugins();

    static QByteArray checksumOfFile(const QString& path);

private:
    QString m_source;
    QString m_folder;
};
