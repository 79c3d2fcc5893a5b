/*
 * Puts an alignment toggle and an options button in one bar and keeps the merge settings that both
 * edit. The settings are fetched on first use and tied to the bracket list, so a changed list
 * moves the reference index and lets go of the settings screen built for the old one. The options
 * button shows that screen in a popup frame. An event filter sees the frame close and takes the
 * screen out of it in time, so one settings controller can serve several openings.
 */
#include "Application/UserStories/HDRMerge/RVHDROptionsController.h"

#include "Application/UserStories/HDRMerge/RVHDRFormatting.h"
#include "Application/UserStories/HDRMerge/RVHDRMergeSettingsController.h"

#include "RVCore/RVHDRSettings.h"
#include "RVServices/RVSLocalization.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QString localized(const char* key)
{
    return RVSLocalization::localizedStringForKey(QString::fromUtf8(key));
}
} // namespace

RVHDROptionsController* RVHDROptionsController::hdrOptionsControllerWithURLs(const QList<QUrl>& urls, QObject* parent)
{
    auto* controller = new RVHDROptionsController(parent);
    controller->setUrls(urls);
    return controller;
}

QWidget* RVHDROptionsController::loadView()
{
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("RVHDROptionsBar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 4, 8, 4);
    m_alignmentButton = new QPushButton(localized("Alignment"));
    m_alignmentButton->setObjectName(QStringLiteral("alignmentButton"));
    m_alignmentButton->setCheckable(true);
    m_optionsButton = new QPushButton(localized("Options"));
    m_optionsButton->setObjectName(QStringLiteral("optionsButton"));
    m_optionsButton->setCheckable(true);
    row->addStretch(1);
    row->addWidget(m_alignmentButton);
    row->addWidget(m_optionsButton);
    row->addStretch(1);
    return bar;
}

void RVHDROptionsController::viewDidLoad()
{
    connect(m_alignmentButton, &QPushButton::clicked, this, &RVHDROptionsController::onAlignmentButton);
    connect(m_optionsButton, &QPushButton::clicked, this, [this] { onOptionButton(); });
    updateUI();
}

std::shared_ptr<RVHDRSettingsProtocol> RVHDROptionsController::hdrSettingsModel()
{
    // Alignment and the other stored values carry over, but the reference index and ghost amount
    // are set afresh, since an index only has meaning for the current number of brackets.
    if (!m_settings) {
        m_settings = RVHDRSettings::storedSettings();
        m_settings->setGhostRefImageIdx(RVHDRFormatting::middleBracket(m_urls.size()));
        m_settings->setGhostAmount(1);
    }
    return m_settings;
}

void RVHDROptionsController::setHdrSettingsModel(std::shared_ptr<RVHDRSettingsProtocol> settings)
{
    if (settings == m_settings)
        return;
    m_settings = std::move(settings);
    updateUI();
}

void RVHDROptionsController::setUrls(const QList<QUrl>& urls)
{
    if (urls == m_urls)
        return;
    // Assigned before hdrSettingsModel() runs, because a first call there creates the settings
    // from m_urls.size() and would otherwise count the old brackets.
    m_urls = urls;
    hdrSettingsModel()->setGhostRefImageIdx(RVHDRFormatting::middleBracket(m_urls.size()));
    // The popover's content (its reference menu) is made anew for these brackets.
    if (m_settingsController && !m_popover)
        m_settingsController->deleteLater();
    m_settingsController = nullptr;
    updateUI();
}

void RVHDROptionsController::updateUI()
{
    // The buttons are made in loadView(), while the factory already calls setUrls() before that.
    // viewDidLoad() makes up for an update skipped here.
    if (!isViewLoaded())
        return;
    m_alignmentButton->setChecked(hdrSettingsModel()->alignment());
    m_alignmentButton->setVisible(m_urls.size() >= 2);
}

void RVHDROptionsController::onAlignmentButton(bool pushed)
{
    hdrSettingsModel()->setAlignment(pushed);
    hdrSettingsModel()->store();
}

RVHDRMergeSettingsController* RVHDROptionsController::hdrSettingsController()
{
    if (!m_settingsController)
        m_settingsController =
            RVHDRMergeSettingsController::hdrSettingViewControllerWithURLs(m_urls, hdrSettingsModel(), this, this);
    return m_settingsController;
}

void RVHDROptionsController::onOptionButton()
{
    // close() sends a Close event through eventFilter(), which clears m_popover and releases the
    // button, so a second press needs no further work.
    if (m_popover) {
        m_popover->close();
        return;
    }
    auto* popover = new QFrame(view()->window(), Qt::Popup);
    popover->setObjectName(QStringLiteral("RVHDRSettingsPopover"));
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(popover);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget* content = hdrSettingsController()->view();
    layout->addWidget(content);
    popover->installEventFilter(this);
    m_popover = popover;
    m_optionsButton->setChecked(true);
    popover->adjustSize();
    // Centres the popover above the button with a gap of 4 pixels. For a button 80 wide at global
    // (500, 700) and a popover of 200 x 300, the anchor x is 540, so the popover goes to (440,
    // 396).
    const QPoint below = m_optionsButton->mapToGlobal(QPoint(m_optionsButton->width() / 2, 0));
    popover->move(below.x() - popover->width() / 2, below.y() - popover->height() - 4);
    popover->show();
}

bool RVHDROptionsController::eventFilter(QObject* watched, QEvent* event)
{
    // However the popover closes (the button again, a click outside), the button comes back up.
    if (event->type() == QEvent::Close && watched == m_popover)
        popoverClosed();
    return RVViewController::eventFilter(watched, event);
}

void RVHDROptionsController::popoverClosed()
{
    // The frame deletes itself on close, together with its child widgets. Unparenting the settings
    // view first keeps it alive for the next opening.
    if (m_popover && m_settingsController && m_settingsController->isViewLoaded())
        m_settingsController->view()->setParent(nullptr);
    m_popover = nullptr;
    if (m_optionsButton)
        m_optionsButton->setChecked(false);
}
