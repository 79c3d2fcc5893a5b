/*
 * Routes left-button events to the three hooks and leaves the others to QWidget, which ignores
 * them so that they can reach the parent. Moves are tested with buttons(), the set being held,
 * because button() is NoButton in a move event.
 */
#include "RVServices/Views/RVSMouseEventTrackingView.h"

#include <QMouseEvent>

RVSMouseEventTrackingView::RVSMouseEventTrackingView(QWidget* parent) : QWidget(parent) {}

void RVSMouseEventTrackingView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        leftMouseDown(event);
    else
        QWidget::mousePressEvent(event);
}

void RVSMouseEventTrackingView::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        leftMouseDragged(event);
    else
        QWidget::mouseMoveEvent(event);
}

void RVSMouseEventTrackingView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        leftMouseUp(event);
    else
        QWidget::mouseReleaseEvent(event);
}
