/*
 * Edits and paints one tone curve through its knots, its power and three adjusters. Mouse events
 * are flipped into coordinates with y growing upward, hit tested against knots first and adjusters
 * second, and turned into knot moves or a new power. The edits end in performChanges, which drops
 * the cached curve before it repaints and calls the action, so the action can fetch a fresh curve.
 * Knots are stored as fractions of the curve box, sorted by x, with at least two present; much of
 * the code reads the first and last without checking. The active indices live from press to
 * release.
 */
#include "Controllers/RVCurvesEditor/RVCurveView.h"

#include "vesk/ToneCurve.h"

#include "RVServices/RVSImageAdditions.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {
// Must equal the height in sizeHint(), since both the mouse conversion and the painter flip around
// it.
constexpr int kViewHeight = 222;
// Smallest gap, as a fraction of the box width, kept between the mid-tone marker and each end knot
// during moves.
constexpr double kMinMidDistance = 0.05;
constexpr double kRemoveMargin = 15;

QPointF clampedUnit(const QPointF& p)
{
    return {std::clamp(p.x(), 0.0, 1.0), std::clamp(p.y(), 0.0, 1.0)};
}

void sortByX(QList<QPointF>& knots)
{
    // The sort is stable, so knots with equal x keep their order.
    std::stable_sort(knots.begin(), knots.end(), [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
}
} // namespace

RVCurveView::RVCurveView(QWidget* parent) : RVSMouseEventTrackingView(parent)
{
    setObjectName(QStringLiteral("RVCurveView"));
    // The size is fixed because curveBounds() and adjustersBounds() are constant rectangles that
    // don't follow a resize.
    setFixedSize(sizeHint());
    m_adjusterImages[0] = properImageNamed(QStringLiteral("histogram_slider_thumb_black"));
    m_adjusterImages[1] = properImageNamed(QStringLiteral("histogram_slider_thumb_grey"));
    m_adjusterImages[2] = properImageNamed(QStringLiteral("histogram_slider_thumb_white"));
    m_pointImage = properImageNamed(QStringLiteral("curves_point"));
    m_backImage = properImageNamed(QStringLiteral("curves_back"));
    m_centerImage = properImageNamed(QStringLiteral("slider_center"));
}

// The flip is its own inverse: widget y 0 becomes 222 and 222 becomes 0, so both directions use
// the same formula.
QPointF RVCurveView::viewPointFromWidget(const QPointF& p) const { return {p.x(), kViewHeight - p.y()}; }
QPointF RVCurveView::widgetPointFromView(const QPointF& p) const { return {p.x(), kViewHeight - p.y()}; }

QPointF RVCurveView::convertRelativePoint(const QPointF& relative, const QRectF& rect)
{
    // The extent is the size less one, so 1 lands on the last pixel: in the curve box 0 gives x 5
    // and 1 gives 204. Rounding snaps to whole pixels, and 0.5 becomes 105.
    return {std::round(relative.x() * (rect.width() - 1)) + rect.x(), std::round(relative.y() * (rect.height() - 1)) + rect.y()};
}

QPointF RVCurveView::convertPoint(const QPointF& point, const QRectF& rect)
{
    // Inverse of convertRelativePoint without the rounding or a clamp; points outside the
    // rectangle give values below 0 or above 1, which addKnot relies on to refuse them.
    return {(point.x() - rect.x()) / (rect.width() - 1), (point.y() - rect.y()) / (rect.height() - 1)};
}

RVToneCurvePtr RVCurveView::toneCurve()
{
    // Built on demand from the knots and power. Code that changes m_knots has to reset
    // m_toneCurve, or painting goes on with the old curve; addKnot and moveKnotAnIndex leave that
    // to their callers.
    if (!m_toneCurve)
        m_toneCurve = RVToneCurve::curveWithPoints(m_knots, m_power);
    return m_toneCurve;
}

void RVCurveView::setToneCurve(const RVToneCurvePtr& curve)
{
    if (curve) {
        // The power goes first because setPower shifts the interior knots. Run after the
        // assignment, it would distort the points just taken from the curve.
        setPower(curve->power());
        m_knots = curve->controlPoints();
    }
    if (m_knots.size() < 2)
        m_knots = {{0, 0}, {1, 1}};
    // Set after setPower, which clears the cache. A curve with fewer than two points is not kept,
    // so toneCurve() builds one from the straight line instead.
    m_toneCurve = curve && curve->controlPoints().size() >= 2 ? curve : nullptr;
    if (m_activeKnot >= m_knots.size())
        m_activeKnot = kNotFound;
    update();
}

void RVCurveView::setKnots(const QList<QPointF>& knots, float power)
{
    m_knots = knots.size() >= 2 ? knots : QList<QPointF>{{0, 0}, {1, 1}};
    // Needed here because setPower returns early, without clearing the cache, when the power is
    // unchanged.
    m_toneCurve.reset();
    setPower(power);
}

void RVCurveView::setPower(double power)
{
    // Clamping does not remove a NaN, and one stored here would spread into the knots and the
    // marker position.
    if (!std::isfinite(power))
        return;
    power = std::clamp(power, 0.0, 1.0);
    if (power == m_power)
        return;
    const double oldExponent = vesk::tonecurve::powerExponent(m_power);
    const double newExponent = vesk::tonecurve::powerExponent(power);
    const double first = m_knots.front().x(), last = m_knots.back().x();
    if (m_knots.size() > 2 && last != first)
        for (int i = 1; i + 1 < m_knots.size(); ++i) {
            // Each interior knot is taken as a fraction of the span between the end knots, freed
            // of the old exponent and given the new one. With exponents going from 1 to 2, a knot
            // halfway along moves to a quarter. The ends stay put, and y is untouched.
            const double r = std::clamp((m_knots[i].x() - first) / (last - first), 0.0, 1.0);
            m_knots[i].setX(std::pow(std::pow(r, 1 / oldExponent), newExponent) * (last - first) + first);
        }
    m_power = power;
    m_toneCurve.reset();
}

void RVCurveView::setAdditionalCurves(const QList<RVToneCurvePtr>& curves, const QList<QColor>& colors)
{
    m_additionalCurves = curves;
    m_additionalColors = colors;
    update();
}

void RVCurveView::setCurveColor(const QColor& color)
{
    m_curveColor = color;
    update();
}

int RVCurveView::addKnot(const QPointF& point)
{
    const QPointF r = convertPoint(point, curveBounds());
    if (r.x() < 0 || r.x() > 1 || r.y() < 0 || r.y() > 1)
        return kNotFound;
    // A new knot must lie strictly between the end knots, so the first and last entries remain the
    // ends after sorting. A full list or a duplicate is refused too.
    if (r.x() <= m_knots.front().x() || r.x() >= m_knots.back().x() || m_knots.size() >= kMaxKnots || m_knots.contains(r))
        return kNotFound;
    m_knots << r;
    sortByX(m_knots);
    // The index is looked up after the sort, because the appended knot has moved to its place in x
    // order.
    return int(m_knots.indexOf(r));
}

int RVCurveView::knotIndexAtPoint(const QPointF& point) const
{
    for (int i = 0; i < m_knots.size(); ++i) {
        const QPointF c = convertRelativePoint(clampedUnit(m_knots[i]), curveBounds());
        // The hit area is 17 by 17 pixels around the drawn knot. Where two areas overlap, the knot
        // with the lower index wins.
        if (QRectF(c.x() - 8, c.y() - 8, 17, 17).contains(point))
            return i;
    }
    return kNotFound;
}

QSizeF RVCurveView::adjusterSize(int index) const
{
    const QImage& image = m_adjusterImages[std::clamp(index, 0, 2)];
    // Without an image, the size of the painted fallback marker is used, so hit testing still
    // works.
    return image.isNull() ? QSizeF(7, 14) : QSizeF(image.size());
}

QRectF RVCurveView::rectForAdjusterIndex(int index) const
{
    const double first = m_knots.front().x(), last = m_knots.back().x();
    // The mid-tone marker sits at the power's share of the span: ends at 0.2 and 0.8 with power
    // 0.5 put it at 0.5. With a 7 pixel marker, its left edge is then 5 + 100 - 3 = 102.
    const double relative = index == 0 ? first : index == 2 ? last : first + m_power * (last - first);
    const QSizeF size = adjusterSize(index);
    const QRectF strip = adjustersBounds();
    const double left = strip.x() + std::round(relative * strip.width()) - std::floor(size.width() / 2);
    return {left, strip.y(), size.width(), size.height()};
}

int RVCurveView::adjusterIndexAtPoint(const QPointF& point) const
{
    for (int i = 0; i < 3; ++i)
        if (rectForAdjusterIndex(i).contains(point))
            return i;
    return kNotFound;
}

// Tests the proposed ends before touching a knot, so a refused move leaves knots and power as they
// were. The power may be adjusted to keep the mid-tone marker 0.05 away from both ends.
bool RVCurveView::moveKnotAnIndex(int index, const QPointF& relative)
{
    const int last = int(m_knots.size()) - 1;
    if (index != 0 && index != last)
        return false;
    const QPointF oldFirst = m_knots.front(), oldLast = m_knots.back();
    const QPointF newFirst = index == 0 ? relative : oldFirst;
    const QPointF newLast = index == last ? relative : oldLast;
    const double l = newFirst.x(), r = newLast.x(), d = r - l;
    const double mid = l + m_power * d;
    if (std::abs(mid - l) < kMinMidDistance) {
        // Pushes the marker to 0.05 right of the first knot. With power 0.1 and the first knot
        // moved to 0.6 under a last knot at 1, the marker would be at 0.64, so the power becomes
        // 0.05 / 0.4 = 0.125. Moving the first knot to 0.92 at power 0.5 is refused, as only 0.03
        // would remain on the right.
        const double g = kMinMidDistance / d;
        // The negated range test also rejects NaN, and crossed ends fail it because their negative
        // span makes the ratio negative.
        if (!(g <= 1 && g >= 0) || std::abs(r - (l + d * g)) < kMinMidDistance)
            return false;
        // Written directly, not through setPower, so the interior knots get only the linear
        // stretch below.
        m_power = g;
    } else if (std::abs(r - mid) < kMinMidDistance) {
        // Mirror case at the right end: a last knot at 0.4 with power 0.9 gives (0.4 - 0.05) / 0.4
        // = 0.875.
        const double g = (r - kMinMidDistance - l) / d;
        if (!(g <= 1 && g >= 0))
            return false;
        m_power = g;
    } else if (l > r) {
        return false;
    }
    for (int i = 1; i < last; ++i) {
        QPointF& k = m_knots[i];
        // Interior knots keep their relative place in both axes: when the last knot goes from 1 to
        // 0.8 with the first at 0, a knot at 0.5 goes to 0.4. An axis on which the old ends
        // coincide is skipped, as it would divide by zero.
        if (oldLast.x() != oldFirst.x())
            k.setX((k.x() - oldFirst.x()) / (oldLast.x() - oldFirst.x()) * (newLast.x() - newFirst.x()) + newFirst.x());
        if (oldLast.y() != oldFirst.y())
            k.setY((k.y() - oldFirst.y()) / (oldLast.y() - oldFirst.y()) * (newLast.y() - newFirst.y()) + newFirst.y());
    }
    m_knots[index] = relative;
    return true;
}

void RVCurveView::moveActiveKnotToPoint(const QPointF& point)
{
    if (m_activeKnot < 0 || m_activeKnot >= m_knots.size())
        return;
    const QRectF box = curveBounds();
    // Keeps the knot inside the box however far the pointer goes. The range 6 to 204 maps to 1/199
    // up to 1, so an exact 0 comes from a reset and not from a drag.
    const QPointF p(std::clamp(point.x(), box.x() + 1, box.x() + box.width() - 1),
                    std::clamp(point.y(), box.y() + 1, box.y() + box.height() - 1));
    const QPointF r = convertPoint(p, box);
    const int last = int(m_knots.size()) - 1;
    if (m_activeKnot == 0 || m_activeKnot == last) {
        // The result is ignored, so the action runs even when the move is refused.
        moveKnotAnIndex(m_activeKnot, r);
        performChanges();
        return;
    }
    int passed = kNotFound;
    for (int j = 0; j <= last; ++j) {
        if (j == m_activeKnot)
            continue;
        const double kx = convertRelativePoint(clampedUnit(m_knots[j]), box).x();
        // The column is 11 pixels wide and half open. While the pointer is in it the knot stays
        // where it was, which keeps two knots from sharing an x.
        if (kx - 5 <= p.x() && p.x() < kx + 6)
            return;   // inside a neighbour's guard column
        const bool isPassed = (j < m_activeKnot && kx > p.x()) || (j > m_activeKnot && kx < p.x());
        // A fast drag can jump several knots in one event; the farthest one passed gives the new
        // index.
        if (isPassed && (passed == kNotFound || std::abs(j - m_activeKnot) > std::abs(passed - m_activeKnot)))
            passed = j;
    }
    if (passed == kNotFound) {
        m_knots[m_activeKnot] = r;
    } else {
        // An interior knot may not cross an end knot.
        if (passed == 0 || passed == last)
            return;
        // Removing first makes the passed index right in both directions. Dragging knot 1 past 2
        // and 3 shifts those to 1 and 2, and the insert at 3 lands behind them.
        m_knots.removeAt(m_activeKnot);
        m_knots.insert(passed, r);
        // Both stored indices follow the moved knot, or the next drag event and the release would
        // act on another one.
        if (m_lastCreatedKnot == m_activeKnot)
            m_lastCreatedKnot = passed;
        m_activeKnot = passed;
    }
    performChanges();
}

void RVCurveView::moveActiveAdjusterToPointX(double x)
{
    if (m_activeAdjuster == kNotFound)
        return;
    const double f = convertPoint({x, 0}, adjustersBounds()).x();
    const int last = int(m_knots.size()) - 1;
    if (m_activeAdjuster == 0 || m_activeAdjuster == 2) {
        const int knot = m_activeAdjuster == 0 ? 0 : last;
        // Borrows the knot path by making the end knot active for one call. It is cleared again so
        // that the moveActiveKnotToPoint call in leftMouseDragged does not pull that knot to the
        // pointer.
        m_activeKnot = knot;
        moveActiveKnotToPoint(convertRelativePoint({f, m_knots[knot].y()}, curveBounds()));
        m_activeKnot = kNotFound;
    } else {
        // A mid-tone marker dragged close to an end pushes that end along. With ends at 0.2 and
        // 0.8, a drag to 0.1 moves the first knot to 0.05, and the power becomes 0.05 / 0.75,
        // about 0.067.
        if (f < m_knots.front().x() + kMinMidDistance)
            moveKnotAnIndex(0, {std::max(0.0, f - kMinMidDistance), m_knots.front().y()});
        else if (f > m_knots.back().x() - kMinMidDistance)
            moveKnotAnIndex(last, {std::min(1.0, f + kMinMidDistance), m_knots.back().y()});
        const double e = m_knots.front().x(), g = m_knots.back().x();
        if (g > e) {
            // The ends stop at 0 and 1, so the marker itself is still held 0.05 inside them.
            const double position = std::max(e + kMinMidDistance, std::min(f, g - kMinMidDistance));
            setPower((position - e) / (g - e));
        }
    }
    performChanges();
}

// End knots return to their corners and are not removed, which keeps the minimum of two. Removing
// an interior knot shifts later indices, so callers holding one must clear it.
void RVCurveView::resetKnotAtIndex(int index)
{
    if (index < 0 || index >= m_knots.size())
        return;
    if (index == 0)
        m_knots[0] = {0, 0};
    else if (index == m_knots.size() - 1)
        m_knots[index] = {1, 1};
    else
        m_knots.removeAt(index);
    performChanges();
}

void RVCurveView::performChanges()
{
    // Cleared before the action runs, because the action may ask for toneCurve(). One drag of an
    // end adjuster gets here three times, so the action has to tolerate repeated calls.
    m_toneCurve.reset();
    update();
    if (m_action)
        m_action(this);
}

void RVCurveView::leftMouseDown(QMouseEvent* event)
{
    if (!m_enabled)
        return;
    const QPointF p = viewPointFromWidget(event->position());
    const bool doubleClick = event->type() == QEvent::MouseButtonDblClick;
    // Announced before the first change, so the handler runs ahead of the action.
    if (m_interaction)
        m_interaction(true);
    m_activeKnot = knotIndexAtPoint(p);
    m_activeAdjuster = adjusterIndexAtPoint(p);
    m_lastCreatedKnot = kNotFound;
    if (m_activeKnot != kNotFound) {
        if (doubleClick) {
            resetKnotAtIndex(m_activeKnot);
            // After a removal this index may name a different knot, which a following drag would
            // otherwise move.
            m_activeKnot = kNotFound;
        }
    } else if (m_activeAdjuster != kNotFound) {
        if (doubleClick) {
            if (m_activeAdjuster == 0)
                resetKnotAtIndex(0);
            else if (m_activeAdjuster == 2)
                resetKnotAtIndex(int(m_knots.size()) - 1);
            else
                setPower(0.5);
        }
    } else {
        m_activeKnot = addKnot(p);
        // Remembered so that the release of this same gesture doesn't remove the new knot, even
        // far outside the box.
        m_lastCreatedKnot = m_activeKnot;
    }
    performChanges();
}

void RVCurveView::leftMouseDragged(QMouseEvent* event)
{
    if (!m_enabled)
        return;
    const QPointF p = viewPointFromWidget(event->position());
    m_dragging = true;
    // At most one of the two calls usually has something to move; each returns at once when its
    // active index is not set.
    moveActiveAdjusterToPointX(p.x());
    moveActiveKnotToPoint(p);
    performChanges();
}

void RVCurveView::leftMouseUp(QMouseEvent* event)
{
    m_dragging = false;
    const QPointF p = viewPointFromWidget(event->position());
    const int last = int(m_knots.size()) - 1;
    const QRectF grown = curveBounds().adjusted(-kRemoveMargin, -kRemoveMargin, kRemoveMargin, kRemoveMargin);
    // The raw pointer is tested because the knot itself is clamped to the box. The grown area
    // spans -10 to 220 in x and 6 to 236 in y.
    if (m_enabled && m_activeKnot > 0 && m_activeKnot < last && m_activeKnot != m_lastCreatedKnot && !grown.contains(p))
        resetKnotAtIndex(m_activeKnot);
    // Runs even when the view was disabled during the gesture, so no active index outlives the
    // release.
    m_activeKnot = m_activeAdjuster = m_lastCreatedKnot = kNotFound;
    update();
    if (m_interaction)
        m_interaction(false);
}

namespace {
// Draws an image upright into a rectangle given with y growing upward.
void drawUpright(QPainter& painter, const QRectF& rect, const QImage& image, double opacity = 1)
{
    painter.save();
    painter.setOpacity(opacity);
    // The painter is already flipped, which would turn images upside down; a second flip around
    // the rectangle's upper edge, its bottom() here, cancels that.
    painter.translate(rect.left(), rect.bottom());
    painter.scale(1, -1);
    painter.drawImage(QRectF(0, 0, rect.width(), rect.height()), image);
    painter.restore();
}
} // namespace

void RVCurveView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.translate(0, kViewHeight);
    painter.scale(1, -1);
    drawBackgroundAndGrid(painter);
    // Colours pair with curves by index, so lists of unequal length draw none. The view's own
    // curve comes last and lies on top.
    if (m_additionalCurves.size() == m_additionalColors.size())
        for (int i = 0; i < m_additionalCurves.size(); ++i)
            if (m_additionalCurves[i] && !m_additionalCurves[i]->isIdentical())
                drawToneCurve(painter, m_additionalCurves[i], m_additionalColors[i], false);
    drawToneCurve(painter, toneCurve(), m_curveColor, true);
    drawAdjusters(painter);
}

