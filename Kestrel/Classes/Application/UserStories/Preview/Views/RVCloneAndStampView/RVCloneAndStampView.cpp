/*
 * Turns pointer and Alt input into source, stamp and stroke calls for the delegate, and draws the
 * brush ring and source cross. A source click moves the mode to ChooseStamp, and the next press
 * fixes the stamp point and moves it to Painting. The source marker follows from the clone point,
 * the stamp point and the pointer. It has two outlets, this widget's painting and the helper
 * window, so changes to that state are passed to adjustMirrorpoint as well as to update.
 */
#include "RVCloneAndStampView.h"

#include "RVMirrorpoint.h"

#include <QMouseEvent>
#include <QPainter>

RVCloneAndStampView::RVCloneAndStampView(QWidget* parent) : QWidget(parent)
{
    // Tracking delivers moves with no button down, which the ring needs since the system cursor is
    // blank. Focus is needed for the Alt key events.
    setMouseTracking(true);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::BlankCursor);
}

// Defined here, where RVMirrorpoint is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
RVCloneAndStampView::~RVCloneAndStampView() = default;

bool RVCloneAndStampView::drawsSourceMarker() const { return !m_mirrorpoint || !m_mirrorpoint->isConnected(); }

void RVCloneAndStampView::setStampPoint(QPointF point)
{
    m_stampPoint = point;
    adjustMirrorpoint();
}

void RVCloneAndStampView::adjustMirrorpoint()
{
    if (!m_mirrorpoint)
        return;
    const QPointF marker = sourceMarker();
    const bool regionHolds = m_workingRegion.isEmpty() || m_workingRegion.contains(marker);
    // While the stamp point is awaited the marker stands still and needs neither pointer nor
    // region. While painting it needs the pointer over the view and the source inside the region,
    // where an empty region sets no limit.
    const bool wanted = m_mode == ChooseStamp || (m_mode == Painting && m_cursorShown && regionHolds);
    const bool shown = isVisible() && window() && window()->isActiveWindow() && !m_optionPressed && !m_hideMirrorpoint
                       && m_hasClonePoint && wanted;
    const QPointF clone = mapToGlobal(m_clonePoint);
    m_mirrorpoint->setFrozen(m_mode != Painting);
    m_mirrorpoint->setFrozenPosition(clone);
    // Global coordinates, since the helper has its own window. The offset is source minus stamp,
    // the same shift sourceMarker applies.
    m_mirrorpoint->setOffset(clone - mapToGlobal(m_stampPoint));
    m_mirrorpoint->setHidden(!shown);
}

void RVCloneAndStampView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Made once, on the first show, so a path set after that has no effect. The handler repaints
    // because a connection decides whether the cross is drawn here.
    if (!m_mirrorpoint) {
        m_mirrorpoint = std::make_unique<RVMirrorpoint>(m_mirrorpointExecutable.isEmpty() ? RVMirrorpoint::defaultExecutable()
                                                                                         : m_mirrorpointExecutable);
        m_mirrorpoint->setConnectionHandler([this](bool) {
            adjustMirrorpoint();
            update();
        });
    }
    adjustMirrorpoint();
}

void RVCloneAndStampView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    adjustMirrorpoint();
}

void RVCloneAndStampView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The helper's marker is shown only while this window is active, so each change of activation
    // has to be passed on.
    if (event->type() == QEvent::ActivationChange)
        adjustMirrorpoint();
}

void RVCloneAndStampView::setMode(int mode)
{
    m_mode = mode;
    // Going back to choosing a source forgets the old one, which hides its marker until the next
    // source click.
    if (mode == ChooseSource)
        m_hasClonePoint = false;
    adjustMirrorpoint();
    update();
}

void RVCloneAndStampView::setBrushRadius(double radius)
{
    // Zero or a negative radius keeps the last one.
    m_brushRadius = radius > 0 ? radius : m_brushRadius;
    update();
}

void RVCloneAndStampView::setEraseMode(bool erase)
{
    m_eraseMode = erase;
    update();
}

void RVCloneAndStampView::showBrushCursor()
{
    m_cursorShown = true;
    update();
}

void RVCloneAndStampView::setClonePoint(QPointF point)
{
    m_clonePoint = point;
    adjustMirrorpoint();
    update();
}

void RVCloneAndStampView::setForceHideMirrorpoint(bool hide)
{
    m_hideMirrorpoint = hide;
    adjustMirrorpoint();
    update();
}

QPointF RVCloneAndStampView::sourceMarker() const
{
    // The source keeps its distance from the brush: with clone point (100,100), stamp point
    // (300,200) and pointer at (310,205) the marker is at (110,105).
    if (m_mode == Painting)
        return m_clonePoint + (m_position - m_stampPoint);
    return m_clonePoint;
}

