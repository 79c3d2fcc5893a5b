/*
 * Keeps a layer's original bounds apart from its possibly smaller backing bounds. Callers set
 * bounds and transform in original terms; adaptTransform() makes up for the reduction, and the
 * convert methods translate coordinates between the two spaces.
 */
#include "RVRestrictedBoundsLayer.h"

#include <algorithm>
#include <cmath>

void RVRestrictedBoundsLayer::setOBounds(const QRectF& bounds)
{
    if (bounds == m_oBounds)
        return;
    m_oBounds = bounds;
    // One factor serves both axes, which keeps the proportions, and starting at 1 means the
    // backing is never enlarged. A width of twice kMaxBackingSide, with a smaller height, halves
    // both sides.
    double s = 1.0;
    if (bounds.width() > 0)
        s = std::min(s, kMaxBackingSide / bounds.width());
    if (bounds.height() > 0)
        s = std::min(s, kMaxBackingSide / bounds.height());
    setBounds(QRectF(std::round(bounds.x() * s), std::round(bounds.y() * s),
                     std::round(bounds.width() * s), std::round(bounds.height() * s)));
    // The backing scale changed with the bounds: re-adapt, or an unchanged original transform
    // would show the reduced backing at its reduced size.
    setTransform(adaptTransform(m_oTransform));
}

void RVRestrictedBoundsLayer::setOTransform(const QTransform& transform)
{
    if (transform == m_oTransform)
        return;
    m_oTransform = transform;
    setTransform(adaptTransform(transform));
}

QTransform RVRestrictedBoundsLayer::adaptTransform(const QTransform& transform) const
{
    // With a backing half the original size, an original scale of 0.5 becomes 1.0 here, so the
    // size shown stays the same.
    const QRectF b = bounds();
    if (b.width() <= 0 || b.height() <= 0)
        return transform;
    return transform * QTransform::fromScale(m_oBounds.width() / b.width(), m_oBounds.height() / b.height());
}

// The factors are taken per axis from the actual bounds because rounding can make them differ
// slightly. An empty backing axis gets 1, so its coordinates pass through unchanged.
QSizeF RVRestrictedBoundsLayer::toOriginalFactors() const
{
    const QRectF b = bounds();
    return QSizeF(b.width() > 0 ? m_oBounds.width() / b.width() : 1.0,
                  b.height() > 0 ? m_oBounds.height() / b.height() : 1.0);
}

QRectF RVRestrictedBoundsLayer::convertRectToOriginal(const QRectF& r) const
{
    const QSizeF f = toOriginalFactors();
    return QRectF(r.x() * f.width(), r.y() * f.height(), r.width() * f.width(), r.height() * f.height());
}

QPointF RVRestrictedBoundsLayer::convertPointToOriginal(const QPointF& p) const
{
    const QSizeF f = toOriginalFactors();
    return QPointF(p.x() * f.width(), p.y() * f.height());
}

QRectF RVRestrictedBoundsLayer::convertRectFromOriginal(const QRectF& r) const
{
    const QSizeF f = toOriginalFactors();
    return QRectF(r.x() / f.width(), r.y() / f.height(), r.width() / f.width(), r.height() / f.height());
}

QPointF RVRestrictedBoundsLayer::convertPointFromOriginal(const QPointF& p) const
{
    const QSizeF f = toOriginalFactors();
    return QPointF(p.x() / f.width(), p.y() / f.height());
}
