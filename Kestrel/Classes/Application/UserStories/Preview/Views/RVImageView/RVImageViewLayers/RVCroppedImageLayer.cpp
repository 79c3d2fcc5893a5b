/*
 * Relates the image's frame to the rotating layer's bounds to derive the visible part, the scales
 * and the pan corrections. Without a rotating layer those bounds are empty; without a view the
 * contents scale counts as 1. A pan runs through updatePosition(), newPosition() and
 * offsetForFrame(), which work on the frame in the rotating layer's space. isParametersNotChange()
 * compares the current geometry with the snapshot that updatePreviuosParameters() last stored.
 */
#include "RVCroppedImageLayer.h"

#include "../Layers/RVLayerTransaction.h"

#include <algorithm>
#include <cmath>

QRectF RVCroppedImageLayer::containerBounds() const
{
    return rotatingLayer() ? rotatingLayer()->bounds() : QRectF();
}

double RVCroppedImageLayer::viewContentsScale() const
{
    return viewLayer() ? viewLayer()->contentsScale() : 1.0;
}

// The far edge is rounded up from the already rounded origin, so the result has whole coordinates:
// x 10.4 and width 20.3 give origin 10 and width ceil(30.3) - 10 = 21.
QRectF RVCroppedImageLayer::overlayerFrame() const
{
    const QRectF i = containerBounds().intersected(frame());
    const QPointF origin(std::round(i.x()), std::round(i.y()));
    return QRectF(origin, QSizeF(std::ceil(origin.x() + i.width()) - origin.x(),
                                 std::ceil(origin.y() + i.height()) - origin.y()));
}

// Includes the contents scale, unlike currentScale(). A 1080×880 container and a 2000×1000 image
// give min(1000/2000, 800/1000) = 0.5, or 1.0 at contents scale 2.
double RVCroppedImageLayer::fitToContainerScale() const
{
    const QRectF b = containerBounds();
    const QRectF o = oBounds();
    return std::min((b.width() - 2 * kPanMargin) / o.width(), (b.height() - 2 * kPanMargin) / o.height())
         * viewContentsScale();
}

QRectF RVCroppedImageLayer::getVisibleRegionWithAppliedRounding(bool rounding) const
{
    if (containerBounds().contains(frame()))
        return oBounds();
    const RVLayer* view = viewLayer();
    if (!view)
        return oBounds();
    // The view's bounds first become backing coordinates of this layer, then original image
    // coordinates.
    QRectF r = convertRectToOriginal(convertRectFrom(view->bounds(), view));
    if (rounding)
        r = QRectF(std::ceil(r.x()), std::ceil(r.y()), std::ceil(r.width()), std::ceil(r.height()));
    // Rounding up can push the region past the image's edge; the intersection trims it back.
    return r.intersected(oBounds());
}

QSizeF RVCroppedImageLayer::visibleSize() const
{
    const double cs = viewContentsScale();
    const QSizeF frameSize = overlayerFrame().size() * cs;
    const QSizeF region = visibleRegion().size();
    // When zoomed in so far that the region has fewer image pixels than the screen area on either
    // axis, the region's own size is enough.
    if (region.width() < frameSize.width() || region.height() < frameSize.height())
        return QSizeF(std::round(region.width()), std::round(region.height()));
    return frameSize;
}

double RVCroppedImageLayer::visibleSizeScale() const
{
    const double w = visibleSize().width();
    return w > 0 ? overlayerFrame().width() * viewContentsScale() / w : 0;
}

bool RVCroppedImageLayer::isAnimating() const
{
    // A running "contents" animation does not count, as it leaves the geometry alone.
    for (const QString& key : animationKeys())
        if (key != QLatin1String("contents"))
            return true;
    return false;
}

