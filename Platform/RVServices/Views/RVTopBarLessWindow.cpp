/*
 * Moves a frameless top-level window by its background: a left press stores the cursor's offset
 * from the frame's corner, each move while dragging restores that offset, and a release ends the
 * drag.
 */
#include "RVServices/Views/RVTopBarLessWindow.h"

#include <QMouseEvent>

RVTopBarLessWindow::RVTopBarLessWindow(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {}

void RVTopBarLessWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_grab = event->globalPosition().toPoint() - frameGeometry().topLeft();
    }
}

void RVTopBarLessWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging)
        move(event->globalPosition().toPoint() - m_grab);
}

void RVTopBarLessWindow::mouseReleaseEvent(QMouseEvent*)
{
    m_dragging = false;
}
