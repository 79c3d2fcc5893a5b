/*
 * Enters the drag state whenever the control gets a parent, either in the constructor or on a
 * later ParentChange event.
 */
#include "RVAdjustableGradientControlView.h"

#include <QEvent>

RVAdjustableGradientControlView::RVAdjustableGradientControlView(QWidget* parent) : RVGradientControlView(parent)
{
    if (parent)
        turnToDragState();
}

bool RVAdjustableGradientControlView::event(QEvent* event)
{
    const bool handled = RVGradientControlView::event(event);
    if (event->type() == QEvent::ParentChange && parentWidget())
        turnToDragState();
    return handled;
}
