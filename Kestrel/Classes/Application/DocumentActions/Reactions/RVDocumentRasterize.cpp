/*
 * Runs the engine's merge on a single top-level layer, with the history step and the progress
 * opened before the call and both closed in its completion. The early returns come before either
 * is opened, so they leave nothing to undo.
 */
#include "RVDocumentRasterize.h"

#include "Common/Controllers/RVMainModelProtocol.h"
#include "Common/Progress/RVProgress.h"
#include "Service/Protocols/RVAppStateProtocol.h"

#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVServices/RVSLocalization.h"

void RVDocumentRasterize::rasterizeLayer(RVMainModelProtocol& document, const RVLayerPtr& layer)
{
    const RVImageProcessorPtr processor = document.imageProcessor();
    if (!processor || !layer)
        return;
    // A sublayer is not found in layers() and gives -1, as does a layer of another processor.
    const int index = int(processor->layers().indexOf(layer));
    if (index < 0)
        return;

    // The merge replaces the layer's filters in several changes: the history keeps one step.
    const RVHistoryManagerPtr history = processor->historyManager();
    if (history) {
        history->registerHistoryWithActionName(RVSLocalization::localizedStringForKey(QStringLiteral("Layer: Rasterize")));
        history->beginContinuousChange();
    }
    const auto state = document.appState();
    const RVProgressRequestID progress = RVProgress::beginProgressForWindow(
        state ? state->currentWindow() : nullptr, RVSLocalization::localizedStringForKey(QStringLiteral("Rasterize...")));
    // The completion holds the history by value, so the one opened above is the one closed, even
    // if the document has gone by then.
    processor->mergeLayersWithIndexes({index}, RVMergeLeaveStateRasterize, [history, progress] {
        RVProgress::endProgress(progress);
        if (history)
            history->endContinuousChange();
    });
}
