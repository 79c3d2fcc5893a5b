#pragma once
// The filter effect tuned with the top/bottom canvas control (bi-colour and adjustable-gradient
// modes), held weakly and compared by identity. One per window.
#include "RVClasses/RVAbstractModel.h"
#include "RVCore/Protocols/RVCoreTypes.h"
#include "RVFoundation/RVNotificationCenter.h"

class RVActiveFilterModel;

class RVActiveFilterModelProtocol : public virtual RVAbstractModelObservingProtocol {
public:
    virtual void topBottomEffectDidChange(RVActiveFilterModel*) {}
    virtual void topBottomParamDidChange(RVActiveFilterModel*) {}
};

class RVActiveFilterModel : public RVAbstractModel {
public:
    ~RVActiveFilterModel() override = default;

    RVImageEffectPtr topBottomEffect() const { return m_topBottomEffect.lock(); }
    void setTopBottomEffect(const RVImageEffectPtr& effect);

private:
    std::weak_ptr<RVImageEffectProtocol> m_topBottomEffect;
    const void* m_effectIdentity = nullptr;
    RVObserverRegistration m_parameterObservation;
};
