/*
 * Draws the base control's gradient in its own way and ties the origin to a shift. Dragging runs
 * in the base class, which moves the origin without changing the shift. lineSegments() works with
 * y up; paintEvent() flips its result and picks each stroke by place in the list, so the order of
 * the segments matters to both.
 */
#include "RVGraduatedNDControlView.h"

#include "RVControlCenterImage.h"

#include <QPainter>

#include <cmath>

RVGraduatedNDControlView::RVGraduatedNDControlView(QWidget* parent) : RVGradientControlView(parent) {}

QImage RVGraduatedNDControlView::centerControlImage() const { return RVControlCenterImage(); }

void RVGraduatedNDControlView::setShift(double shift)
{
    // An unchanged shift does not put back an origin that has been dragged away since.
    if (shift == m_shift)
        return;
    m_shift = shift;
    updateRelativePoint();
}

void RVGraduatedNDControlView::setTilt(double tilt, bool needUpdateRelativeOrigin)
{
    // This overload hides the base's one-argument setTilt(); invert() calls that one and so leaves
    // the origin alone.
    RVGradientControlView::setTilt(tilt);
    if (needUpdateRelativeOrigin)
        updateRelativePoint();
}

// With y up a shift of 0 lies at the top edge; 0.25 gives the origin (0.5, 0.75).
void RVGraduatedNDControlView::updateRelativePoint() { setRelativeOrigin({0.5, 1 - m_shift}); }

std::vector<QLineF> RVGraduatedNDControlView::lineSegments() const
{
    const double w = width(), h = height();
    const QPointF c(relativeOrigin().x() * w, relativeOrigin().y() * h);
    const double H = relativeHeight() * h;
    auto line = [&](double y) {
        return QLineF(tiltedPoint(QPointF(-2 * w, y), false), tiltedPoint(QPointF(3 * w, y), false));
    };
    std::vector<QLineF> out{line(c.y() - H), line(c.y() + H)};
    // The centre line leaves a gap around the handle.
    const QLineF centre = line(c.y());
    const QPointF start = centre.p1(), end = centre.p2();
    const double g = (centerControlImage().width() - 14) / 2.0;
    // A level line divides by 0: the quotient is infinite and atan gives ±π/2, so along points
    // from the line's start to its centre. Otherwise along points upwards, and second is the
    // higher end of the gap.
    const double theta = std::atan((c.x() - start.x()) / (c.y() - start.y()));
    const QPointF along(std::sin(theta) * g, std::cos(theta) * g);
    const QPointF first = c - along, second = c + along;
    const bool startAbove = start.y() > end.y();
    out.emplace_back(start, startAbove ? second : first);
    out.emplace_back(startAbove ? first : second, end);
    return out;
}

void RVGraduatedNDControlView::paintEvent(QPaintEvent*)
{
    // Nothing shows before the first gradient is placed: the reset origin lies off the view.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Pixel centres: a level one-point line fills one row instead of half of two.
    painter.translate(0.5, 0.5);
    const double h = height();
    auto widget = [h](QPointF p) { return QPointF(p.x(), h - p.y()); };
    auto stroke = [&](const QLineF& line, double whiteAlpha) {
        painter.save();
        const QLineF drawn(widget(line.p1()), widget(line.p2()));
        painter.setPen(QPen(QColor(0, 0, 0, qRound(0.25 * 255)), 3));
        painter.drawLine(drawn);
        painter.setPen(QPen(QColor(255, 255, 255, qRound(whiteAlpha * 255)), 1));
        painter.drawLine(drawn);
        painter.restore();
    };
    const std::vector<QLineF> segments = lineSegments();
    stroke(segments[0], 1.0);
    stroke(segments[1], 1.0);
    stroke(segments[2], 0.42);
    stroke(segments[3], 0.42);
    const QImage handle = centerControlImage();
    const QPointF c = widget(QPointF(relativeOrigin().x() * width(), relativeOrigin().y() * h));
    painter.save();
    painter.drawImage(QPointF(c.x() - handle.width() / 2.0, c.y() - handle.height() / 2.0), handle);
    painter.restore();
}
