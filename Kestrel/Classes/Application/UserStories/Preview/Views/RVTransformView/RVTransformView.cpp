/*
 * Keeps a rotated and possibly mirrored frame as a relative centre, a relative size and an angle,
 * and turns pointer steps into changes of these three. A press picks a handle, a move or a turn
 * and freezes the points that the drag is measured from; each drag step then derives the new
 * geometry and calls the event callback. The setters only repaint, so a host can place the frame
 * without hearing its own change back. Sizes are multiplied by the view's sides before any
 * rotation, since turning fractions would skew the frame in a view that is not square.
 */
#include "RVTransformView.h"

#include "Controllers/RVPreviewViewController/RVPreviewCanvasMath.h"

#include "RVFoundation/RVLog.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

// Position in a frame of side 1 about its centre, with y up. The numbers run clockwise from the
// top left, so odd types are corners and even types are edges, which the drag and paint code
// relies on.
QPointF RVTransformView::unitPositionForType(int type)
{
    switch (type) {
    case 1: return {-0.5, 0.5};
    case 2: return {0, 0.5};
    case 3: return {0.5, 0.5};
    case 4: return {0.5, 0};
    case 5: return {0.5, -0.5};
    case 6: return {0, -0.5};
    case 7: return {-0.5, -0.5};
    case 8: return {-0.5, 0};
    default:
        RV_LOG_ERROR(QStringLiteral("Unsupported control point type."));
        return {0, 0};
    }
}

int RVTransformView::oppositeType(int type)
{
    // Four steps round the ring of eight: 1 gives 5, 5 gives 1, and 8 gives 11 % 8 + 1 = 4.
    return type >= 1 && type <= 8 ? (type + 3) % 8 + 1 : 0;
}

RVTransformView::RVTransformView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
}

void RVTransformView::setCenter(QPointF center)
{
    if (center != m_center) {
        m_center = center;
        update();
    }
}

void RVTransformView::setFrameSize(QSizeF size)
{
    if (size != m_size) {
        m_size = size;
        update();
    }
}

void RVTransformView::setAngle(double angle)
{
    if (angle != m_angle) {
        m_angle = angle;
        update();
    }
}

QTransform RVTransformView::frameTransform(QPointF center) const
{
    QTransform t;
    // A mapped point is turned first and then moved, although the calls read the other way round.
    // With y up, a positive angle turns counter-clockwise.
    t.translate(center.x() * width(), center.y() * height());
    t.rotateRadians(m_angle);
    return t;
}

QPointF RVTransformView::localPosition(int type) const
{
    const QPointF u = unitPositionForType(type);
    // A negative width or height swaps the sides here, so a mirrored frame has its "left" handles
    // on the right.
    return {u.x() * m_size.width() * width(), u.y() * m_size.height() * height()};
}

QPointF RVTransformView::absoluteCenter() const
{
    return {m_center.x() * width(), m_center.y() * height()};
}

QPointF RVTransformView::handlePosition(int type) const
{
    return frameTransform(m_center).map(localPosition(type));
}

bool RVTransformView::adjustParametersForPoints(const QMap<int, QPointF>& points)
{
    // Three corners (top left, bottom left, bottom right) settle the frame. On failure, centre,
    // size and angle all keep their former values.
    if (!points.contains(1) || !points.contains(7) || !points.contains(5)) {
        RV_LOG_ERROR(QStringLiteral("Could not adjust parameters."));
        return false;
    }
    const auto frame = RVTransformFrameFitToCorners(points.value(1), points.value(7), points.value(5), size());
    if (!frame) {
        RV_LOG_ERROR(QStringLiteral("Could not adjust parameters."));
        return false;
    }
    setCenter(frame->center);
    setFrameSize(frame->size);
    setAngle(frame->angle);
    return true;
}

