/*
 * Shows the parameters of one group at a time, with a popup menu to choose the group. The delegate
 * holds the selected index, and this controller asks for it whenever it needs it. A choice in the
 * menu goes to the delegate first, then configure() discards the parameter rows and builds those
 * of the new group. A parameter reset on the observed effect takes the same path back to the first
 * group.
 */
#include "Controllers/RVEffectParametersGroups/RVEffectParametersPopupMenuGroupsViewController.h"

#include "Controllers/RVEffectViewController/RVEffectRowHeight.h"
#include "Controllers/RVParamViewController/RVParamViewControllersFactory.h"

#include "Common/Controls/RVButton.h"
#include "Common/Menus/RVASuperMenu.h"
#include "Common/Menus/RVMenuStyles.h"
#include "RVCore/Protocols/RVEffectParametersGroupProtocol.h"
#include "RVCore/RVCoreNotifications.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

RVEffectParametersPopupMenuGroupsViewController::RVEffectParametersPopupMenuGroupsViewController(QObject* parent)
    : RVSViewController(QStringLiteral("RVEffectParametersPopupMenuGroupsViewController"), parent)
{
}

RVEffectParametersPopupMenuGroupsViewController::~RVEffectParametersPopupMenuGroupsViewController()
{
    // The row controllers are deleted here together with their views.
    for (RVSViewController* control : std::as_const(m_controllers))
        RVSViewController::deleteWithView(control);
}

QWidget* RVEffectParametersPopupMenuGroupsViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(nibName());
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QWidget(view);
    bar->setFixedHeight(kButtonHeight);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(10, 3, 10, 3);
    m_label = new QLabel(bar);
    m_label->setObjectName(QStringLiteral("menuLabel"));
    m_label->setStyleSheet(QStringLiteral("color: #b8bec6;"));
    m_button = new RVButton(bar);
    m_button->setObjectName(QStringLiteral("groupSelectionButton"));
    m_button->setMinimumWidth(110);
    row->addWidget(m_label, 1);
    row->addWidget(m_button);
    layout->addWidget(bar);
    auto* list = new QWidget(view);
    list->setObjectName(QStringLiteral("outlineView"));
    m_listLayout = new QVBoxLayout(list);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(0);
    layout->addWidget(list);
    connect(m_button, &QAbstractButton::clicked, this, [this] { groupSelectionMenu()->show(m_button); });
    return view;
}

void RVEffectParametersPopupMenuGroupsViewController::viewDidLoad()
{
    // An effect set before loading was only stored, so it is passed in again to start the reset
    // observation.
    setEffect(m_effect);
    configure();
}

void RVEffectParametersPopupMenuGroupsViewController::setGroups(const QList<RVEffectParametersGroupPtr>& groups)
{
    if (groups == m_groups)
        return;
    m_groups = groups;
    // The menu items hold the names and indices of the old groups, so the menu is dropped and
    // built again when next needed.
    m_menu.reset();
    configure();
}

void RVEffectParametersPopupMenuGroupsViewController::setGroupsMenuTitle(const QString& title)
{
    if (title == m_groupsMenuTitle)
        return;
    m_groupsMenuTitle = title;
    configure();
}

void RVEffectParametersPopupMenuGroupsViewController::setEffect(const RVImageEffectPtr& effect)
{
    // The same effect counts as unchanged only if it is already being observed; otherwise the call
    // from viewDidLoad() would stop here.
    const bool same = effect == m_effect && m_resetObservation;
    m_effect = effect;
    if (same || !isViewLoaded())
        return;
    // The old observation ends before a new one starts, so resets of the previous effect no longer
    // reach this controller. A null effect leaves nothing observed.
    m_resetObservation.reset();
    if (effect)
        m_resetObservation = RVNotificationCenter::defaultCenter().observe(kRVEffectResetParams, effect.get(),
                                                                          [this](const RVNotification&) {
                                                                              setSelectedGroupIndex(0);
                                                                              // Needed even if the first group was already
                                                                              // selected, because setSelectedGroupIndex() updates
                                                                              // the delegate and the ticks but not the rows.
                                                                              configure();
                                                                          });
    configure();
}

RVASuperMenu* RVEffectParametersPopupMenuGroupsViewController::groupSelectionMenu()
{
    if (!m_menu) {
        m_menu = std::make_unique<RVASuperMenu>();
        m_menu->setSettings(RVSuperMenuSettingsApplicationStyle::applicationStyle());
        // The callback holds a guarded pointer, so closing the menu after the button is gone does
        // nothing.
        QPointer<RVButton> button = m_button;
        m_menu->setCloseCallback([button] {
            if (button)
                button->setPushed(false);
        });
        const int chosen = selectedGroupIndex();
        for (int i = 0; i < m_groups.size(); ++i) {
            auto* item = RVAppStyleMenuItem::itemWithTitle(m_groups[i]->name(),
                                                           [this, i](RVSuperMenuItem*) { groupSelected(i); });
            item->setState(i == chosen);
            m_menu->addItem(item);
        }
    }
    return m_menu.get();
}

int RVEffectParametersPopupMenuGroupsViewController::selectedGroupIndex()
{
    const int index = m_delegate ? m_delegate->popupMenuGroupsViewControllerSelectedTabIndex(this) : 0;
    // An index outside the list falls back to 0: with three groups, an answer of 5 or -1 gives 0.
    // With no groups the result is still 0, so callers must check it against the size before using
    // it.
    return index >= 0 && index < m_groups.size() ? index : 0;
}

void RVEffectParametersPopupMenuGroupsViewController::setSelectedGroupIndex(int index)
{
    // The delegate is told only of a real change, and before the ticks are updated. Without a
    // delegate the current index stays 0, whatever is chosen here.
    if (index != selectedGroupIndex() && m_delegate)
        m_delegate->popupMenuGroupsViewControllerDidSelectGroup(this, index);
    const auto& items = groupSelectionMenu()->itemArray();
    for (int i = 0; i < items.size(); ++i)
        items[i]->setState(i == index);
}

void RVEffectParametersPopupMenuGroupsViewController::groupSelected(int index)
{
    setSelectedGroupIndex(index);
    configure();
}

void RVEffectParametersPopupMenuGroupsViewController::configure()
{
    if (!isViewLoaded())
        return;
    const int index = selectedGroupIndex();
    // An empty group list gives index 0 and size 0, so the button text is cleared and no rows are
    // built.
    m_button->setText(index < m_groups.size() ? m_groups[index]->name() : QString());
    m_label->setText(m_groupsMenuTitle + QLatin1Char(':'));
    for (RVSViewController* control : std::as_const(m_controllers))
        RVSViewController::deleteWithView(control);
    // The list is emptied at once so that it keeps no pointers to the deleted rows, which the
    // height sum and the destructor would otherwise use.
    m_controllers.clear();
    if (index < m_groups.size())
        for (const auto& parameter : m_groups[index]->parameters())
            if (RVSViewController* control = RVParamViewControllersFactory::controllerForParameter(parameter)) {
                m_controllers << control;
                m_listLayout->addWidget(control->view());
            }
    // Must come after the loop, since the height is summed from the rows just built.
    view()->setFixedHeight(preferredHeight());
}

int RVEffectParametersPopupMenuGroupsViewController::preferredHeight() const
{
    // Starts from the bar with the label and button, so with no rows the view is exactly as tall
    // as that bar.
    int height = kButtonHeight;
    for (RVSViewController* control : m_controllers)
        height += RVEffectRowHeight::of(control);
    return height;
}
