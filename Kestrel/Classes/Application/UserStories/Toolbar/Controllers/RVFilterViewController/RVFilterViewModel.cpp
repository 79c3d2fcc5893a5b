/*
 * Stands between the filter model, the header and tool view models and the row controller. Model
 * notices and header clicks come in, update the expanded or border state, and go out to the row's
 * observers. Expansion is stored per layer UUID, so it follows the layer and not the row's place
 * in the list. The header has its own copy of the expanded state, which validateExpansion and
 * updateExpanded keep equal to m_expanded.
 */
#include "Controllers/RVFilterViewController/RVFilterViewModel.h"

#include "Controllers/RVAdjustViewController/RVAdjustViewModel.h"
#include "Models/RVFiltersExpansionService.h"

#include "RVCore/Protocols/RVLayerProtocol.h"

RVFilterViewModel::RVFilterViewModel(std::shared_ptr<RVAdjustListHeaderViewModel> header,
                                     std::shared_ptr<RVAdjustViewModel> tool)
    : m_header(std::move(header)), m_tool(std::move(tool))
{
    if (m_header)
        m_header->addListener(this);
    if (m_tool)
        m_tool->setMenuRequest([this] { adjustViewModelNeedsShowMenu(); });
}

RVFilterViewModel::~RVFilterViewModel()
{
    if (m_model)
        m_model->removeListener(this);
    if (m_header)
        m_header->removeListener(this);
    // The request block captures this, and the shared tool may live longer, so it is cleared here.
    if (m_tool)
        m_tool->setMenuRequest({});
}

void RVFilterViewModel::setModel(const std::shared_ptr<RVFilterModel>& model)
{
    rebindModelListener(m_model, model, this);
}

QString RVFilterViewModel::storedExpansionIdentifier() const
{
    const RVLayerPtr layer = m_model ? m_model->layer() : nullptr;
    return layer ? layer->layerUUID() : QString();
}

void RVFilterViewModel::validateExpansion()
{
    const int stored = RVFiltersExpansionService::isExpandedForIdentifier(storedExpansionIdentifier());
    // With nothing recorded, a row starts open, or closed in single view mode. This default is
    // neither stored nor announced.
    if (stored == RVFiltersExpansionService::NotRecorded)
        m_expanded = !(m_model && m_model->isSingleViewMode());
    else
        m_expanded = stored == RVFiltersExpansionService::Expanded;
    if (m_header)
        m_header->setExpanded(m_expanded);
}

void RVFilterViewModel::setExpanded(bool expanded)
{
    if (expanded == m_expanded)
        return;
    // Assigned before observers are told, since they read expanded() in reply. The header is not
    // updated here; updateExpanded does that.
    m_expanded = expanded;
    RVFiltersExpansionService::setExpandedForIdentifier(expanded, storedExpansionIdentifier());
    notifyObserversWithSelector(&RVFilterViewModelObservingProtocol::filterViewModelDidChangeExpandedStatus);
}

void RVFilterViewModel::updateExpanded(bool expanded)
{
    setExpanded(expanded);
    if (m_header)
        m_header->setExpanded(expanded);
}

void RVFilterViewModel::validateBorder()
{
    m_borderActive = m_model && m_model->isControlActivated();
}

void RVFilterViewModel::validateMouseOver(bool over)
{
    if (m_header)
        m_header->setMouseOver(over);
}

void RVFilterViewModel::adjustViewModelNeedsShowMenu()
{
    notifyObserversWithSelector(&RVFilterViewModelObservingProtocol::filterViewModelShowMenuOnTool);
}

void RVFilterViewModel::handleChangesWith(RVAbstractModel* model)
{
    // Passes the model's change on as the row's own.
    if (model && model == m_model.get())
        notifyAboutChanges();
}

void RVFilterViewModel::filterModelCollapseAllFilters(RVFilterModel*)
{
    if (m_expanded)
        updateExpanded(false);
}

void RVFilterViewModel::filterModelExpandAllFilters(RVFilterModel*)
{
    if (!m_expanded)
        updateExpanded(true);
}

void RVFilterViewModel::filterModelSingleViewMode(RVFilterModel*)
{
    const RVLayerPtr layer = m_model ? m_model->layer() : nullptr;
    // Only the row with this layer identifier opens itself; the others stay as they are.
    if (!m_expanded && layer && layer->identifier() == kHDRBasicIdentifier)
        updateExpanded(true);
}

void RVFilterViewModel::filterModelUpdateBorder(RVFilterModel*)
{
    // The sender is not compared, because the flag is always read from m_model.
    validateBorder();
    notifyObserversWithSelector(&RVFilterViewModelObservingProtocol::filterVMDidChangeBorderStatus);
}

void RVFilterViewModel::filterModelDidChangeEffect(RVFilterModel* model)
{
    if (model == m_model.get())
        notifyObserversWithSelector(&RVFilterViewModelObservingProtocol::filterVMDidChangeEditedStatus);
}

void RVFilterViewModel::filterModelDidChangeEnableState(RVFilterModel* model)
{
    if (model == m_model.get())
        notifyObserversWithSelector(&RVFilterViewModelObservingProtocol::filterVMDidChangeEnabledStatus);
}

void RVFilterViewModel::filterHeaderViewModelExpand(RVAdjustListHeaderViewModel*)
{
    // Opening asks the model to collapse all filters first; this row is still closed, so its own
    // collapse handler would do nothing. Then m_expanded goes from false to true. A click on an
    // open row skips this and just closes it.
    if (!m_expanded && m_model)
        m_model->collapseAllFilters();
    updateExpanded(!m_expanded);
}

void RVFilterViewModel::filterHeaderViewModelShowMenu(RVAdjustListHeaderViewModel*)
{
    notifyObserversWithSelector(&RVFilterViewModelObservingProtocol::filterViewModelShowMenuOnHeader);
}
