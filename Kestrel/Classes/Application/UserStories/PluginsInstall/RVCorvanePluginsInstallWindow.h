#pragma once
// The product's install window: it fades in, has the installer check its plug-ins, and marks each
// host whose plug-in is installed with an icon just left of that host's centred status text, in
// the product's colours.
#include "Application/UserStories/PluginsInstall/RVSPluginsInstallWindow.h"

class RVCorvanePluginsInstallWindow : public RVSPluginsInstallWindow {
    Q_OBJECT
public:
    explicit RVCorvanePluginsInstallWindow(RVSPluginsInstaller installer = RVSPluginsInstaller(), QWidget* parent = nullptr);

    QLabel* photoshopInstalledIcon() const { return m_icons[0]; }
    QLabel* lightroomInstalledIcon() const { return m_icons[1]; }
    QLabel* apertureInstalledIcon() const { return m_icons[2]; }
    QLabel* elementsInstalledIcon() const { return m_icons[3]; }
    // The icon's horizontal offset from the centre of its status field (the layout constraint).
    double iconConstraint(RVSPluginsInstaller::Host host) const { return m_constraints[int(host)]; }

    // Opens the window on `parent` (the install command).
    static void showOn(QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void updatePhotoshopPluginInstallStatus() override;
    void updateLightroomPluginInstallStatus() override;
    void updateAperturePluginInstallStatus() override;
    void updateElementsPluginInstallStatus() override;
    QColor notInstalledTextColor() const override { return QColor(140, 140, 140); }
    QColor installedTextColor() const override { return QColor(0, 155, 149); }

private:
    void awakeFromNib();
    void placeIcon(RVSPluginsInstaller::Host host);

    QLabel* m_icons[4] = {};
    double m_constraints[4] = {};
    bool m_shown = false;
};
