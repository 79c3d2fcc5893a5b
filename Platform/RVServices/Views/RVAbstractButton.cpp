/*
 * A button that paints itself from its own colours, text offset and pushed flag on top of
 * QAbstractButton's click handling. Setters and hover events change the state and ask for a
 * repaint, and paintEvent reads it all afresh. The pushed flag is separate from Qt's down and
 * checked states.
 */
#include "RVServices/Views/RVAbstractButton.h"

#include <QMouseEvent>
#include <QPainter>

RVAbstractButton::RVAbstractButton(QWidget* parent) : QAbstractButton(parent)
{
    // A click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
}

void RVAbstractButton::setPushed(bool pushed)
{
    if (pushed == m_pushed)
        return;
    m_pushed = pushed;
    update();
}

void RVAbstractButton::setTextOffset(const QPointF& offset)
{
    m_textOffset = offset;
    update();
}

void RVAbstractButton::setFontColor(const QColor& color)
{
    m_fontColor = color;
    update();
}

void RVAbstractButton::setMouseOverFontColor(const QColor& color)
{
    m_mouseOverFontColor = color;
    update();
}

void RVAbstractButton::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    update();
}

QSize RVAbstractButton::sizeHint() const
{
    const QSize textSize = fontMetrics().size(Qt::TextSingleLine, text());
    const QSize image = icon().isNull() ? QSize() : iconSize();
    // Text of 40x14 with a 16x16 icon gives 40 + 16 + 12 = 68 by 16 + 6 = 22.
    return QSize(textSize.width() + image.width() + 12, qMax(textSize.height(), image.height()) + 6);
}

void RVAbstractButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_backgroundColor.isValid())
        painter.fillRect(rect(), m_backgroundColor);
    // The translucent white goes over the background but under icon and text, so those keep their
    // colours.
    if (m_pushed || isDown())
        painter.fillRect(rect(), QColor(255, 255, 255, 30));
    QRect content = rect();
    if (!icon().isNull()) {
        const QPixmap pixmap = icon().pixmap(iconSize(), isEnabled() ? QIcon::Normal : QIcon::Disabled,
                                             isChecked() || m_pushed ? QIcon::On : QIcon::Off);
        // Without text the icon is centred; with text it sits 4 pixels from the left, and a
        // 16-pixel icon makes the text area start at 4 + 16 + 4 = 24.
        const QPoint at(text().isEmpty() ? (width() - iconSize().width()) / 2 : 4, (height() - iconSize().height()) / 2);
        painter.drawPixmap(at, pixmap);
        if (!text().isEmpty())
            content.setLeft(at.x() + iconSize().width() + 4);
    }
    if (!text().isEmpty()) {
        // An invalid mouse-over colour means the normal font colour stays while hovered.
        QColor color = (m_hovered && m_mouseOverFontColor.isValid()) ? m_mouseOverFontColor : m_fontColor;
        // Halves the alpha of the local copy, so the stored colour is intact when the button is
        // enabled again.
        if (!isEnabled())
            color.setAlphaF(color.alphaF() * 0.5f);
        painter.setPen(color);
        painter.drawText(QRectF(content).translated(m_textOffset.x(), m_textOffset.y()), Qt::AlignCenter, text());
    }
}

void RVAbstractButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void RVAbstractButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void RVAbstractButton::mousePressEvent(QMouseEvent* event)
{
    // Ignoring the event lets Qt offer the press to the parent widget.
    if (!isEnabled() || !rect().contains(event->position().toPoint())) {
        event->ignore();
        return;
    }
    QAbstractButton::mousePressEvent(event);
}