void RVTransformView::pressAt(QPointF p)
{
    m_startDragLocation = p;
    m_dragType = 0;
    m_dragging = m_rotating = false;
    // Handles come before the inside and outside tests, and where small frames make them overlap,
    // the lowest number wins.
    for (int type = 1; type <= 8; ++type) {
        const QPointF h = handlePosition(type);
        if (std::abs(p.x() - h.x()) <= m_handleRadius && std::abs(p.y() - h.y()) <= m_handleRadius) {
            m_dragType = type;
            m_dragging = true;
            m_dragPointStartLocation = h;
            // Kept from the press on, as this is the point that stays fixed while the opposite
            // handle is dragged.
            m_oppositePointStartLocation = handlePosition(oppositeType(type));
            return;
        }
    }
    if (!rect().contains(QPoint(int(p.x()), int(height() - p.y()))))
        return;
    m_dragging = true;
    m_dragPointStartLocation = absoluteCenter();
    // Taken back into the unrotated frame, inside or outside becomes a plain rectangle test. The
    // rectangle is normalized because a mirrored frame has negative sides.
    const QPointF local = frameTransform(m_center).inverted().map(p);
    const QRectF frame = QRectF(localPosition(7), localPosition(3)).normalized();
    m_rotating = !frame.contains(local);
}

void RVTransformView::dragTo(QPointF p)
{
    if (!m_dragging)
        return;
    const double W = width(), H = height();
    if (W <= 0 || H <= 0)
        return;
    if (!m_dragType && !m_rotating) {
        // Measured from the press and not from the last step, so rounding does not build up.
        const QPointF c = m_dragPointStartLocation + (p - m_startDragLocation);
        setCenter(QPointF(c.x() / W, c.y() / H));
    } else if (!m_dragType) {
        const QPointF a = p - m_dragPointStartLocation, b = m_startDragLocation - m_dragPointStartLocation;
        const double la = std::hypot(a.x(), a.y()), lb = std::hypot(b.x(), b.y());
        // At the centre itself the turn is undefined: the angle stays.
        if (la > 0 && lb > 0) {
            // Cross product over both lengths, the sine of the turn from the last pointer place to
            // this one. From (100, 0) to (80, 60) about the centre it is 6000 / 10000 = 0.6, a
            // turn of about 0.64 radians. The clamp keeps rounding from pushing asin out of its
            // range.
            const double s = std::clamp((a.y() * b.x() - a.x() * b.y()) / (la * lb), -1.0, 1.0);
            setAngle(m_angle + std::asin(s));
        }
        // The next step measures from here, because the angle has already taken in this part of
        // the turn.
        m_startDragLocation = p;
    } else {
        const int t = m_dragType;
        const double rho = m_aspectRatio == 0 ? 1 : m_aspectRatio;
        // Direction the handle may slide along, in the frame's own axes: the diagonal for a
        // corner, one axis for an edge. Its sign does not matter to the projection below, so
        // opposite corners share a line.
        QPointF d(rho, 1);
        if (t == 4 || t == 8)
            d.setY(0);
        if (t == 2 || t == 6)
            d.setX(0);
        if (t == 1 || t == 5)
            d.setX(-d.x());
        // A mirrored side has its handles on the other side of the centre.
        if (m_size.width() < 0)
            d.setX(-d.x());
        if (m_size.height() < 0)
            d.setY(-d.y());
        d = QTransform().rotateRadians(m_angle).map(d);
        const double len = std::hypot(d.x(), d.y());
        if (len != 0)
            d /= len;
        const bool corner = t % 2 == 1;
        const bool free = corner && !m_locked;
        const QPointF moved = p - m_startDragLocation;
        // A free corner follows the pointer; the others keep only the part of the movement along
        // d. A locked corner with ratio 2 and no rotation, pulled by (10, 0), moves by (8, 4).
        const QPointF handle = free ? m_dragPointStartLocation + moved
                                    : m_dragPointStartLocation + (moved.x() * d.x() + moved.y() * d.y()) * d;
        const QPointF c = (handle + m_oppositePointStartLocation) / 2;
        const QPointF centre(c.x() / W, c.y() / H);
        // Seen from the new centre, the handle lies half a size away, hence the factor 2 below.
        // With W = 1000, the left edge at 300 and the right handle pulled to 700, the centre is
        // 500 and the width 0.4. Pulled to 200, past the fixed edge, the centre is 250 and the
        // width -0.1: the frame is mirrored.
        const QPointF h = frameTransform(centre).inverted().map(handle);
        QSizeF size = m_size;
        switch (t) {
        case 1: size = QSizeF(-2 * h.x() / W, 2 * h.y() / H); break;
        case 3: size = QSizeF(2 * h.x() / W, 2 * h.y() / H); break;
        case 5: size = QSizeF(2 * h.x() / W, -2 * h.y() / H); break;
        case 7: size = QSizeF(-2 * h.x() / W, -2 * h.y() / H); break;
        case 2:
        case 6:
            size.setHeight((t == 2 ? 2 : -2) * h.y() / H);
            // The ratio holds between lengths in view units, not fractions: with H = 500, W =
            // 1000, height 0.4 and ratio 2, the width is 200 * 2 / 1000 = 0.4. It changes evenly
            // on both sides of the centre.
            if (m_locked)
                size.setWidth(size.height() * H * m_aspectRatio / W);
            break;
        case 4:
        case 8:
            size.setWidth((t == 4 ? 2 : -2) * h.x() / W);
            if (m_locked && m_aspectRatio != 0)
                size.setHeight(size.width() * W / m_aspectRatio / H);
            break;
        }
        setCenter(centre);
        setFrameSize(size);
    }
    if (m_callback)
        m_callback();
}

