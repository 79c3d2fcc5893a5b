/*
 * Resolves which layer a mask command is meant for, then changes that layer's mask through the
 * layer and mask interfaces. Most commands go through targetLayer() and stop quietly when it
 * yields nothing; remove() builds on clear(). Copy and paste share one process-wide clipboard, and
 * paste() relies on canPaste() for its checks. The index path is found by climbing from the layer
 * to the top level.
 */
#include "RVDocumentMaskCommands.h"

#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/Protocols/RVMaskProtocol.h"

namespace RVDocumentMaskCommands {

RVLayerPtr targetLayer(const RVImageProcessorPtr& processor, const RVLayerPtr& layer)
{
    // A given layer wins even without a processor. With neither, the null layer is returned, so
    // callers have to test the result.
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
    // Without a processor the base layer cannot be recognised, so a layer passed in explicitly is
    // then inverted whichever it is.
    if (!target || !target->mask() || (processor && target == processor->initialLayer()))
        return;
    target->mask()->invert();
}

// Takes no processor, so there is no fallback to the edited or active layer: a null layer means
// nothing is filled.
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
    // The callback runs after the mask is cleared, and may be empty: calling an empty
    // std::function would throw.
    if (processor && target == processor->editedLayer() && editedMaskCleared)
        editedMaskCleared();
}

void remove(const RVImageProcessorPtr& processor, const RVLayerPtr& layer, const std::function<void()>& editedMaskCleared)
{
    const RVLayerPtr target = targetLayer(processor, layer);
    if (!target)
        return;
    // The target is already resolved, so clear() gets the same layer back. A layer without a mask
    // makes clear() return early, yet applyMask still runs below.
    clear(processor, target, editedMaskCleared);
    target->applyMask(nullptr, [] {});
}

namespace {

struct MaskClipboard {
    bool filled = false;
    RVMaskBufferPtr mask;   // null: the mask applied everywhere
    QSize imageSize;
};

MaskClipboard& clipboard()
{
    // Lives until the program ends, so the last copied mask stays referenced until another copy
    // replaces it.
    static MaskClipboard board;
    return board;
}

// The size the layer's mask has, or would have once painted: the image's.
QSize maskSizeOf(const RVLayerPtr& layer)
{
    // Dereferences the mask unchecked: callers must have made sure that the layer has one.
    if (!layer->mask()->size().isEmpty())
        return layer->mask()->size();
    const RVImageProcessorProtocol* processor = layer->processor();
    return processor ? processor->imageSize().toSize() : QSize();
}

} // namespace

bool copy(const RVLayerPtr& layer)
{
    if (!layer || !layer->mask())
        return false;
    // The filled flag tells a copied null mask from a clipboard never used; both hold a null
    // buffer.
    clipboard() = {true, layer->getMask(), maskSizeOf(layer)};
    return true;
}

bool canPaste(const RVLayerPtr& layer)
{
    // The empty-size test matters because two unknown sizes would compare equal and let the paste
    // through. The mask test has to stay ahead of maskSizeOf().
    const MaskClipboard& board = clipboard();
    // Masks are stored at full image resolution: one of another image does not fit.
    return board.filled && layer && layer->mask() && !board.imageSize.isEmpty() && maskSizeOf(layer) == board.imageSize;
}

bool paste(const RVLayerPtr& layer)
{
    if (!canPaste(layer))
        return false;
    layer->applyMask(clipboard().mask, [] {});
    return true;
}

std::optional<QList<int>> indexPathForLayer(const RVImageProcessorPtr& processor, const RVLayerPtr& layer)
{
    if (!processor || !layer)
        return std::nullopt;
    QList<int> path;
    const RVLayerProtocol* current = layer.get();
    // Each turn records the position within the parent and then moves up. The second sublayer of
    // the third top-level layer gives 1 from this loop and 2 from the lookup after it, so the path
    // is {1, 2}.
    while (RVLayerProtocol* parent = current->superlayer()) {
        const RVLayerList siblings = parent->subLayers();
        const auto at = std::find_if(siblings.begin(), siblings.end(),
                                     [current](const RVLayerPtr& l) { return l.get() == current; });
        // A parent that does not list the layer means a detached branch, so the partial path is
        // dropped.
        if (at == siblings.end())
            return std::nullopt;
        path << int(at - siblings.begin());
        current = parent;
    }
    const RVLayerList top = processor->layers();
    const auto at = std::find_if(top.begin(), top.end(), [current](const RVLayerPtr& l) { return l.get() == current; });
    if (at == top.end())
        return std::nullopt;
    path << int(at - top.begin());
    return path;
}

} // namespace RVDocumentMaskCommands
