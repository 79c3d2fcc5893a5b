/*
 * Draws a draggable handle over the picture and reports its place, relative to the picture's
 * bounds, through one callback. Hovering decides whether the handle is under the pointer, a press
 * then records the starting point, and the drag steps work from both. Setting the origin or bounds
 * from outside only repaints; the callback comes from the mouse events or a direct call to the
 * send method.
 */
#include "RVSunLightRaysControlView.h"

#include "Views/RVGradientControlView/RVControlCenterImage.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kGrab = 15;   // half the side of the square that grabs the handle
constexpr double kLow = -0.5, kHigh = 1.5;
} // namespace

RVSunLightRaysControlView::RVSunLightRaysControlView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    // Without tracking, move events come only while a button is held, and no hover would set the
    // state that a press relies on.
    setMouseTracking(true);
    reset();
}

void RVSunLightRaysControlView::reset()
{
    m_state = Idle;
    setRelativeOrigin({1.2, 1.2});
}

void RVSunLightRaysControlView::setRelativeOrigin(QPointF origin)
{
    m_origin = origin;
    update();
}

void RVSunLightRaysControlView::setImageBounds(const QRectF& bounds)
{
    m_imageBounds = bounds;
    update();
}

QPointF RVSunLightRaysControlView::sunCenter() const
{
    return {m_imageBounds.left() + m_origin.x() * m_imageBounds.width(), m_imageBounds.top() + m_origin.y() * m_imageBounds.height()};
}

void RVSunLightRaysControlView::sendCallbackForLowRes(bool lowRes)
{
    if (m_callback)
        m_callback(lowRes, m_origin);
}

void RVSunLightRaysControlView::updateStateForPoint(QPointF p)
{
    const QPointF c = sunCenter();
    m_state = std::abs(p.x() - c.x()) < kGrab && std::abs(p.y() - c.y()) < kGrab ? OnHandle : Idle;
}

void RVSunLightRaysControlView::dragCalculationForLocation(QPointF p)
{
    const double W = m_imageBounds.width(), H = m_imageBounds.height();
    // The steps below divide by both sides, so with empty bounds the origin stays as it is.
    if (W <= 0 || H <= 0)
        return;
    // A handle pinned at a limit moves again only once the pointer is back where the clamp began.
    const double x = m_origin.x() - (m_lastDragLocation.x() - p.x()) / W;
    const double y = m_origin.y() - (m_lastDragLocation.y() - p.y()) / H;
    const double cx = std::clamp(x, kLow, kHigh), cy = std::clamp(y, kLow, kHigh);
    // With W = 1000, the origin at 1.4 and a move from 100 to 300, x is 1.6 and is clamped to 1.5;
    // the stored location becomes 200, so the handle stays put until the pointer comes back past
    // 200.
    m_lastDragLocation = QPointF(p.x() - (x - cx) * W, p.y() - (y - cy) * H);
    setRelativeOrigin({cx, cy});
}

void RVSunLightRaysControlView::paintEvent(QPaintEvent*)
{
    if (m_imageBounds.isEmpty())
        return;
    QPainter painter(this);
    const QImage handle = RVControlCenterImage();
    const QPointF c = sunCenter();
    // Rounded down to whole coordinates, so that the handle does not blur between pixels.
    painter.drawImage(QPointF(std::floor(c.x() - handle.width() / 2.0), std::floor(c.y() - handle.height() / 2.0)), handle);
}

void RVSunLightRaysControlView::updateCursor(bool pressed)
{
    if (m_state == OnHandle && rect().contains(mapFromGlobal(QCursor::pos())))
        setCursor(pressed ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
    else
        setCursor(Qt::ArrowCursor);
}

void RVSunLightRaysControlView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    // The handle is not tested again here: the last hover's state decides.
    if (m_state == OnHandle)
        m_lastDragLocation = event->position();
    updateCursor(true);
}

void RVSunLightRaysControlView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed) {
        updateStateForPoint(event->position());
        updateCursor(false);
        return;
    }
    if (m_state == Idle)
        return;
    dragCalculationForLocation(event->position());
    sendCallbackForLowRes(true);
    updateCursor(true);
}

void RVSunLightRaysControlView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return QWidget::mouseReleaseEvent(event);
    m_pressed = false;
    m_state = OnHandle;
    sendCallbackForLowRes(false);
    updateCursor(false);
}
