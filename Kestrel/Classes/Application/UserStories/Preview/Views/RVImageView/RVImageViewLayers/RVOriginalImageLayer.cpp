/*
 * Places the uncropped image so that the crop's centre sits at the rotating layer's centre, with
 * fitScale() as zoom and the crop's angle as turn.
 */
#include "RVOriginalImageLayer.h"

#include "RVCropLayer.h"
#include "../Layers/RVLayerTransaction.h"

#include <algorithm>
#include <cmath>

double RVOriginalImageLayer::fitScale() const
{
    const QRectF o = oBounds();
    if (o.width() == 0 || o.height() == 0)
        return 0;
    const QRectF b = rotatingLayer() ? rotatingLayer()->bounds() : QRectF();
    const double sx = (b.width() - 80) / o.width();
    const double sy = (b.height() - 80) / o.height();
    // Only sx needs this check: std::min(sx, sy) already returns sx when sy is NaN.
    if (std::isnan(sx))
        return sy;
    return std::min(sx, sy);
}

void RVOriginalImageLayer::validatePositioningWithCrop(const QRectF& relativeRect, double rotation)
{
    if (!hasContents())
        return;
    // The anchor must be the crop's centre before the position is set, since the position places
    // the anchor and the turn pivots on it.
    SetAnchorPointAdjustingPosition(this, relativeRect.center());
    const double scale = fitScale();
    RunNoAnimationBlock([&] {
        setOTransform(QTransform::fromScale(scale, scale));
        if (RVLayer* rotating = rotatingLayer())
            setPosition(rotating->bounds().center());
        QTransform turned = QTransform::fromScale(scale, scale);
        turned.rotateRadians(-rotation);
        setOTransform(turned);
    });
}

void RVOriginalImageLayer::validatePositioningWithCropLayer(const RVCropLayer& cropLayer)
{
    validatePositioningWithCrop(cropLayer.relativeRect(), cropLayer.rotation());
}
