/*
 * Shrinks a crop about its centre by comparing the half extents of its turned bounding box with
 * the room to the nearest picture edges.
 */
#include "RVCropTurnFit.h"

#include <algorithm>
#include <cmath>

QRectF RVCropTurnFit::fitted(const QRectF& crop, const QSizeF& image, double radians)
{
    if (crop.isEmpty() || image.isEmpty() || !std::isfinite(radians))
        return crop;
    const QPointF c = crop.center();
    const double a = crop.width() / 2, b = crop.height() / 2;
    const double cs = std::abs(std::cos(radians)), sn = std::abs(std::sin(radians));
    // Half extents on the picture's axes of the frame turned back into the picture.
    const double reachX = a * cs + b * sn;
    const double reachY = a * sn + b * cs;
    const double roomX = std::max(0.0, std::min(c.x(), image.width() - c.x()));
    const double roomY = std::max(0.0, std::min(c.y(), image.height() - c.y()));
    // The tighter axis decides: a 100 x 100 crop filling its picture, turned 45 degrees, reaches
    // 70.7 with room 50, so s is about 0.707.
    double s = 1;
    if (reachX > 0)
        s = std::min(s, roomX / reachX);
    if (reachY > 0)
        s = std::min(s, roomY / reachY);
    if (s >= 1)
        return crop;
    return QRectF(c.x() - a * s, c.y() - b * s, 2 * a * s, 2 * b * s);
}
