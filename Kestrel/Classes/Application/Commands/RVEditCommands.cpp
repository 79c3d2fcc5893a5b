// The editing commands: history, export, the HDR merge, the tool bars' Apply, the filter list,
// layers and the brush and mask menus.
#include "RVCommandRowHelpers.h"
#include "RVUIReactionObjects.h"

#include "Application/DocumentActions/RVDocumentBrushMenus.h"
#include "Application/DocumentActions/RVDocumentExportToImage.h"
#include "Application/Document/Model/RVDocument.h"
#include "Application/Protocols/RVQueMainModelProtocol.h"
#include "Service/Protocols/RVImageLayerCreationProtocol.h"
#include "Service/Services/RVImageProcessorViewModel.h"

#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVFoundation/RVLog.h"
#include "RVServices/RVSLocalization.h"

#include <QCursor>
#include <QWidget>

using namespace RVCommandRowHelpers;
using namespace RVUIReactionObjects;

namespace {

// "Undo Brush" while there is a step to undo, else plain "Undo".
QString historyTitle(const QString& verb, bool possible, const QString& actionName)
{
    // A step without a name also gets the bare verb, so the title never ends in a stray space.
    if (!possible || actionName.isEmpty())
        return verb;
    // Both texts go through one arg call, so a "%1" or "%2" inside a translated action name is not
    // replaced in a second pass.
    return QStringLiteral("%1 %2").arg(RVSLocalization::localizedStringForKey(verb),
                                       RVSLocalization::localizedStringForKey(actionName));
}

// Builds the undo or the redo row; the one flag picks the direction in handler, rule and title, so
// the three agree. Each of them asks the context's document for its history manager, because the
// row sits in a shared table and cannot belong to one document.
RVCommand history(RVUIMark mark, bool undo)
{
    return {
        .mark = mark,
        .run = act([undo](const RVCommandContext& c, RVAppStateProtocol&) {
            const RVHistoryManagerPtr history = c.document.historyManager();
            if (!history)
                return;
            // The current level names the step that undo takes back, the next one the step that
            // redo brings. At level 3, undo logs the name of level 3 and redo that of level 4. The
            // level is read before the call below, which moves it.
            const std::int64_t level = history->currentLevelOfHistory() + (undo ? 0 : 1);
            RV_LOG_INFO(QStringLiteral("%1 of \"%2\"").arg(undo ? QStringLiteral("undo") : QStringLiteral("redo"),
                                                          history->actionNameOfLevel(level)));
            undo ? history->undo() : history->redo();
        }),
        .enabled = [undo](const RVCommandContext& c) {
            const RVHistoryManagerPtr history = c.document.historyManager();
            return history && (undo ? history->canUndo() : history->canRedo());
        },
        .title = [undo](const RVCommandContext& c) {
            const RVHistoryManagerPtr history = c.document.historyManager();
            const bool can = history && (undo ? history->canUndo() : history->canRedo());
            // The name is asked for only when the step is possible, so a redo at the newest level
            // does not look up a level past the end.
            const QString name = can ? history->actionNameOfLevel(history->currentLevelOfHistory() + (undo ? 0 : 1)) : QString();
            return historyTitle(undo ? QStringLiteral("Undo") : QStringLiteral("Redo"), can, name);
        },
    };
}

// The mark is not handed on: every Apply row makes the same call on the state, with true for
// apply.
RVCommand barApply(RVUIMark mark)
{
    return {.mark = mark, .run = act([](auto&, RVAppStateProtocol& s) { s.onSubbarApplyOrCancel(true); })};
}

// Enabled while the active layer has filters, as the processor wrapper counts them.
bool hasFilters(const RVCommandContext& c)
{
    // A document may have no wrapper; the rule then answers false and both filter list commands
    // are disabled.
    const auto wrapper = c.document.imageProcessorWrapper();
    return wrapper && wrapper->filtersCount() > 0;
}

RVCommand hdr(RVUIMark mark, bool create)
{
    // Written without act because the merge's own answer has to reach the caller, and act would
    // turn it into true.
    return {.mark = mark, .run = [mark, create](const RVCommandContext& c) {
                if (!c.state)
                    return false;
                if (auto* merge = dynamic_cast<RVQueMainModelProtocol*>(&c.document))
                    return create ? merge->reactionRVUIIdCreateHDR(c.object) : merge->reactionRVUIIdCancelHDR(c.object);
                // Only an HDR merge document has these; this one lacks them.
                RV_LOG_DEBUG(QStringLiteral("no HDR merge in this document (mark %1)").arg(std::int64_t(mark)));
                return false;
            }};
}

} // namespace

