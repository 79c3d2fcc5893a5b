/*
 * Marks areas on a working copy, fills them and hands the pixels on. The marking is found through
 * the processor's edited layer, so makeNewEraseLayer has to run first and its layer has to stay
 * the edited one. applyErase snapshots the source, the engine stack and the mask on the calling
 * thread, fills on the global pool and returns to the main queue to insert the result. eraseResult
 * and squashEraseResults then go by layer order and kind, and insertResultCopy carries the pixels
 * to another processor.
 */
#include "RVCore/RVEraseWorkingCopy.h"

#include "RVCore/RVAdjustmentLayer.h"
#include "RVCore/RVAdjustmentLayerCatalog.h"
#include "RVCore/RVImageProcessor.h"
#include "RVCore/RVMaskBrushController.h"
#include "RVCore/RVUserOrientation.h"
#include "RVCore/RVVeskIncludes.h"
#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/Protocols/RVMaskProtocol.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVScheduler.h"
#include "RVServices/RVSLocalization.h"

#include <QThreadPool>

#include <algorithm>

namespace RVEraseWorkingCopy {
namespace {
const QString kMarkingIdentifier = QStringLiteral("EraseMarkingLayer");

bool isMarking(const RVLayerPtr& layer) { return layer && layer->identifier() == kMarkingIdentifier; }

// Looks at the edited layer alone: a marking that is in the stack but not being edited counts as
// none.
RVLayerPtr markingLayer(const RVImageProcessorPtr& copy)
{
    const RVLayerPtr edited = copy ? copy->editedLayer() : nullptr;
    return isMarking(edited) ? edited : nullptr;
}

bool hasMarks(const vesk::MaskBuffer& mask)
{
    return !mask.isUniform(0);
}
} // namespace

QString resultLayerName() { return RVSLocalization::localizedStringForKey(QStringLiteral("Erase: Apply")); }

RVLayerPtr makeNewEraseLayer(const RVImageProcessorPtr& copy)
{
    if (!copy || !copy->isLoaded())
        return nullptr;
    // An adjustment without effects: it changes no pixel and only carries the marking.
    auto layer = RVAdjustmentLayer::make(kMarkingIdentifier, RVSLocalization::localizedStringForKey(QStringLiteral("Erase")), true, {});
    copy->insertLayer(layer, copy->layers().size());
    copy->setEditedLayer(layer);
    copy->setShowMask(true);
    return layer;
}

bool isMarkingEmpty(const RVImageProcessorPtr& copy)
{
    const RVLayerPtr marking = markingLayer(copy);
    const RVMaskBufferPtr mask = marking ? marking->getMask() : nullptr;
    // A layer that has no mask buffer yet is as empty as one whose buffer is all 0.
    return !mask || !hasMarks(*mask);
}

void clearEraseLayer(const RVImageProcessorPtr& copy)
{
    if (const RVLayerPtr marking = markingLayer(copy))
        marking->mask()->clear();
}

void applyErase(const RVImageProcessorPtr& copy, std::function<void(RVLayerPtr result)> completion,
                std::function<void(QString title, QString message)> error)
{
    // The early answer takes the main queue too, so the completion does not run inside the call to
    // applyErase.
    auto answer = [completion](RVLayerPtr result) {
        RVScheduler::main().async([completion, result] {
            if (completion)
                completion(result);
        });
    };
    auto engine = std::dynamic_pointer_cast<RVImageProcessor>(copy);
    const RVLayerPtr marking = markingLayer(copy);
    const RVMaskBufferPtr mask = marking ? marking->getMask() : nullptr;
    if (!engine || !engine->source() || !mask || !hasMarks(*mask)) {
        answer(nullptr);
        return;
    }
    // The worker gets its own copy of the stack without the marking. The index comes from layers()
    // and is used on stack.layers, so the two lists must keep the same order.
    vesk::Stack stack = engine->engineStack();
    const qsizetype at = engine->layers().indexOf(marking);
    if (at >= 0 && at < qsizetype(stack.layers.size()))
        stack.layers.erase(stack.layers.begin() + at);
    auto source = engine->source();
    // A weak reference lets the working copy close while the fill runs; lock() then gives null,
    // and markingLayer turns that into a null result.
    std::weak_ptr<RVImageProcessor> weakCopy = engine;
    QThreadPool::globalInstance()->start([source, stack, mask, weakCopy, completion, error] {
        auto filled = vesk::eraseRegion(*source, stack, *mask);
        RVScheduler::main().async([filled, weakCopy, completion, error] {
            const auto copy = weakCopy.lock();
            if (!filled) {
                RV_LOG_ERROR(QStringLiteral("!vesk::eraseRegion: %1").arg(filled.error));
                if (error)
                    error(RVSLocalization::localizedStringForKey(QStringLiteral("The marked area could not be erased.")),
                          filled.error);
                return;
            }
            RVLayerPtr result;
            // Looked up again because the edited layer may have changed meanwhile. If it is no
            // longer the marking, the fill is dropped and the completion gets null.
            if (const RVLayerPtr marking = markingLayer(copy)) {
                auto layer = RVAdjustmentLayer::make(RVAdjustmentLayerCatalog::kImageLayerIdentifier, resultLayerName(), false, {});
                layer->rasterizeWithContent(*filled.value);
                // Inserting at the marking's own index moves the marking up: [initial, marking]
                // has it at 1 and becomes [initial, result, marking]. The max turns a failed
                // lookup of -1 into 0.
                copy->insertLayer(layer, std::max<qsizetype>(0, copy->layers().indexOf(marking)));
                // The next marking, clearing or fill finds the marking only if it is the edited
                // layer.
                copy->setEditedLayer(marking);
                result = layer;
            }
            if (completion)
                completion(result);
        });
    });
}

void squashEraseResults(const RVImageProcessorPtr& copy)
{
    if (!copy)
        return;
    // The loop walks this copy of the list while layers are removed from the processor.
    const RVLayerList layers = copy->layers();
    const RVLayerPtr newest = eraseResult(copy);
    for (const RVLayerPtr& layer : layers)
        if (layer != newest && layer != copy->initialLayer() && !layer->isAdjustmentLayer() && !isMarking(layer))
            copy->removeLayer(layer);
}

RVLayerPtr eraseResult(const RVImageProcessorPtr& copy)
{
    if (!copy)
        return nullptr;
    const RVLayerList layers = copy->layers();
    // Goes from the top down: in [initial, A, B, marking] the marking is passed over as an
    // adjustment and B is returned.
    for (auto it = layers.crbegin(); it != layers.crend(); ++it)
        if (!(*it)->isAdjustmentLayer() && *it != copy->initialLayer())
            return *it;
    return nullptr;
}

RVLayerPtr insertResultCopy(const RVLayerPtr& result, const RVImageProcessorPtr& target, int64_t index)
{
    const auto* pixels = dynamic_cast<const RVAdjustmentLayer*>(result.get());
    if (!pixels || !pixels->content() || !target || !target->canAddNewLayers())
        return nullptr;
    auto layer = RVAdjustmentLayer::make(RVAdjustmentLayerCatalog::kImageLayerIdentifier, result->name(), false, {});
    layer->rasterizeWithContent(pixels->content());
    // The index is forced into the stack: with 3 layers, -1 becomes 0 and 99 becomes 3, the top.
    target->insertLayer(layer, std::clamp<int64_t>(index, 0, target->layers().size()));
    return layer;
}

bool addPolygonToMarking(const RVImageProcessorPtr& copy, const QList<QPointF>& canvasPoints, const QString& actionName)
{
    const RVLayerPtr marking = markingLayer(copy);
    if (!marking || canvasPoints.size() < 3)
        return false;
    const QSizeF canvas = copy->canvasSize();
    const QSizeF image = copy->imageSize();
    const int orientation = int(copy->userOrientation());
    RVMaskBufferPtr base = marking->getMask();
    if (!base) {
        // Masks lie over the upright source.
        const QSize size = RVUserOrientation::uprightSize(orientation, image).toSize();
        if (size.isEmpty())
            return false;
        // The first lasso starts from a blank mask; later ones are added to the mask already
        // there.
        base = vesk::makeMask(size.width(), size.height(), 0);
    }
    if (canvas.isEmpty() || image.isEmpty())
        return false;
    // Each corner goes through the crop, its turn and the user's turns as a brush point does.
    const RVTCropDescription crop = copy->cropDescription();
    std::vector<QPointF> polygon;
    polygon.reserve(canvasPoints.size());
    for (const QPointF& p : canvasPoints) {
        // Canvas y runs down, relative y runs up: on a 200 by 100 canvas, (50, 25) becomes (0.25,
        // 0.75).
        const QPointF relative(p.x() / canvas.width(), 1.0 - p.y() / canvas.height());
        const QPointF onMask = RVUserOrientation::uprightRelativePoint(
            orientation, RVMaskBrushController::maskPointForRelativePoint(relative, crop.cropRect(), image, crop.rotation()));
        // Scaled by the mask's own size, so a mask of another size than the image still gets its
        // corners in the right place.
        polygon.emplace_back(onMask.x() * base->width(), onMask.y() * base->height());
    }
    // Registered before the mask changes, so that the step made by the change can take the name.
    if (const RVHistoryManagerPtr history = copy->historyManager())
        history->registerHistoryWithActionName(actionName);
    marking->applyMask(vesk::addPolygon(*base, polygon), {});
    return true;
}

QPointF canvasPointForViewPoint(QPointF point, const QRectF& bounds, const QRectF& visible, double canvasHeight,
                                int64_t orientation)
{
    if (bounds.isEmpty())
        return {};
    const double x = point.x(), y = point.y();
    const double cx = bounds.center().x(), cy = bounds.center().y();
    // Maps the point back to the unturned image. For orientation 6 and bounds of 200 by 100 at the
    // origin, (150, 20) becomes (20, 50).
    QPointF p1(x, y);
    switch (orientation) {
    case 2: p1 = {2 * cx - x, y}; break;
    case 3: p1 = {2 * cx - x, 2 * cy - y}; break;
    case 4: p1 = {x, 2 * cy - y}; break;
    case 5: p1 = {y, x}; break;
    case 6: p1 = {y, 2 * cx - x}; break;
    case 7: p1 = {2 * cy - y, 2 * cx - x}; break;
    case 8: p1 = {2 * cy - y, x}; break;
    default: break;
    }
    // In the turned cases x and y have changed places, so x is scaled by the height of the bounds
    // and y by the width.
    const bool turned = orientation > 4 && orientation <= 8;
    const double sx = visible.width() / (turned ? bounds.height() : bounds.width());
    const double sy = visible.height() / (turned ? bounds.width() : bounds.height());
    // The visible part counts from the bottom; its top edge in rows from the top is the canvas
    // height less its y and height, as 1000 - 100 - 600 = 300.
    return {visible.x() + (p1.x() - bounds.x()) * sx,
            (canvasHeight - visible.y() - visible.height()) + (p1.y() - bounds.y()) * sy};
}

} // namespace RVEraseWorkingCopy
