/*
 * Builds the dialog's host rows and keeps them in step with the installer. The constructor creates
 * labels and buttons but leaves the status texts empty; updateUI fills them through one virtual
 * method per host, so a subclass can add to a row. A click on a row's button runs the installer
 * and then refreshes all rows.
 */
#include "Application/UserStories/PluginsInstall/RVSPluginsInstallWindow.h"

#include "RVServices/RVSLocalization.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString localized(const QString& text)
{
    return RVSLocalization::localizedStringForKey(text);
}

using Host = RVSPluginsInstaller::Host;
constexpr Host kHosts[] = {Host::Photoshop, Host::Lightroom, Host::Aperture, Host::Elements};
// Both name tables are indexed by int(host), so their order must follow the Host enumeration. A
// new host needs an entry in each, and larger arrays in the headers.
const char* const kHostNames[] = {"Adobe Photoshop", "Adobe Lightroom", "Aperture", "Adobe Photoshop Elements"};
const char* const kRowNames[] = {"photoshop", "lightroom", "aperture", "elements"};

} // namespace

RVSPluginsInstallWindow::RVSPluginsInstallWindow(RVSPluginsInstaller installer, QWidget* parent)
    : QDialog(parent), m_installer(std::move(installer))
{
    setObjectName(QStringLiteral("RVPluginsInstallWindow"));
    setWindowTitle(localized(QStringLiteral("Install Host Plug-ins")));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(localized(QStringLiteral("Install the Corvane Varion plug-in to open images from these applications.")), this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(1, 260);
    for (Host host : kHosts) {
        const int i = int(host);
        grid->addWidget(new QLabel(QString::fromLatin1(kHostNames[i]), this), i, 0);
        m_status[i] = new QLabel(this);
        // Object names come from the untranslated row names, for example "photoshopStatus" and
        // "photoshopInstall", so lookups by name work in every language.
        m_status[i]->setObjectName(QStringLiteral("%1Status").arg(QLatin1String(kRowNames[i])));
        m_status[i]->setAlignment(Qt::AlignCenter);
        grid->addWidget(m_status[i], i, 1);
        m_install[i] = new QPushButton(localized(QStringLiteral("Install")), this);
        m_install[i]->setObjectName(QStringLiteral("%1Install").arg(QLatin1String(kRowNames[i])));
        // The host is captured by value because the loop variable is gone by the time of the
        // click.
        connect(m_install[i], &QPushButton::clicked, this, [this, host] { install(host); });
        grid->addWidget(m_install[i], i, 2);
    }
    layout->addLayout(grid);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // A Close button has the reject role, so its click arrives as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void RVSPluginsInstallWindow::updateUI()
{
    updatePhotoshopPluginInstallStatus();
    updateLightroomPluginInstallStatus();
    updateAperturePluginInstallStatus();
    updateElementsPluginInstallStatus();
}

// Hides the button of each unsupported host, which leaves only Photoshop's. updateUI does not
// touch visibility, so this has to be called separately after construction.
void RVSPluginsInstallWindow::adjustInstallerStatus()
{
    for (Host host : kHosts)
        m_install[int(host)]->setVisible(RVSPluginsInstaller::isSupported(host));
}

// Support is tested first, so an unsupported host never reads as merely not installed. A file that
// differs from the bundle's gives installed = false and isOutdated = true: the row then says an
// older plug-in is installed, uses the not-installed colour and offers "Install", not "Reinstall".
void RVSPluginsInstallWindow::updateRow(Host host)
{
    QLabel* field = m_status[int(host)];
    const bool installed = m_installer.isInstalled(host);
    QString text;
    if (!RVSPluginsInstaller::isSupported(host))
        text = localized(QStringLiteral("Not available on this system"));
    else if (installed)
        text = localized(QStringLiteral("Installed"));
    else if (m_installer.isOutdated(host))
        text = localized(QStringLiteral("An older plug-in is installed"));
    else
        text = localized(QStringLiteral("Not installed"));
    field->setText(text);
    QPalette palette = field->palette();
    palette.setColor(QPalette::WindowText, installed ? installedTextColor() : notInstalledTextColor());
    field->setPalette(palette);
    if (QPushButton* button = m_install[int(host)])
        button->setText(installed ? localized(QStringLiteral("Reinstall")) : localized(QStringLiteral("Install")));
}

void RVSPluginsInstallWindow::install(Host host)
{
    QString error;
    if (!m_installer.install(host, &error))
        QMessageBox::warning(this, localized(QStringLiteral("The plug-in could not be installed")), error);
    // Runs after a failure too, once the warning is dismissed, because a failed attempt can have
    // removed the file that was there.
    updateUI();
}
