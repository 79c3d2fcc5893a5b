/*
 * Adds two things to the base slider: a zero read-out stays blank until the first value change,
 * and a callback hears of left-button presses. Both rest on flags: m_changed, which is never
 * reset, and m_held, which pairs a press notice with one release notice.
 */
#include "Common/Controls/RVCorvaneSliderView.h"

#include <QMouseEvent>
#include <QRegularExpression>

RVCorvaneSliderView::RVCorvaneSliderView(QWidget* parent) : RVSSliderView(parent)
{
    QFont font(QStringLiteral("SF UI Text"));
    font.setPointSizeF(11);
    setTitleFont(font);
    setValueFont(font);
}

QString RVCorvaneSliderView::validateStringValue(const QString& text) const
{
    // The number inside a formatted read-out ("+0.00", "0 K", "5000 K").
    static const QRegularExpression number(QStringLiteral("[-+]?(\\d+([.,]\\d*)?|[.,]\\d+)"));
    const QRegularExpressionMatch match = number.match(text);
    if (!m_changed && match.hasMatch() && match.captured(0).replace(QLatin1Char(','), QLatin1Char('.')).toDouble() == 0.0)
        return QString();
    return text;
}

void RVCorvaneSliderView::sliderDidChangeValue()
{
    RVSSliderView::sliderDidChangeValue();
    m_changed = true;
}

void RVCorvaneSliderView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && !m_held) {
        m_held = true;
        if (m_highlighted)
            m_highlighted(true);
    }
    RVSSliderView::mousePressEvent(event);
}

void RVCorvaneSliderView::mouseReleaseEvent(QMouseEvent* event)
{
    RVSSliderView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && m_held) {
        m_held = false;
        if (m_highlighted)
            m_highlighted(false);
    }
}
