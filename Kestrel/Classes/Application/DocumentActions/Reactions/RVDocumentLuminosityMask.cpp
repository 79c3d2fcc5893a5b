/*
 * Makes the mask in a chain of callbacks: create asks the processor for a copy, the copy renders
 * the mask with the later layers off, and applyMask gives the result to the original layer. One
 * shared Creation record travels through the chain with the copy and the progress request. Each
 * branch of the callbacks ends in its finish(), which closes the progress.
 */
#include "RVDocumentLuminosityMask.h"

#include "RVDocumentUsageEvents.h"

#include "Application/DocumentActions/RVDocumentMaskCommands.h"
#include "Application/Document/Model/RVDocument.h"
#include "Common/Progress/RVProgress.h"
#include "Service/Protocols/RVAppStateProtocol.h"

#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVFoundation/RVLog.h"
#include "RVServices/RVSLocalization.h"

namespace RVDocumentLuminosityMask {

// With the path {1, 2}, top-level layers 3 and up go off, then sublayer 0 of layer 2, while its
// sublayer 1 stays on. An index out of range stops the walk, but what was switched off before it
// stays off.
void disableLayersAfter(const RVImageProcessorPtr& processor, const QList<int>& indexPath)
{
    if (!processor || indexPath.isEmpty())
        return;
    const RVLayerList top = processor->layers();
    const int topIndex = indexPath.last();
    if (topIndex < 0 || topIndex >= top.size())
        return;
    for (int i = topIndex + 1; i < top.size(); ++i)
        top[i]->setEnabled(false);
    RVLayerPtr current = top[topIndex];
    for (int level = int(indexPath.size()) - 2; level >= 0 && current; --level) {
        const RVLayerList subs = current->subLayers();
        const int at = indexPath[level];
        if (at < 0 || at >= subs.size())
            return;
        // Sublayers run the other way from the top level: the lower indexes are applied later.
        for (int i = 0; i < at; ++i)
            subs[i]->setEnabled(false);
        current = subs[at];
    }
}

namespace {

// One creation in flight: the copy lives from its arrival until the mask has been applied.
struct Creation {
    // Weak, so a creation in flight does not keep a closed document or a deleted layer alive;
    // applyMask locks both before use.
    std::weak_ptr<RVDocument> document;
    std::weak_ptr<RVLayerProtocol> layer;
    QList<int> indexPath;
    RVProgressRequestID progress = 0;
    RVImageProcessorPtr copy;

    void finish()
    {
        // The record holds the copy while the callback given to the copy holds the record; letting
        // go here keeps the two from holding each other.
        copy.reset();
        RVProgress::endProgress(progress);
    }
};

// The layer's own history goes first, then the processor's; the result can be null, so the caller
// checks it.
RVHistoryManagerPtr historyOf(const RVLayerPtr& layer, const RVImageProcessorPtr& processor)
{
    if (auto history = layer->historyManager())
        return history;
    return processor ? processor->historyManager() : nullptr;
}

void applyMask(const std::shared_ptr<Creation>& run, const RVMaskBufferPtr& mask)
{
    const auto layer = run->layer.lock();
    const auto document = run->document.lock();
    if (!mask || !layer || !document) {
        // A failed render keeps the mask the layer had.
        if (!mask)
            RV_LOG_ERROR(QStringLiteral("the luminosity mask could not be made"));
        run->finish();
        return;
    }
    const auto history = historyOf(layer, document->imageProcessor());
    if (history) {
        history->registerHistoryWithActionName(
            RVSLocalization::localizedStringForKey(QStringLiteral("Luminosity Mask: Created")));
        // Stays open until applyMask's completion, which captures this same history to close it.
        history->beginContinuousChange();
    }
    layer->applyMask(mask, [run, history] {
        if (history)
            history->endContinuousChange();
        run->finish();
    });
}

} // namespace

void create(RVDocument& document, const RVLayerPtr& layer)
{
    const RVImageProcessorPtr processor = document.imageProcessor();
    if (!layer || !processor)
        return;
    // Taken from the original tree, the path finds the layer's counterpart in the copy, where this
    // layer pointer would be of no use.
    const auto indexPath = RVDocumentMaskCommands::indexPathForLayer(processor, layer);
    const auto state = document.applicationState();
    QWidget* window = state ? state->currentWindow() : nullptr;
    if (!indexPath || indexPath->isEmpty() || !window)
        return;

    RVDocumentUsageEvents::luminosityMaskCreation();
    auto run = std::make_shared<Creation>();
    // Empty unless a shared_ptr owns the document, and applyMask then drops the mask.
    run->document = document.weak_from_this();
    run->layer = layer;
    run->indexPath = *indexPath;
    run->progress = RVProgress::beginProgressForWindow(
        window, RVSLocalization::frameworkLocalizedStringForKey(QStringLiteral("Creating Luminosity Mask...")));

    processor->obtainCopyAndDisableShowMask(true, [run](RVImageProcessorPtr copy) {
        if (!copy) {
            run->finish();
            return;
        }
        run->copy = copy;
        copy->setNotify(false);   // a working copy: its changes concern no window
        // Has to come before the render, or the later layers would count in the brightness.
        disableLayersAfter(copy, run->indexPath);
        copy->obtainLuminosityMask([run](RVMaskBufferPtr mask) { applyMask(run, mask); });
    });
}

} // namespace RVDocumentLuminosityMask
