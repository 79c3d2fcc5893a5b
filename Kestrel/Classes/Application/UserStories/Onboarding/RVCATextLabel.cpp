/*
 * Keeps a localized copy of the title and a prepared font, and both measures and paints from them.
 * Most setters drop an unchanged value and then go through refresh(), which looks the text up
 * again and asks for layout and a repaint. The multiline switch only repaints, since the measured
 * size ignores it.
 */
#include "RVCATextLabel.h"

#include "RVServices/RVSLocalization.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

RVCATextLabel::RVCATextLabel(QWidget* parent) : QWidget(parent)
{
    m_fontName = font().family();
    storeFontAttribute();
}

void RVCATextLabel::setTitle(const QString& title)
{
    // QString compares null and empty as equal; the second test lets a change between them
    // through.
    if (title == m_title && title.isNull() == m_title.isNull())
        return;
    m_title = title;
    refresh();
}

void RVCATextLabel::setAlignment(unsigned alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    refresh();
}

void RVCATextLabel::setFontName(const QString& name)
{
    if (name == m_fontName)
        return;
    m_fontName = name;
    // With size 0 the name is only remembered; a later setFontSize(12) stores both.
    if (m_fontSize != 0) {
        storeFontAttribute();
        refresh();
    }
}

void RVCATextLabel::setFontSize(double size)
{
    if (size == m_fontSize)
        return;
    m_fontSize = size;
    if (!m_fontName.isEmpty()) {
        storeFontAttribute();
        refresh();
    }
}

void RVCATextLabel::setTitleColor(const QColor& color)
{
    if (color == m_titleColor)
        return;
    m_titleColor = color;
    refresh();
}

void RVCATextLabel::setMultiline(bool multiline)
{
    if (multiline == m_multiline)
        return;
    m_multiline = multiline;
    update();
}

void RVCATextLabel::storeFontAttribute()
{
    m_font = QFont(m_fontName);
    // QFont rejects sizes of zero or less, so those are drawn at 15.
    m_font.setPointSizeF(m_fontSize > 0 ? m_fontSize : 15);
    m_hasFontAttribute = true;
}

void RVCATextLabel::refresh()
{
    m_shownText = RVSLocalization::localizedStringForKey(m_title);
    ++m_refreshes;
    updateGeometry();
    update();
}

QSize RVCATextLabel::intrinsicContentSize() const
{
    const QFontMetricsF metrics(m_font);
    const int height = int(std::ceil(metrics.height()));
    if (m_shownText.isEmpty() || !m_hasFontAttribute)
        return {20, height};
    // An advance of 81.3 gives 102: 20 of padding, rounded up. Empty text keeps the padding alone.
    return {int(std::ceil(metrics.horizontalAdvance(m_shownText) + 20)), height};
}

void RVCATextLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(m_font);
    painter.setPen(m_titleColor.isValid() ? m_titleColor : palette().color(QPalette::WindowText));
    Qt::Alignment horizontal = Qt::AlignHCenter;
    if (m_alignment == Left)
        horizontal = Qt::AlignLeft;
    else if (m_alignment == Right)
        horizontal = Qt::AlignRight;
    if (m_multiline) {
        painter.drawText(rect(), int(horizontal | Qt::AlignTop | Qt::TextWordWrap), m_shownText);
        return;
    }
    // A single line sits in the middle of the bounds.
    const QFontMetricsF metrics(m_font);
    // With height 30, font height 17.6 and underline position 1.2, floor(18.8) is 18 and the inset
    // 6. Text taller than the label gives a negative inset, which widens the rectangle evenly.
    const double inset = std::floor((height() - std::floor(metrics.height() + metrics.underlinePos())) * 0.5);
    painter.drawText(QRectF(rect()).adjusted(0, inset, 0, -inset), int(horizontal | Qt::AlignVCenter), m_shownText);
}
