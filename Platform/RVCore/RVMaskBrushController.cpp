/*
 * Paints brush strokes on a layer's mask. beginStrokeUpdatePreview() sets up a painter over the
 * current mask and opens a history step; updateAtRelativePoint() converts each pointer position to
 * mask coordinates and queues it. A task on the main queue lets paintPending() draw the queued
 * points, replace the mask's buffer and ask for a preview. endStroke() paints what is left and
 * closes the step. The layer is held weakly, so each method looks it up again and copes with its
 * absence.
 */
#include "RVCore/RVMaskBrushController.h"

#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/Protocols/RVMaskProtocol.h"
#include "RVCore/Protocols/RVPlacedLayerProtocol.h"
#include "RVCore/RVCoreNotifications.h"
#include "RVCore/RVEnginePost.h"
#include "RVCore/RVLayerEngineAffine.h"
#include "RVCore/RVTurnedCropRegion.h"
#include "RVCore/RVUserOrientation.h"
#include "RVCore/RVVeskIncludes.h"

#include <algorithm>
#include <cmath>

// Lives from beginStrokeUpdatePreview() to endStroke(). Positions and radii are already relative
// to the mask, the radius to its shorter side; opacity and softness run from 0 to 1.
struct RVMaskBrushController::Stroke {
    // The points not painted yet, each with the brush as it was when the pointer got there.
    struct Point {
        vesk::BrushPoint at;
        double radius = 0;
        double opacity = 1;
        double softness = 0;
    };
    std::unique_ptr<vesk::MaskStrokePainter> painter;   // over the mask before the stroke
    std::vector<Point> pending;
    RVHistoryManagerPtr history;                         // holds the step open until the end
};

RVMaskBrushController::RVMaskBrushController(const RVLayerPtr& layer) : m_layer(layer) {}

// Ends an open stroke, so that its last points are painted and the history step does not stay
// open.
RVMaskBrushController::~RVMaskBrushController()
{
    endStroke();
}

QSizeF RVMaskBrushController::placedLayerSize() const
{
    const RVPlacedLayerProtocol* placed = RVPlacedLayer(layer());
    return placed ? placed->imageSize() : QSizeF();
}

// No value means the mask is treated as lying over the whole picture. A transform that cannot be
// inverted is refused here because updateAtRelativePoint() maps through the inverse.
std::optional<QTransform> RVMaskBrushController::placement() const
{
    const RVPlacedLayerProtocol* placed = RVPlacedLayer(layer());
    if (!placed || placed->affineTransform().isIdentity() || placed->imageSize().isEmpty())
        return std::nullopt;
    const QTransform t = RVLayerEngineAffine(placed->affineTransform(), placed->imageSize().height());
    if (!t.isInvertible())
        return std::nullopt;
    return t;
}

RVImageProcessorProtocol* RVMaskBrushController::processor() const
{
    const RVLayerPtr l = layer();
    return l ? l->processor() : nullptr;
}

// Image 4000 x 3000, crop at (1000, 500) of 2000 x 1500, point (0.5, 0.5): x is 2000 and the
// height from the bottom 1250, so 1750 from the top, giving (0.5, 0.583). An empty crop stands for
// the whole image, and an empty image gives (0, 0).
QPointF RVMaskBrushController::maskPointForRelativePoint(QPointF point, const QRectF& cropRect, QSizeF imageSize,
                                                         double cropRotation)
{
    if (imageSize.isEmpty())
        return {};
    const QRectF crop = cropRect.isEmpty() ? QRectF(QPointF(0, 0), imageSize) : cropRect;
    const double x = crop.x() + point.x() * crop.width();
    const double yUp = crop.y() + point.y() * crop.height();
    QPointF topLeft(x, imageSize.height() - yUp);
    if (!cropRect.isEmpty() && cropRotation != 0 && std::isfinite(cropRotation)) {
        // The same crop with rows counted from the top, to match topLeft: its y here is 3000 - 500
        // - 1500 = 1000.
        const QRectF frame(crop.x(), imageSize.height() - crop.y() - crop.height(), crop.width(), crop.height());
        topLeft = RVTurnedCropRegion::imagePointUnderFrame(topLeft, frame, cropRotation);
    }
    return {topLeft.x() / imageSize.width(), topLeft.y() / imageSize.height()};
}

