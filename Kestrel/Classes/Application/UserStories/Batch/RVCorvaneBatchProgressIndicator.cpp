/*
 * Turns three stored numbers into a painted bar. The setters only store a value and ask for a
 * repaint, so they can be called in any order, and several calls in a row may end in one paint.
 * Nothing is checked when it is set: fillWidth copes with an empty range or an out-of-range value
 * when paintEvent asks for it.
 */
#include "RVCorvaneBatchProgressIndicator.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

RVCorvaneBatchProgressIndicator::RVCorvaneBatchProgressIndicator(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumHeight(10);
}

void RVCorvaneBatchProgressIndicator::setMinValue(double value)
{
    m_min = value;
    update();
}

void RVCorvaneBatchProgressIndicator::setMaxValue(double value)
{
    m_max = value;
    update();
}

void RVCorvaneBatchProgressIndicator::setCurrentValue(double value)
{
    m_current = value;
    update();
}

void RVCorvaneBatchProgressIndicator::setProgressColor(const QColor& color)
{
    m_progressColor = color;
    update();
}

void RVCorvaneBatchProgressIndicator::setFillColor(const QColor& color)
{
    m_fillColor = color;
    update();
}

double RVCorvaneBatchProgressIndicator::fillWidth(double width) const
{
    // Written as a negated comparison so that a NaN bound also ends here, and the division below
    // never sees a zero range.
    if (!(m_max > m_min))
        return 0;   // a run without items draws the bare track
    // Range 0 to 8 with current 2 in a bar 320 wide gives 0.25 * 320 = 80; a current of 9 is held
    // at the full 320.
    return std::clamp((m_current - m_min) / (m_max - m_min), 0.0, 1.0) * width;
}

void RVCorvaneBatchProgressIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    const double radius = bounds.height() / 2;
    QPainterPath clip;
    clip.addRoundedRect(bounds, radius, radius);
    // The clip rounds the track, which is filled as a plain rectangle, and keeps a very narrow
    // fill inside the rounded left end.
    painter.setClipPath(clip);
    painter.fillRect(bounds, m_progressColor);
    const double width = fillWidth(bounds.width());
    if (width > 0) {
        QPainterPath fill;
        fill.addRoundedRect(QRectF(bounds.topLeft(), QSizeF(width, bounds.height())), radius, radius);
        painter.fillPath(fill, m_fillColor);
    }
}
