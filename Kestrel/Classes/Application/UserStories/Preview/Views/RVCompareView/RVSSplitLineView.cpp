/*
 * Paints the line and reports left-button input through two callbacks, which may be unset; a
 * double click arrives as count 2 after the count 1 of its first press.
 */
#include "RVSSplitLineView.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

RVSSplitLineView::RVSSplitLineView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("splitLineView"));
    setCursor(Qt::SplitHCursor);
}

void RVSSplitLineView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRectF line = rect();
    if (m_lineWidth > 0)
        line = QRectF(std::floor((width() - m_lineWidth) / 2), 0, m_lineWidth, height());
    painter.fillRect(line, Qt::black);
    painter.fillRect(line.adjusted(1, 0, -1, 0), QColor::fromRgbF(0.9922f, 0.7216f, 0.2549f));
}

void RVSSplitLineView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && onPress)
        onPress(1);
}

void RVSSplitLineView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && onPress)
        onPress(2);
}

void RVSSplitLineView::mouseMoveEvent(QMouseEvent* event)
{
    // The view itself moves during a drag, so its own x would shift under the pointer; the
    // parent's does not.
    if ((event->buttons() & Qt::LeftButton) && onDrag && parentWidget())
        onDrag(mapToParent(event->position()).x());
}
