/*
 * A background view that, while interaction is disabled, ends mouse and wheel events in event(),
 * before RVSView sees them; other events take the normal path.
 */
#include "RVServices/Views/RVAbstractBackgroundView.h"

#include <QEvent>

RVAbstractBackgroundView::RVAbstractBackgroundView(QWidget* parent) : RVSView(parent) {}

void RVAbstractBackgroundView::setUserInteractionEnabled(bool enabled)
{
    m_userInteractionEnabled = enabled;
}

bool RVAbstractBackgroundView::event(QEvent* event)
{
    if (!m_userInteractionEnabled) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
            // Accepting and returning true keeps Qt from offering the event to the parent widget.
            event->accept();
            return true;
        default:
            break;
        }
    }
    return RVSView::event(event);
}
