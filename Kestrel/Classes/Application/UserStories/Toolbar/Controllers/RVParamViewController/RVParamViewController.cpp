/*
 * Binds a control to one effect parameter by subscribing to the notification center and passing
 * what arrives to virtual hooks. Value changes and resets are heard from the parent effect,
 * optional data and disabling from the parameter itself. The registrations live in m_observations,
 * so clearing that vector is what ends a binding.
 */
#include "Controllers/RVParamViewController/RVParamViewController.h"

#include "Controllers/RVAdjustViewController/RVEffectViewModel.h"

#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/RVCoreNotifications.h"

RVParamViewController::RVParamViewController(const RVEffectParameterPtr& parameter, const QString& nibName,
                                             QObject* parent)
    : RVSViewController(nibName, parent), m_parameter(parameter)
{
    // Only subscribes. parameterDidChange is not called, because a virtual call made from a base
    // constructor would not reach a subclass's override.
    observeNotificationsFromParameter(parameter);
}

RVParamViewController::~RVParamViewController() = default;

void RVParamViewController::setParameter(const RVEffectParameterPtr& parameter)
{
    if (parameter == m_parameter)
        return;
    // Cleared while m_parameter still holds the old parameter, because the old callbacks compare
    // against its raw address.
    m_observations.clear();
    m_parameter = parameter;
    observeNotificationsFromParameter(parameter);
    parameterDidChange();
}

void RVParamViewController::observeNotificationsFromParameter(const RVEffectParameterPtr& parameter)
{
    if (!parameter)
        return;
    auto& center = RVNotificationCenter::defaultCenter();
    // Used as an identity only. A parameter without a parent effect still gets the two
    // subscriptions below that name it as sender.
    const RVEffectParameterProtocol* self = parameter.get();
    // The engine posts value changes from the effect, naming the parameter; only ours count.
    if (const RVImageEffectProtocol* effect = parameter->parent()) {
        m_observations.push_back(center.observe(kRVEffectParameterDidChange, effect, [this, self](const RVNotification& n) {
            const auto changed = n.userInfo.value(kRVChangedParameterUserInfoKey).value<RVEffectParameterPtr>();
            if (changed.get() == self)
                parameterValueDidChange(n);
        }));
        m_observations.push_back(center.observe(kRVEffectResetParams, effect,
                                                [this](const RVNotification& n) { parameterValueReset(n); }));
    }
    m_observations.push_back(center.observe(RVEffectPramaDidChangeOptionalData, self,
                                            [this](const RVNotification& n) { parameterOptionalDataDidChange(n); }));
    m_observations.push_back(center.observe(kRVEffectParamDisableNotificationName, self,
                                            [this](const RVNotification& n) { parameterDisable(n); }));
}
