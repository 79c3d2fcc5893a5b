/*
 * Builds the merge settings panel and keeps its controls and the settings model in step. A change
 * by the user runs a change method, which writes to the model and, except for the reference image,
 * stores it. In the other direction updateUI copies the model into the controls with the check
 * boxes' signals blocked, so that showing a value does not count as changing it. Menu items carry
 * their model value as data, and button titles and check marks are found through it. Without a
 * model the change methods and updateUI do nothing.
 */
#include "Application/UserStories/HDRMerge/RVHDRMergeSettingsController.h"

#include "Application/UserStories/HDRMerge/RVHDRFormatting.h"
#include "Common/Containers/RVCollapsedContainer.h"

#include "RVCore/RVImageUtils.h"
#include "RVServices/RVSLocalization.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QString localized(const char* key)
{
    return RVSLocalization::localizedStringForKey(QString::fromUtf8(key));
}

// Leaves checked just the items whose data equals the tag. The menu has no exclusive action group,
// so the old mark must be cleared here.
void markChecked(QMenu* menu, std::int64_t tag)
{
    if (!menu)
        return;
    for (QAction* item : menu->actions()) {
        item->setCheckable(true);
        item->setChecked(item->data().toLongLong() == tag);
    }
}

// Gives an empty text when there is no menu or no item carries the tag, which leaves the button
// blank.
QString titleForTag(QMenu* menu, std::int64_t tag)
{
    if (menu)
        for (QAction* item : menu->actions())
            if (item->data().toLongLong() == tag)
                return item->text();
    return {};
}
} // namespace

// The delegate is kept as a plain pointer and not owned, so it must outlive its use here. Whether
// the set counts as raw is decided by the first file alone; an empty list counts as not raw.
RVHDRMergeSettingsController* RVHDRMergeSettingsController::hdrSettingViewControllerWithURLs(
    const QList<QUrl>& urls, std::shared_ptr<RVHDRSettingsProtocol> settings, RVHDRUrlsByEvsProtocol* delegate,
    QObject* parent)
{
    auto* controller = new RVHDRMergeSettingsController(parent);
    controller->m_delegate = delegate;
    controller->m_urls = urls;
    controller->m_settings = std::move(settings);
    controller->m_isRaw = !urls.isEmpty() && RVImageUtils::isRawImage(urls.first().toLocalFile());
    return controller;
}

