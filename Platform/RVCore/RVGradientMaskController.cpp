/*
 * Turns the two end points of a drag into a gradient that replaces the layer's mask. The first
 * usable step opens a continuous change on the history manager, low-resolution steps run inside
 * it, and the final step or the destructor closes it, which leaves one history step.
 */
#include "RVCore/RVGradientMaskController.h"

#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/Protocols/RVMaskProtocol.h"
#include "RVCore/RVMaskBrushController.h"
#include "RVCore/RVUserOrientation.h"
#include "RVCore/RVVeskIncludes.h"

bool RVGradientMaskController::applyLinearGradient(QPointF from, QPointF to, bool lowRes)
{
    const RVLayerPtr l = layer();
    const RVMaskPtr mask = l ? l->mask() : nullptr;
    RVImageProcessorProtocol* processor = l ? l->processor() : nullptr;
    if (!mask || !processor || from == to) {
        // A final report that cannot be drawn still closes the open step, or the history would go
        // on holding back later changes.
        if (!lowRes)
            endChange();
        return false;
    }
    const int orientation = int(processor->userOrientation());
    const QSizeF turned = processor->imageSize();
    const QSize size = RVUserOrientation::uprightSize(orientation, turned).toSize();
    if (size.isEmpty())
        return false;
    // The manager is kept here so that the end reaches the same object as the begin, even if the
    // layer is gone by then.
    if (!m_openHistory) {
        m_openHistory = l->historyManager();
        if (m_openHistory) {
            m_openHistory->registerHistoryWithActionName(QStringLiteral("%1: Gradient Mask").arg(l->name()));
            m_openHistory->beginContinuousChange();
        }
    }
    const QRectF crop = processor->cropDescription().cropRect();
    const double rotation = processor->cropDescription().rotation();
    // Masks lie over the upright source.
    const QPointF a = RVUserOrientation::uprightRelativePoint(orientation, RVMaskBrushController::maskPointForRelativePoint(from, crop, turned, rotation));
    const QPointF b = RVUserOrientation::uprightRelativePoint(orientation, RVMaskBrushController::maskPointForRelativePoint(to, crop, turned, rotation));
    mask->setBuffer(vesk::linearGradientMask(size.width(), size.height(), a, b));
    if (!lowRes)
        endChange();
    return true;
}

void RVGradientMaskController::endChange()
{
    if (m_openHistory)
        m_openHistory->endContinuousChange();
    // Forgetting the manager lets the destructor call this again after a final step without ending
    // the change twice.
    m_openHistory.reset();
}
