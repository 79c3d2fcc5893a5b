#pragma once
// The tool area's view model: a thin layer over the row's filter model (enabled look, effect list
// changes, blend-mode caption, menu requests).
#include "Models/RVFilterModel.h"

#include <functional>

class RVAdjustViewModel;

class RVAdjustViewModelObserving : public virtual RVAbstractModelObservingProtocol {
public:
    virtual void adjustViewModelHasChanges(RVAdjustViewModel*) {}
    virtual void adjustViewModelNeedsReload(RVAdjustViewModel*) {}
};

class RVAdjustViewModel : public RVAbstractModel,
                          public RVFilterModelCommonObserving,
                          public RVFilterModelHeaderObserving {
public:
    ~RVAdjustViewModel() override;

    std::shared_ptr<RVFilterModel> model() const { return m_model; }
    void setModel(const std::shared_ptr<RVFilterModel>& model);
    bool isEnabled() const { return m_model && m_model->layerEnabled(); }
    bool borderHidden() const { return !(m_model && m_model->hasChanges()); }
    bool showBlendMode() const { return m_showBlendMode; }
    QString blendName() const { return m_blendName; }

    void removeFilterAction();
    void resetFilterAction();
    void showMenuAction();
    // Who opens the filter menu for the tool area (the row).
    void setMenuRequest(std::function<void()> request) { m_menuRequest = std::move(request); }

    void handleChangesWith(RVAbstractModel* model) override;
    void filterModelEffectListDidChange(RVFilterModel*) override;
    void filterModelDidChangeEnableState(RVFilterModel*) override;
    void filterModelDidChangeEffect(RVFilterModel*) override;

private:
    void updateBlendMode();

    std::shared_ptr<RVFilterModel> m_model;
    bool m_showBlendMode = false;
    QString m_blendName;
    std::function<void()> m_menuRequest;
};
