#pragma once
// The model behind one row of the filter list: one filter (an adjustment sublayer of the active
// layer) and the document. It turns the engine's and the application state's notifications about
// this filter into listener calls, answers the row's questions and performs its actions. Rows are
// pooled, so a model is re-pointed at another filter, or at none, whenever the list changes.
#include "RVClasses/RVAbstractModel.h"
#include "RVCore/Protocols/RVCoreTypes.h"
#include "RVFoundation/RVNotificationCenter.h"

#include <QString>

#include <memory>
#include <vector>

class RVAppStateProtocol;
class RVFilterModel;
class RVMainModelProtocol;

class RVFilterModelCommonObserving : public virtual RVAbstractModelObservingProtocol {
public:
    virtual void filterModelUpdateBorder(RVFilterModel*) {}
    virtual void filterModelDidChangeEffect(RVFilterModel*) {}
    virtual void filterModelDidChangeEnableState(RVFilterModel*) {}
    virtual void filterModelCollapseAllFilters(RVFilterModel*) {}
    virtual void filterModelExpandAllFilters(RVFilterModel*) {}
    virtual void filterModelSingleViewMode(RVFilterModel*) {}
};

class RVFilterModelHeaderObserving : public virtual RVAbstractModelObservingProtocol {
public:
    virtual void filterModelNameDidChange(RVFilterModel*) {}
    virtual void filterModelNeedsUpdateMaskVisibility(RVFilterModel*) {}
    virtual void filterModelMaskNeedsUpdate(RVFilterModel*) {}
    virtual void filterModelMaskNeedsScheduleUpdate(RVFilterModel*) {}
    virtual void filterModelEffectListDidChange(RVFilterModel*) {}
};

class RVFilterModel : public RVAbstractModel {
public:
    // How long a reset waits for dodge-and-burn work before it switches notifications back on.
    static constexpr double kResetWaitLimit = 5.0;

    RVFilterModel() = default;
    ~RVFilterModel() override;

    RVLayerPtr layer() const { return m_layer; }
    void setLayer(const RVLayerPtr& layer);
    std::shared_ptr<RVMainModelProtocol> mainModel() const { return m_mainModel.lock(); }
    void setMainModel(const std::shared_ptr<RVMainModelProtocol>& model);

    // Queries, answered from the layer, the processor and the application state at each call.
    bool layerExists() const { return m_layer != nullptr; }
    QString filterName() const;
    bool layerEnabled() const;
    bool hasChanges() const;
    bool hasMask() const;
    bool maskIsEmpty() const;
    QString blendName() const;
    bool blendModeModified() const;
    bool isSingleViewMode() const;
    bool isCurrentModeMask() const;
    bool isToModeBrush() const;
    bool isSelected() const;
    bool effectInBrushMode() const;
    bool isDevelopFilter() const;
    bool isDodgeBurnEffectLayer() const;
    // The border rule: the filter is being edited on the canvas.
    bool isControlActivated() const;

    // Actions.
    void switchEnable();
    void removeFilter();
    void resetFilter();
    void duplicateFilter();
    void updateEditedLayer();
    void collapseAllFilters();

    RVImageProcessorPtr imageProcessor() const;
    std::shared_ptr<RVAppStateProtocol> appState() const;

private:
    void configNotifications();
    void observe(const QString& name, const void* sender, std::function<void(const RVNotification&)> block);

    RVLayerPtr m_layer;
    std::weak_ptr<RVMainModelProtocol> m_mainModel;
    const void* m_mainModelIdentity = nullptr;
    std::vector<RVObserverRegistration> m_observations;
};
