#include "RVCore/RVTurnedCropRegion.h"

#include <cmath>

namespace RVTurnedCropRegion {

QPointF imagePointUnderFrame(QPointF framePoint, const QRectF& crop, double rotation)
{
    const QPointF c = crop.center();
    const double cs = std::cos(rotation), sn = std::sin(rotation);
    // Frame point q = R (p - c) + c with R = [[cs, -sn], [sn, cs]] (rows run down); p = R^T (q - c) + c.
    const QPointF d = framePoint - c;
    return QPointF(cs * d.x() + sn * d.y(), -sn * d.x() + cs * d.y()) + c;
}

SourceTurn sourceTurn(const QRectF& crop, double rotation, const QTransform& sourceToImage)
{
    SourceTurn turn;
    turn.centre = sourceToImage.inverted().map(crop.center());
    // Turns and half turns keep the sense of a rotation; a mirror reverses it.
    turn.angle = sourceToImage.determinant() < 0 ? -rotation : rotation;
    return turn;
}
} // namespace RVTurnedCropRegion
