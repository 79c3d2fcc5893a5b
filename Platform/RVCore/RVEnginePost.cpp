#include "RVCore/RVEnginePost.h"

#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/RVCoreNotifications.h"
#include "RVFoundation/RVNotificationCenter.h"
#include "RVServices/RVSLocalization.h"

#include <QSet>

namespace {

// The processor's state notice for a change that alters its pictures: the kind of change under
// "kRVChangeTypeStateInfoKey" (a parameter's value, or the notification's name). The preview
// re-renders on this notice alone, so every change of what a render shows is named here.
QVariantMap stateInfoFor(const QString& name, const QVariantMap& userInfo)
{
    // Named by themselves: the layer changes, a restored history level or a request to show again
    // (kRVImageProcessorDidUpdate), and the mask overlay switched on or off.
    static const QSet<QString> namedChanges{kRVImageLayerEnableStateDidChange, kRVImageLayerBlendModeDidChange,
                                            kRVImageLayerAmountDidChange, kRVImageLayerEffectsAmountDidChange,
                                            RVLayerDidChangeSublayersNotification, kRVImageProcessorLayersListDidChange,
                                            kRVLayerDidChangeTransformNotification, kRVImageProcessorDidUpdate,
                                            kRVImageProcessorMaskVisibilityDidChange};
    const QString typeKey = QStringLiteral("kRVChangeTypeStateInfoKey");
    if (namedChanges.contains(name))
        return {{typeKey, name}};
    if (name == kRVImageProcessorLayersArrangementDidChange)
        return {{typeKey, QStringLiteral("kRVImageLayerPositionDidChange")}};
    // A mask's pixels, values or switch: the key tells the preview's stroke and erase rules.
    if (name == kRVLayerMaskDidChangeNotification || name == RVLayerMaskDidChangeEnabledStateNotification)
        return {{typeKey, name}, {kRVLayerMaskDidChangeNotification, true}};
    if (name == kRVEffectParameterDidChange || name == kRVLayerEffectDidChanged) {
        QVariantMap info{{typeKey, QStringLiteral("kRVParameterStateInfoType")}};
        if (const auto parameter = userInfo.value(kRVChangedParameterUserInfoKey).value<RVEffectParameterPtr>())
            info.insert(QStringLiteral("kRVParameterIDKey"), parameter->identifier());
        return info;
    }
    return {};
}

} // namespace

void RVEnginePost::post(const QString& name, const void* sender, const RVImageProcessorProtocol* processor,
                        const QVariantMap& userInfo)
{
    if (processor && !processor->notify())
        return;
    auto& center = RVNotificationCenter::defaultCenter();
    center.postOnMainThread(name, sender, userInfo);
    if (!processor)
        return;
    const QVariantMap state = stateInfoFor(name, userInfo);
    if (!state.isEmpty())
        center.postOnMainThread(kRVImageProcessorStateDidChange, processor, state);
}

void RVEnginePost::recordChange(const RVImageProcessorProtocol* processor, const QString& name)
{
    if (!processor)
        return;
    if (auto history = processor->historyManager())
        history->recordNamedChange(name);
}

void RVEnginePost::recordChange(const RVImageProcessorProtocol* processor)
{
    if (!processor)
        return;
    if (auto history = processor->historyManager())
        history->recordChange();
}

QString RVEnginePost::stepName(const RVLayerProtocol* layer, const QString& what)
{
    const QString change = RVSLocalization::localizedStringForKey(what);
    if (!layer || layer->name().isEmpty())
        return change;
    return RVSLocalization::localizedStringForKey(QStringLiteral("%1: %2")).arg(RVSLocalization::localizedStringForKey(layer->name()), change);
}
