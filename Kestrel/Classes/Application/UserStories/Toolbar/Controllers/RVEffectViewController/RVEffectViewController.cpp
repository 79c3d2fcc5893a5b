/*
 * Builds the column of rows that edits one effect. setViewModel has the effect turned into a flat
 * list of items, drops the old rows if that list differs from the previous one, and then has one
 * controller made or re-bound for each item and its view stacked in order. Rows are reused by
 * position, so the item list and the controller list have to be replaced together. Before the view
 * is loaded the items are only stored, and viewDidLoad lays them out. The enabled states of the
 * rows are left to the view model, which is asked to validate them after a layout, on show and
 * after certain parameter changes.
 */
#include "Controllers/RVEffectViewController/RVEffectViewController.h"

#include "Controllers/RVEffectParametersGroups/RVEffectParametersTabGroupsViewController.h"
#include "Controllers/RVEffectParametersPresets/RVEffectParametersPresetsViewController.h"
#include "Controllers/RVEffectViewController/RVEffectRowHeight.h"
#include "Controllers/RVEffectViewController/RVEffectTitleViewController.h"
#include "Controllers/RVParamViewController/RVContinuousParamViewController.h"
#include "Controllers/RVParamViewController/RVEffectSeparatorViewController.h"
#include "Controllers/RVParamViewController/RVParamViewControllersFactory.h"

#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVEffectParametersGroupProtocol.h"
#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/RVCoreNotifications.h"

#include <QEvent>
#include <QVBoxLayout>

RVEffectViewController::RVEffectViewController(QObject* parent)
    : RVSViewController(QStringLiteral("RVEffectViewController"), parent)
{
}

RVEffectViewController::~RVEffectViewController()
{
    // The view model is shared and may outlive this controller, so it must not keep a listener
    // that is being destroyed.
    if (m_viewModel)
        m_viewModel->removeListener(this);
    for (RVSViewController* c : std::as_const(m_controllers))
        RVSViewController::deleteWithView(c);
}

QWidget* RVEffectViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(nibName());
    m_layout = new QVBoxLayout(view);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    view->installEventFilter(this);
    return view;
}

void RVEffectViewController::viewDidLoad()
{
    configureOutlineView();
}

bool RVEffectViewController::eventFilter(QObject* watched, QEvent* event)
{
    // Enabled states are validated again each time the view is shown; the event itself still goes
    // on to the base class.
    if (watched == view() && event->type() == QEvent::Show)
        updateParameters();
    return RVSViewController::eventFilter(watched, event);
}

std::shared_ptr<RVMainModelProtocol> RVEffectViewController::mainModel() const
{
    // The model is held weakly here: it wins while it is alive, and once it has expired, or if
    // none was set, the view model's own is used.
    if (const auto model = m_mainModel.lock())
        return model;
    return m_viewModel ? m_viewModel->mainModel() : nullptr;
}

void RVEffectViewController::setViewModel(const std::shared_ptr<RVEffectViewModel>& viewModel)
{
    // Rebinding comes first because configureEffectItems reads the effect from m_viewModel. A
    // false result leaves the rows as they are.
    if (!rebindModelListener(m_viewModel, viewModel, this))
        return;
    configureEffectItems();
}

namespace {
RVEffectViewController::Item makeItem(RVEffectViewController::Item::Kind kind, const QString& text = {},
                                      const RVEffectParameterPtr& parameter = {})
{
    RVEffectViewController::Item item;
    item.kind = kind;
    item.text = text;
    item.parameter = parameter;
    return item;
}
} // namespace

// Rows come in a fixed order: title, presets, tabs, pop-ups, plain groups, ungrouped parameters. A
// named effect that is second in its layer and has just two named groups of one parameter each
// gives Separator, Title, Title, Parameter, Separator, Title, Parameter. A null effect gives an
// empty list.
QList<RVEffectViewController::Item> RVEffectViewController::itemsForEffect(const RVImageEffectPtr& effect)
{
    using Kind = Item::Kind;
    QList<Item> items;
    if (!effect)
        return items;
    const QString identifier = effect->identifier();
    if (!effect->name().isEmpty()) {
        // The separator divides an effect from the one above it, so the layer's first effect gets
        // none. An effect without a name gets neither separator nor title.
        RVLayerProtocol* layer = effect->parent();
        if (layer && !layer->effects().isEmpty() && layer->effects().first().get() != effect.get())
            items << makeItem(Kind::Separator);
        items << makeItem(Kind::Title, effect->name());
    }
    // This effect gets no presets row and no tabs row; its pop-ups and ungrouped parameters are
    // listed as usual.
    const bool channels = identifier == u"VESKBWChannelsEffect";
    if (!effect->presets().isEmpty() && !channels)
        items << makeItem(Kind::Presets);
    const auto tabs = effect->tabGroups();
    const auto popups = effect->popupMenuGroups();
    if (!tabs.isEmpty() && !channels)
        items << makeItem(Kind::TabGroups);
    if (!popups.isEmpty())
        items << makeItem(Kind::PopupGroups);
    // Groups shown as tabs or pop-ups are not listed again.
    if (tabs.isEmpty() && popups.isEmpty()) {
        const auto groups = effect->groups();
        for (int i = 0; i < groups.size(); ++i) {
            if (i > 0)
                items << makeItem(Kind::Separator);
            if (!groups[i]->name().isEmpty())
                items << makeItem(Kind::Title, groups[i]->name());
            for (const auto& p : groups[i]->parameters())
                items << makeItem(Kind::Parameter, {}, p);
        }
    }
    // "SelectedGroup" holds the index of the group chosen in the pop-up, so the pop-up row already
    // edits it. Without pop-ups it is listed like other parameters.
    for (const auto& p : effect->ungrouppedParameters())
        if (p->identifier() != u"SelectedGroup" || popups.isEmpty())
            items << makeItem(Kind::Parameter, {}, p);
    return items;
}

