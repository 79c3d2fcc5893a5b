/*
 * Turns pointer steps into the tilt, origin and height of a linear gradient and paints its lines
 * and thumb. Hovering picks the state from the pointer's place, a press stores the starting
 * values, and a drag changes the geometry by that state and reports it with lowRes set; the
 * release reports it with lowRes cleared. Mouse positions are flipped on entry, so the arithmetic
 * runs with y up until painting flips it back. Height is half the distance between the outer
 * lines, as a fraction of the view's height.
 */
#include "RVGradientControlView.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kTwoPi = 2 * RVGradientControlView::kPi;
constexpr double kHit = 15;
} // namespace

RVGradientControlView::RVGradientControlView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Without tracking, moves arrive only while a button is down, and hovering could not pick the
    // state for the next press.
    setMouseTracking(true);
    reset();
}

void RVGradientControlView::setTilt(double tilt)
{
    // fmod keeps the sign, so a negative rest gets one turn added: -π/2 is stored as 3π/2.
    m_tilt = std::fmod(tilt, kTwoPi);
    if (m_tilt < 0)
        m_tilt += kTwoPi;
    update();
}

void RVGradientControlView::setRelativeOrigin(QPointF origin)
{
    if (origin == m_origin)
        return;
    m_origin = origin;
    update();
}

void RVGradientControlView::setRelativeHeight(double height)
{
    if (height == m_height)
        return;
    m_height = height;
    update();
}

void RVGradientControlView::setWaitForBeginning(bool wait)
{
    m_waitForBeginning = wait;
    if (wait)
        m_state = Draw;
    update();
}

void RVGradientControlView::reset()
{
    resetExceptMode();
    m_gradientMode = false;
}

void RVGradientControlView::resetExceptMode()
{
    m_state = Draw;
    m_tilt = 0;
    // An x above 1 means that no gradient is placed: exists() tests just that.
    m_origin = QPointF(1.2, 1.2);
    m_height = 0;
    update();
}

void RVGradientControlView::sendCallbackForLowRes(bool lowRes)
{
    if (m_callback)
        m_callback(m_gradientMode, lowRes, m_tilt, m_height, m_origin);
}

QPointF RVGradientControlView::tiltedPoint(QPointF p, bool backwards) const
{
    // Turning by 2π - tilt undoes the turn by tilt. With y up the forward turn is clockwise: at a
    // tilt of π/2 an offset of (10, 0) becomes (0, -10).
    const double t = backwards ? kTwoPi - m_tilt : m_tilt;
    const QPointF o = originInView();
    const QPointF d = p - o;
    return o + QPointF(std::cos(t) * d.x() + std::sin(t) * d.y(), std::cos(t) * d.y() - std::sin(t) * d.x());
}

void RVGradientControlView::updateStateForPoint(QPointF p)
{
    // Hovering does not leave Draw; releaseAt() ends it once a gradient exists.
    if (m_state == Draw && !m_waitForBeginning)
        return;
    if (m_waitForBeginning) {
        m_state = Draw;
        return;
    }
    const QPointF o = originInView();
    const QPointF f = tiltedPoint(p, true);
    const double m = f.y() - o.y();
    const double h = m_height * height();
    // The thumb is tested first because it lies on the centre line. Up to a height of 0.02 a hit
    // on that line stretches instead of turning, so a collapsed gradient can be opened again.
    if (std::abs(m) < kHit && std::abs(f.x() - o.x()) < kHit)
        m_state = Move;
    else if (std::abs(m) < kHit)
        m_state = m_height > 0.02 ? Rotate : StretchUpper;
    else if (std::abs(m - h) < kHit)
        m_state = StretchUpper;
    else if (std::abs(m + h) < kHit)
        m_state = StretchLower;
    else
        m_state = Away;
}

void RVGradientControlView::pressAt(QPointF p)
{
    m_beginPoint = p;
    if (m_state == Move || m_state == StretchUpper || m_state == StretchLower)
        m_lastDragLocation = p;
    if (m_state == Rotate) {
        const QPointF o = originInView();
        // The angle runs clockwise from straight up, the sense in which the tilt grows.
        m_lastAngle = std::atan2(p.x() - o.x(), p.y() - o.y());
    }
}

