/*
 * Makes looks out of layers and installs looks on a processor's active layer. Making one
 * serializes the layer, reduces it to its filters, names it and hands the dictionary to the preset
 * service. The asynchronous install builds layers in a background half and applies them in a
 * completion half, using a token per processor to recognise requests that were overtaken. The
 * plain-pointer install does both at once and cancels pending ones, while the batch install leaves
 * tokens, history name and notification alone.
 */
#include "RVCore/RVPresetHelpers.h"

#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/Protocols/RVPresetModelProtocol.h"
#include "RVCore/RVCoreNotifications.h"
#include "RVCore/RVEnginePost.h"
#include "RVCore/RVLayerManager.h"
#include "RVCore/RVPresetConstants.h"
#include "RVCore/RVPresetService.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVScheduler.h"
#include "RVFoundation/RVUserDefaults.h"
#include "RVServices/RVSThreading.h"

#include <QHash>

#include <memory>

namespace {
// The latest asynchronous install request of each processor, compared by identity, so that an
// install in one window never drops one in another. Read and written on the main thread only.
QHash<const RVImageProcessorProtocol*, std::shared_ptr<int>>& latestRequests()
{
    static QHash<const RVImageProcessorProtocol*, std::shared_ptr<int>> requests;
    return requests;
}

RVPresetHelpers::RVBackgroundRunner& runner()
{
    static RVPresetHelpers::RVBackgroundRunner r;
    return r;
}
// The processor records the whole change as one step; it is named after the look.
void applyAsOneStep(RVImageProcessorProtocol* processor, const RVPresetModelPtr& preset, const RVLayerList& layers,
                    const RVLayerPtr& onLayer)
{
    if (const auto history = processor->historyManager())
        history->registerHistoryWithActionName(QStringLiteral("Preset %1: Activated").arg(preset->name()));
    processor->applyPresetWithLayers(layers, preset->uuid(), onLayer);
    // Views that redraw on the processor's state changes learn that a look was selected.
    RVEnginePost::post(kRVImageProcessorStateDidChange, processor, processor,
                       {{QStringLiteral("kRVChangeTypeStateInfoKey"), QStringLiteral("kRVImageProcessorSelectPreset")}});
    RV_LOG_INFO(QStringLiteral("look \"%1\" installed with %2 filters").arg(preset->name()).arg(layers.size()));
}
} // namespace

