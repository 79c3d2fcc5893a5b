/*
 * Draws a popover's body and arrow as one shape in a frameless window and holds the content inside
 * it. arrange fixes the direction, arrow position and sizes; bodyRect and paintEvent then work
 * from that state, so it has to run before the window is shown. Style and layout are read from the
 * controller each time. While the window is visible it can also filter the application's events,
 * closing through the controller on a press or key outside any popover.
 */
#include "RVServices/Views/RVSuperPopoverWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

RVSuperPopoverWindow::RVSuperPopoverWindow(RVSuperPopoverController* controller, QWidget* owner)
    : QWidget(owner ? owner->window() : nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
    , m_controller(controller)
{
    // Without translucency the window's full rectangle would show behind the rounded corners and
    // beside the arrow.
    setAttribute(Qt::WA_TranslucentBackground);
    // The owner window stays active, so typing in it continues to reach its widgets and passes
    // through eventFilter.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName(QStringLiteral("RVSuperPopoverWindow"));
}

QSize RVSuperPopoverWindow::bodySizeFor(QWidget* content) const
{
    const RVSuperPopoverStyle& s = m_controller->style();
    // Each dimension takes the largest of the current size, minimum hint and size hint, so content
    // that was already made bigger is not shrunk.
    const QSize c = content ? content->size().expandedTo(content->minimumSizeHint()).expandedTo(content->sizeHint())
                            : QSize();
    return QSize(int(c.width() + s.contentEdgeInsets.left + s.contentEdgeInsets.right),
                 int(c.height() + s.contentEdgeInsets.top + s.contentEdgeInsets.bottom));
}

void RVSuperPopoverWindow::arrange(std::uint64_t arrowDirection, double arrowPosition)
{
    m_direction = arrowDirection;
    m_arrowPosition = arrowPosition;
    QWidget* content = m_controller->content();
    const QSize body = bodySizeFor(content);
    // The arrow's height is how far it sticks out, whichever way it points; its width is the base
    // along the edge. A 200x100 body with a 20x7 arrow needs 200x107 above or below the anchor and
    // 207x100 beside it.
    const double arrow = m_controller->layout().arrowSize.height();
    const bool horizontal = arrowDirection == RVPopoverArrowRight || arrowDirection == RVPopoverArrowLeft;
    resize(int(body.width() + (horizontal ? arrow : 0)), int(body.height() + (horizontal ? 0 : arrow)));
    if (content) {
        const RVSuperPopoverStyle& s = m_controller->style();
        // bodyRect depends on both m_direction and the window's size, so it is read only after the
        // two are set.
        const QRectF b = bodyRect();
        content->setParent(this);
        content->setGeometry(QRectF(b.left() + s.contentEdgeInsets.left, b.top() + s.contentEdgeInsets.top,
                                    b.width() - s.contentEdgeInsets.left - s.contentEdgeInsets.right,
                                    b.height() - s.contentEdgeInsets.top - s.contentEdgeInsets.bottom).toRect());
        // Changing a widget's parent hides it, so it has to be shown again.
        content->show();
    }
}

QRectF RVSuperPopoverWindow::bodyRect() const
{
    const double arrow = m_controller->layout().arrowSize.height();
    QRectF r = rect();
    switch (m_direction) {
    case RVPopoverArrowRight: return r.adjusted(arrow, 0, 0, 0);     // window right of anchor: arrow on the left
    case RVPopoverArrowLeft: return r.adjusted(0, 0, -arrow, 0);
    case RVPopoverArrowDown: return r.adjusted(0, 0, 0, -arrow);     // window above: arrow at the bottom
    default: return r.adjusted(0, arrow, 0, 0);
    }
}

void RVSuperPopoverWindow::paintEvent(QPaintEvent*)
{
    const RVSuperPopoverStyle& s = m_controller->style();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen strokes half its width on each side of the path. Insetting by half the border, 1 pixel
    // for a border of 2, keeps the stroke inside the body.
    const QRectF body = bodyRect().adjusted(s.borderWidth / 2, s.borderWidth / 2, -s.borderWidth / 2, -s.borderWidth / 2);
    QPainterPath path;
    path.addRoundedRect(body, s.cornerRadius, s.cornerRadius);
    const QSizeF a = m_controller->layout().arrowSize;
    // With zero width no arrow is drawn, though its height still separates the body from the
    // anchor.
    if (a.width() > 0 && a.height() > 0) {
        QPolygonF tip;
        const bool horizontal = m_direction == RVPopoverArrowRight || m_direction == RVPopoverArrowLeft;
        // A negative position means the middle of the edge.
        const double along = m_arrowPosition >= 0 ? m_arrowPosition : (horizontal ? height() / 2.0 : width() / 2.0);
        const double half = a.width() / 2;
        switch (m_direction) {
        case RVPopoverArrowRight:
            tip << QPointF(body.left() + 1, along - half) << QPointF(0, along) << QPointF(body.left() + 1, along + half);
            break;
        case RVPopoverArrowLeft:
            tip << QPointF(body.right() - 1, along - half) << QPointF(width(), along) << QPointF(body.right() - 1, along + half);
            break;
        case RVPopoverArrowDown:
            tip << QPointF(along - half, body.bottom() - 1) << QPointF(along, height()) << QPointF(along + half, body.bottom() - 1);
            break;
        default:
            // The base reaches one pixel into the body so the shapes overlap and merge. With a
            // 20x7 arrow at 100 and no border, the points are (90, 8), (100, 0) and (110, 8).
            tip << QPointF(along - half, body.top() + 1) << QPointF(along, 0) << QPointF(along + half, body.top() + 1);
            break;
        }
        QPainterPath arrow;
        arrow.addPolygon(tip);
        arrow.closeSubpath();
        // Merging gives one outline, so the border runs around the arrow and not across its base.
        path = path.united(arrow);
    }
    QColor fill = s.color.isValid() ? s.color : QColor(40, 40, 40);
    painter.fillPath(path, fill);
    if (s.borderWidth > 0 && s.borderColor.isValid() && s.borderColor.alpha() > 0) {
        painter.setPen(QPen(s.borderColor, s.borderWidth));
        painter.drawPath(path);
    }
}

void RVSuperPopoverWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    // Only a close that did not start in tearDown is reported back to the controller.
    if (!m_closingInternally)
        m_controller->windowClosedByUser();
}

void RVSuperPopoverWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A filter on the application sees events for all its widgets, which is how a click elsewhere
    // is noticed. The setting is read on showing, so a later change waits for the next show.
    if (m_controller->closesWhenPopoverResignsKey())
        qApp->installEventFilter(this);
}

void RVSuperPopoverWindow::hideEvent(QHideEvent* event)
{
    // Removing a filter that was not installed does nothing, so no check is needed.
    qApp->removeEventFilter(this);
    QWidget::hideEvent(event);
}

bool RVSuperPopoverWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::KeyPress)
        return false;
    // Qt delivers input to a QWindow before the widget under it. That first delivery is let
    // through, and the event is judged when it reaches the widget.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    // Events inside any popover window (this one or a nested one) pass unchanged.
    if (qobject_cast<RVSuperPopoverWindow*>(widget->window()))
        return false;
    // Worked out before closing, because the close callback may drop the controller and this
    // window with it. After that only this local value is used.
    const bool rightClick = type == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
    m_controller->closePopover(nullptr);
    // A left click or key press is swallowed, so it dismisses the popover without also acting on
    // what lies beneath.
    return !rightClick;     // a right click closes the popover and still reaches its target
}
