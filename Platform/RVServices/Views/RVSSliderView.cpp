/*
 * Draws a slider and changes its value by mouse or arrow keys. Both inputs go through
 * userSetValue(), which clamps and stores by way of setValue() and then reports the change; an end
 * report follows on mouse release or straight after each key step. trackRect() is the base of the
 * geometry: knobRect() maps the value to a position on it and valueAt() maps a position back.
 * While it has the focus, the slider also filters the application's events to get its arrow keys
 * first.
 */
#include "RVServices/Views/RVSSliderView.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kTrackHeight = 2;
constexpr double kKnobSize = 10;
}

RVSSliderView::RVSSliderView(QWidget* parent) : QWidget(parent)
{
    m_titleFont.setPointSizeF(11);
    m_valueFont.setPointSizeF(11);
    // A click gives the keys to the slider; Tab stays with the window's own key handling.
    setFocusPolicy(Qt::ClickFocus);
}

void RVSSliderView::setNumberFormatter(NumberFormatter formatter)
{
    m_formatter = std::move(formatter);
    update();
}

void RVSSliderView::setGradientColors(const QList<QColor>& colors)
{
    m_gradientColors = colors;
    update();
}

void RVSSliderView::setGradientColorsPositions(const QList<double>& positions)
{
    m_gradientPositions = positions;
    update();
}

double RVSSliderView::keyStep(bool large) const
{
    // With no step set, a range of 0 to 100 moves by 1, or by 10 with Shift. The absolute value
    // keeps the step positive for a reversed range.
    const double step = m_hotkeyStep > 0 ? m_hotkeyStep : std::abs(m_max - m_min) / 100.0;
    return large ? step * 10 : step;
}

bool RVSSliderView::isStepKey(const QKeyEvent& key)
{
    // Shift selects the large step and some platforms flag arrows as keypad keys, so neither
    // counts against the key. Ctrl+Left, for one, is left to others.
    const Qt::KeyboardModifiers others = key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    switch (key.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return others == Qt::NoModifier;
    default:
        return false;
    }
}

