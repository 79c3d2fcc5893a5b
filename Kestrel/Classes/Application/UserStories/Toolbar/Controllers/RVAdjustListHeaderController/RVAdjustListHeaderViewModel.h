/*
 * Declares the state behind a filter row's header and the interfaces around it. The filter model
 * reports to the view model, which keeps display flags and notifies its observers; they read the
 * flags back and send clicks in as actions. Whoever shows the filter menu reports its closing
 * through the separate menu handler interface, which releases the name button.
 */
#pragma once
// What the header of a filter row shows: which buttons appear (by hover, edit state, enabled state
// and kind of filter), the name and whether it is pressed, the mask thumbnail.
#include "Models/RVFilterModel.h"

#include <QString>

class RVAdjustListHeaderViewModel;

// The empty bodies let an observer override just the calls it handles. Virtual inheritance lets a
// class that also gets the base through another virtual path hold a single copy of it.
class RVAdjustListHeaderViewModelObserving : public virtual RVAbstractModelObservingProtocol {
public:
    virtual void filterHeaderViewModelHasChanges(RVAdjustListHeaderViewModel*) {}
    virtual void filterHeaderViewModelExpand(RVAdjustListHeaderViewModel*) {}
    virtual void filterHeaderViewModelMaskScheduleUpdate(RVAdjustListHeaderViewModel*) {}
    virtual void filterHeaderViewModelShowMenu(RVAdjustListHeaderViewModel*) {}
    virtual void filterHeaderViewModelShowBrushMenu(RVAdjustListHeaderViewModel*) {}
};

// Lets menu code report the closing without knowing the view model's type.
class RVFilterMenuStateHandler {
public:
    virtual ~RVFilterMenuStateHandler() = default;
    virtual void filterMenuDidClose() = 0;
};

class RVAdjustListHeaderViewModel : public RVAbstractModel,
                                    public RVFilterModelHeaderObserving,
                                    public RVFilterModelCommonObserving,
                                    public RVFilterMenuStateHandler {
public:
    ~RVAdjustListHeaderViewModel() override;

    std::shared_ptr<RVFilterModel> model() const { return m_model; }
    void setModel(const std::shared_ptr<RVFilterModel>& model);

    bool mouseOver() const { return m_mouseOver; }
    // A real change works out the button flags again; a repeated value is ignored, so steady
    // hovering sends no notifications.
    void setMouseOver(bool over);
    bool expanded() const { return m_expanded; }
    void setExpanded(bool expanded);

    // YES hides the brush button.
    bool canEnterBrushMode() const { return m_canEnterBrushMode; }
    bool inBrushMode() const { return m_inBrushMode; }
    bool enableButtonHidden() const { return m_enableButtonHidden; }
    bool deleteButtonHidden() const { return m_deleteButtonHidden; }
    bool showingMask() const { return m_showingMask; }
    QString filterName() const { return m_filterName; }
    bool nameButtonPushed() const { return m_nameButtonPushed; }
    bool lockHidden() const { return m_lockHidden; }
    // Read from the model at each call, not cached, and false without a model. hasChanges() works
    // the same way.
    bool layerEnabled() const { return m_model && m_model->layerEnabled(); }
    bool hasChanges() const { return m_model && m_model->hasChanges(); }

    // Actions of the header's controls.
    void showMenuAction();
    void swithExpandStateAction();
    void switchEnableStateAction();
    void removeFilterAction();
    void resetFilterAction();
    void duplicateFilterAction();
    void clickOnBrushMenuAction();

    void validateHighlight();

    // RVAbstractModelObservingProtocol and the filter model's callbacks.
    void handleChangesWith(RVAbstractModel* model) override;
    void filterModelDidChangeEnableState(RVFilterModel*) override;
    void filterModelNameDidChange(RVFilterModel*) override;
    void filterModelDidChangeEffect(RVFilterModel*) override;
    void filterModelMaskNeedsUpdate(RVFilterModel*) override;
    void filterModelNeedsUpdateMaskVisibility(RVFilterModel*) override;
    void filterModelMaskNeedsScheduleUpdate(RVFilterModel*) override;
    void filterMenuDidClose() override;

private:
    void updateMask();

    std::shared_ptr<RVFilterModel> m_model;
    bool m_mouseOver = false;
    bool m_expanded = false;
    // The starting values hide the brush, enable and delete buttons until a model is set.
    bool m_canEnterBrushMode = true;
    bool m_inBrushMode = false;
    bool m_enableButtonHidden = true;
    bool m_deleteButtonHidden = true;
    bool m_showingMask = false;
    // A copy of the model's name, renewed on a general change and on a rename.
    QString m_filterName;
    bool m_nameButtonPushed = false;
    bool m_lockHidden = true;
};