void RVTransformView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // View coordinates have y up.
    painter.translate(0, height());
    painter.scale(1, -1);
    // Combined with the flip above instead of replacing it, so the frame's own coordinates also
    // have y up.
    painter.setTransform(frameTransform(m_center), true);
    const double w = std::abs(m_size.width() * width()), h = std::abs(m_size.height() * height());
    QPen dashed(Qt::white, m_lineWidth);
    dashed.setDashPattern({5, 5});
    dashed.setDashOffset(m_dashPhase);
    painter.setPen(dashed);
    painter.drawRect(QRectF(-w / 2 + 1, -h / 2 + 1, w - 2, h - 2));
    painter.setPen(QPen(m_handleColour, 2 * m_lineWidth));
    for (int type = 1; type <= 8; ++type) {
        // Outwards from the centre to where the handle is, which a mirrored side swaps.
        const QPointF at = localPosition(type);
        const QPointF out(at.x() > 0 ? 1 : at.x() < 0 ? -1 : 0, at.y() > 0 ? 1 : at.y() < 0 ? -1 : 0);
        const QPointF a = at + out * m_lineWidth;
        if (type % 2 == 1) {
            // Brackets along both edges of the corner.
            painter.drawLine(a, a - QPointF(out.x() * 17, 0));
            painter.drawLine(a, a - QPointF(0, out.y() * 17));
        } else if (out.x() == 0) {
            painter.drawLine(a - QPointF(16, 0), a + QPointF(16, 0));
        } else {
            painter.drawLine(a - QPointF(0, 16), a + QPointF(0, 16));
        }
    }
}

void RVTransformView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    pressAt(viewPoint(event->position()));
    if (m_dragging)
        setCursor(m_dragType ? Qt::SizeAllCursor : m_rotating ? Qt::CrossCursor : Qt::ClosedHandCursor);
}

void RVTransformView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging) {
        dragTo(viewPoint(event->position()));
        return;
    }
    const QPointF p = viewPoint(event->position());
    // The same test as on a press, so the cursor shows beforehand what a drag would do.
    for (int type = 1; type <= 8; ++type) {
        const QPointF h = handlePosition(type);
        if (std::abs(p.x() - h.x()) <= m_handleRadius && std::abs(p.y() - h.y()) <= m_handleRadius) {
            setCursor(Qt::SizeAllCursor);
            return;
        }
    }
    const QPointF local = frameTransform(m_center).inverted().map(p);
    setCursor(QRectF(localPosition(7), localPosition(3)).normalized().contains(local) ? Qt::OpenHandCursor : Qt::CrossCursor);
}

void RVTransformView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        releaseAt();
        unsetCursor();
    }
}