void RVEffectViewController::configureEffectItems()
{
    const QList<Item> items = itemsForEffect(m_viewModel ? m_viewModel->effect() : nullptr);
    // Compares against the old m_effectItems, so the new list may be stored only afterwards.
    invalidateControllersForEffectItems(items);
    m_effectItems = items;
    if (isViewLoaded())
        configureOutlineView();
}

void RVEffectViewController::invalidateControllersForEffectItems(const QList<Item>& items)
{
    // Parameters are compared by identifier, not by pointer: another effect with the same titles
    // and parameter identifiers keeps its rows, and controllerForItem then gives them the new
    // parameter objects. A null parameter on either side counts as a difference.
    bool same = items.size() == m_effectItems.size();
    for (int i = 0; same && i < items.size(); ++i) {
        const Item& a = m_effectItems[i];
        const Item& b = items[i];
        same = a.kind == b.kind && a.text == b.text
            && (a.kind != Item::Kind::Parameter || (a.parameter && b.parameter
                                                    && a.parameter->identifier() == b.parameter->identifier()));
    }
    // Tabs, pop-ups and presets belong to one effect's layout; they are re-bound when kept.
    if (!same) {
        // One differing item discards all the rows, since reuse goes by index and separators, for
        // example, are taken over without a type check.
        for (RVSViewController* c : std::as_const(m_controllers))
            RVSViewController::deleteWithView(c);
        m_controllers.clear();
    }
}

void RVEffectViewController::configureOutlineView()
{
    QList<RVSViewController*> controllers;
    for (int i = 0; i < m_effectItems.size(); ++i)
        if (RVSViewController* c = controllerForItem(m_effectItems[i], i))
            controllers << c;
    // Rows that were kept stay in place; new ones are laid out in item order.
    for (RVSViewController* c : std::as_const(m_controllers))
        if (!controllers.contains(c))
            RVSViewController::deleteWithView(c);
    // Replaced only now: controllerForItem looks up reusable rows in the old list, and the loop
    // above finds the dropped ones there.
    m_controllers = controllers;
    for (int i = 0; i < m_controllers.size(); ++i) {
        QWidget* row = m_controllers[i]->view();
        // A new view has index -1 and is inserted; a view already at its place is not touched.
        // Working upwards from 0 keeps the rows before i settled.
        if (m_layout->indexOf(row) != i) {
            m_layout->removeWidget(row);
            m_layout->insertWidget(i, row);
        }
    }
    // The layout has no margins and no spacing, so the sum of the row heights is the full height.
    view()->setFixedHeight(preferredHeight());
    view()->updateGeometry();
    updateParameters();
}

