/*
 * Fills its area with a stored colour, requests a repaint only when that colour changes and draws
 * nothing for an invalid or fully transparent one.
 */
#include "RVServices/Views/RVSView.h"

#include <QPainter>

RVSView::RVSView(QWidget* parent) : QWidget(parent) {}

void RVSView::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void RVSView::paintEvent(QPaintEvent*)
{
    if (!m_color.isValid() || m_color.alpha() == 0)
        return;
    QPainter(this).fillRect(rect(), m_color);
}
