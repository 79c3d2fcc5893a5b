/*
 * Fits an affine transform to three point pairs, reads scale and rotation out of a transform, and
 * traces rectangles with selected corners rounded. Transforms follow Qt's layout, where x' = m11*x
 * + m21*y + dx.
 */
#include "RVServices/RVSGeometry.h"

#include <algorithm>
#include <cmath>

QTransform affineTransformForTransformPoints(const std::array<QPointF, 3>& from, const std::array<QPointF, 3>& to, bool* ok)
{
    // Solve [x y 1] * M = [x' y'] for the six entries, by Cramer's rule on the source triangle.
    const double x0 = from[0].x(), y0 = from[0].y();
    const double x1 = from[1].x(), y1 = from[1].y();
    const double x2 = from[2].x(), y2 = from[2].y();
    // Twice the signed area of the source triangle, so zero for points on one line: (0,0), (1,1),
    // (2,2) gives 1*2 - 2*1 = 0.
    const double det = x0 * (y1 - y2) - y0 * (x1 - x2) + (x1 * y2 - x2 * y1);
    // The determinant grows with the square of the coordinates, so the tolerance does too: 1e-6
    // for coordinates up to 1000.
    const double scale = std::max({1.0, std::abs(x0), std::abs(y0), std::abs(x1), std::abs(y1), std::abs(x2), std::abs(y2)});
    if (!std::isfinite(det) || std::abs(det) <= 1e-12 * scale * scale) {
        if (ok)
            *ok = false;
        return {};
    }
    // Finds a, b, c with u = a*x + b*y + c at the source points, one target coordinate per call.
    // Points (0,0), (1,0), (0,1) with u = 5, 7, 5 give 2, 0, 5.
    auto solve = [&](double u0, double u1, double u2, double& a, double& b, double& c) {
        a = (u0 * (y1 - y2) - y0 * (u1 - u2) + (u1 * y2 - u2 * y1)) / det;
        b = (x0 * (u1 - u2) - u0 * (x1 - x2) + (x1 * u2 - x2 * u1)) / det;
        c = (x0 * (y1 * u2 - y2 * u1) - y0 * (x1 * u2 - x2 * u1) + u0 * (x1 * y2 - x2 * y1)) / det;
    };
    double m11, m21, dx, m12, m22, dy;
    solve(to[0].x(), to[1].x(), to[2].x(), m11, m21, dx);
    solve(to[0].y(), to[1].y(), to[2].y(), m12, m22, dy);
    if (ok)
        *ok = true;
    return QTransform(m11, m12, m21, m22, dx, dy);
}

void obtainScale(const QTransform& t, double* scale, double* rotation)
{
    // Measured on the image of the x axis alone: m11 = 0, m12 = 2 reads as scale 2, rotation pi/2.
    if (scale)
        *scale = std::hypot(t.m11(), t.m12());
    if (rotation)
        *rotation = std::atan2(t.m12(), t.m11());
}

QPainterPath roundedCorners(const QRectF& rect, unsigned corners, double cornerRadius)
{
    QPainterPath path;
    const QRectF r = rect.normalized();
    // Normalizing first keeps the upper bound from going negative, which std::clamp does not
    // allow. A 100 by 40 rectangle asked for 30 gets 20.
    const double radius = std::clamp(cornerRadius, 0.0, std::min(r.width(), r.height()) / 2);
    auto radiusFor = [&](RVCorner c) { return (corners & c) ? radius : 0.0; };
    const double tl = radiusFor(RVCornerTopLeft), tr = radiusFor(RVCornerTopRight);
    const double bl = radiusFor(RVCornerBottomLeft), br = radiusFor(RVCornerBottomRight);
    path.moveTo(r.left() + tl, r.top());
    path.lineTo(r.right() - tr, r.top());
    // Qt measures arc angles counter-clockwise from three o'clock, so the -90 sweeps keep the
    // outline clockwise on screen.
    if (tr > 0)
        path.arcTo(QRectF(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr), 90, -90);
    path.lineTo(r.right(), r.bottom() - br);
    if (br > 0)
        path.arcTo(QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(r.left() + bl, r.bottom());
    if (bl > 0)
        path.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(r.left(), r.top() + tl);
    if (tl > 0)
        path.arcTo(QRectF(r.left(), r.top(), 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    return path;
}
