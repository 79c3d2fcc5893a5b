#include "RVCore/RVPresetHelpers.h"

#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/Protocols/RVPresetModelProtocol.h"
#include "RVCore/RVAdjustmentLayer.h"
#include "RVCore/RVIPEffectsProvider.h"
#include "RVFoundation/RVLog.h"

void RVPresetHelpers::installLayersCreatedWithPreset(const RVPresetModelPtr& preset, RVImageProcessorProtocol* processor)
{
    if (!preset || !processor)
        return;
    const RVLayerPtr active = processor->activeLayer();
    if (!active)
        return;
    RVLayerList layers;
    for (const QVariant& info : preset->layersInfo()) {
        const QVariantMap entry = info.toMap();
        const QString identifier = entry.value(QStringLiteral("Identifier")).toString();
        RVLayerPtr layer = processor->effectsProvider().makeAdjustmentLayerWithIdentifier(identifier, active.get());
        if (!layer) {
            RV_LOG_WARNING(QStringLiteral("look %1: unknown filter %2 left out").arg(preset->name(), identifier));
            continue;
        }
        if (auto* adjustment = dynamic_cast<RVAdjustmentLayer*>(layer.get()))
            adjustment->restore(entry);
        layers << layer;
    }
    processor->applyPresetWithLayers(layers, preset->uuid(), active);
}
