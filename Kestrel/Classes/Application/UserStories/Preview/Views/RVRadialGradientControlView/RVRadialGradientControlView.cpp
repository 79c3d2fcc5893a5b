/*
 * Edits an elliptical gradient given by a relative origin, two radii as fractions of minSide(), an
 * aspect ratio (vertical to horizontal) and a tilt in radians. Hovering picks the state from what
 * lies under the pointer; a press and its drag then act on that state without testing again, so a
 * hover has to come first. Drags send low-resolution callbacks and the release a full one. Command
 * notifications change the same values directly, without the pointer state. Hit tests and drags
 * work in control coordinates, centred on the origin and turned with the ellipse.
 */
#include "RVRadialGradientControlView.h"

#include "Views/RVControlCursors/RVControlCursors.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2 * kPi;
constexpr double kRingHit = 5;       // points either side of a ring
constexpr double kMinInner = 3;      // smallest inner radius, points
constexpr double kMinFeather = 6;    // smallest gap between the rings, points
// Smallest vertical radius of the outer ring, points; equal to kMinInner + kMinFeather.
constexpr double kMinOuterHeight = 9;

// Counterclockwise where y points up: a quarter turn takes (1, 0) to (0, 1).
QPointF rotated(QPointF p, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    return {c * p.x() - s * p.y(), s * p.x() + c * p.y()};
}

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// The command layer's notifications of the hot keys and the console, and their user-info keys.
namespace N {
const QString kChangeRadialGradientSize = QStringLiteral("kRVChangeRadialGradientSize");
const QString kChangeRadialGradientFeather = QStringLiteral("kRVChangeRadialGradientFeather");
const QString kChangeRadialGradientRotate = QStringLiteral("kRVChangeRadialGradientRotate");
const QString kChangeRadialGradientHeight = QStringLiteral("kRVChangeRadialGradientHeight");
const QString kChangeRadialGradientWidth = QStringLiteral("kRVChangeRadialGradientWidth");
const QString kRadialGradientMoveMask = QStringLiteral("kRVRadialGradientMoveMask");
const QString kStepKey = QStringLiteral("step");
const QString kMoveMaskKey = QStringLiteral("moveMask");
} // namespace N

const QString kTiltKey = QStringLiteral("kRVFocusBlurUserInfoTiltKey");
const QString kOriginXKey = QStringLiteral("kRVFocusBlurUserInfoRelativeOriginXKey");
const QString kOriginYKey = QStringLiteral("kRVFocusBlurUserInfoRelativeOriginYKey");
const QString kInnerKey = QStringLiteral("kRVFocusBlurUserInfoInnerRadiusKey");
const QString kAspectKey = QStringLiteral("kRVFocusBlurUserInfoAspectRatioKey");
const QString kOuterKey = QStringLiteral("kRVFocusBlurUserInfoOuterRadiusKey");
const QString kInvertedKey = QStringLiteral("kRVFocusBlurUserInfoInvertedKey");
} // namespace

RVRadialGradientControlView::RVRadialGradientControlView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Hover moves without a button choose the state that the next press uses.
    setMouseTracking(true);
    reset();
    observeCommands();
}

RVRadialGradientControlView::~RVRadialGradientControlView() = default;

void RVRadialGradientControlView::setTilt(double tilt)
{
    // fmod keeps the sign, so the tilt lies between minus and plus one full turn: -7 becomes about
    // -0.717.
    m_tilt = std::fmod(tilt, kTwoPi);
    update();
}

void RVRadialGradientControlView::setInverted(bool inverted, bool silent)
{
    if (inverted == m_inverted)
        return;
    m_inverted = inverted;
    // Only a real change reports, and not while the control waits for its first press; a silent
    // change is stored all the same.
    if (!silent && !m_waitForBeginning)
        sendCallbackForLowRes(false);
}

void RVRadialGradientControlView::reset()
{
    m_tilt = 0;
    m_origin = QPointF(0.5, 0.5);
    // Rounded through float like the values configureWithDictionary reads, so 0.2 is held as about
    // 0.200000003.
    m_inner = double(0.2f);
    m_outer = double(0.4f);
    m_aspect = 1;
    // Sends the callback if the control was inverted, so the geometry above is already reset by
    // then.
    setInverted(false);
    m_gradientMode = false;
    update();
}

