/*
 * Turns a ring of twelve ticks by means of a one-shot timer that tick() arms anew after each step.
 * The animating flag guards both ends: a second start is ignored, and a tick after a stop neither
 * moves nor re-arms. Stopping keeps the step and leaves the widget shown, with its ticks evenly
 * faint.
 */
#include "RVServices/Views/RVSSpinner.h"

#include <QPainter>

namespace {
constexpr int kTicks = 12;
constexpr double kTickSeconds = 1.0 / 12;
}

RVSSpinner::RVSSpinner(QWidget* parent) : QWidget(parent) {}

RVSSpinner::~RVSSpinner() = default;

void RVSSpinner::startAnimation()
{
    if (m_animating)
        return;
    m_animating = true;
    show();
    m_timer.arm(kTickSeconds, [this] { tick(); });
}

void RVSSpinner::stopAnimation()
{
    m_animating = false;
    m_timer.cancel();
    update();
}

void RVSSpinner::tick()
{
    if (!m_animating)
        return;
    // Adding 11 modulo 12 steps back without going negative: 0 becomes 11.
    m_step = (m_step + (m_clockwise ? 1 : kTicks - 1)) % kTicks;
    update();
    m_timer.arm(kTickSeconds, [this] { tick(); });
}

void RVSSpinner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = qMin(width(), height());
    painter.translate(width() / 2.0, height() / 2.0);
    for (int i = 0; i < kTicks; ++i) {
        QColor c = color;
        // Age 0 is the opaque tick; at step 0, tick 11 has age 1 and an alpha of 11/12.
        const int age = (m_step - i + kTicks) % kTicks;
        c.setAlphaF(m_animating ? float(1.0 - age / double(kTicks)) : 0.3f);
        painter.setPen(QPen(c, qMax(1.5, side / 10), Qt::SolidLine, Qt::RoundCap));
        painter.save();
        painter.rotate(i * 360.0 / kTicks);
        painter.drawLine(QPointF(0, -side * 0.25), QPointF(0, -side * 0.45));
        painter.restore();
    }
}
