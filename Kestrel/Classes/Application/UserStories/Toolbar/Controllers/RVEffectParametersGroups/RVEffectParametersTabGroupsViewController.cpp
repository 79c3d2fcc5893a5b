/*
 * Shows the controls of one parameter group at a time under a row of segments. Groups and effect
 * may be set before the view exists: they are stored, and viewDidLoad applies them. A click, a tab
 * notification from the effect and a new set of groups all end in reloadControllersModel, which
 * reads the index back from the segmented control. The segment therefore has to be set before the
 * reload.
 */
#include "Controllers/RVEffectParametersGroups/RVEffectParametersTabGroupsViewController.h"

#include "Controllers/RVEffectViewController/RVEffectRowHeight.h"
#include "Controllers/RVParamViewController/RVParamViewControllersFactory.h"

#include "RVCore/Protocols/RVEffectParametersGroupProtocol.h"
#include "RVServices/RVSLocalization.h"
#include "RVServices/Views/RVSSegmentedControl.h"

#include <QVBoxLayout>

RVEffectParametersTabGroupsViewController::RVEffectParametersTabGroupsViewController(QObject* parent)
    : RVSViewController(QStringLiteral("RVEffectParametersTabGroupsViewController"), parent)
{
}

RVEffectParametersTabGroupsViewController::~RVEffectParametersTabGroupsViewController()
{
    dropControllers();
}

void RVEffectParametersTabGroupsViewController::dropControllers()
{
    // A control's view sits in the list, which would keep it under the next tab's controls.
    for (RVSViewController* control : std::as_const(m_controllers))
        RVSViewController::deleteWithView(control);
    m_controllers.clear();
}

QWidget* RVEffectParametersTabGroupsViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(nibName());
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_segmentedControl = new RVSSegmentedControl(view);
    m_segmentedControl->setObjectName(QStringLiteral("segmentedControl"));
    // The 4 taken off here come back as the spacing below: 24 + 4 gives the 28 of kSegmentsHeight
    // that preferredHeight counts for the header.
    m_segmentedControl->setFixedHeight(kSegmentsHeight - 4);
    layout->addWidget(m_segmentedControl);
    layout->addSpacing(4);
    m_list = new QWidget(view);
    m_list->setObjectName(QStringLiteral("outlineView"));
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(0);
    layout->addWidget(m_list);
    return view;
}

void RVEffectParametersTabGroupsViewController::viewDidLoad()
{
    m_segmentedControl->setAction([this](int) { onChangeSelectedSegment(); });
    // Passing the stored effect again is not a no-op: without a registration it does not count as
    // the same, so the observation skipped before loading is made now.
    setEffect(m_effect);
    configure();
}

void RVEffectParametersTabGroupsViewController::setGroups(const QList<RVEffectParametersGroupPtr>& groups)
{
    // An equal list returns early, which keeps the open tab and its controls instead of going back
    // to the first tab.
    if (groups == m_groups)
        return;
    m_groups = groups;
    configure();
}

void RVEffectParametersTabGroupsViewController::setEffect(const RVImageEffectPtr& effect)
{
    // The effect counts as the same only while its observation is live; otherwise a call made
    // before the view loaded would block the registration later.
    const bool same = effect == m_effect && m_tabObservation;
    m_effect = effect;
    // Without a view there is no segmented control for the handler to set, so the effect is just
    // stored.
    if (same || !isViewLoaded())
        return;
    m_tabObservation.reset();
    if (!effect)
        return;
    m_tabObservation = RVNotificationCenter::defaultCenter().observe(
        kRVChangeEffectTabGroup, effect.get(), [this](const RVNotification& n) {
            // A missing or unknown tab name gives index 0 and so opens the first tab.
            m_segmentedControl->setSelectedSegment(groupIndexByName(n.userInfo.value(QStringLiteral("tabName")).toString()));
            reloadControllersModel();
        });
}

int RVEffectParametersTabGroupsViewController::selectedGroupIndex() const
{
    // The engine's groups carry no default mark: the first is the default.
    return 0;
}

// The first match wins when names repeat. No match also returns 0, so a caller can't tell it from
// a match on the first group; with no groups the range check in reloadControllersModel catches the
// 0.
int RVEffectParametersTabGroupsViewController::groupIndexByName(const QString& name) const
{
    for (int i = 0; i < m_groups.size(); ++i)
        if (m_groups[i]->name() == name)
            return i;
    return 0;
}

void RVEffectParametersTabGroupsViewController::configure()
{
    if (!isViewLoaded())
        return;
    QStringList titles;
    for (const auto& group : std::as_const(m_groups))
        titles << RVSLocalization::localizedStringForKey(group->name(), QString());
    m_segmentedControl->setSegments(titles);
    m_segmentedControl->cornerRadius = 0;
    // With no groups the index is -1, the reload adds no controls, and the height falls to the 28
    // of the header.
    m_segmentedControl->setSelectedSegment(m_groups.isEmpty() ? -1 : selectedGroupIndex());
    reloadControllersModel();
}

void RVEffectParametersTabGroupsViewController::onChangeSelectedSegment()
{
    reloadControllersModel();
}

void RVEffectParametersTabGroupsViewController::reloadControllersModel()
{
    // The old controls go before the new ones are made, as both use m_listLayout and
    // m_controllers.
    dropControllers();
    const int index = m_segmentedControl->selectedSegment();
    // A parameter for which the factory returns null gets no row and adds nothing to the height.
    if (index >= 0 && index < m_groups.size())
        for (const auto& parameter : m_groups[index]->parameters())
            if (RVSViewController* control = RVParamViewControllersFactory::controllerForParameter(parameter)) {
                m_controllers << control;
                m_listLayout->addWidget(control->view());
            }
    // Runs after the list is filled, since the height is summed from m_controllers.
    view()->setFixedHeight(preferredHeight());
    view()->updateGeometry();
}

int RVEffectParametersTabGroupsViewController::preferredHeight() const
{
    // Two controls of 30 each, for example, give 28 + 30 + 30 = 88.
    int height = kSegmentsHeight;
    for (RVSViewController* control : m_controllers)
        height += RVEffectRowHeight::of(control);
    return height;
}