// An empty map resets everything; otherwise a missing key keeps its current value. New geometry
// alone sends no callback, only a change of the inversion does.
void RVRadialGradientControlView::configureWithDictionary(const QVariantMap& values)
{
    if (values.isEmpty())
        return reset();
    auto number = [&](const QString& key, double current) {
        // A value that is present but not numeric reads as 0, not as the current one.
        return values.contains(key) ? double(values.value(key).toFloat()) : current;
    };
    m_tilt = number(kTiltKey, m_tilt);
    m_origin = QPointF(number(kOriginXKey, m_origin.x()), number(kOriginYKey, m_origin.y()));
    m_inner = number(kInnerKey, m_inner);
    m_aspect = number(kAspectKey, m_aspect);
    m_outer = number(kOuterKey, m_outer);
    // Last, so that a callback carries the values set above. The number is truncated first: 0.5
    // counts as not inverted.
    if (values.contains(kInvertedKey))
        setInverted(int(values.value(kInvertedKey).toDouble()) != 0);
    update();
}

void RVRadialGradientControlView::sendCallbackForLowRes(bool lowRes)
{
    if (m_callback)
        m_callback(m_inverted, m_gradientMode, lowRes, m_tilt, m_inner, m_outer, m_aspect, m_origin.x(), m_origin.y());
}

// Moves the origin to (0, 0), then undoes the tilt; controlToView takes the same two steps back in
// reverse order.
QPointF RVRadialGradientControlView::convertPointToControlCoordinates(QPointF p) const
{
    return rotated(p - originInView(), -m_tilt);
}

QPointF RVRadialGradientControlView::controlToView(QPointF c) const
{
    return rotated(c, m_tilt) + originInView();
}

// The horizontal radius of the ellipse of this aspect that passes through the point, comparable
// with innerRadiusX() and outerRadiusX(). With aspect 0.5, the point (0, 50) gives 100. An aspect
// of 0 leaves only x to count.
double RVRadialGradientControlView::ellipticalDistance(QPointF c) const
{
    const double y = m_aspect != 0 ? c.y() / m_aspect : 0;
    return std::sqrt(c.x() * c.x() + y * y);
}

QPointF RVRadialGradientControlView::handlePoint(State handle) const
{
    const double in = innerRadiusX(), out = outerRadiusX();
    switch (handle) {
    case InnerTop: return {0, m_aspect * in};
    case InnerBottom: return {0, -m_aspect * in};
    case InnerLeft: return {-in, 0};
    case InnerRight: return {in, 0};
    case OuterTop: return {0, m_aspect * out};
    case OuterBottom: return {0, -m_aspect * out};
    case OuterLeft: return {-out, 0};
    case OuterRight: return {out, 0};
    // Any other state gives the centre; hoverAt and paintEvent pass None to get the centre handle.
    default: return {0, 0};
    }
}

double RVRadialGradientControlView::angleOfPoint(QPointF p) const
{
    const QPointF v = p - originInView();
    // Grows counterclockwise: a point to the right gives -pi, one straight up -pi / 2. The
    // constant offset cancels out because dragTo uses only differences.
    return -(std::atan2(v.x(), v.y()) + kPi / 2);
}

double RVRadialGradientControlView::angleOfCursor(QPointF p) const
{
    const QPointF c = convertPointToControlCoordinates(p);
    // Scaling x by the aspect gives the ellipse's parameter angle instead of the plain pointer
    // angle. For a circle the result equals angleOfPoint, up to full turns.
    return m_tilt - (std::atan2(m_aspect * c.x(), c.y()) + kPi / 2);
}