void RVCurveView::drawBackgroundAndGrid(QPainter& painter)
{
    const QRectF box = curveBounds();
    if (!m_backImage.isNull()) {
        drawUpright(painter, box, m_backImage);
        return;
    }
    painter.save();
    painter.setPen(QPen(QColor(255, 255, 255, 50), 1));
    for (int i = 1; i < 4; ++i) {
        const double x = box.x() + (box.width() - 1) * i / 4.0, y = box.y() + (box.height() - 1) * i / 4.0;
        painter.drawLine(QPointF(x, box.y()), QPointF(x, box.bottom()));
        painter.drawLine(QPointF(box.x(), y), QPointF(box.right(), y));
    }
    painter.setPen(QPen(QColor(255, 255, 255, 90), 1));
    painter.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.restore();
}

void RVCurveView::drawToneCurve(QPainter& painter, const RVToneCurvePtr& curve, const QColor& color, bool drawKnots)
{
    if (!curve)
        return;
    const QRectF box = curveBounds();
    const double w = box.width(), h = box.height();
    // Four samples per pixel: 199 * 4 = 796.
    const int n = int(std::trunc((w - 1) * 4));
    const auto table = curve->tableWithNumberOfElements(n);
    if (!table || table->numElements() != n)
        return;
    const QColor c = color.isValid() ? color : QColor(Qt::white);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    double previousY = box.y();
    bool started = false;
    for (int i = 0; i < n; ++i) {
        const double x = (w - 1) * i / n + box.x();
        // The line is held one pixel above the box's lower edge. A NaN sample passes through this
        // max and is skipped below.
        const double y = std::max((h - 1) * table->elements()[i] + box.y(), box.y() + 1);
        if (std::isnan(x) || std::isnan(y))
            continue;
        if (!started)
            path.moveTo(x, y);
        else
            path.lineTo(x, y);
        started = true;
        // Thickens flat stretches: samples are a quarter pixel apart, and one that rises less than
        // about 0.25 gets an extra dot.
        if (std::abs(y - previousY) < h / n)
            painter.fillRect(QRectF(x, y, 0.5, 0.5), c);
        previousY = y;
    }
    painter.setPen(QPen(c, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    if (drawKnots) {
        const QList<QPointF> points = curve->controlPoints();
        for (int i = 0; i < points.size(); ++i) {
            const QPointF k = clampedUnit(points[i]);
            const QPointF at(box.x() + (w - 1) * k.x(), box.y() + (h - 1) * k.y());
            // The active index refers to m_knots, so it fits only the view's own curve, the one
            // drawn with knots.
            const double opacity = i == m_activeKnot ? 0.5 : 1;
            if (!m_pointImage.isNull()) {
                const QSizeF s = m_pointImage.size();
                drawUpright(painter, QRectF(at - QPointF(std::ceil(s.width() / 2), std::ceil(s.height() / 2)), s), m_pointImage,
                            opacity);
            } else {
                painter.setOpacity(opacity);
                painter.setPen(Qt::NoPen);
                painter.setBrush(QColor(Qt::red));
                painter.drawEllipse(at, 5.5, 5.5);
                painter.setOpacity(1);
            }
        }
    }
    painter.restore();
}

void RVCurveView::drawAdjusters(QPainter& painter)
{
    const QRectF first = rectForAdjusterIndex(0), last = rectForAdjusterIndex(2);
    painter.save();
    if (!m_centerImage.isNull()) {
        const double h = m_centerImage.height();
        // Normalized so the rectangle stays valid if the white marker lies left of the black one.
        const QRectF line = QRectF(QPointF(first.center().x(), first.center().y() - h / 2),
                                   QPointF(last.center().x(), first.center().y() + h / 2)).normalized();
        drawUpright(painter, line, m_centerImage);
    } else {
        painter.setPen(QPen(QColor(128, 128, 128), 1));
        painter.drawLine(QPointF(first.center().x(), first.center().y()), QPointF(last.center().x(), first.center().y()));
    }
    const QColor fills[3] = {Qt::black, QColor(80, 80, 80), Qt::white};
    for (int i = 0; i < 3; ++i) {
        const QRectF r = rectForAdjusterIndex(i);
        if (!m_adjusterImages[i].isNull()) {
            drawUpright(painter, r, m_adjusterImages[i]);
            continue;
        }
        // A marker: a body under a pointer that points up at the curve box.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(QColor(150, 150, 150), 1));
        painter.setBrush(fills[i]);
        const QRectF body(r.x(), r.y(), r.width() - 1, r.height() * 0.6);
        painter.drawRect(body);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setBrush(QColor(150, 150, 150));
        const QPointF tip(r.center().x(), r.bottom());
        painter.drawPolygon(QPolygonF({QPointF(r.x(), body.bottom()), QPointF(r.right() - 1, body.bottom()), tip}));
    }
    painter.restore();
}
