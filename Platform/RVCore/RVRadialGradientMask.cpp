#include "RVRadialGradientMask.h"

#include <QTransform>

#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/Protocols/RVMaskProtocol.h"
#include "RVCore/RVUserOrientation.h"
#include "RVCore/RVVeskIncludes.h"

#include <algorithm>
#include <cmath>

double RVRadialGradientUprightRotation(int orientation, double tilt, QSizeF upright)
{
    // The tilted axis as a direction of the turned image's pixels (rows downwards), carried back
    // to the upright mask: turns and flips keep right angles, so the other axis follows.
    const QTransform toTurned = RVUserOrientation::transform(orientation, upright);
    const QPointF axis(std::cos(tilt), -std::sin(tilt));
    const QPointF back = toTurned.inverted().map(axis) - toTurned.inverted().map(QPointF(0, 0));
    return std::atan2(back.y(), back.x());
}

bool RVRadialGradientMask::apply(const RVRadialGradientGeometry& g, double aspectRatio, bool inverted, bool)
{
    const RVLayerPtr l = layer();
    const RVMaskPtr mask = l ? l->mask() : nullptr;
    RVImageProcessorProtocol* processor = l ? l->processor() : nullptr;
    if (!mask || !processor)
        return false;
    const int orientation = int(processor->userOrientation());
    const QSizeF turned = processor->imageSize();
    const QSize upright = RVUserOrientation::uprightSize(orientation, turned).toSize();
    if (upright.isEmpty() || turned.isEmpty() || g.outerRadius <= 0)
        return false;
    // Half axes in pixels: `a` along the tilted axis, `b` across it.
    const double shorter = std::min(turned.width(), turned.height());
    const double a = g.outerRadius * shorter, b = a * aspectRatio;
    const QPointF centre = RVUserOrientation::uprightRelativePoint(orientation, QPointF(g.origin.x(), 1 - g.origin.y()));
    const double feather = std::clamp(1 - g.innerRadius / g.outerRadius, 0.0, 1.0);
    const double rotation = RVRadialGradientUprightRotation(orientation, g.tilt, upright);
    vesk::MaskPtr buffer = vesk::radialGradientMask(upright.width(), upright.height(), centre,
                                                    QSizeF(a / upright.width(), b / upright.height()), feather, !inverted,
                                                    rotation);
    const RVHistoryManagerPtr history = l->historyManager();
    const bool wasDisabled = history && history->isHistoryRegistrationDisabled();
    if (history)
        history->setDisableHistoryRegistration(true);
    mask->setBuffer(std::move(buffer));
    if (history)
        history->setDisableHistoryRegistration(wasDisabled);
    return true;
}
