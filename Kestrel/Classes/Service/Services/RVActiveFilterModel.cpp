/*
 * Swaps the watched effect and tells the model's observers of the swap and of later parameter
 * changes.
 */
#include "Service/Services/RVActiveFilterModel.h"

#include "RVCore/RVCoreNotifications.h"

void RVActiveFilterModel::setTopBottomEffect(const RVImageEffectPtr& effect)
{
    // Both tests are needed: a new effect at a destroyed one's address matches the stored pointer,
    // but the expired weak reference locks to null and differs.
    if (effect.get() == m_effectIdentity && effect == topBottomEffect())
        return;
    m_parameterObservation.reset();
    m_topBottomEffect = effect;
    m_effectIdentity = effect.get();
    if (effect)
        m_parameterObservation = RVNotificationCenter::defaultCenter().observe(
            kRVEffectParameterDidChange, effect.get(), [this](const RVNotification&) {
                notifyObserversWithSelector(&RVActiveFilterModelProtocol::topBottomParamDidChange);
            });
    notifyObserversWithSelector(&RVActiveFilterModelProtocol::topBottomEffectDidChange);
}