void RVRadialGradientControlView::hoverAt(QPointF p)
{
    if (!m_interaction || m_cursorDisabled)
        return;
    const bool inside = QRectF(0, 0, width(), height()).contains(p);
    // Repaints only on crossing the edge, since the control is drawn only while the pointer is
    // inside.
    if (inside != m_pointerInside) {
        m_pointerInside = inside;
        update();
    }
    if (!inside) {
        m_state = None;
        return;
    }
    const QPointF c = convertPointToControlCoordinates(p);
    const double d = ellipticalDistance(c);
    // Tested in control coordinates, so the handle squares turn with the ellipse.
    auto onHandle = [&](State h) { return controlPointRectForPoint(handlePoint(h)).contains(c); };
    if (m_waitForBeginning) {
        m_state = Waiting;
        return;
    }
    // Handles first: a handle square that overlaps a ring wins.
    for (State h : {InnerLeft, InnerRight, InnerTop, InnerBottom, OuterLeft, OuterRight, OuterTop, OuterBottom}) {
        if (onHandle(h)) {
            m_state = h;
            return;
        }
    }
    // The bands can overlap, as the rings may be only 6 points apart; the inner ring then wins.
    // The 5 points are measured along the horizontal radius, so with aspect 0.5 the band reaches
    // just 2.5 points at the top. The centre handle is tested before the axis strips because it
    // lies on both axes and would otherwise rotate.
    if (std::abs(innerRadiusX() - d) < kRingHit)
        m_state = InnerRing;
    else if (std::abs(outerRadiusX() - d) < kRingHit)
        m_state = OuterRing;
    else if (onHandle(None))
        m_state = Move;
    else if (std::abs(c.x()) < kRingHit || std::abs(c.y()) < kRingHit || d > outerRadiusX())
        m_state = Rotate;
    else if (d < outerRadiusX())
        m_state = Move;
}

void RVRadialGradientControlView::pressAt(QPointF p)
{
    if (!m_interaction)
        return;
    const double m = minSide();
    // Starts the smallest ellipse at the pointer: with a shorter side of 600, the radii become
    // 0.005 and 0.01, that is 3 and 6 points. Tilt and aspect stay as they are.
    if (m_state == Waiting && m > 0 && width() > 0 && height() > 0) {
        m_inner = kMinInner / m;
        m_outer = 2 * kMinInner / m;
        m_origin = QPointF(p.x() / width(), p.y() / height());
    } else if (m_state == Rotate) {
        // Rotate and Move add up differences between events, so the start has to be stored here or
        // the first drag step would jump from the previous gesture.
        m_lastAngle = angleOfPoint(p);
    } else if (m_state == Move) {
        m_lastDragLocation = p;
    }
}

// Scales the outer radius along with the inner one but keeps at least 6 points between them. With
// a shorter side of 600 and radii 0.2 and 0.4, an inner of 0.1 gives an outer of 0.2; an inner of
// 0.005 gives 0.015, since the gap outweighs the ratio. The caller ensures a nonzero minSide().
void RVRadialGradientControlView::setInnerKeepingRatio(double relativeInner)
{
    const double ratio = m_inner > 0 ? m_outer / m_inner : 2;
    m_inner = relativeInner;
    m_outer = std::max(m_inner + kMinFeather / minSide(), m_inner * ratio);
}

void RVRadialGradientControlView::dragTo(QPointF p)
{
    if (!m_interaction)
        return;
    const double W = width(), H = height(), m = minSide();
    if (m <= 0)
        return;
    // Ring and handle drags use the point held inside the view; Move and Rotate below use the raw
    // one.
    const QPointF q(std::clamp(p.x(), 0.0, W), std::clamp(p.y(), 0.0, H));
    const QPointF c = convertPointToControlCoordinates(q);
    const double d = std::abs(ellipticalDistance(c));
    QPointF dragLocation = p;
    switch (m_state) {
    case Move: {
        const QPointF n = m_origin - QPointF((m_lastDragLocation.x() - p.x()) / W, (m_lastDragLocation.y() - p.y()) / H);
        // In a view 200 wide, an origin of 0.9 dragged by 40 points reaches 1.1 and is held at 1.
        // The stored location then goes back 20 points, so the origin stays at the edge until the
        // pointer has returned that far.
        const QPointF clamped(clamp01(n.x()), clamp01(n.y()));
        // The pointer stays on the same spot of the ellipse after a clamp.
        dragLocation = p - QPointF((n.x() - clamped.x()) * W, (n.y() - clamped.y()) * H);
        m_origin = clamped;
        break;
    }
    case Rotate: {
        const double a = angleOfPoint(p);
        setTilt(m_tilt + a - m_lastAngle);
        m_lastAngle = a;
        break;
    }
    case InnerTop:
    // Both rings share the aspect, so this changes the height of each: 50 points over a horizontal
    // radius of 100 gives 0.5.
    case InnerBottom: m_aspect = std::max(kMinInner, std::abs(c.y())) / innerRadiusX(); break;
    case OuterTop:
    case OuterBottom: m_aspect = std::max(kMinOuterHeight, std::abs(c.y())) / outerRadiusX(); break;
    case InnerLeft:
    case InnerRight:
    case OuterLeft:
    case OuterRight: {
        // Ratio and height are read before the radii change. An outer handle is turned into the
        // inner radius it implies: 100 points at ratio 2 means 50. The aspect is then recomputed
        // to hold the height: doubling the inner radius halves it.
        const double ratio = m_outer / m_inner;
        const double height = m_inner * m_aspect;
        const bool outer = m_state == OuterLeft || m_state == OuterRight;
        const double x = std::max(kMinInner, outer ? std::abs(c.x()) / ratio : std::abs(c.x()));
        setInnerKeepingRatio(x / m);
        m_aspect = height / m_inner;
        break;
    }
    case InnerRing:
        // A ring that would get 3 points or less in either direction keeps its size; the side
        // handles clamp instead.
        if (std::min(d, d * m_aspect) > kMinInner)
            setInnerKeepingRatio(d / m);
        break;
    // The inner ring stays put. With a shorter side of 600, inner 0.2 and aspect 2, the outer
    // radius cannot go below 0.42.
    case OuterRing: {
        const double i = m_inner + kMinFeather / m;
        m_outer = std::max({d / m, i, m_aspect * i});
        break;
    }
    // The first move only switches the state; the following ones pull the inner ring out from the
    // press point.
    case Waiting: m_state = InnerRing; break;
    case None: break;
    }
    m_lastDragLocation = dragLocation;
    update();
    sendCallbackForLowRes(true);
}

