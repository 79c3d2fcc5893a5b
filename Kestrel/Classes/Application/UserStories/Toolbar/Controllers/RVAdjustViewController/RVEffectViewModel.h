#pragma once
// What every filter editor receives: one effect of the filter, its layer, the filter model and the
// document, with the effect's engine notifications turned into listener calls. It also decides
// which parameter controls are disabled (the filter is off, or the parameter's hidden condition
// holds) and tells them with "RVEffectParamDisableNotificationName".
#include "Models/RVFilterModel.h"

#include <QVariantMap>

class RVEffectViewModel;

inline const QString kRVEffectParamDisableNotificationName = QStringLiteral("RVEffectParamDisableNotificationName");
inline const QString kRVParameterUserInfo = QStringLiteral("kRVParameterUserInfo");

class RVEffectViewModelObservingProtocol : public virtual RVAbstractModelObservingProtocol {
public:
    virtual void effectViewModelEffectParameterDidChange(RVEffectViewModel*, const QVariantMap&) {}
    virtual void effectViewModelEffectPresetDidChange(RVEffectViewModel*) {}
    virtual void effectViewModelEffectDidResetParams(RVEffectViewModel*) {}
    virtual void effectViewModelLayerEnableStateDidChange(RVEffectViewModel*) {}
    virtual void effectViewModelEditedLayerDidChange(RVEffectViewModel*) {}
};

class RVEffectViewModel : public RVAbstractModel, public RVFilterModelCommonObserving {
public:
    explicit RVEffectViewModel(const std::shared_ptr<RVMainModelProtocol>& mainModel = nullptr);
    ~RVEffectViewModel() override;

    std::shared_ptr<RVMainModelProtocol> mainModel() const { return m_mainModel.lock(); }
    void setMainModel(const std::shared_ptr<RVMainModelProtocol>& model);
    std::shared_ptr<RVFilterModel> filterModel() const { return m_filterModel.lock(); }
    void setFilterModel(const std::shared_ptr<RVFilterModel>& model);
    RVImageEffectPtr effect() const { return m_effect.lock(); }
    void setEffect(const RVImageEffectPtr& effect);
    RVLayerPtr layer() const { return m_layer.lock(); }
    void setLayer(const RVLayerPtr& layer) { m_layer = layer; }
    bool isDisabled() const;

    // Posts the disable notification for every parameter of the effect.
    void validateAndNotifyEffectChildsEnabledState();

    void filterModelDidChangeEnableState(RVFilterModel*) override;

private:
    void observeNotificationsFromEffect(const RVImageEffectPtr& effect);

    std::weak_ptr<RVMainModelProtocol> m_mainModel;
    std::weak_ptr<RVFilterModel> m_filterModel;
    std::weak_ptr<RVImageEffectProtocol> m_effect;
    std::weak_ptr<RVLayerProtocol> m_layer;
    RVObserverRegistration m_editedLayerObservation;
    std::vector<RVObserverRegistration> m_effectObservations;
};
