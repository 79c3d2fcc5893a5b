/*
 * Collects a brush stroke point by point and applies it to the working copy when the stroke ends.
 * beginStroke fixes the offset if there is no clone layer yet and sets up the brush, drawToPoint
 * adds points, and endStroke adds the layer if needed and paints its mask. Until endStroke the
 * copy is unchanged. The clone point must therefore be set before the first stroke; moving it
 * later has no effect on an existing clone layer. At the end the result is built as a new layer,
 * or cancelPreview removes the clone layer.
 */
#include "RVCore/RVCloneAndStampProcessor.h"

#include "RVCore/RVAdjustmentLayer.h"
#include "RVCore/RVAdjustmentLayerCatalog.h"
#include "RVCore/RVImageProcessor.h"
#include "RVCore/RVMaskBrushController.h"
#include "RVCore/RVUserOrientation.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/Protocols/RVMaskProtocol.h"
#include "RVFoundation/RVScheduler.h"
#include "RVServices/RVSLocalization.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
const QString kCloneLayerIdentifier = QStringLiteral("CloneStampAdjustmentLayer");

// The offset is in pixels of the upright source. It goes to whichever effects have the parameters;
// the others are passed over.
void setOffset(const RVLayerPtr& layer, QPointF offset)
{
    for (const auto& e : layer->effects()) {
        if (auto p = e->parameterWithIdentifier(QStringLiteral("OffsetX")))
            p->setValue(offset.x());
        if (auto p = e->parameterWithIdentifier(QStringLiteral("OffsetY")))
            p->setValue(offset.y());
    }
}

// Reads back what setOffset wrote; an axis without a parameter stays 0.
QPointF offsetOf(const RVLayerPtr& layer)
{
    QPointF offset;
    for (const auto& e : layer->effects()) {
        if (auto p = e->parameterWithIdentifier(QStringLiteral("OffsetX")))
            offset.setX(p->value());
        if (auto p = e->parameterWithIdentifier(QStringLiteral("OffsetY")))
            offset.setY(p->value());
    }
    return offset;
}
} // namespace

RVCloneAndStampProcessor::RVCloneAndStampProcessor(std::shared_ptr<RVImageProcessor> workingCopy)
    : m_copy(std::move(workingCopy))
{
}

RVImageProcessorPtr RVCloneAndStampProcessor::processor() const { return m_copy; }

void RVCloneAndStampProcessor::setClonePoint(QPointF point)
{
    if (!std::isfinite(point.x()) || !std::isfinite(point.y()))
        return;
    const QSizeF canvas = m_copy->canvasSize();
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow; a
    // default QSizeF is -1 by -1. On an 800 by 600 canvas, (900, -5) becomes (800, 0).
    m_clonePoint = QPointF(std::clamp(point.x(), 0.0, std::max(0.0, canvas.width())),
                           std::clamp(point.y(), 0.0, std::max(0.0, canvas.height())));
}

QPointF RVCloneAndStampProcessor::uprightRelativePoint(QPointF croppedPoint) const
{
    const QSizeF canvas = m_copy->canvasSize();
    // Avoids dividing by zero; the caller gets (0, 0).
    if (canvas.isEmpty())
        return {};
    const QPointF relative(croppedPoint.x() / canvas.width(), croppedPoint.y() / canvas.height());
    // The inner call takes the point out of the crop and its rotation, then the outer one takes it
    // out of the user's turns and flips. The order matters, as the crop lies on the turned image.
    return RVUserOrientation::uprightRelativePoint(
        int(m_copy->userOrientation()),
        RVMaskBrushController::maskPointForRelativePoint(relative, m_copy->cropDescription().cropRect(), m_copy->imageSize(),
                                                         m_copy->cropDescription().rotation()));
}

RVLayerPtr RVCloneAndStampProcessor::cloneLayer() const
{
    const RVLayerPtr active = m_copy->activeLayer();
    if (!active || m_layerUUID.isEmpty())
        return nullptr;
    for (const RVLayerPtr& layer : active->subLayers())
        if (layer->layerUUID() == m_layerUUID)
            return layer;
    return nullptr;
}

