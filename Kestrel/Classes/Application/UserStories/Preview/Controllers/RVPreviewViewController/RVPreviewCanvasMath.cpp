/*
 * Turns zoom data, typed sizes and picture positions into plain values, with no state kept between
 * calls. Displayed positions reach the stored image through the switch in ConvertGradientValues,
 * and RVDisplayedPositionForSunShift holds its inverse as a second switch, so the two must change
 * together. The crop form of the radial conversion builds its map with RVCroppedPictureToImage and
 * hands over to the transform form. Unusable input gives a neutral result, such as no action,
 * zeros, an identity or the unchanged gradient.
 */
#include "RVPreviewCanvasMath.h"

#include "Service/Protocols/RVAppStateNotifications.h"
#include "Service/Settings/RVTransformSettings.h"

#include <algorithm>
#include <cmath>

// A missing type reads as -1 and falls to the default, so the command stays None.
RVZoomCommand RVZoomCommandForUserInfo(const QVariantMap& info)
{
    RVZoomCommand c;
    switch (info.value(kRVZoomTypeKey, -1).toLongLong()) {
    case 0: c.action = RVZoomCommand::ZoomIn; break;
    case 1: c.action = RVZoomCommand::ZoomOut; break;
    case 2: c.action = RVZoomCommand::ActualSize; break;
    case 3:
        c.action = RVZoomCommand::Fit;
        c.animated = info.contains(kRVZoomAnimatedKey) ? info.value(kRVZoomAnimatedKey).toBool() : true;
        break;
    case 4: c.action = RVZoomCommand::Percentage; c.percent = 200; break;
    case 5: {
        const double percent = info.value(kRVZoomPercentKey).toDouble();
        // A missing percent reads as 0 and leaves the action None, so the view never gets a zero
        // or negative zoom.
        if (percent > 0) {
            c.action = RVZoomCommand::Percentage;
            c.percent = percent;
        }
        break;
    }
    default: break;
    }
    return c;
}

QSizeF RVTransformBarSize(QSizeF current, double r, bool locked, std::optional<double> width, std::optional<double> height)
{
    double w = current.width(), h = current.height();
    // A ratio of 0 or less counts as unlocked, which keeps the divisions by r below defined.
    const bool ratio = locked && r > 0;
    if (width) {
        w = *width;
        if (ratio) {
            // With r = 1.5 a typed width of 300 gives a height of 200. With r = 4 a width of 1
            // rounds the height to 0, so the size becomes 4 x 1.
            h = std::round(w / r);
            if (h == 0) {
                h = 1;
                w = r;
            }
        }
    }
    // Runs after the width, so when both are given under the lock, the height decides the final
    // size.
    if (height) {
        h = *height;
        if (ratio) {
            w = std::round(h * r);
            if (w == 0) {
                w = 1;
                h = 1 / r;
            }
        }
    }
    return {w, h};
}

// Angles are not wrapped to one turn. For orientation 6 the displayed point (0.2, 0.3) is stored
// at (0.7, 0.2).
RVGradientValues ConvertGradientValues(std::int64_t orientation, const RVGradientValues& v)
{
    constexpr double pi = 3.141592653589793, halfPi = 1.5707963267948966, threeHalfPi = 4.71238898038469;
    const double a = v[0], x = v[1], y = v[2];
    switch (orientation) {
    case 1: return {a, x, y};
    case 2: return {-a, 1 - x, y};
    case 3: return {a + pi, 1 - x, 1 - y};
    case 4: return {pi - a, x, 1 - y};
    case 5: return {threeHalfPi - a, 1 - y, 1 - x};
    case 6: return {a + threeHalfPi, 1 - y, x};
    case 7: return {halfPi - a, y, x};
    case 8: return {a + halfPi, y, 1 - x};
    default: return {0, 0, 0};
    }
}

// The vertical shift counts down from the top: stored (0.7, 0.2) gives shifts of 70 and 80.
RVSunShift RVSunShiftForDisplayedPosition(std::int64_t orientation, QPointF position)
{
    const RVGradientValues stored = ConvertGradientValues(orientation, {0, position.x(), position.y()});
    return {100 * stored[1], 100 - 100 * stored[2]};
}

