#include "Common/Controls/RVCorvaneSliderView.h"

RVCorvaneSliderView::RVCorvaneSliderView(QWidget* parent) : RVSSliderView(parent)
{
    QFont font(QStringLiteral("SF UI Text"));
    font.setPointSizeF(11);
    setTitleFont(font);
    setValueFont(font);
}

QString RVCorvaneSliderView::validateStringValue(const QString& text) const
{
    if (!m_changed && text.toFloat() == 0.0f)
        return QString();
    return text;
}

void RVCorvaneSliderView::sliderDidChangeValue()
{
    RVSSliderView::sliderDidChangeValue();
    m_changed = true;
}