// Ends a stroke still open before starting another. Without a mask or processor, or with no size
// for a new buffer, no stroke opens; those exits come before the history is touched, so no step is
// left hanging.
void RVMaskBrushController::beginStrokeUpdatePreview(bool lowResPreview)
{
    endStroke();
    const RVLayerPtr l = layer();
    const RVMaskPtr mask = l ? l->mask() : nullptr;
    RVImageProcessorProtocol* p = processor();
    if (!mask || !p)
        return;
    m_lowRes = lowResPreview;
    auto s = std::make_unique<Stroke>();
    RVMaskBufferPtr base = mask->buffer();
    if (!base) {
        // "Everywhere" has nothing to erase from and paints onto an empty mask.
        // Masks lie over the upright source, a placed layer's over its own pixels.
        const std::optional<QTransform> placed = placement();
        const QSize size = placed ? placedLayerSize().toSize()
                                  : RVUserOrientation::uprightSize(int(p->userOrientation()), p->imageSize()).toSize();
        if (size.isEmpty())
            return;
        // The new buffer goes to the painter only. The mask itself receives it with the first
        // painted point, so a stroke without points leaves the mask empty.
        const int start = m_brushMode != BrushMode::Plain ? 128 : m_eraseMode ? 255 : 0;
        base = vesk::makeMask(size.width(), size.height(), static_cast<unsigned char>(start));
    }
    // Erase mode decides only for the plain brush; the other modes override it.
    int target = m_eraseMode ? 0 : 255;
    switch (m_brushMode) {
    case BrushMode::Darken: target = 0; break;
    case BrushMode::Lighten: target = 255; break;
    case BrushMode::Neutral: target = 128; break;
    case BrushMode::Plain: break;
    }
    s->painter = std::make_unique<vesk::MaskStrokePainter>(std::move(base), static_cast<unsigned char>(target));
    s->history = l->historyManager();
    if (s->history) {
        s->history->registerHistoryWithActionName(
            m_strokeActionName.isEmpty() ? QStringLiteral("%1: Brush Stroke").arg(l->name()) : m_strokeActionName);
        s->history->beginContinuousChange();
    }
    m_stroke = std::move(s);
    m_strokeOpen = true;
}