bool RVSSliderView::event(QEvent* event)
{
    // The arrows step the focused slider before any menu shortcut sees them.
    if (event->type() == QEvent::ShortcutOverride && isStepKey(*static_cast<QKeyEvent*>(event))) {
        // Accepting the override makes Qt send the key on as an ordinary key press instead of
        // trying shortcuts with it.
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

// Qt moves a filter that is installed again to the front instead of adding a second one, so a
// single removal on focus loss is enough.
void RVSSliderView::focusInEvent(QFocusEvent* event)
{
    // Window-wide key handling filters the application's events; a filter installed later runs
    // first, so the focused slider keeps its arrows.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
    QWidget::focusInEvent(event);
}

void RVSSliderView::focusOutEvent(QFocusEvent* event)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
    QWidget::focusOutEvent(event);
}

bool RVSSliderView::eventFilter(QObject* watched, QEvent* event)
{
    // An application filter sees the events of other objects too, hence the test on the watched
    // object. Returning true ends delivery, so the key is not handled a second time by the normal
    // route.
    if (watched == this && event->type() == QEvent::KeyPress && isStepKey(*static_cast<QKeyEvent*>(event))) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void RVSSliderView::keyPressEvent(QKeyEvent* event)
{
    const bool large = event->modifiers() & Qt::ShiftModifier;
    double direction = 0;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        direction = -1;
        break;
    case Qt::Key_Right:
    case Qt::Key_Up:
        direction = 1;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // The key is swallowed, not passed to the parent. During a drag the mouse owns the value, and
    // the end report is left to the button's release.
    if (!isEnabled() || m_tracking) {
        event->accept();
        return;
    }
    // Each key step is a change of its own, ended at once.
    userSetValue(m_value + direction * keyStep(large));
    if (m_didEnd)
        m_didEnd(m_value);
    event->accept();
}

void RVSSliderView::setTitle(const QString& title)
{
    m_title = title;
    update();
}

void RVSSliderView::setMinValue(double value)
{
    m_min = value;
    // Only a value below the new minimum moves: with a value of 50, a minimum of 60 makes it 60
    // and one of 20 leaves it. No handler is called.
    m_value = std::max(m_value, m_min);
    update();
}

void RVSSliderView::setMaxValue(double value)
{
    m_max = value;
    m_value = std::min(m_value, m_max);
    update();
}

void RVSSliderView::setValue(double value)
{
    // NaN would pass through the clamp and spoil the knob position, so values that are not finite
    // leave the old one in place.
    if (!std::isfinite(value))
        return;
    // std::clamp needs its lower bound first, so the limits are sorted for the case that the
    // minimum exceeds the maximum.
    m_value = std::clamp(value, std::min(m_min, m_max), std::max(m_min, m_max));
    update();
}

void RVSSliderView::setFillValueFrom(std::optional<double> value)
{
    m_fillFrom = value;
    update();
}

void RVSSliderView::setTitleFont(const QFont& font)
{
    m_titleFont = font;
    update();
}

void RVSSliderView::setValueFont(const QFont& font)
{
    m_valueFont = font;
    update();
}

int RVSSliderView::titledHeight() const
{
    const int text = std::max(QFontMetrics(m_titleFont).height(), QFontMetrics(m_valueFont).height());
    // The knob's 10 pixels and 4 of margin are the same 14 that paintEvent() keeps free below the
    // text; change them together.
    return text + int(kKnobSize) + 4;
}

QRectF RVSSliderView::trackRect() const
{
    // At a height of 34 the track is centred on y = 27, and the knob spans 22 to 32.
    const double y = height() - kKnobSize / 2 - 2;
    // Half a knob is left free at both ends so that the knob stays inside the view: a width of 160
    // gives a track from 5 to 155.
    return QRectF(kKnobSize / 2, y - kTrackHeight / 2, std::max(0.0, width() - kKnobSize), kTrackHeight);
}

QRectF RVSSliderView::knobRect() const
{
    const QRectF track = trackRect();
    const double span = m_max - m_min;
    // An empty or reversed range would divide by zero or run backwards, so the knob then rests at
    // the left end.
    const double fraction = span > 0 ? (m_value - m_min) / span : 0;
    const double x = track.left() + fraction * track.width();
    return QRectF(x - kKnobSize / 2, track.center().y() - kKnobSize / 2, kKnobSize, kKnobSize);
}

QString RVSSliderView::displayedValueText() const
{
    return validateStringValue(m_formatter ? m_formatter(m_value) : QString::number(std::lround(m_value)));
}

void RVSSliderView::userSetValue(double value)
{
    // The order matters: the subclass hook and then the handler see the clamped value already
    // stored. Both run even when clamping left the value as it was, as in a drag beyond the end.
    setValue(value);
    sliderDidChangeValue();
    if (m_didChange)
        m_didChange(m_value);
}

void RVSSliderView::sliderDidChangeValue() {}

double RVSSliderView::valueAt(double x) const
{
    const QRectF track = trackRect();
    // The clamp lets a drag run on outside the view. At width 160, x = 80 gives (80 - 5) / 150 =
    // 0.5, which is 50 in the range 0 to 100.
    const double fraction = track.width() > 0 ? std::clamp((x - track.left()) / track.width(), 0.0, 1.0) : 0;
    return m_min + fraction * (m_max - m_min);
}

void RVSSliderView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF textArea(0, 0, width(), height() - kKnobSize - 4);
    painter.setPen(QColor(200, 200, 200));
    painter.setFont(m_titleFont);
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter, m_title);
    painter.setFont(m_valueFont);
    painter.drawText(textArea, Qt::AlignRight | Qt::AlignVCenter, displayedValueText());

    const QRectF track = trackRect();
    const QRectF knob = knobRect();
    if (!m_gradientColors.isEmpty()) {
        // A taller track, so that the colours read.
        const QRectF band = track.adjusted(0, -1, 0, 1);
        QLinearGradient gradient(band.topLeft(), band.topRight());
        const bool placed = m_gradientPositions.size() == m_gradientColors.size();
        const qsizetype n = m_gradientColors.size();
        for (qsizetype i = 0; i < n; ++i) {
            // Without usable positions, three colours land at 0, 0.5 and 1. A single colour goes
            // to 0, which avoids dividing by n - 1 = 0.
            const double at = placed ? m_gradientPositions[i] : (n > 1 ? double(i) / double(n - 1) : 0.0);
            // Qt refuses gradient stops outside 0 to 1, so positions are forced into that range
            // and NaN becomes 0.
            gradient.setColorAt(std::isfinite(at) ? std::clamp(at, 0.0, 1.0) : 0.0, m_gradientColors[i]);
        }
        painter.fillRect(band, gradient);
        painter.setPen(Qt::NoPen);
        painter.setBrush(isEnabled() ? QColor(230, 230, 230) : QColor(120, 120, 120));
        painter.drawEllipse(knob);
        return;
    }
    painter.fillRect(track, QColor(80, 80, 80));
    const double span = m_max - m_min;
    const double from = m_fillFrom.value_or(m_min);
    // The span test also guards the clamp, which needs the minimum to be no greater than the
    // maximum.
    const double fromX = track.left() + (span > 0 ? (std::clamp(from, m_min, m_max) - m_min) / span : 0) * track.width();
    // Sorting the two ends lets the fill run either way. In a range of -100 to 100 filled from 0,
    // a value of -50 at width 160 fills from x = 42.5 to 80.
    painter.fillRect(QRectF(QPointF(std::min(fromX, knob.center().x()), track.top()),
                            QPointF(std::max(fromX, knob.center().x()), track.bottom())),
                     QColor(0xfd, 0xb8, 0x41));
    painter.setPen(Qt::NoPen);
    painter.setBrush(isEnabled() ? QColor(230, 230, 230) : QColor(120, 120, 120));
    painter.drawEllipse(knob);
}

void RVSSliderView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled())
        return;
    m_tracking = true;
    // A plain arrow without a pixmap counts as no sliding cursor, and the view's present cursor
    // stays.
    if (m_slidingCursor.shape() != Qt::ArrowCursor || !m_slidingCursor.pixmap().isNull())
        setCursor(m_slidingCursor);
    // The knob jumps to the pointer on the press, so a click without a move is already a full
    // change, ended by the release.
    userSetValue(valueAt(event->position().x()));
}

void RVSSliderView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_tracking)
        userSetValue(valueAt(event->position().x()));
}

void RVSSliderView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_tracking || event->button() != Qt::LeftButton)
        return;
    // Tracking ends before the handler runs, so mouse moves processed inside the handler no longer
    // alter the value.
    m_tracking = false;
    unsetCursor();
    if (m_didEnd)
        m_didEnd(m_value);
}
