/*
 * Builds one row of mode buttons from a table and keeps their pushed look in step with the
 * document's mode machine. Each tool button carries its mode in the "tag" property, and clicking,
 * lookup and highlighting read that property, not a position. A click asks the state for a
 * transition, and the highlight follows when the transit-end notification arrives. The plug-ins
 * button stands apart: it has no tag and opens a menu that this controller owns.
 */
#include "RVNavigationToolViewController.h"

#include "Common/Helpers/GXCommon.h"
#include "Common/Menus/RVASuperMenu.h"
#include "Common/Menus/RVMenuStyles.h"
#include "Service/Protocols/RVAppStateNotifications.h"
#include "Service/Protocols/RVTransitTag.h"
#include "Service/Protocols/RVAppStateProtocol.h"

#include "RVServices/RVSApplication.h"
#include "RVServices/RVSLocalization.h"
#include "RVServices/RVSPluginModeManager.h"
#include "RVServices/Views/RVAbstractButton.h"

#include <QHBoxLayout>
#include <QWidget>

namespace {

struct Tool {
    const char* name;
    const char* title;
    std::uint64_t mode;
};
// In the palette's order; each button's tag is the mode it selects.
const Tool kTools[] = {
    {"handButton", "Hand", RVModeHand},          {"brushButton", "Brush", RVModeBrush},
    {"gradientButton", "Gradient", RVModeGradient}, {"radialButton", "Radial", RVModeRadial},
    {"cloneButton", "Clone", RVModeClone},        {"transformButton", "Transform", RVModeTransform},
    {"eraseButton", "Erase", RVModeErase},        {"denoiseButton", "Denoise", RVModeDenoise},
    {"cropButton", "Crop", RVModeCrop},
};

// Modes a click may start from; in any other, changeModeAction() stops before the transition. The
// numbers of kTuningModes are repeated here, so a mode added to one list usually belongs in both,
// or the palette cannot lead out of it.
const RVModeList kEditingModes = {RVModeHand, RVModeBrush, RVModeGradient, RVModeRadial, RVModeTransform, RVModeClone,
                                  RVModeErase, RVModeDenoise, RVModeCrop, 1001, 1002, 1003, 1005, 1006, 1009};
// While the state heads for one of these, validationButton() leaves the row untouched, so the tool
// pushed before stays pushed.
const RVModeList kTuningModes = {1001, 1002, 1003, 1005, 1006, 1009};

// One maker shared by all palettes. Being a function-local static, it exists from the first call,
// whatever the order of static initialisation. It is empty until set, which
// pluginsButtonDidPress() tests for.
RVNavigationToolViewController::PluginsMenuMaker& pluginsMenuMaker()
{
    static RVNavigationToolViewController::PluginsMenuMaker maker;
    return maker;
}

bool hidesCropForHost()
{
    if (RVSApplication::launchMode() != RVLaunchModePlugin)
        return false;
    const auto owner = RVSPluginModeManager::sharedManager().pluginOwner();
    return owner == RVPluginOwnerPhotoshop || owner == RVPluginOwnerPhotoshopElements;
}

} // namespace

RVNavigationToolViewController::RVNavigationToolViewController(QObject* parent) : RVViewController(parent) {}

RVNavigationToolViewController::~RVNavigationToolViewController()
{
    // A QPointer reads null once its menu has been destroyed elsewhere, and deleting null does
    // nothing.
    delete m_pluginsMenu;
}

void RVNavigationToolViewController::setPluginsMenuMaker(PluginsMenuMaker maker)
{
    pluginsMenuMaker() = std::move(maker);
}

// Asked anew on each call and not cached; null without a document, so callers test the result.
std::shared_ptr<RVModeMachineProtocol> RVNavigationToolViewController::appState() const
{
    const auto doc = mainModel();
    return modeMachineOf(doc ? doc->appState() : nullptr);
}