void RVRadialGradientControlView::releaseAt()
{
    if (!m_interaction)
        return;
    // Still Waiting means the press was never dragged, so nothing is reported.
    if (m_state != Waiting)
        sendCallbackForLowRes(false);
}

// Commands of the hot keys and the console

void RVRadialGradientControlView::observeCommands()
{
    for (const QString& name : {N::kChangeRadialGradientSize, N::kChangeRadialGradientFeather, N::kChangeRadialGradientRotate,
                                N::kChangeRadialGradientHeight, N::kChangeRadialGradientWidth, N::kRadialGradientMoveMask}) {
        // The name is captured by value because the callback outlives the loop.
        m_observers.emplace_back(RVNotificationCenter::defaultCenter().addObserver(
            this, name, nullptr, [this, name](const RVNotification& n) { commandStep(name, n.userInfo); }));
    }
}

void RVRadialGradientControlView::commandStep(const QString& name, const QVariantMap& info)
{
    // The fallback keeps the divisions below defined while the view has no size.
    const double m = minSide() > 0 ? minSide() : 3;
    bool changed = false;
    if (name == N::kRadialGradientMoveMask) {
        if (!info.contains(N::kMoveMaskKey) || width() <= 0 || height() <= 0)
            return;
        const QPointF d = info.value(N::kMoveMaskKey).toPointF();
        // The origin moves against the given offset: 20 points in a view 200 wide take x from 0.5
        // to 0.4.
        m_origin = QPointF(clamp01(m_origin.x() - d.x() / width()), clamp01(m_origin.y() - d.y() / height()));
        changed = true;
    } else {
        if (!info.contains(N::kStepKey))
            return;
        // Points for the size commands, radians for the rotation. A size step that would break a
        // minimum is dropped whole, not clamped, and then no callback is sent.
        const double step = info.value(N::kStepKey).toFloat();
        if (name == N::kChangeRadialGradientSize) {
            if (m_inner * m + step > kMinInner) {
                const double ratio = m_outer / m_inner;
                m_inner += step / m;
                m_outer = std::max(m_inner + kMinFeather / m, m_inner * ratio);
                changed = true;
            }
        } else if (name == N::kChangeRadialGradientFeather) {
            if (m_outer * m + step > m_inner * m + kMinFeather) {
                m_outer += step / m;
                changed = true;
            }
        } else if (name == N::kChangeRadialGradientRotate) {
            setTilt(m_tilt - step);
            changed = true;
        } else if (name == N::kChangeRadialGradientHeight) {
            // The step is added to the inner vertical radius: 12 points on an inner radius of 120
            // raise the aspect by 0.1. Both rings have to stay above their minimum height.
            const double a = m_aspect + step / (m_inner * m);
            if (a * innerRadiusX() > kMinInner && a * outerRadiusX() > kMinOuterHeight) {
                m_aspect = a;
                changed = true;
            }
        } else if (name == N::kChangeRadialGradientWidth) {
            if (m_inner * m + step > kMinInner) {
                const double ratio = m_outer / m_inner;
                // Kept to recompute the aspect afterwards, so that only the width changes.
                const double height = m_inner * m_aspect;
                m_inner += step / m;
                m_outer = std::max(m_inner + kMinFeather / m, m_inner * ratio);
                m_aspect = height / m_inner;
                changed = true;
            }
        }
    }
    if (!changed)
        return;
    update();
    sendCallbackForLowRes(false);
}