// Creates the widgets and the amount menu but connects nothing and shows no model values;
// viewDidLoad does both afterwards. The three groups sit in separate containers so that updateUI
// can show or hide each one by itself.
QWidget* RVHDRMergeSettingsController::loadView()
{
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("RVHDRMergeSettings"));
    root->setMinimumWidth(260);
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(12, 12, 12, 12);

    auto* ghost = new QWidget;
    auto* ghostColumn = new QVBoxLayout(ghost);
    ghostColumn->setContentsMargins(0, 0, 0, 0);
    m_deghostingButton = new QCheckBox(localized("Ghost Reduction"));
    m_deghostingButton->setObjectName(QStringLiteral("deghostingButton"));
    ghostColumn->addWidget(m_deghostingButton);
    auto* ghostRow = new QHBoxLayout;
    m_amountButton = new QPushButton;
    m_amountButton->setObjectName(QStringLiteral("amountButton"));
    m_referenceImageButton = new QPushButton;
    m_referenceImageButton->setObjectName(QStringLiteral("referenceImageButton"));
    ghostRow->addWidget(new QLabel(localized("Amount")));
    ghostRow->addWidget(m_amountButton, 1);
    ghostColumn->addLayout(ghostRow);
    auto* referenceRow = new QHBoxLayout;
    referenceRow->addWidget(new QLabel(localized("Reference")));
    referenceRow->addWidget(m_referenceImageButton, 1);
    ghostColumn->addLayout(referenceRow);

    auto* aberration = new QWidget;
    auto* aberrationColumn = new QVBoxLayout(aberration);
    aberrationColumn->setContentsMargins(0, 0, 0, 0);
    m_chromaticAberrationButton = new QCheckBox(localized("Chromatic Aberration Reduction"));
    m_chromaticAberrationButton->setObjectName(QStringLiteral("chrpmaticAberationButton"));
    aberrationColumn->addWidget(m_chromaticAberrationButton);

    auto* denoise = new QWidget;
    auto* denoiseColumn = new QVBoxLayout(denoise);
    denoiseColumn->setContentsMargins(0, 0, 0, 0);
    m_colorDenoiseButton = new QCheckBox(localized("Color Denoise"));
    m_colorDenoiseButton->setObjectName(QStringLiteral("colorDenoiseButton"));
    denoiseColumn->addWidget(m_colorDenoiseButton);

    m_ghostReductionContainer = new RVCollapsedContainer;
    m_ghostReductionContainer->setObjectName(QStringLiteral("ghostReductionContainer"));
    m_chromaticAberrationContainer = new RVCollapsedContainer;
    m_chromaticAberrationContainer->setObjectName(QStringLiteral("chromaticAberrationContainer"));
    m_colorDenoiseContainer = new RVCollapsedContainer;
    m_colorDenoiseContainer->setObjectName(QStringLiteral("colorDenoiseContainer"));
    m_ghostReductionContainer->addContentView(ghost, 8);
    m_chromaticAberrationContainer->addContentView(aberration, 8);
    m_colorDenoiseContainer->addContentView(denoise, 0);
    column->addWidget(m_ghostReductionContainer);
    column->addWidget(m_chromaticAberrationContainer);
    column->addWidget(m_colorDenoiseContainer);
    column->addStretch(1);

    m_amountMenu = new QMenu(root);
    m_amountMenu->setObjectName(QStringLiteral("amountMenu"));
    // The numbers are the values passed to setGhostAmount and compared with ghostAmount, so they
    // must match what the model holds; the titles are for display.
    const std::pair<const char*, int> amounts[] = {{"Low", 1}, {"Medium", 2}, {"High", 3}};
    for (const auto& [title, tag] : amounts)
        m_amountMenu->addAction(localized(title))->setData(qint64(tag));
    return root;
}

// Relies on loadView having made the buttons and the amount menu. The closing updateUI fills the
// controls without triggering the connections just made, because it blocks the check boxes.
void RVHDRMergeSettingsController::viewDidLoad()
{
    connect(m_deghostingButton, &QCheckBox::toggled, this, &RVHDRMergeSettingsController::changeGhostReduction);
    connect(m_chromaticAberrationButton, &QCheckBox::toggled, this,
            &RVHDRMergeSettingsController::changeChromaticAbberationReduction);
    connect(m_colorDenoiseButton, &QCheckBox::toggled, this, &RVHDRMergeSettingsController::changeColorDenoise);
    for (QAction* item : m_amountMenu->actions())
        connect(item, &QAction::triggered, this, [this, item] { changeDeghostingAmount(item->data().toLongLong()); });
    connect(m_amountButton, &QPushButton::clicked, this, [this] { popUpMenuUnderButton(m_amountMenu, m_amountButton); });
    // The menu is asked for at each click rather than captured, so it is built again if the
    // earlier one has been destroyed.
    connect(m_referenceImageButton, &QPushButton::clicked, this,
            [this] { popUpMenuUnderButton(deghostingReferenceImageMenu(), m_referenceImageButton); });
    updateUI();
}

// Builds the menu on first use and then returns the same one. An item's data is its index in
// m_urls, the number the model keeps as the reference, so the order of items must follow that
// list. Titles are made at that moment, and a file without a known exposure is shown as 0: "name
// (EV 0.0)".
QMenu* RVHDRMergeSettingsController::deghostingReferenceImageMenu()
{
    if (m_referenceMenu)
        return m_referenceMenu;
    m_referenceMenu = new QMenu(view());
    m_referenceMenu->setObjectName(QStringLiteral("deghostingReferenceImageMenu"));
    for (int i = 0; i < m_urls.size(); ++i) {
        const QVariant ev = evForURL(m_urls[i]);
        QAction* item = m_referenceMenu->addAction(RVHDRFormatting::referenceTitle(
            QFileInfo(m_urls[i].toLocalFile()).completeBaseName(), ev.isValid() ? ev.toDouble() : 0.0));
        item->setData(qint64(i));
        connect(item, &QAction::triggered, this, [this, i] { changeDeghostingReferenceImage(i); });
    }
    return m_referenceMenu;
}

