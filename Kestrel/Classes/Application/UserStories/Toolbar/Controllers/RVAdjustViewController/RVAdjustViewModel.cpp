/*
 * Relays the filter model's notices to the tool area, sorted by how much has to be redone. A
 * changed effect list asks for a reload, a changed effect just reports changes, and enable-state
 * or general changes go out through notifyAboutChanges.
 */
#include "Controllers/RVAdjustViewController/RVAdjustViewModel.h"

RVAdjustViewModel::~RVAdjustViewModel()
{
    if (m_model)
        m_model->removeListener(this);
}

void RVAdjustViewModel::setModel(const std::shared_ptr<RVFilterModel>& model)
{
    rebindModelListener(m_model, model, this);
}

void RVAdjustViewModel::removeFilterAction()
{
    if (m_model)
        m_model->removeFilter();
}

void RVAdjustViewModel::resetFilterAction()
{
    if (m_model)
        m_model->resetFilter();
}

void RVAdjustViewModel::showMenuAction()
{
    if (m_menuRequest)
        m_menuRequest();
}

void RVAdjustViewModel::updateBlendMode()
{
    // The caption is cached, and its name is empty while the blend mode is unmodified.
    // handleChangesWith refreshes it before notifying, so listeners read the new values.
    m_showBlendMode = m_model && m_model->blendModeModified();
    m_blendName = m_showBlendMode ? m_model->blendName() : QString();
}

void RVAdjustViewModel::handleChangesWith(RVAbstractModel* model)
{
    if (model != m_model.get())
        return;
    updateBlendMode();
    notifyAboutChanges();
}

void RVAdjustViewModel::filterModelEffectListDidChange(RVFilterModel*)
{
    notifyObserversWithSelector(&RVAdjustViewModelObserving::adjustViewModelNeedsReload);
}

void RVAdjustViewModel::filterModelDidChangeEnableState(RVFilterModel*) { notifyAboutChanges(); }

void RVAdjustViewModel::filterModelDidChangeEffect(RVFilterModel*)
{
    notifyObserversWithSelector(&RVAdjustViewModelObserving::adjustViewModelHasChanges);
}