QWidget* RVNavigationToolViewController::loadView()
{
    auto* strip = new QWidget;
    strip->setObjectName(QStringLiteral("NavigationTool"));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(2);
    for (const Tool& tool : kTools) {
        auto* button = new RVAbstractButton(strip);
        button->setObjectName(QString::fromLatin1(tool.name));
        button->setText(RVSLocalization::localizedStringForKey(QString::fromLatin1(tool.title)));
        // The cast names the exact type that toULongLong() reads back; std::uint64_t can be
        // unsigned long, which is a different type to QVariant.
        button->setProperty("tag", qulonglong(tool.mode));
        // A click on the palette leaves the keyboard focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QAbstractButton::clicked, this, [this, button] { changeModeAction(button); });
        row->addWidget(button);
        // The strip owns the buttons; the list holds guarded pointers that turn null when the
        // strip goes.
        m_tools.emplace_back(button);
    }
    m_pluginsButton = new RVAbstractButton(strip);
    m_pluginsButton->setObjectName(QStringLiteral("pluginsButton"));
    m_pluginsButton->setText(RVSLocalization::localizedStringForKey(QStringLiteral("Plugins")));
    m_pluginsButton->setFocusPolicy(Qt::NoFocus);
    connect(m_pluginsButton, &QAbstractButton::clicked, this, [this] { pluginsButtonDidPress(m_pluginsButton); });
    row->addWidget(m_pluginsButton);
    return strip;
}

void RVNavigationToolViewController::viewDidLoad()
{
    RVViewController::viewDidLoad();
    // Crop is only hidden, so it keeps its place in the list and buttonForMode() still finds it.
    if (hidesCropForHost())
        if (RVAbstractButton* crop = buttonForMode(RVModeCrop))
            crop->hide();
    configurePluginsButtonVisibility();
    // Bound to the state the document has now, for the palette's life.
    if (const auto state = appState()) {
        QPointer<RVNavigationToolViewController> self(this);
        m_transitEnd = RVNotificationCenter::defaultCenter().observe(kRVTransitEndNotification, state->notificationSender(),
                                                                     [self](const RVNotification&) {
                                                                         if (self)
                                                                             self->validationButton();
                                                                     });
    }
    // Sets the first highlight, as no transition may end for a while.
    validationButton();
}

RVAbstractButton* RVNavigationToolViewController::buttonForMode(std::uint64_t mode) const
{
    for (const auto& button : m_tools)
        if (button && button->property("tag").toULongLong() == mode)
            return button;
    return nullptr;
}

void RVNavigationToolViewController::configurePluginsButtonVisibility()
{
    if (m_pluginsButton)
        m_pluginsButton->setVisible(GXCommon::pluginsMenuAvailable());
}

void RVNavigationToolViewController::changeModeAction(RVAbstractButton* sender)
{
    const auto state = appState();
    if (!state || !sender || state->currentMode() == RVModeTransit)
        return;
    // Puts the highlight back on the current mode first, so a click refused below does not leave
    // another tool pushed.
    validationButton();
    if (!state->isCurrentMode(kEditingModes))
        return;
    if (state->transitStart(sender->property("tag").toULongLong()))
        state->transitRelease(RV_TRANSIT_TAG);   // the palette's own hold goes at once
}

// Pushes at most one button, as the modes in the table differ. In RVModeBrush the Brush button is
// pushed and the rest are released; a mode without a button releases them all.
void RVNavigationToolViewController::validationButton()
{
    const auto state = appState();
    if (!state || state->isToMode(kTuningModes))
        return;
    for (const auto& button : m_tools)
        if (button)
            button->setPushed(button->property("tag").toULongLong() == state->currentMode());
}

void RVNavigationToolViewController::pluginsButtonDidPress(RVAbstractButton* sender)
{
    if (!sender)
        return;
    // The previous menu goes before the next is made, so the palette holds one at a time.
    delete m_pluginsMenu;
    m_pluginsMenu = pluginsMenuMaker() ? pluginsMenuMaker()(mainModel()) : nullptr;
    // Covers both an unset maker and one that returns null. Only this fallback is styled here; a
    // maker's menu is shown with the settings it came with.
    if (!m_pluginsMenu) {
        m_pluginsMenu = new RVASuperMenu;
        m_pluginsMenu->setSettings(RVSuperMenuSettingsApplicationStyle::applicationToolBarStyle());
    }
    // The menu can outlive the button, so the callback holds a guarded pointer.
    QPointer<RVAbstractButton> button(sender);
    m_pluginsMenu->setCloseCallback([button] {
        if (button)
            button->setPushed(false);
    });
    // Pushed before show(), so that a menu closing before show() returns still has its release
    // come last.
    sender->setPushed(true);
    m_pluginsMenu->show(sender);
}
