/*
 * Turns notifications about one effect, its parent layer and the edited layer into calls on this
 * object's listeners, and posts to each parameter whether its control is disabled. The main model,
 * filter model, effect and layer are held weakly, so each use locks first and copes with null.
 * Observations are bound to a sender's address, so setEffect and setMainModel drop the old ones
 * when they take a new object.
 */
#include "Controllers/RVAdjustViewController/RVEffectViewModel.h"

#include "Models/RVHiddenCondition.h"

#include "Common/Controllers/RVMainModelProtocol.h"
#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/RVCoreNotifications.h"

RVEffectViewModel::RVEffectViewModel(const std::shared_ptr<RVMainModelProtocol>& mainModel)
{
    setMainModel(mainModel);
}

RVEffectViewModel::~RVEffectViewModel()
{
    if (const auto model = m_filterModel.lock())
        model->removeListener(this);
}

void RVEffectViewModel::setMainModel(const std::shared_ptr<RVMainModelProtocol>& model)
{
    m_mainModel = model;
    // Dropped before the null test, so a null model or one without a sender leaves no observation
    // of the former document.
    m_editedLayerObservation.reset();
    if (model && model->imageProcessorSender())
        m_editedLayerObservation = RVNotificationCenter::defaultCenter().observe(
            kRVImageProcessorEditedLayerDidChange, model->imageProcessorSender(), [this](const RVNotification&) {
                notifyObserversWithSelector(&RVEffectViewModelObservingProtocol::effectViewModelEditedLayerDidChange);
            });
}

void RVEffectViewModel::setFilterModel(const std::shared_ptr<RVFilterModel>& model)
{
    const auto old = m_filterModel.lock();
    if (old == model)
        return;
    if (old)
        old->removeListener(this);
    m_filterModel = model;
    if (model)
        model->addListener(this);
}

void RVEffectViewModel::setEffect(const RVImageEffectPtr& effect)
{
    // An expired effect also locks to null, so setEffect(nullptr) would look like no change. The
    // second test lets it through while observations remain, and they are cleared.
    if (effect == m_effect.lock() && (effect || m_effectObservations.empty()))
        return;
    m_effectObservations.clear();
    m_effect = effect;
    observeNotificationsFromEffect(effect);
}

void RVEffectViewModel::observeNotificationsFromEffect(const RVImageEffectPtr& effect)
{
    if (!effect)
        return;
    auto& center = RVNotificationCenter::defaultCenter();
    const void* sender = effect.get();
    m_effectObservations.push_back(center.observe(kRVEffectParameterDidChange, sender, [this](const RVNotification& n) {
        notifyObserversWithSelector(&RVEffectViewModelObservingProtocol::effectViewModelEffectParameterDidChange,
                                    n.userInfo);
        // A change may flip the hidden condition of another parameter.
        validateAndNotifyEffectChildsEnabledState();
    }));
    m_effectObservations.push_back(center.observe(kRVEffectPresetDidChange, sender, [this](const RVNotification&) {
        notifyObserversWithSelector(&RVEffectViewModelObservingProtocol::effectViewModelEffectPresetDidChange);
    }));
    m_effectObservations.push_back(center.observe(kRVEffectResetParams, sender, [this](const RVNotification&) {
        notifyObserversWithSelector(&RVEffectViewModelObservingProtocol::effectViewModelEffectDidResetParams);
    }));
    // The parent layer's enable state is observed only when at least one parameter has a hidden
    // condition; for an effect without any, that listener call is not made.
    bool conditioned = false;
    for (const RVEffectParameterPtr& parameter : effect->parameters())
        conditioned = conditioned || !parameter->hiddenCondition().isEmpty();
    if (effect->parent() && conditioned)
        m_effectObservations.push_back(
            center.observe(kRVImageLayerEnableStateDidChange, effect->parent(), [this](const RVNotification&) {
                notifyObserversWithSelector(&RVEffectViewModelObservingProtocol::effectViewModelLayerEnableStateDidChange);
            }));
}

bool RVEffectViewModel::isDisabled() const
{
    const auto model = m_filterModel.lock();
    // A filter model that is gone counts as disabled here, although
    // validateAndNotifyEffectChildsEnabledState returns before posting in that case.
    return !model || !model->layerEnabled();
}

void RVEffectViewModel::validateAndNotifyEffectChildsEnabledState()
{
    const RVImageEffectPtr effect = m_effect.lock();
    if (!m_filterModel.lock() || !effect)
        return;
    const bool disabled = isDisabled();
    for (const RVEffectParameterPtr& parameter : effect->parameters()) {
        // With the filter off, each parameter gets true and no condition is evaluated. With it on,
        // a parameter without a condition gets false, and one with a condition gets the result of
        // isHidden. The value is posted even if unchanged, with the parameter as sender, so a
        // control can observe just its own.
        bool value = disabled;
        if (!value && !parameter->hiddenCondition().isEmpty())
            value = RVHiddenCondition::isHidden(parameter->hiddenCondition(), *effect);
        RVNotificationCenter::defaultCenter().postOnMainThread(kRVEffectParamDisableNotificationName, parameter.get(),
                                                               {{kRVParameterUserInfo, value}});
    }
}

void RVEffectViewModel::filterModelDidChangeEnableState(RVFilterModel*)
{
    validateAndNotifyEffectChildsEnabledState();
}
