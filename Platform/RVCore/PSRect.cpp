/*
 * Does the geometry of dragging a crop rectangle: moving it, resizing it against a fixed side or
 * corner, and fitting it into bounds. The ratio is settled at creation, and zero there means
 * unconstrained, so later steps test only whether it is positive. Resizing and moving do not look
 * at any bounds; constrainByRect() applies them as a separate step.
 */
#include "RVCore/PSRect.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<PSRect> PSRect::rectWithCGRect(const QRectF& rect, PSAspectRatio aspectRatio)
{
    auto r = std::make_shared<PSRect>();
    r->m_rect = rect.normalized();
    // A 300×200 rectangle resolves to 1.5; one without height falls back to freeform rather than
    // divide by zero.
    if (aspectRatio == PSAspectRatioOriginal || aspectRatio == PSAspectRatioTransposed)
        r->m_aspectRatio = r->m_rect.height() > 0 ? r->m_rect.width() / r->m_rect.height() : PSAspectRatioFreeform;
    else
        r->m_aspectRatio = aspectRatio > 0 ? aspectRatio : PSAspectRatioFreeform;
    return r;
}

void PSRect::getCGRect(QRectF* rect, double* rotation) const
{
    if (rect)
        *rect = m_rect;
    if (rotation)
        *rotation = m_rotation;
}

void PSRect::addTranslation(QPointF delta)
{
    m_rect.translate(delta);
}

void PSRect::addOffset(QPointF offset)
{
    // Positive offsets grow the rectangle whichever handle is held, so callers turn a leftward or
    // upward drag into that sense. The floor of 1 keeps the sides from collapsing or flipping.
    double w = std::max(1.0, m_rect.width() + offset.x());
    double h = std::max(1.0, m_rect.height() + offset.y());
    // With ratio 1.5, a corner offset of (30, 40) on 300×200 compares 30 with 40×1.5 = 60; height
    // drives, giving 360×240.
    if (m_aspectRatio > 0) {
        // The edge handles drive one side; corners follow the larger change.
        const bool horizontalOnly = m_anchor == Left || m_anchor == Right;
        const bool verticalOnly = m_anchor == Top || m_anchor == Bottom;
        if (horizontalOnly || (!verticalOnly && std::abs(offset.x()) >= std::abs(offset.y() * m_aspectRatio)))
            h = w / m_aspectRatio;
        else
            w = h * m_aspectRatio;
    }
    const QRectF old = m_rect;
    QRectF r(0, 0, w, h);
    switch (m_anchor) {
    case RightTop: r.moveBottomLeft(old.bottomLeft()); break;
    case RightBottom: r.moveTopLeft(old.topLeft()); break;
    case LeftBottom: r.moveTopRight(old.topRight()); break;
    case LeftTop: r.moveBottomRight(old.bottomRight()); break;
    // An edge handle has no fixed corner, so any change in the other dimension is split evenly
    // about the old centre line.
    case Right: r.moveTopLeft(QPointF(old.left(), old.center().y() - h / 2)); break;
    case Left: r.moveTopRight(QPointF(old.right(), old.center().y() - h / 2)); break;
    case Top: r.moveBottomLeft(QPointF(old.center().x() - w / 2, old.bottom())); break;
    case Bottom: r.moveTopLeft(QPointF(old.center().x() - w / 2, old.top())); break;
    default: r.moveCenter(old.center()); break;
    }
    m_rect = r;
}

void PSRect::constrainByRect(const QRectF& bounds, double minSide)
{
    if (bounds.isEmpty())
        return;
    double w = std::min(m_rect.width(), bounds.width());
    double h = std::min(m_rect.height(), bounds.height());
    // At ratio 1.5, 300×200 in bounds of 240×400 is first cut to 240×200; 1.2 is below 1.5, so the
    // height drops to 160.
    if (m_aspectRatio > 0) {
        // Shrink to fit while keeping the ratio.
        if (w / h > m_aspectRatio)
            w = h * m_aspectRatio;
        else
            h = w / m_aspectRatio;
    }
    // Capping the minimum at the bounds keeps the upper limits passed to std::clamp below from
    // falling under the lower ones.
    const double minW = std::min(minSide, bounds.width());
    const double minH = std::min(minSide, bounds.height());
    w = std::max(w, minW);
    h = std::max(h, minH);
    double x = std::clamp(m_rect.x(), bounds.left(), bounds.right() - w);
    double y = std::clamp(m_rect.y(), bounds.top(), bounds.bottom() - h);
    m_rect = QRectF(x, y, w, h);
}