// Returns the shift that brings a frame within the pan limits, each axis on its own. An axis
// shorter than the container is centred; a longer one may leave a gap of at most kPanMargin at
// either end. With the container starting at 0 and a longer frame at 100, the shift is 40 - 100 +
// 0 = -60, which leaves the frame at 40.
QPointF RVCroppedImageLayer::offsetForFrame(const QRectF& r) const
{
    const QRectF b = containerBounds();
    auto axis = [](double bMin, double bSize, double rMin, double rSize) {
        if (rSize < bSize)
            return (bSize - rSize) / 2 - rMin;
        if (bMin < rMin - kPanMargin)
            return kPanMargin - rMin + bMin;
        if (bMin + bSize > rMin + rSize + kPanMargin)
            return bMin + bSize - (rMin + rSize) - kPanMargin;
        return 0.0;
    };
    return QPointF(axis(b.x(), b.width(), r.x(), r.width()), axis(b.y(), b.height(), r.y(), r.height()));
}

QPointF RVCroppedImageLayer::newPosition(const QPointF& p) const
{
    // Moving the position only translates the frame, so the frame at p is known without setting it
    // first.
    return p + offsetForFrame(frame().translated(p - position()));
}

void RVCroppedImageLayer::updatePosition(const QPointF& p)
{
    RunNoAnimationBlock([&] { setPosition(newPosition(p)); });
}

// True if either axis can move the way d points; a zero component never counts. A positive width
// asks whether the left edge is still at or before the 40-point limit.
bool RVCroppedImageLayer::canMoveInOffsetDirection(const QSizeF& d) const
{
    const QRectF b = containerBounds();
    const QRectF f = frame();
    if (b.contains(f))
        return false;
    bool vertical = false;
    if (d.height() > 0)
        vertical = f.top() <= b.top() + kPanMargin;
    else if (d.height() < 0)
        vertical = f.bottom() >= b.bottom() - kPanMargin;
    bool horizontal = false;
    if (d.width() > 0)
        horizontal = f.left() <= b.left() + kPanMargin;
    else if (d.width() < 0)
        horizontal = f.right() >= b.right() - kPanMargin;
    return vertical || horizontal;
}

bool RVCroppedImageLayer::isImageMoveable() const
{
    return canMoveInOffsetDirection(QSizeF(1, 0)) || canMoveInOffsetDirection(QSizeF(-1, 0))
        || canMoveInOffsetDirection(QSizeF(0, 1)) || canMoveInOffsetDirection(QSizeF(0, -1));
}

QPointF RVCroppedImageLayer::anchorPointForVisibleCenter() const
{
    const QRectF f = frame();
    if (f.width() == 0 || f.height() == 0)
        return QPointF(0, 0);
    const QRectF b = containerBounds();
    const QPointF c = b.topLeft() + QPointF(b.width() / 2, b.height() / 2) + b.topLeft() - f.topLeft();
    return QPointF(c.x() / f.width(), c.y() / f.height());
}

QPointF RVCroppedImageLayer::adjustedDeltaForDeltaPoint(const QPointF& d) const
{
    const RVLayer* view = viewLayer();
    const RVLayer* rotating = rotatingLayer();
    if (!view || !rotating)
        return QPointF(d.x(), d.y());
    // Converting two points and subtracting them cancels the offset between the layers and keeps
    // only turn and scale. The y sign is flipped going in and flipped back coming out, so with no
    // turn or scale the result equals d.
    const QPointF a = view->convertPointTo(QPointF(0, 0), rotating);
    const QPointF b = view->convertPointTo(QPointF(d.x(), -d.y()), rotating);
    return QPointF(b.x() - a.x(), a.y() - b.y());
}

void RVCroppedImageLayer::updatePreviuosParameters()
{
    m_previuosParameters = Parameters{overlayerFrame(), visibleRegion(), currentScale() * viewContentsScale()};
}

bool RVCroppedImageLayer::isParametersNotChange() const
{
    // The stored scale already includes the contents scale, so the current one must be multiplied
    // too; a changed contents scale therefore counts as a change.
    return visibleRegion() == m_previuosParameters.visibleRegion
        && overlayerFrame() == m_previuosParameters.overlayerFrame
        && currentScale() * viewContentsScale() == m_previuosParameters.currentScale;
}
