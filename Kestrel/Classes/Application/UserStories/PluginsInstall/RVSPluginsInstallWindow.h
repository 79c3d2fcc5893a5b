#pragma once
// The host plug-ins install window: one row per host with its name, its status text and an
// Install button, and Close. The installer does the work; the window shows what it finds.
#include "Application/UserStories/PluginsInstall/RVSPluginsInstaller.h"

#include <QColor>
#include <QDialog>

class QLabel;
class QPushButton;

class RVSPluginsInstallWindow : public QDialog {
    Q_OBJECT
public:
    explicit RVSPluginsInstallWindow(RVSPluginsInstaller installer, QWidget* parent = nullptr);

    RVSPluginsInstaller& pluginsInstaller() { return m_installer; }
    QLabel* photoshopPluginInstallStatus() const { return m_status[0]; }
    QLabel* lightRoomPluginInstallStatus() const { return m_status[1]; }
    QLabel* aperturePluginInstallStatus() const { return m_status[2]; }
    QLabel* elementsInstallStatus() const { return m_status[3]; }
    QPushButton* installButton(RVSPluginsInstaller::Host host) const { return m_install[int(host)]; }

    // Every row anew.
    void updateUI();
    void adjustInstallerStatus();

protected:
    virtual void updatePhotoshopPluginInstallStatus() { updateRow(RVSPluginsInstaller::Host::Photoshop); }
    virtual void updateLightroomPluginInstallStatus() { updateRow(RVSPluginsInstaller::Host::Lightroom); }
    virtual void updateAperturePluginInstallStatus() { updateRow(RVSPluginsInstaller::Host::Aperture); }
    virtual void updateElementsPluginInstallStatus() { updateRow(RVSPluginsInstaller::Host::Elements); }
    virtual QColor notInstalledTextColor() const { return QColor(140, 140, 140); }
    virtual QColor installedTextColor() const { return QColor(255, 255, 255); }
    QLabel* statusField(RVSPluginsInstaller::Host host) const { return m_status[int(host)]; }

private:
    void updateRow(RVSPluginsInstaller::Host host);
    void install(RVSPluginsInstaller::Host host);

    RVSPluginsInstaller m_installer;
    QLabel* m_status[4] = {};
    QPushButton* m_install[4] = {};
};
