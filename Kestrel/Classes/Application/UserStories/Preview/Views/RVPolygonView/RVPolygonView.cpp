/*
 * Keeps the open lasso as a list of points whose last element follows the pointer, so a started
 * lasso has at least two points and an empty list means idle. Presses fix corners, moves drag the
 * last point, and a closing press hands a copy to the delegate. The mouse handlers only translate
 * events into mouseDownAt and mouseMovedTo; cancelling always goes through clear.
 */
#include "RVPolygonView.h"

#include "Views/RVControlCursors/RVControlCursors.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

RVPolygonView::RVPolygonView(RVPolygonViewDelegate* delegate, QWidget* parent) : QWidget(parent), m_delegate(delegate)
{
    setObjectName(QStringLiteral("polygonView"));
    setAttribute(Qt::WA_TranslucentBackground);
    // Without tracking, moves would arrive only while a button is held, and the last edge could
    // not follow the pointer between clicks.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setCursor(RVControlCursors::polygonalCursor());
}

// Reaches 7 points to each side of the first corner. For an empty path it would lie around (0, 0),
// so callers rule that out first.
QRectF RVPolygonView::firstPointArea() const
{
    const QPointF p = firstPoint();
    return QRectF(p.x() - kFirstPointAreaSize / 2, p.y() - kFirstPointAreaSize / 2, kFirstPointAreaSize, kFirstPointAreaSize);
}

QPointF RVPolygonView::validateRangeFirstPoint(QPointF point)
{
    m_highlightedFirstPoint = false;
    if (!m_path.isEmpty() && firstPointArea().contains(point)) {
        m_highlightedFirstPoint = true;
        return firstPoint();
    }
    return point;
}

void RVPolygonView::clear()
{
    m_path.clear();
    m_highlightedFirstPoint = false;
    update();
}

void RVPolygonView::mouseDownAt(QPointF point, int clickCount)
{
    if (m_path.isEmpty()) {
        setFocus(Qt::MouseFocusReason);
        m_path << point << point;   // the first corner and the moving end
        update();
        return;
    }
    if (clickCount == 2 || firstPointArea().contains(point)) {
        // The moving end is dropped: the polygon closes on its last fixed corner.
        QPolygonF closed = m_path;
        closed.removeLast();
        // With corners A and B, a double click at C first arrives as a plain press, giving A, B,
        // C, C. Dropping the end leaves A, B, C, and C is not added again; only a second click at
        // a different spot adds a corner. A double click on an idle view delivers a single corner.
        if (clickCount == 2 && !firstPointArea().contains(point) && (closed.isEmpty() || closed.last() != point))
            closed << point;
        // Cleared before the call, so the delegate finds the view idle; the view touches nothing
        // of its own afterwards.
        clear();
        if (m_delegate)
            m_delegate->polygonViewPoligonPath(this, closed);
        return;
    }
    // The moving end becomes a fixed corner, and a new moving end starts on top of it.
    m_path.last() = point;
    m_path << point;
    update();
}

void RVPolygonView::mouseMovedTo(QPointF point)
{
    if (m_path.isEmpty())
        return;
    const QPointF p = validateRangeFirstPoint(point);
    if (m_path.size() >= 2)
        m_path.last() = p;
    update();
}

void RVPolygonView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::RightButton) {
        clear();
        return;
    }
    if (event->button() == Qt::LeftButton)
        mouseDownAt(event->position(), 1);
}

void RVPolygonView::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        mouseDownAt(event->position(), 2);
}

void RVPolygonView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    mouseMovedTo(event->position());
}

void RVPolygonView::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

void RVPolygonView::keyPressEvent(QKeyEvent* event)
{
    if (m_path.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    clear();
}

void RVPolygonView::wheelEvent(QWheelEvent* event)
{
    if (m_path.isEmpty()) {
        QWidget::wheelEvent(event);
        return;
    }
    event->accept();
    clear();
}

void RVPolygonView::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    clear();
}

void RVPolygonView::paintEvent(QPaintEvent*)
{
    if (m_path.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // addPolygon leaves the subpath open, so no edge back to the first corner is drawn.
    path.addPolygon(m_path);
    QPen black(Qt::black, 2);
    // Dash lengths count in pen widths, hence the division: 8 points drawn, 4 left out.
    black.setDashPattern({8.0 / 2, 4.0 / 2});
    painter.strokePath(path, black);
    QPen white(Qt::white, 1.5);
    white.setDashPattern({6.0 / 1.5, 6.0 / 1.5});
    white.setDashOffset(-1);
    painter.strokePath(path, white);
    if (m_highlightedFirstPoint) {
        painter.setPen(QPen(Qt::white, 1));
        painter.drawEllipse(firstPointArea());
    }
}