namespace RVCommandRows {

QList<RVCommand> edit()
{
    return {
        history(RVUIIdUndo, true),
        history(RVUIIdRedo, false),
        hdr(RVUIIdCreateHDR, true),
        hdr(RVUIIdCancelHDR, false),
        {.mark = RVUIIdExportToImage,
         .run = act([](const RVCommandContext& c, RVAppStateProtocol& s) {
             // shared_from_this needs a document already owned by a shared_ptr. The cast is not
             // checked at run time, so this row relies on the context's document being an
             // RVDocument.
             const auto shared = std::static_pointer_cast<RVDocument>(c.document.shared_from_this());
             RVDocumentExportToImage::exportToImage(shared, RVDocumentExportToImage::standardHooks(s.currentWindow()));
         }),
         .enabled = [](const RVCommandContext& c) { return RVDocumentExportToImage::canExportToImage(c.document); }},
        {.mark = RVUIIdMaskSubbarMenu, .run = react([](auto& c, RVUIReaction& r) {
             r.brushMenus(c.document).showMaskSubbarMenu(widgetOf(c.object));
         })},
        {.mark = RVUIIdBrushSubbarMenu, .run = react([](auto& c, RVUIReaction& r) {
             r.brushMenus(c.document).showBrushSubbarMenu(widgetOf(c.object));
         })},
        {.mark = RVUIIdBrushContextMenu, .run = react([](auto& c, RVUIReaction& r) {
             // The object is a map with the view under "aView" and, optionally, a point under
             // "theEvent". An object that cannot become a map gives an empty one.
             const QVariantMap info = c.object.toMap();
             QWidget* view = widgetOf(info.value(QStringLiteral("aView")));
             if (!view)
                 return;
             const QVariant event = info.value(QStringLiteral("theEvent"));
             // A point from the event is passed on as it is. Without one the cursor's global
             // position is converted to the view's own coordinates.
             const QPointF position = event.canConvert<QPointF>() ? event.toPointF() : QPointF(view->mapFromGlobal(QCursor::pos()));
             r.brushMenus(c.document).showBrushContextMenu(view, position);
         })},
        barApply(RVUIIdTransformApply),
        barApply(RVUIIdRadialApply),
        barApply(RVUIIdGradientApply),
        barApply(RVUIIdCropApply),
        barApply(RVUIIdCloneApply),
        barApply(RVUIIdEraseApply),
        {.mark = RVUIIdAllFiltersCollapse, .run = act([](auto&, RVAppStateProtocol& s) { s.collapseAllFilters(); }),
         .enabled = hasFilters},
        {.mark = RVUIIdAllFiltersExpand, .run = act([](auto&, RVAppStateProtocol& s) { s.expandAllFilters(); }),
         .enabled = hasFilters},
        // A processor that cannot make image layers makes the command answer false.
        {.mark = RVUIIdAddOriginalImageLayer, .run = [](const RVCommandContext& c) {
             if (!c.state)
                 return false;
             const RVImageProcessorPtr processor = c.document.imageProcessor();
             // A dynamic_cast of null gives null, so a document without a processor leaves through
             // the same branch as one that lacks the protocol.
             auto* maker = dynamic_cast<RVImageLayerCreationProtocol*>(processor.get());
             if (!maker) {
                 RV_LOG_WARNING(QStringLiteral("the image processor cannot add an original image layer"));
                 return false;
             }
             // The new layer goes right after the active one: with layers A, B, C and B active,
             // indexOf gives 1 and the index is 2, between B and C. If the active layer is not in
             // the list, -1 + 1 gives 0, the start.
             const std::int64_t index = processor->layers().indexOf(processor->activeLayer()) + 1;
             // When no layer comes back the active layer stays as it was, and the command still
             // answers true.
             if (const RVLayerPtr layer = maker->createOriginalImageLayerAtIndex(index, c.document.originalImageName()))
                 processor->setActiveLayer(layer);
             return true;
         }},
        {.mark = RVUIIdAddBracketItemImageLayer,
         .run = react([](auto& c, RVUIReaction& r) { r.reactionRVUIIdAddBracketItemImageLayer(c.object); })},
    };
}

} // namespace RVCommandRows