namespace RVPresetHelpers {

uint64_t saveDCPOptionForLayer(const RVLayerProtocol* layer)
{
    // A null layer, a layer that is not RAW and one with the default profile all mean that the
    // choice is not offered.
    if (!layer || !layer->isRaw() || layer->hasCorvaneDefaultDCP())
        return RVSaveDCPOptionNone;
    return RVUserDefaults::standard().boolForKey(kRVPresetShouldSaveDCPFlagKey) ? RVSaveDCPOptionSet : RVSaveDCPOptionNotSet;
}

QVariantMap serializationOptionsForSaveDCPOption(uint64_t option)
{
    // Nothing was offered, so the remembered choice must stay untouched.
    if (option == RVSaveDCPOptionNone)
        return {};
    const bool save = option == RVSaveDCPOptionSet;
    RVUserDefaults::standard().setValue(kRVPresetShouldSaveDCPFlagKey, save);
    return {{kRVSerializationOptionsSaveDCPKey, save}};
}

QString nameWithIndexIfNeeded(const QString& name)
{
    if (!RVPresetService::isPresetNameAlreadyTaken(name))
        return name;
    // Counting starts at 2: with \"Warm\" and \"Warm 2\" taken, the result is \"Warm 3\". If every
    // index up to 9999 is taken, the name comes back unchanged.
    for (int i = 2; i < 10000; ++i) {
        const QString formed = QStringLiteral("%1 %2").arg(name).arg(i);
        if (!RVPresetService::isPresetNameAlreadyTaken(formed))
            return formed;
    }
    return name;
}

QVariantMap lookDictionaryFromLayer(const RVLayerProtocol& layer, const QVariantMap& options)
{
    const QVariantMap entry = layer.serializeWithOptions(options);
    // A filter layer is itself the look's only entry, so it is wrapped in a list to give both
    // kinds of layer the same shape.
    if (layer.isAdjustmentLayer())
        return {{QStringLiteral("AdjustmentLayers"), QVariantList{entry}}};
    // An image layer's filters are its sublayers; the image's own develop filter (its geometry,
    // lens and camera settings) stays with the image.
    QVariantList filters;
    const QVariantMap sublayers = entry.value(QStringLiteral("Sublayers")).toMap();
    // Missing keys read as empty containers, so an image layer without filters gives a look with
    // an empty list.
    for (const QVariant& filter : sublayers.value(QStringLiteral("AdjustmentLayers")).toList())
        if (filter.toMap().value(QStringLiteral("Identifier")).toString() != QLatin1String("DevelopAdjustmentLayer"))
            filters << filter;
    return {{QStringLiteral("AdjustmentLayers"), filters}};
}

bool createPresetWithName(const QString& name, const QString& group, const RVLayerPtr& layer, const QVariantMap& options,
                          bool addIndexToNameIfNeeded, const QString& folder)
{
    if (!layer)
        return false;
    QVariantMap look = lookDictionaryFromLayer(*layer, options);
    const QString finalName = addIndexToNameIfNeeded ? nameWithIndexIfNeeded(name) : name;
    // The service receives the name as a file name, so \"Warm\" is passed as \"Warm.crvlook\".
    look.insert(QStringLiteral("kRVPresetIdentifierKey"), finalName + QLatin1Char('.') + RVPresetConstants::presetFileExtension());
    if (!group.isEmpty())
        look.insert(QStringLiteral("group_identifier"), group);
    const QString uuid = folder.isEmpty() ? RVPresetService::createPresetWithDic(look)
                                          : RVPresetService::createPresetWithDic(look, folder);
    // The layer is tied to the look only if the look holds all of it. Options without a filter
    // list leave this true; one entry whose \"Serialize\" is false or absent clears it, and the
    // layer keeps its previous preset UUID.
    bool tie = true;
    if (options.contains(QStringLiteral("AdjustmentLayers")))
        for (const QVariant& entry : options.value(QStringLiteral("AdjustmentLayers")).toList())
            tie &= entry.toMap().value(QStringLiteral("Serialize")).toBool();
    if (tie && !uuid.isEmpty())
        layer->setPresetUUID(uuid);
    return !uuid.isEmpty();
}

bool createPresetWithName(const QString& name, const RVLayerPtr& layer)
{
    // No group, no options and no index: the name is used as given, and the layer is tied to the
    // look when the store accepts it.
    return createPresetWithName(name, {}, layer, {}, false, {});
}

bool createPresetWithName(const QString& name, const RVLayerPtr& layer, const QVariantMap& options)
{
    return createPresetWithName(name, {}, layer, options, false, {});
}

void installLayersCreatedWithPreset(const RVPresetModelPtr& preset, const RVImageProcessorPtr& processor)
{
    installLayersCreatedWithPreset(preset, nullptr, processor);
}

void installLayersCreatedWithPreset(const RVPresetModelPtr& preset, const RVLayerPtr& /*layer*/, const RVImageProcessorPtr& processor)
{
    if (!preset || !processor)
        return;
    // Only the token's address matters, not the number in it: each request allocates its own, so
    // two requests never compare equal.
    auto token = std::make_shared<int>(0);
    const RVImageProcessorProtocol* key = processor.get();
    // Replacing the entry is what overtakes an earlier request, whose completion then no longer
    // finds its own token.
    latestRequests().insert(key, token);
    const RVLayerPtr superlayer = processor->activeLayer();
    if (!superlayer)
        return;
    // Both halves share this list: the background half fills it and the completion reads it, so a
    // runner must finish the first before starting the second.
    auto built = std::make_shared<RVLayerList>();
    // A pending install does not keep the processor alive; if it is gone by completion, nothing is
    // applied.
    std::weak_ptr<RVImageProcessorProtocol> weakProcessor = processor;
    // The layers are built against the layer active at the time of the request, which the capture
    // keeps alive until the work is done.
    auto background = [preset, superlayer, built] { *built = RVLayerManager::createLayersWithPreset(preset, superlayer.get()); };
    auto completion = [preset, token, key, built, weakProcessor] {
        // After requests A and B, the completion of A finds B's token and stops without removing
        // it, so B still applies. A missing entry, as the immediate install leaves it, gives a
        // null pointer and stops the completion as well.
        if (latestRequests().value(key) != token)
            return;   // overtaken by a newer install on the same processor
        latestRequests().remove(key);
        const auto processor = weakProcessor.lock();
        // The look goes on the layer active now, also when another was made active meanwhile.
        const RVLayerPtr active = processor ? processor->activeLayer() : nullptr;
        if (!active)
            return;
        applyAsOneStep(processor.get(), preset, *built, active);
    };
    // An empty runner selects the services framework's background queue.
    if (runner())
        runner()(std::move(background), std::move(completion));
    else
        performBackgroundBlock(std::move(background), std::move(completion));
}

void installLayersCreatedWithPreset(const RVPresetModelPtr& preset, RVImageProcessorProtocol* processor)
{
    if (!preset || !processor || !processor->activeLayer())
        return;
    // With the entry removed, completions still pending on this processor find no matching token
    // and drop their layers, so an older look cannot replace this one.
    latestRequests().remove(processor);
    const RVLayerPtr active = processor->activeLayer();
    const RVLayerList layers = RVLayerManager::createLayersWithPreset(preset, active.get());
    applyAsOneStep(processor, preset, layers, active);
}

void installBatchLayersCreatedWithPreset(const RVPresetModelPtr& preset, const RVLayerPtr& /*layer*/, RVImageProcessorProtocol* processor)
{
    if (!preset || !processor)
        return;
    const RVLayerPtr active = processor->activeLayer();
    if (!active)
        return;
    // Goes straight to the processor: applyAsOneStep() would also register a history name and post
    // the state change.
    processor->applyPresetWithLayers(RVLayerManager::createLayersWithPreset(preset, active.get()), preset->uuid(), active);
}

void setBackgroundRunner(RVBackgroundRunner r)
{
    // Takes effect for installs started from now on; an empty function restores the default queue.
    runner() = std::move(r);
}

} // namespace RVPresetHelpers