// Solves the orientation switch for x and y: shifts 70 and 80 under orientation 6 give u = 0.7, w
// = 0.2 and again (0.2, 0.3).
QPointF RVDisplayedPositionForSunShift(std::int64_t orientation, RVSunShift shift)
{
    const double u = shift.horizontal / 100, w = 1 - shift.vertical / 100;
    switch (orientation) {
    case 1: return {u, w};
    case 2: return {1 - u, w};
    case 3: return {1 - u, 1 - w};
    case 4: return {u, 1 - w};
    case 5: return {1 - w, 1 - u};
    case 6: return {w, 1 - u};
    case 7: return {w, u};
    case 8: return {1 - w, u};
    default: return {0, 0};
    }
}

std::optional<RVTransformFrame> RVTransformFrameFitToCorners(QPointF topLeft, QPointF bottomLeft, QPointF bottomRight,
                                                             QSizeF bounds)
{
    if (bounds.isEmpty())
        return std::nullopt;
    const QPointF across = bottomRight - bottomLeft;
    const QPointF up = topLeft - bottomLeft;
    const double width = std::hypot(across.x(), across.y());
    const double height = std::hypot(up.x(), up.y());
    if (width == 0 || height == 0)
        return std::nullopt;
    RVTransformFrame f;
    // A left-handed pair of edges is a mirrored frame: the mirror is taken out of the turn.
    const RVLayerPlacement::RVAxesTurn turn = RVLayerPlacement::axesTurn(across, up);
    f.angle = turn.degrees * M_PI / 180;
    // A mirror is kept as a negative width or height, since the angle no longer carries it.
    f.size = QSizeF((turn.mirroredX ? -width : width) / bounds.width(), (turn.mirroredY ? -height : height) / bounds.height());
    const QPointF centre = (topLeft + bottomRight) / 2;   // halfway along the diagonal
    f.center = QPointF(centre.x() / bounds.width(), centre.y() / bounds.height());
    return f;
}

QTransform RVCroppedPictureToImage(const QRectF& crop, double r)
{
    if (crop.isEmpty())
        return {};
    const QPointF half(crop.width() * 0.5, crop.height() * 0.5);
    QTransform turn;
    turn.rotateRadians(r);
    // QTransform products apply from left to right: centre to origin, turn, then out to the crop's
    // place. For a 200 x 100 crop at (100, 50), the centre (100, 50) lands on (200, 100) at every
    // angle.
    return QTransform::fromTranslate(-half.x(), -half.y()) * turn
           * QTransform::fromTranslate(half.x() + crop.x(), half.y() + crop.y());
}

RVRadialGradientGeometry RVRadialGradientOverImage(const RVRadialGradientGeometry& g, const QRectF& crop, double r,
                                                   QSizeF image)
{
    if (crop.isEmpty() || image.isEmpty() || (r == 0 && crop == QRectF(QPointF(0, 0), image)))
        return g;
    return RVRadialGradientOverImage(g, RVCroppedPictureToImage(crop, r), crop.size(), image);
}

RVRadialGradientGeometry RVRadialGradientOverImage(const RVRadialGradientGeometry& g, const QTransform& map, QSizeF control,
                                                   QSizeF image)
{
    // A mirrored or collapsed map has no positive determinant, and the square root below needs
    // one.
    if (control.isEmpty() || image.isEmpty() || !map.isAffine() || map.determinant() <= 0)
        return g;
    const QPointF p = map.map(QPointF(g.origin.x() * control.width(), g.origin.y() * control.height()));
    // Radii are fractions of the shorter side: of the control's, then of the image's.
    const double scale = std::sqrt(map.determinant()) * std::min(control.width(), control.height())
                         / std::min(image.width(), image.height());
    return {g.tilt + std::atan2(map.m12(), map.m11()), QPointF(p.x() / image.width(), p.y() / image.height()),
            g.innerRadius * scale, g.outerRadius * scale};
}