RVLayerPtr RVCloneAndStampProcessor::addCloneLayer()
{
    const RVLayerPtr active = m_copy->activeLayer();
    RVLayerPtr layer = active ? m_copy->effectsProvider().makeAdjustmentLayerWithIdentifier(kCloneLayerIdentifier, active.get()) : nullptr;
    if (!layer)
        return nullptr;
    active->addLayer(layer);
    // Starts with an empty mask, so the layer shows only where strokes are painted.
    layer->mask()->fill(0);
    setOffset(layer, m_offset);
    // From here on cloneLayer finds the layer by this identifier, which is kept after an undo so
    // that a redone layer is found again.
    m_layerUUID = layer->layerUUID();
    return layer;
}

void RVCloneAndStampProcessor::beginStroke(QPointF stampPoint, double pressure)
{
    const QSizeF upright = RVUserOrientation::uprightSize(int(m_copy->userOrientation()), m_copy->imageSize());
    const QSizeF canvas = m_copy->canvasSize();
    if (upright.isEmpty() || canvas.isEmpty() || !m_copy->activeLayer())
        return;
    // The offset is fixed by the first stroke's start, as the tool shows it: the stamp shows what
    // lies at the clone point.
    if (!cloneLayer()) {
        const QPointF from = uprightRelativePoint(m_clonePoint), to = uprightRelativePoint(stampPoint);
        // Clone point minus stamp point, scaled to pixels. With an upright size of 4000 by 3000,
        // from (0.25, 0.5) to (0.5, 0.5) gives (-1000, 0).
        m_offset = QPointF((from.x() - to.x()) * upright.width(), (from.y() - to.y()) * upright.height());
    }
    m_stroke = {};
    // Cropped-image pixels and source pixels are the same size.
    m_stroke.radius = m_radius / std::min(upright.width(), upright.height());
    m_stroke.softness = m_softness / 100;
    m_stroke.opacity = m_opacity / 100;
    m_inStroke = true;
    drawToPoint(stampPoint, pressure);
}

void RVCloneAndStampProcessor::drawToPoint(QPointF point, double pressure)
{
    if (!m_inStroke)
        return;
    const QPointF at = uprightRelativePoint(point);
    m_stroke.points.push_back({at.x(), at.y(), std::clamp(pressure, 0.0, 1.0)});
}

void RVCloneAndStampProcessor::endStroke()
{
    // Clears the flag and leaves if no stroke was running, as after a beginStroke that returned
    // early.
    if (!std::exchange(m_inStroke, false))
        return;
    // The clone layer, where a first stroke adds it, and the painted mask: one step.
    const RVHistoryManagerPtr history = m_copy->historyManager();
    if (history) {
        history->registerHistoryWithActionName(RVSLocalization::localizedStringForKey(QStringLiteral("Clone & Stamp: Brush")));
        history->beginContinuousChange();
    }
    RVLayerPtr layer = cloneLayer();
    if (!layer)
        layer = addCloneLayer();
    if (layer)
        if (auto buffer = layer->mask()->buffer())
            layer->mask()->setBuffer(vesk::paintStroke(*buffer, m_stroke));
    if (history) {
        history->endContinuousChange();
        if (!layer)
            history->registerHistoryWithActionName(QString());   // no step: the name was for it
    }
}

void RVCloneAndStampProcessor::cancelPreview()
{
    // The lookup needs m_layerUUID, so the layer is removed before the identifier is cleared.
    if (const RVLayerPtr layer = cloneLayer())
        m_copy->activeLayer()->removeLayer(layer);
    m_layerUUID.clear();
    m_inStroke = false;
}

void RVCloneAndStampProcessor::createResultingLayerWithCompletion(std::function<void(RVLayerPtr)> completion)
{
    RVLayerPtr result;
    if (const RVLayerPtr painted = cloneLayer()) {
        auto layer = RVAdjustmentLayer::make(RVAdjustmentLayerCatalog::kImageLayerIdentifier,
                                             RVSLocalization::localizedStringForKey(QStringLiteral("Clone & Stamp")), false, {});
        if (RVLayerPtr clone = m_copy->effectsProvider().makeAdjustmentLayerWithIdentifier(kCloneLayerIdentifier, layer.get())) {
            // Read from the painted layer rather than m_offset, which beginStroke overwrites
            // whenever the clone layer is gone.
            setOffset(clone, offsetOf(painted));
            clone->mask()->setBuffer(painted->mask()->buffer());
            layer->addLayer(clone);
            result = layer;
        }
    }
    // The completion also runs when nothing was painted, with a null layer. Both captures are by
    // value, so the call does not depend on this processor still existing.
    RVScheduler::main().async([completion, result] {
        if (completion)
            completion(result);
    });
}