// Compares the pointers, not the values: handing over the same object after changing it does not
// refresh the controls, and updateUI must be called for that.
void RVHDRMergeSettingsController::setHdrSettingsModel(std::shared_ptr<RVHDRSettingsProtocol> settings)
{
    if (settings == m_settings)
        return;
    m_settings = std::move(settings);
    updateUI();
}

// The amount and the reference image have a meaning only while ghost reduction is on, so their
// buttons follow the switch directly, without a full updateUI.
void RVHDRMergeSettingsController::changeGhostReduction(bool on)
{
    if (!m_settings)
        return;
    m_settings->setGhostReduction(on);
    m_amountButton->setEnabled(on);
    m_referenceImageButton->setEnabled(on);
    m_settings->store();
}

void RVHDRMergeSettingsController::changeChromaticAbberationReduction(bool on)
{
    if (!m_settings)
        return;
    m_settings->setChromaticAbberationReduction(on);
    m_settings->store();
}

void RVHDRMergeSettingsController::changeColorDenoise(bool on)
{
    if (!m_settings)
        return;
    m_settings->setColorDenoise(on);
    m_settings->store();
}

void RVHDRMergeSettingsController::changeDeghostingAmount(std::int64_t amount)
{
    if (!m_settings)
        return;
    m_settings->setGhostAmount(amount);
    m_settings->store();
    // Refreshes the button title and the check marks. Qt toggles a checkable item when it is
    // chosen, so picking the current amount again would uncheck it if the marks were not set anew.
    updateUI();
}

void RVHDRMergeSettingsController::changeDeghostingReferenceImage(std::int64_t index)
{
    if (!m_settings)
        return;
    // The reference belongs to these brackets only: it is not stored.
    m_settings->setGhostRefImageIdx(index);
    updateUI();
}

// Centres the menu below the button; the offset may be negative. A button 100 wide with a menu 160
// wide gives x = 50 - 80 = -30, and y is the button's height.
void RVHDRMergeSettingsController::popUpMenuUnderButton(QMenu* menu, QPushButton* button)
{
    if (!menu || !button)
        return;
    const QSize size = menu->sizeHint();
    menu->popup(button->mapToGlobal(QPoint(button->width() / 2 - size.width() / 2, button->height())));
}

void RVHDRMergeSettingsController::updateUI()
{
    // Callers need not check whether the panel has been loaded; viewDidLoad calls this again once
    // the widgets exist.
    if (!isViewLoaded() || !m_settings)
        return;
    // setChecked emits toggled when the state changes, which would run the change methods and
    // store the values just read. The blockers last until the end of the method.
    const QSignalBlocker b1(m_colorDenoiseButton), b2(m_chromaticAberrationButton), b3(m_deghostingButton);
    m_colorDenoiseButton->setChecked(m_settings->colorDenoise());
    m_chromaticAberrationButton->setChecked(m_settings->chromaticAbberationReduction());
    m_deghostingButton->setChecked(m_settings->ghostReduction());
    m_amountButton->setText(titleForTag(m_amountMenu, m_settings->ghostAmount()));
    // Asking for the title also creates the reference menu if needed, so this must come before its
    // items are marked below.
    m_referenceImageButton->setText(titleForTag(deghostingReferenceImageMenu(), m_settings->ghostRefImageIdx()));
    m_amountButton->setEnabled(m_settings->ghostReduction());
    m_referenceImageButton->setEnabled(m_settings->ghostReduction());
    // Ghosts are judged between brackets, so a single image has no use for this group. Colour
    // denoise likewise appears for raw files alone.
    m_ghostReductionContainer->setContentVisible(m_urls.size() > 1);
    m_colorDenoiseContainer->setContentVisible(m_isRaw);
    m_chromaticAberrationContainer->setContentVisible(true);
    markChecked(m_amountMenu, m_settings->ghostAmount());
    markChecked(m_referenceMenu, m_settings->ghostRefImageIdx());
}