void RVCloneAndStampView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    auto ring = [&](QPointF at, double radius) {
        // A wide dark ring under a thin white one stays visible on both light and dark pictures.
        painter.setPen(QPen(QColor(0, 0, 0, 150), 3));
        painter.drawEllipse(at, radius, radius);
        painter.setPen(QPen(Qt::white, 1));
        painter.drawEllipse(at, radius, radius);
    };
    if (m_hasClonePoint && !m_hideMirrorpoint && m_mode != ChooseSource && drawsSourceMarker()) {
        const QPointF s = sourceMarker();
        painter.setPen(QPen(Qt::white, 2));
        painter.drawLine(s - QPointF(8, 0), s + QPointF(8, 0));
        painter.drawLine(s - QPointF(0, 8), s + QPointF(0, 8));
        ring(s, m_brushRadius);
    }
    if (m_cursorShown && (m_workingRegion.isEmpty() || m_workingRegion.contains(m_position))) {
        ring(m_position, m_brushRadius);
        if (m_mode == ChooseSource || m_optionPressed) {
            // The source is picked with a cross-hair.
            painter.setPen(QPen(Qt::white, 1));
            painter.drawLine(m_position - QPointF(6, 0), m_position + QPointF(6, 0));
            painter.drawLine(m_position - QPointF(0, 6), m_position + QPointF(0, 6));
        }
    }
}

void RVCloneAndStampView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    setFocus();
    m_position = event->position();
    // Taken from the click itself, as the Alt key event may have gone to another widget. It comes
    // before the region test, so a click outside still updates the flag.
    setOptionPressed(event->modifiers() & Qt::AltModifier);
    if (!m_workingRegion.isEmpty() && !m_workingRegion.contains(m_position))
        return;
    if (m_mode == ChooseSource || m_optionPressed) {
        m_clonePoint = m_position;
        m_hasClonePoint = true;
        // Set before the delegate is called, so it already sees ChooseStamp. Returning without
        // m_pressed means a drag from this click is reported as plain moves, not as a stroke.
        m_mode = ChooseStamp;
        if (m_delegate)
            m_delegate->viewChooseClonePoint(this, m_position);
        adjustMirrorpoint();
        update();
        return;
    }
    // An event without points counts as full pressure.
    const double pressure = event->points().isEmpty() ? 1.0 : event->points().first().pressure();
    m_pressed = true;
    // Only the first press after a source click fixes the stamp point. Later strokes keep it, and
    // so the same shift, though the delegate gets viewChooseStampPoint for each.
    if (m_mode == ChooseStamp) {
        m_stampPoint = m_position;
        m_mode = Painting;
    }
    if (m_delegate)
        m_delegate->viewChooseStampPoint(this, m_position, pressure);
    adjustMirrorpoint();
    update();
}

void RVCloneAndStampView::mouseMoveEvent(QMouseEvent* event)
{
    m_position = event->position();
    m_cursorShown = true;
    // The region is not tested here, so a stroke begun inside it is still reported outside.
    if (m_pressed && m_delegate) {
        const double pressure = event->points().isEmpty() ? 1.0 : event->points().first().pressure();
        m_delegate->viewDrawToPoint(this, m_position, pressure);
    } else if (m_delegate) {
        m_delegate->viewMoveToPoint(this, m_position);
    }
    if (m_mode == Painting)
        adjustMirrorpoint();
    update();
}

void RVCloneAndStampView::mouseReleaseEvent(QMouseEvent* event)
{
    // A release with no stroke under way, as after a source click, does not reach the delegate.
    if (event->button() != Qt::LeftButton || !m_pressed)
        return QWidget::mouseReleaseEvent(event);
    m_pressed = false;
    m_position = event->position();
    if (m_delegate)
        m_delegate->viewEndDrawAtPoint(this, m_position);
    update();
}

void RVCloneAndStampView::leaveEvent(QEvent*)
{
    // Hides the ring until the next move or showBrushCursor; a painting source marker goes with
    // it.
    m_cursorShown = false;
    adjustMirrorpoint();
    if (m_delegate)
        m_delegate->viewDidHideBrushCursor(this);
    update();
}

void RVCloneAndStampView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Alt)
        setOptionPressed(true);
    QWidget::keyPressEvent(event);
}

void RVCloneAndStampView::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Alt)
        setOptionPressed(false);
    QWidget::keyReleaseEvent(event);
}

void RVCloneAndStampView::setOptionPressed(bool pressed)
{
    // Key events and clicks both report Alt, so this guard tells the delegate of changes only.
    if (pressed == m_optionPressed)
        return;
    m_optionPressed = pressed;
    adjustMirrorpoint();
    if (m_delegate)
        m_delegate->viewOptionFlagDidChange(this, pressed);
    update();
}