RVSViewController* RVEffectViewController::controllerForItem(const Item& item, int idx)
{
    using Kind = Item::Kind;
    // An existing row at this index is the candidate for reuse. Title, tabs, pop-ups and presets
    // replace a candidate of the wrong type; it is not deleted here, but by configureOutlineView,
    // which finds it absent from the new list.
    RVSViewController* reused = idx >= 0 && idx < m_controllers.size() ? m_controllers[idx] : nullptr;
    const RVImageEffectPtr effect = m_viewModel ? m_viewModel->effect() : nullptr;
    switch (item.kind) {
    case Kind::Separator:
        return reused ? reused : new RVEffectSeparatorViewController;
    case Kind::Header:
        return reused ? reused : new RVParamHeaderViewController;
    case Kind::Title: {
        auto* title = qobject_cast<RVEffectTitleViewController*>(reused);
        if (!title)
            title = new RVEffectTitleViewController;
        title->setName(item.text);
        return title;
    }
    case Kind::TabGroups: {
        auto* tabs = qobject_cast<RVEffectParametersTabGroupsViewController*>(reused);
        if (!tabs)
            tabs = new RVEffectParametersTabGroupsViewController;
        // Groups and effect are handed over on reuse as well, since a kept row may still point at
        // the previous effect's objects.
        tabs->setGroups(effect ? effect->tabGroups() : QList<RVEffectParametersGroupPtr>());
        tabs->setEffect(effect);
        return tabs;
    }
    case Kind::PopupGroups: {
        auto* popups = qobject_cast<RVEffectParametersPopupMenuGroupsViewController*>(reused);
        if (!popups)
            popups = new RVEffectParametersPopupMenuGroupsViewController;
        popups->setDelegate(this);
        popups->setGroups(effect ? effect->popupMenuGroups() : QList<RVEffectParametersGroupPtr>());
        popups->setEffect(effect);
        return popups;
    }
    case Kind::Presets: {
        auto* presets = qobject_cast<RVEffectParametersPresetsViewController*>(reused);
        if (!presets)
            presets = new RVEffectParametersPresetsViewController;
        presets->setEffect(effect);
        return presets;
    }
    case Kind::Parameter: {
        RVSViewController* control = reused ? reused : RVParamViewControllersFactory::controllerForParameter(item.parameter);
        // A control that is not an RVParamViewController, or is null, is returned without binding,
        // and configureOutlineView skips a null one.
        auto* param = qobject_cast<RVParamViewController*>(control);
        if (!param)
            return control;
        param->setParameter(item.parameter);
        param->setMainModel(mainModel());
        // qobject_cast also accepts subclasses, so the exact class is compared to keep them out of
        // the clipping setup.
        if (auto* slider = qobject_cast<RVContinuousParamViewController*>(param);
            slider && slider->metaObject() == &RVContinuousParamViewController::staticMetaObject) {
            const QString id = effect ? effect->identifier() : QString();
            const bool clipping = id == u"VESKBlackWhiteEffect" || id == u"VESKHighlightsEffect"
                || id == u"VESKHighlightsEffectHDR";
            const QString pid = item.parameter->identifier();
            // On the three clipping effects each plain slider gets one of the two flags: white for
            // "Highlights" or "Whites", black for any other identifier. Elsewhere both are false,
            // and both are written every time so that a reused row loses its old flags.
            const bool white = clipping && (pid == u"Highlights" || pid == u"Whites");
            slider->setHandleWhitePixels(white);
            slider->setHandleBlackPixels(clipping && !white);
        }
        return param;
    }
    }
    return reused;
}

int RVEffectViewController::preferredHeight() const
{
    int height = 0;
    for (RVSViewController* c : m_controllers)
        height += RVEffectRowHeight::of(c);
    // An editor without rows still reports 1, never 0.
    return height > 0 ? height : 1;
}

void RVEffectViewController::updateParameters()
{
    if (m_viewModel)
        m_viewModel->validateAndNotifyEffectChildsEnabledState();
}

void RVEffectViewController::effectViewModelEffectParameterDidChange(RVEffectViewModel*, const QVariantMap& info)
{
    const auto parameter = info.value(kRVChangedParameterUserInfoKey).value<RVEffectParameterPtr>();
    // Only a parameter with discrete values or choices triggers the validation, so dragging a
    // purely continuous one does not repeat it at every movement. Info without a parameter is
    // ignored.
    if (parameter && (!parameter->discreteValues().isEmpty() || !parameter->choices().isEmpty()))
        updateParameters();
}

int RVEffectViewController::popupMenuGroupsViewControllerSelectedTabIndex(RVEffectParametersPopupMenuGroupsViewController*)
{
    const RVImageEffectPtr effect = m_viewModel ? m_viewModel->effect() : nullptr;
    const auto parameter = effect ? effect->parameterWithIdentifier(QStringLiteral("SelectedGroup")) : nullptr;
    // The index is stored as a double, so it is rounded: 1.9999 gives 2. Negative values and a
    // missing parameter give 0; there is no upper limit here.
    return parameter ? std::max(0, int(std::lround(parameter->value()))) : 0;
}

void RVEffectViewController::popupMenuGroupsViewControllerDidSelectGroup(RVEffectParametersPopupMenuGroupsViewController*,
                                                                         int index)
{
    const RVImageEffectPtr effect = m_viewModel ? m_viewModel->effect() : nullptr;
    const auto parameter = effect ? effect->parameterWithIdentifier(QStringLiteral("SelectedGroup")) : nullptr;
    if (!parameter)
        return;
    const auto doc = mainModel();
    const RVHistoryManagerPtr history = doc ? doc->historyManager() : nullptr;
    // Registration is off just while the index is written, so choosing a group leaves no history
    // step. Without a history manager the index is still set.
    if (history)
        history->setDisableHistoryRegistration(true);
    parameter->setValue(double(index));
    if (history)
        history->setDisableHistoryRegistration(false);
}
