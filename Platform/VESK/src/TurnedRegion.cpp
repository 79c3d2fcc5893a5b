#include "TurnedRegion.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vesk {

using vips::VImage;

QRect turnedInput(const QRectF& region, double angle, QPointF centre)
{
    // The image point under frame point q is R^T (q - c) + c, R the clockwise turn.
    const double c = std::cos(angle), s = std::sin(angle);
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (const QPointF& q : {region.topLeft(), region.topRight(), region.bottomLeft(), region.bottomRight()}) {
        const QPointF d = q - centre;
        const QPointF p(c * d.x() + s * d.y() + centre.x(), -s * d.x() + c * d.y() + centre.y());
        left = std::min(left, p.x());
        top = std::min(top, p.y());
        right = std::max(right, p.x());
        bottom = std::max(bottom, p.y());
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom)).adjusted(-1, -1, 1, 1).toAlignedRect();
}

VImage turnedArea(const VImage& scaled, QPointF origin, double scale, QPointF centre, double angle, const QRect& area)
{
    const double c = std::cos(angle), s = std::sin(angle);
    const QPointF out = centre * scale;
    const QPointF in = out - origin;
    // Rows run down, so a clockwise turn is the plain rotation matrix.
    return scaled.affine({c, -s, s, c}, VImage::option()
                                            ->set("idx", -in.x())->set("idy", -in.y())
                                            ->set("odx", out.x())->set("ody", out.y())
                                            ->set("oarea", std::vector<int>{area.x(), area.y(), area.width(), area.height()}));
}

} // namespace vesk
