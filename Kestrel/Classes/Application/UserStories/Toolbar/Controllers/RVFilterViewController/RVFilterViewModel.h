/*
 * Joins three sources of events for one filter row: the filter model, the header view model and
 * the tool view model, each of which calls back into an override or a method declared here.
 * Observers learn of the row through the protocol, whose hooks pass the view model itself, so one
 * observer can serve several rows. Whether the filter is enabled, changed or valid is not stored
 * but asked of the model on each call.
 */
#pragma once
// The state of one filter row: expanded or collapsed (remembered per filter while the application
// runs; single-view mode keeps one row open), the orange border while the filter is edited on the
// canvas, and the requests for the filter menu.
#include "Controllers/RVAdjustListHeaderController/RVAdjustListHeaderViewModel.h"

class RVAdjustViewModel;
class RVFilterViewModel;

// The empty bodies let an observer override only the events it needs. Virtual inheritance leaves
// one shared base object in a class that combines several protocols derived this way.
class RVFilterViewModelObservingProtocol : public virtual RVAbstractModelObservingProtocol {
public:
    virtual void filterViewModelDidChangeExpandedStatus(RVFilterViewModel*) {}
    virtual void filterVMDidChangeEditedStatus(RVFilterViewModel*) {}
    virtual void filterVMDidChangeEnabledStatus(RVFilterViewModel*) {}
    virtual void filterVMDidChangeBorderStatus(RVFilterViewModel*) {}
    virtual void filterViewModelShowMenuOnHeader(RVFilterViewModel*) {}
    virtual void filterViewModelShowMenuOnTool(RVFilterViewModel*) {}
};

class RVFilterViewModel : public RVAbstractModel,
                          public RVFilterModelCommonObserving,
                          public RVAdjustListHeaderViewModelObserving {
public:
    static inline const QString kHDRBasicIdentifier = QStringLiteral("HDRBasicAdjustmentLayer");

    RVFilterViewModel(std::shared_ptr<RVAdjustListHeaderViewModel> header, std::shared_ptr<RVAdjustViewModel> tool);
    ~RVFilterViewModel() override;

    std::shared_ptr<RVFilterModel> model() const { return m_model; }
    void setModel(const std::shared_ptr<RVFilterModel>& model);
    std::shared_ptr<RVAdjustListHeaderViewModel> headerViewModel() const { return m_header; }
    std::shared_ptr<RVAdjustViewModel> toolViewModel() const { return m_tool; }

    bool expanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    void updateExpanded(bool expanded);
    bool borderActive() const { return m_borderActive; }
    // This and the next two tests check m_model first, so a row without a model reads as disabled,
    // unchanged and invalid.
    bool enabled() const { return m_model && m_model->layerEnabled(); }
    bool hasChanges() const { return m_model && m_model->hasChanges(); }
    bool isValid() const { return m_model && m_model->layerExists(); }
    QString storedExpansionIdentifier() const;

    void validateExpansion();
    void validateBorder();
    void validateMouseOver(bool over);

    // Called by the tool view model when the tool area asks for the filter menu.
    void adjustViewModelNeedsShowMenu();

    void handleChangesWith(RVAbstractModel* model) override;
    void filterModelCollapseAllFilters(RVFilterModel*) override;
    void filterModelExpandAllFilters(RVFilterModel*) override;
    void filterModelSingleViewMode(RVFilterModel*) override;
    void filterModelUpdateBorder(RVFilterModel*) override;
    void filterModelDidChangeEffect(RVFilterModel* model) override;
    void filterModelDidChangeEnableState(RVFilterModel* model) override;
    void filterHeaderViewModelExpand(RVAdjustListHeaderViewModel*) override;
    void filterHeaderViewModelShowMenu(RVAdjustListHeaderViewModel*) override;

private:
    // Strong references: model, header and tool live at least as long as this object holds them. A
    // strong pointer back from one of them would form a cycle that is never freed.
    std::shared_ptr<RVFilterModel> m_model;
    std::shared_ptr<RVAdjustListHeaderViewModel> m_header;
    std::shared_ptr<RVAdjustViewModel> m_tool;
    bool m_expanded = true;
    bool m_borderActive = false;
};
