/*
 * Adds installed icons and a one-time fade-in to the base install window. The constructor hangs a
 * hidden icon on each status label and then runs the start-up sequence: fill the rows, let the
 * installer replace an outdated plug-in, and fill the rows again. From then on every row update
 * and every resize goes through placeIcon, which shows, moves or hides that row's icon.
 */
#include "Application/UserStories/PluginsInstall/RVCorvanePluginsInstallWindow.h"

#include "Application/UserStories/Topbar/RVChromeGeometryLog.h"

#include "RVFoundation/RVLog.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QStyle>

using Host = RVSPluginsInstaller::Host;

RVCorvanePluginsInstallWindow::RVCorvanePluginsInstallWindow(RVSPluginsInstaller installer, QWidget* parent)
    : RVSPluginsInstallWindow(std::move(installer), parent)
{
    const QIcon tick = style()->standardIcon(QStyle::SP_DialogApplyButton);
    // The index doubles as the Host value, 0 to 3. Each icon is a child of its status label, so
    // its position is relative to that label and Qt deletes it with the label.
    for (int i = 0; i < 4; ++i) {
        QLabel* field = statusField(Host(i));
        m_icons[i] = new QLabel(field);
        m_icons[i]->setObjectName(QStringLiteral("installedIcon%1").arg(i));
        m_icons[i]->setPixmap(tick.pixmap(14, 14));
        m_icons[i]->resize(14, 14);
        m_icons[i]->hide();
    }
    // This has to wait until m_icons is filled, because the row updates reach placeIcon. The base
    // constructor could not do it either: virtual calls made there would run the base versions.
    awakeFromNib();
}

void RVCorvanePluginsInstallWindow::showOn(QWidget* parent)
{
    auto* window = new RVCorvanePluginsInstallWindow(RVSPluginsInstaller(), parent);
    // Nobody keeps the pointer, so the window deletes itself when closed.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setModal(true);
    window->show();
}

void RVCorvanePluginsInstallWindow::awakeFromNib()
{
    updateUI();
    adjustInstallerStatus();
    pluginsInstaller().checkAndUpdatePlugins();
    // The first pass showed the state as found; this one picks up what the check changed, such as
    // a row going from outdated to installed.
    updateUI();
}

void RVCorvanePluginsInstallWindow::showEvent(QShowEvent* event)
{
    RVSPluginsInstallWindow::showEvent(event);
    // Later shows of the same window skip the fade and the refresh.
    if (m_shown)
        return;
    m_shown = true;
    setWindowOpacity(0);
    auto* fade = new QPropertyAnimation(this, "windowOpacity", this);
    fade->setDuration(200);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    // The animation frees itself when done; as a child of the window it also goes if the window is
    // closed in mid-fade.
    fade->start(QAbstractAnimation::DeleteWhenStopped);
    updateUI();
    RV_LOG_DEBUG(QStringLiteral("host plug-ins install window shown"));
    // Where the buttons sit, once laid out, for a session driven from outside.
    QMetaObject::invokeMethod(this, [this] {
        for (int i = 0; i < 4; ++i)
            if (QPushButton* button = installButton(Host(i)); button && button->isVisible())
                RVChromeGeometryLog::logControl(button->objectName(), button);
    }, Qt::QueuedConnection);
}

void RVCorvanePluginsInstallWindow::resizeEvent(QResizeEvent* event)
{
    RVSPluginsInstallWindow::resizeEvent(event);
    for (int i = 0; i < 4; ++i)
        placeIcon(Host(i));
}

void RVCorvanePluginsInstallWindow::placeIcon(Host host)
{
    const int i = int(host);
    QLabel* field = statusField(host);
    QLabel* icon = m_icons[i];
    if (!pluginsInstaller().isInstalled(host)) {
        icon->hide();
        return;
    }
    if (!field)
        return;
    // Half the text's width plus the icon's, to the left of the field's centre.
    const double half = QFontMetrics(field->font()).horizontalAdvance(field->text()) / 2.0;
    // A text 60 pixels wide and the 14-pixel icon give -(30 + 14) = -44. In a field 260 pixels
    // wide the icon's left edge is then 130 - 44 = 86 and its right edge 100, exactly where the
    // centred text begins.
    m_constraints[i] = -(half + icon->width());
    icon->move(int(field->width() / 2.0 + m_constraints[i]), (field->height() - icon->height()) / 2);
    icon->show();
}

// The base must set the text before the icon is placed, since placeIcon measures that text. The
// three overrides below keep the same order.
void RVCorvanePluginsInstallWindow::updatePhotoshopPluginInstallStatus()
{
    RVSPluginsInstallWindow::updatePhotoshopPluginInstallStatus();
    placeIcon(Host::Photoshop);
}

void RVCorvanePluginsInstallWindow::updateLightroomPluginInstallStatus()
{
    RVSPluginsInstallWindow::updateLightroomPluginInstallStatus();
    placeIcon(Host::Lightroom);
}

void RVCorvanePluginsInstallWindow::updateAperturePluginInstallStatus()
{
    RVSPluginsInstallWindow::updateAperturePluginInstallStatus();
    placeIcon(Host::Aperture);
}

void RVCorvanePluginsInstallWindow::updateElementsPluginInstallStatus()
{
    RVSPluginsInstallWindow::updateElementsPluginInstallStatus();
    placeIcon(Host::Elements);
}
