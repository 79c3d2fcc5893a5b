/*
 * Turns the state of a filter model into the flags a row header shows, and passes the header's
 * clicks on. Model callbacks refresh the cached name, mask and button flags, then notify the
 * observers, which read them back through the getters. Actions on the filter go straight to the
 * model, while expanding and opening menus are only announced for an observer to carry out.
 */
#include "Controllers/RVAdjustListHeaderController/RVAdjustListHeaderViewModel.h"

RVAdjustListHeaderViewModel::~RVAdjustListHeaderViewModel()
{
    if (m_model)
        m_model->removeListener(this);
}

void RVAdjustListHeaderViewModel::setModel(const std::shared_ptr<RVFilterModel>& model)
{
    // Passing the current pointer gets through the identity check in handleChangesWith. This also
    // works for null: the name and mask flags are then cleared.
    if (rebindModelListener(m_model, model, this))
        handleChangesWith(m_model.get());
}

void RVAdjustListHeaderViewModel::setMouseOver(bool over)
{
    if (over == m_mouseOver)
        return;
    m_mouseOver = over;
    validateHighlight();
}

void RVAdjustListHeaderViewModel::setExpanded(bool expanded)
{
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    notifyAboutChanges();
}

// Works out the button flags from hover, selection, enabled state and filter kind, and notifies
// even if none changed. An ordinary enabled filter under the pointer shows brush, enable and
// delete; once the pointer leaves and it is not selected, all three hide. A disabled one at rest
// shows just the enable button, so it can be switched on again.
void RVAdjustListHeaderViewModel::validateHighlight()
{
    const bool develop = m_model && m_model->isDevelopFilter();
    const bool enabled = layerEnabled();
    const bool edited = m_model && m_model->isSelected();
    const bool dodgeBurn = m_model && m_model->isDodgeBurnEffectLayer();
    if (develop || !enabled)
        m_canEnterBrushMode = true;
    else if (m_mouseOver || edited)
        m_canEnterBrushMode = dodgeBurn;
    else
        m_canEnterBrushMode = true;
    m_deleteButtonHidden = !(m_mouseOver || edited);
    if (develop)
        m_enableButtonHidden = enabled;
    else if (m_mouseOver || edited)
        m_enableButtonHidden = false;
    else
        m_enableButtonHidden = enabled;
    notifyAboutChanges();
}

// Does not notify; the callers do so once their other flags are set.
void RVAdjustListHeaderViewModel::updateMask()
{
    m_showingMask = m_model && m_model->hasMask() && !m_model->maskIsEmpty();
}

void RVAdjustListHeaderViewModel::showMenuAction()
{
    // Set before the observers run, so a menu that opens and closes within the call still ends
    // with the button released by filterMenuDidClose.
    m_nameButtonPushed = true;
    notifyObserversWithSelector(&RVAdjustListHeaderViewModelObserving::filterHeaderViewModelShowMenu);
    notifyAboutChanges();
}

// Leaves m_expanded alone; the flag changes when setExpanded is called.
void RVAdjustListHeaderViewModel::swithExpandStateAction()
{
    notifyObserversWithSelector(&RVAdjustListHeaderViewModelObserving::filterHeaderViewModelExpand);
}

void RVAdjustListHeaderViewModel::switchEnableStateAction()
{
    if (m_model)
        m_model->switchEnable();
}

void RVAdjustListHeaderViewModel::removeFilterAction()
{
    if (m_model)
        m_model->removeFilter();
}

void RVAdjustListHeaderViewModel::resetFilterAction()
{
    if (m_model)
        m_model->resetFilter();
}

void RVAdjustListHeaderViewModel::duplicateFilterAction()
{
    if (m_model)
        m_model->duplicateFilter();
}

void RVAdjustListHeaderViewModel::clickOnBrushMenuAction()
{
    // In mask mode the click goes to the model's edited layer instead of opening the tools menu.
    if (m_model && m_model->isCurrentModeMask())
        m_model->updateEditedLayer();
    else
        notifyObserversWithSelector(&RVAdjustListHeaderViewModelObserving::filterHeaderViewModelShowBrushMenu);
}

void RVAdjustListHeaderViewModel::handleChangesWith(RVAbstractModel* model)
{
    if (model != m_model.get())
        return;
    m_filterName = m_model ? m_model->filterName() : QString();
    m_lockHidden = true;
    m_inBrushMode = m_model && m_model->effectInBrushMode();
    updateMask();
    validateHighlight();
}

void RVAdjustListHeaderViewModel::filterModelDidChangeEnableState(RVFilterModel*) { validateHighlight(); }

void RVAdjustListHeaderViewModel::filterModelNameDidChange(RVFilterModel*)
{
    m_filterName = m_model ? m_model->filterName() : QString();
    notifyAboutChanges();
}

void RVAdjustListHeaderViewModel::filterModelDidChangeEffect(RVFilterModel*)
{
    // A narrower signal than a full change: the header only recolours the name for it.
    notifyObserversWithSelector(&RVAdjustListHeaderViewModelObserving::filterHeaderViewModelHasChanges);
}

void RVAdjustListHeaderViewModel::filterModelMaskNeedsUpdate(RVFilterModel*)
{
    updateMask();
    notifyAboutChanges();
}

void RVAdjustListHeaderViewModel::filterModelNeedsUpdateMaskVisibility(RVFilterModel* model)
{
    filterModelMaskNeedsUpdate(model);
}

void RVAdjustListHeaderViewModel::filterModelMaskNeedsScheduleUpdate(RVFilterModel*)
{
    // Asks for a new thumbnail without working out again whether the mask shows.
    notifyObserversWithSelector(&RVAdjustListHeaderViewModelObserving::filterHeaderViewModelMaskScheduleUpdate);
}

void RVAdjustListHeaderViewModel::filterMenuDidClose()
{
    m_nameButtonPushed = false;
    notifyAboutChanges();
}
