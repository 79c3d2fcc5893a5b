/*
 * Runs the mask commands on the layer given or, in most of them, on a fallback that targetLayer
 * picks from the processor. A missing layer or mask makes a mask command do nothing. clear tells
 * the caller when the mask being edited was emptied, and remove goes through clear to keep that
 * notice.
 */
#include "RVDocumentMaskCommands.h"

#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/Protocols/RVMaskProtocol.h"

namespace RVDocumentMaskCommands {

RVLayerPtr targetLayer(const RVImageProcessorPtr& processor, const RVLayerPtr& layer)
{
    // A given layer wins, with or without a processor. The result can be null, so callers test it.
    if (layer || !processor)
        return layer;
    return processor->editedLayer() ? processor->editedLayer() : processor->activeLayer();
}

void toggleEnabled(const RVImageProcessorPtr& processor, const RVLayerPtr& layer)
{
    const RVLayerPtr target = targetLayer(processor, layer);
    if (target && target->mask())
        target->mask()->setEnabled(!target->mask()->isEnabled());
}

void invert(const RVImageProcessorPtr& processor, const RVLayerPtr& layer)
{
    const RVLayerPtr target = targetLayer(processor, layer);
    // The processor's initial layer is exempt from inverting, even when it has a mask.
    if (!target || !target->mask() || (processor && target == processor->initialLayer()))
        return;
    target->mask()->invert();
}

void fill(const RVLayerPtr& layer)
{
    if (layer && layer->mask())
        layer->mask()->fill(255);
}

void clear(const RVImageProcessorPtr& processor, const RVLayerPtr& layer, const std::function<void()>& editedMaskCleared)
{
    const RVLayerPtr target = targetLayer(processor, layer);
    if (!target || !target->mask())
        return;
    target->mask()->clear();
    // The notice is only for the layer under edit, and it comes after clearing, so the callback
    // meets the emptied mask.
    if (processor && target == processor->editedLayer() && editedMaskCleared)
        editedMaskCleared();
}

void remove(const RVImageProcessorPtr& processor, const RVLayerPtr& layer, const std::function<void()>& editedMaskCleared)
{
    const RVLayerPtr target = targetLayer(processor, layer);
    if (!target)
        return;
    // Clearing has to come before the mask is taken off: without a mask clear returns early and
    // the callback would not run.
    clear(processor, target, editedMaskCleared);
    target->applyMask(nullptr, [] {});
}

std::optional<QList<int>> indexPathForLayer(const RVImageProcessorPtr& processor, const RVLayerPtr& layer)
{
    if (!processor || !layer)
        return std::nullopt;
    QList<int> path;
    const RVLayerProtocol* current = layer.get();
    // Climbing from the layer to the top puts the innermost position first: the second sublayer of
    // the third top layer gives 1, 2.
    while (RVLayerProtocol* parent = current->superlayer()) {
        const RVLayerList siblings = parent->subLayers();
        const auto at = std::find_if(siblings.begin(), siblings.end(),
                                     [current](const RVLayerPtr& l) { return l.get() == current; });
        if (at == siblings.end())
            return std::nullopt;
        path << int(at - siblings.begin());
        current = parent;
    }
    const RVLayerList top = processor->layers();
    const auto at = std::find_if(top.begin(), top.end(), [current](const RVLayerPtr& l) { return l.get() == current; });
    // A chain that ends outside the processor's top layers gives no path rather than a partial
    // one.
    if (at == top.end())
        return std::nullopt;
    path << int(at - top.begin());
    return path;
}

} // namespace RVDocumentMaskCommands