// Ignored outside a stroke. The point is taken from the crop to the whole image and then to the
// upright picture the mask lies over.
void RVMaskBrushController::updateAtRelativePoint(QPointF point, double relativeBrushRadius, double opacity, double softness)
{
    RVImageProcessorProtocol* p = processor();
    if (!m_stroke || !p || relativeBrushRadius <= 0)
        return;
    const QSizeF image = p->imageSize();
    const QSizeF canvas = p->canvasSize();
    const double maskShorter = std::min(image.width(), image.height());
    const double canvasShorter = std::min(canvas.width(), canvas.height());
    if (maskShorter <= 0 || canvasShorter <= 0)
        return;
    QPointF at = RVUserOrientation::uprightRelativePoint(
        int(p->userOrientation()), maskPointForRelativePoint(point, p->cropDescription().cropRect(), image,
                                                               p->cropDescription().rotation()));
    // The radius comes relative to the canvas but the painter wants it relative to the mask: 0.1
    // on a canvas with shorter side 1500 over an image with shorter side 3000 is 150 pixels, or
    // 0.05.
    double radius = relativeBrushRadius * canvasShorter / maskShorter;
    if (const std::optional<QTransform> placed = placement()) {
        // The mask of a placed layer moves with its pixels: paint where the pointer lies on them.
        const QSizeF upright = RVUserOrientation::uprightSize(int(p->userOrientation()), image);
        const QSizeF content = placedLayerSize();
        // From relative to upright pixels, back through the placement to layer pixels, then
        // relative to the layer's content. placement() has already ruled out an empty content
        // size, so the divisions hold.
        const QPointF onLayer = placed->inverted().map(QPointF(at.x() * upright.width(), at.y() * upright.height()));
        at = QPointF(onLayer.x() / content.width(), onLayer.y() / content.height());
        // The square root of the area factor serves as a single scale: a layer enlarged twice both
        // ways has determinant 4 and scale 2. A brush of 150 image pixels then covers 75 layer
        // pixels.
        const double layerScale = std::sqrt(std::abs(placed->determinant()));
        radius = relativeBrushRadius * canvasShorter / (layerScale * std::min(content.width(), content.height()));
    }
    m_stroke->pending.push_back(
        {{at.x(), at.y(), 1.0}, radius, std::clamp(opacity / 100, 0.0, 1.0), std::clamp(softness / 100, 0.0, 1.0)});
    // Pointer events come faster than a mask repaints: one paint per turn of the main queue.
    if (!m_paintTask) {
        // The task captures `this`, so it must test the weak token before it touches any member;
        // the token expires with the controller.
        std::weak_ptr<bool> alive = m_alive;
        m_paintTask = RVScheduler::main().async([this, alive] {
            if (alive.expired())
                return;
            // Cleared before painting, so that a later point can schedule the next task.
            m_paintTask = 0;
            paintPending();
        });
    }
}

// The painter keeps the stroke so far, so the queue can be emptied after each pass. Without a mask
// the points stay queued.
void RVMaskBrushController::paintPending()
{
    const RVLayerPtr l = layer();
    const RVMaskPtr mask = l ? l->mask() : nullptr;
    if (!m_stroke || m_stroke->pending.empty() || !mask)
        return;
    // Only the dabs of the points since the last paint: the rest of the stroke is painted already.
    for (const Stroke::Point& point : m_stroke->pending)
        m_stroke->painter->addPoint(point.at, point.radius, point.opacity, point.softness);
    m_stroke->pending.clear();
    mask->setBuffer(m_stroke->painter->mask());
    renderRegion();
}

void RVMaskBrushController::renderRegion()
{
    RVImageProcessorProtocol* p = processor();
    if (!p || !m_preview || m_roi.isEmpty() || m_size.isEmpty())
        return;
    // Copied when the render is requested, so the callback gets the region and size the image was
    // made for even if setRoi() or setSize() ran meanwhile.
    const QRectF roi = m_roi;
    const QSizeF size = m_size;
    std::weak_ptr<bool> alive = m_alive;
    p->processImageRect(roi, size, true, [this, alive, roi, size](const RVRenderResult& result) {
        if (alive.expired() || !result.image || !m_preview)
            return;
        m_preview(result.image, roi, size, QRectF());
    });
}

// Harmless without an open stroke. The waiting task is cancelled and its points painted here,
// before endContinuousChange(), so that they fall into the same history step.
void RVMaskBrushController::endStroke()
{
    if (m_paintTask) {
        RVScheduler::main().cancel(m_paintTask);
        m_paintTask = 0;
    }
    if (!m_stroke)
        return;
    paintPending();
    if (m_stroke->history)
        m_stroke->history->endContinuousChange();
    m_stroke.reset();
    m_strokeOpen = false;
}

void RVMaskBrushController::applyFeatherAndDensity()
{
    // Read before endStroke(), which resets the stroke. Without an open stroke nothing is posted.
    const bool painted = m_stroke != nullptr;
    endStroke();
    RVImageProcessorProtocol* p = processor();
    if (!painted || !p)
        return;
    RVEnginePost::post(kRVImageProcessorStateDidChange, p, p, {{kRVLayerMaskDidChangeNotification, true}});
}
