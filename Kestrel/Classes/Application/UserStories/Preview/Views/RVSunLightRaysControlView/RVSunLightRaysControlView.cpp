#include "RVSunLightRaysControlView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

#include <algorithm>

RVSunLightRaysControlView::RVSunLightRaysControlView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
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

QPointF RVSunLightRaysControlView::originForPoint(QPointF point) const
{
    if (m_imageBounds.isEmpty())
        return m_origin;
    const QPointF relative((point.x() - m_imageBounds.left()) / m_imageBounds.width(),
                           (point.y() - m_imageBounds.top()) / m_imageBounds.height());
    return {std::clamp(relative.x(), -0.5, 1.5), std::clamp(relative.y(), -0.5, 1.5)};
}

void RVSunLightRaysControlView::paintEvent(QPaintEvent*)
{
    if (m_imageBounds.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF c = sunCenter();
    painter.setPen(QPen(QColor(0, 0, 0, 140), 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(c, kSunRadius, kSunRadius);
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(QColor(255, 220, 120, m_dragging ? 200 : 120));
    painter.drawEllipse(c, kSunRadius, kSunRadius);
    // Eight short rays around the disc.
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        const QPointF d(std::cos(a), std::sin(a));
        painter.drawLine(c + d * (kSunRadius + 4), c + d * (kSunRadius + 10));
    }
}

void RVSunLightRaysControlView::mousePressEvent(QMouseEvent* event)
{
    const QPointF p = event->position();
    const QPointF c = sunCenter();
    if (event->button() != Qt::LeftButton || QLineF(p, c).length() > kSunRadius + 10) {
        event->ignore();
        return;
    }
    m_grab = p - c;
    m_dragging = true;
    update();
}

void RVSunLightRaysControlView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging) {
        setCursor(QLineF(event->position(), sunCenter()).length() <= kSunRadius + 10 ? Qt::OpenHandCursor : Qt::ArrowCursor);
        return;
    }
    m_origin = originForPoint(event->position() - m_grab);
    update();
    if (m_callback)
        m_callback(true, m_origin);
}

void RVSunLightRaysControlView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging || event->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    m_origin = originForPoint(event->position() - m_grab);
    update();
    if (m_callback)
        m_callback(false, m_origin);
}