void RVGradientControlView::dragTo(QPointF p)
{
    if (m_state == Away)
        return;
    const double W = width(), H = height();
    if (W <= 0 || H <= 0)
        return;
    switch (m_state) {
    case Draw: {
        const QPointF b = m_beginPoint;
        if (p == b)
            return;
        // The upper line passes through the press point, the lower one through the pointer. In a
        // 400 by 400 view a drag from (100, 100) to (100, 300) gives tilt π, origin (0.25, 0.5)
        // and height 0.25.
        setTilt(std::atan2(p.x() - b.x(), p.y() - b.y()) + kPi);
        m_origin = QPointF((b.x() + p.x()) / (2 * W), (b.y() + p.y()) / (2 * H));
        m_height = std::hypot(p.x() - b.x(), p.y() - b.y()) / H * 0.5;
        break;
    }
    case Move: {
        const QPointF moved = m_origin - QPointF((m_lastDragLocation.x() - p.x()) / W, (m_lastDragLocation.y() - p.y()) / H);
        const QPointF clamped(std::clamp(moved.x(), 0.0, 1.0), std::clamp(moved.y(), 0.0, 1.0));
        // The part cut off by the clamp stays in the drag location: after overshooting the right
        // edge by 10, the pointer has to come back 10 before the thumb follows.
        m_lastDragLocation = p - QPointF((moved.x() - clamped.x()) * W, (moved.y() - clamped.y()) * H);
        m_origin = clamped;
        break;
    }
    case Rotate: {
        const QPointF o = originInView();
        const double a = std::atan2(p.x() - o.x(), p.y() - o.y());
        // Adds only the turn since the last step, so the line does not jump when grabbed;
        // setTilt() absorbs the 2π where atan2 wraps.
        setTilt(m_tilt + a - m_lastAngle);
        m_lastAngle = a;
        break;
    }
    case StretchUpper:
    case StretchLower: {
        const QPointF o = originInView();
        const double py = tiltedPoint(p, true).y();
        double e, yc;
        if (m_state == StretchUpper) {
            // e is how far the pointer is past the dragged line; the centre takes half of it so
            // that the other line stays put. With H = 400, tilt 0, centre 200 and height 0.25, a
            // pull from 300 to 340 gives centre 220 and height 0.3: lines at 340 and 100.
            e = py - (m_origin.y() + m_height) * H;
            yc = o.y() + e / 2;
        } else {
            e = (m_origin.y() - m_height) * H - py;
            yc = o.y() - e / 2;
        }
        const QPointF centre = tiltedPoint(QPointF(o.x(), yc), false);
        const QPointF clamped(std::clamp(float(centre.x()), 0.f, float(W)), std::clamp(float(centre.y()), 0.f, float(H)));
        const double ty = tiltedPoint(clamped, true).y();
        double height = m_height + (e - 2 * (ty - yc)) / H * 0.5;
        // Pulled past the other line, the height would turn negative. Half a turn swaps the sides,
        // so the dragged line keeps its state and the height stays at or above 0.
        if (height < 0) {
            height = -height;
            setTilt(m_tilt + kPi);
        }
        m_height = height;
        m_origin = QPointF(clamped.x() / W, clamped.y() / H);
        break;
    }
    case Away:
        return;
    }
    update();
    sendCallbackForLowRes(true);
}

void RVGradientControlView::releaseAt()
{
    // Leaving Draw lets hovering pick a state again; a click while no gradient exists stays in
    // Draw and reports nothing.
    if (m_state == Draw && exists())
        m_state = StretchLower;
    if (m_state != Draw)
        sendCallbackForLowRes(false);
}

void RVGradientControlView::paintEvent(QPaintEvent*)
{
    if (m_waitForBeginning || !m_drawn || !exists())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double W = width(), H = height();
    const QPointF o = originInView();
    const double h = m_height * H;
    // Points in view coordinates (y up) to the widget's.
    auto widget = [H](QPointF p) { return QPointF(p.x(), H - p.y()); };
    auto line = [&](double y, const QColor& colour) {
        painter.setPen(QPen(colour, 1));
        painter.drawLine(widget(tiltedPoint(QPointF(-2 * W, y), false)), widget(tiltedPoint(QPointF(3 * W, y), false)));
    };
    for (double y : {o.y(), o.y() + h, o.y() - h}) {
        line(y - 1, QColor(0, 0, 0, 51));
        line(y + 1, QColor(0, 0, 0, 51));
        line(y, Qt::white);
    }
    // The move thumb.
    const QPointF c = widget(o);
    painter.setPen(QPen(QColor(0, 0, 0, 90), 3));
    painter.drawEllipse(c, 7, 7);
    painter.setPen(QPen(Qt::white, 2));
    painter.drawEllipse(c, 7, 7);
}

void RVGradientControlView::updateCursor(bool pressed)
{
    switch (m_state) {
    case Draw: setCursor(pressed ? Qt::ClosedHandCursor : Qt::ArrowCursor); break;
    case Away: setCursor(Qt::ArrowCursor); break;
    case Rotate: setCursor(Qt::SizeAllCursor); break;
    default: setCursor(pressed ? Qt::ClosedHandCursor : Qt::OpenHandCursor); break;
    }
}

void RVGradientControlView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    pressAt(viewPoint(event->position()));
    updateCursor(true);
}

void RVGradientControlView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF p = viewPoint(event->position());
    if (m_pressed) {
        dragTo(p);
    } else {
        updateStateForPoint(p);
    }
    updateCursor(m_pressed);
}

void RVGradientControlView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return QWidget::mouseReleaseEvent(event);
    m_pressed = false;
    releaseAt();
    updateCursor(false);
}

void RVGradientControlView::wheelEvent(QWheelEvent* event)
{
    // The canvas below does not zoom or pan under the control.
    event->accept();
}

void RVGradientControlView::enterEvent(QEnterEvent*)
{
    m_drawn = true;
    update();
}

void RVGradientControlView::leaveEvent(QEvent*)
{
    m_drawn = false;
    update();
}
