/*
 * Builds a strip with presets and the advanced button over a container for the channel tabs, and
 * switches between two fixed heights. A new effect goes through configure, which replaces both
 * embedded controllers and then applies the height. The button goes through onAdvanced, which
 * keeps the controllers and changes only the state, the height and what the delegate is told.
 */
#include "Controllers/RVBlackWhiteHeader/RVBWHeaderViewController.h"

#include "Controllers/RVEffectParametersGroups/RVEffectParametersTabGroupsViewController.h"
#include "Controllers/RVEffectParametersPresets/RVEffectParametersPresetsViewController.h"

#include "Common/Containers/RVContainer.h"
#include "Common/Controls/RVButton.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVServices/RVSLocalization.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

RVBWHeaderViewController::RVBWHeaderViewController(QObject* parent) : RVViewController(parent) {}

RVBWHeaderViewController::~RVBWHeaderViewController()
{
    // The embedded controllers are made without a QObject parent, so this panel has to delete
    // them.
    delete m_tabGroupsViewController;
    delete m_presetsViewController;
}

QWidget* RVBWHeaderViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("RVBWHeaderViewController"));
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The short state: the presets with the advanced control beside them.
    m_advancedView = new QWidget(view);
    m_advancedView->setFixedHeight(kShortHeight);
    auto* strip = new QHBoxLayout(m_advancedView);
    strip->setContentsMargins(0, 0, 12, 0);
    m_presetsView = new RVContainer(m_advancedView);
    strip->addWidget(m_presetsView, 1);
    m_advancedButton = new RVButton(m_advancedView);
    m_advancedButton->setObjectName(QStringLiteral("advancedButton"));
    m_advancedButton->setText(RVSLocalization::localizedStringForKey(QStringLiteral("Advanced")));
    m_advancedButton->setFixedSize(72, 22);
    strip->addWidget(m_advancedButton);
    layout->addWidget(m_advancedView);
    // The tall state adds the channels.
    m_tabGroupsView = new RVContainer(view);
    layout->addWidget(m_tabGroupsView, 1);
    connect(m_advancedButton, &QAbstractButton::clicked, this, [this] { onAdvanced(); });
    return view;
}

void RVBWHeaderViewController::viewDidLoad()
{
    RVViewController::viewDidLoad();
    configure();
}

void RVBWHeaderViewController::setEffect(const RVImageEffectPtr& effect)
{
    // The owner passes the effect on each configuration; stopping here for the same one keeps the
    // embedded controllers and their state.
    if (effect == m_effect)
        return;
    m_effect = effect;
    configure();
}

// Runs again from viewDidLoad, because controllers made before loading had no container to go
// into. The replacements made then are placed.
void RVBWHeaderViewController::configure()
{
    auto* tabs = new RVEffectParametersTabGroupsViewController;
    tabs->setGroups(m_effect ? m_effect->tabGroups() : QList<RVEffectParametersGroupPtr>());
    tabs->setEffect(m_effect);
    setTabGroupsViewController(tabs);
    auto* presets = new RVEffectParametersPresetsViewController;
    presets->setEffect(m_effect);
    setPresetsViewController(presets);
    validateHeightConstraint();
}

void RVBWHeaderViewController::setTabGroupsViewController(RVEffectParametersTabGroupsViewController* controller)
{
    if (controller == m_tabGroupsViewController)
        return;
    // The panel owns the controller it is given: the former one is deleted with its view, and
    // pointers to it obtained from the getter become invalid.
    RVSViewController::deleteWithView(m_tabGroupsViewController);
    m_tabGroupsViewController = controller;
    if (controller && m_tabGroupsView)
        m_tabGroupsView->addContentWithFitToSize(controller->view());
}

void RVBWHeaderViewController::setPresetsViewController(RVEffectParametersPresetsViewController* controller)
{
    if (controller == m_presetsViewController)
        return;
    RVSViewController::deleteWithView(m_presetsViewController);
    m_presetsViewController = controller;
    if (controller && m_presetsView)
        m_presetsView->addContentWithFitToSize(controller->view());
}

void RVBWHeaderViewController::onAdvanced()
{
    // Flipped before the delegate is told, because the owner measures the row with
    // heightForCurrentState, which reads this flag.
    m_close = !m_close;
    validateHeightConstraint();
    if (m_delegate)
        m_delegate->mbHeaderHeightDidChangeWithItem(this);
}

void RVBWHeaderViewController::validateHeightConstraint()
{
    if (!isViewLoaded())
        return;
    // The flag is true in the short state. Tall is 192, of which the strip takes 35 and the tabs
    // the other 157; short hides the tabs and leaves just the strip.
    if (m_tabGroupsView)
        m_tabGroupsView->setVisible(!m_close);
    if (m_advancedButton)
        m_advancedButton->setPushed(!m_close);
    view()->setFixedHeight(heightForCurrentState());
}