// Drawing and events

void RVRadialGradientControlView::paintEvent(QPaintEvent*)
{
    if (m_waitForBeginning || !m_pointerInside)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Control coordinates to widget coordinates (y down).
    QTransform toWidget;
    const QPointF o = originInView();
    // QTransform applies the last call first: points are flipped to y down, then rotated, then
    // moved to the origin. The flip reverses the sense of rotation, hence the negated tilt.
    toWidget.translate(o.x(), height() - o.y());
    toWidget.rotateRadians(-m_tilt);
    toWidget.scale(1, -1);
    auto ring = [&](double r, double light, double lightAlpha, double dark) {
        const QRectF border(-r, -m_aspect * r, 2 * r, 2 * m_aspect * r);
        painter.save();
        painter.setTransform(toWidget);
        painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, lightAlpha), light));
        painter.drawEllipse(border);
        // Half of both pen widths, so the dark line touches the light one from inside: 1 for the
        // inner ring, 1.5 for the outer.
        const double inset = (light + dark) / 2;
        painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.25), dark));
        painter.drawEllipse(border.adjusted(inset, inset, -inset, -inset));
        painter.restore();
    };
    ring(innerRadiusX(), 1, 0.42, 1);
    ring(outerRadiusX(), 1, 1.0, 2);
    auto handle = [&](State h, double radius) {
        const QPointF at = toWidget.map(handlePoint(h));
        painter.setPen(QPen(QColor(0, 0, 0, 110), 3));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(at, radius, radius);
        painter.setPen(QPen(Qt::white, 1.5));
        painter.setBrush(QColor(255, 255, 255, 60));
        painter.drawEllipse(at, radius, radius);
    };
    // The inner handles are not drawn, though hoverAt still finds them.
    for (State h : {OuterTop, OuterBottom, OuterLeft, OuterRight})
        handle(h, 4);
    handle(None, 6);
}

void RVRadialGradientControlView::updateCursor(bool pressed)
{
    const QPointF pointer = viewPoint(mapFromGlobal(QCursor::pos()));
    switch (m_state) {
    case None: setCursor(Qt::ArrowCursor); break;
    case Move: setCursor(pressed ? Qt::ClosedHandCursor : Qt::OpenHandCursor); break;
    case Rotate: setCursor(RVControlCursors::rotationCursor(angleOfCursor(pointer) + 3 * kPi / 4)); break;
    case InnerRing:
    case OuterRing: setCursor(RVControlCursors::resizingCursor(angleOfCursor(pointer))); break;
    case Waiting: setCursor(Qt::CrossCursor); break;
    // The eight square handles.
    default: setCursor(RVControlCursors::rescalingCursor(angleOfCursor(pointer))); break;
    }
}

void RVRadialGradientControlView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_interaction)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    pressAt(viewPoint(event->position()));
    updateCursor(true);
}

void RVRadialGradientControlView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF p = viewPoint(event->position());
    // No hover test runs during a drag, so the state picked before the press holds even when the
    // pointer leaves its handle.
    if (m_pressed)
        dragTo(p);
    else
        hoverAt(p);
    updateCursor(m_pressed);
}

void RVRadialGradientControlView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return QWidget::mouseReleaseEvent(event);
    m_pressed = false;
    // Before hoverAt, which replaces the state that releaseAt checks.
    releaseAt();
    hoverAt(viewPoint(event->position()));
    updateCursor(false);
}

void RVRadialGradientControlView::wheelEvent(QWheelEvent* event)
{
    // The canvas below does not zoom or pan under the control.
    event->accept();
}

void RVRadialGradientControlView::leaveEvent(QEvent*)
{
    // A drag may go outside the view; clearing the state here would end it halfway.
    if (m_pressed)
        return;
    m_state = None;
    m_pointerInside = false;
    update();
}
