/*
 * Sets the title defaults of two buttons and places the cell's title.
 */
#include "Common/Controls/RVButton.h"

RVButton::RVButton(QWidget* parent) : RVAbstractButton(parent)
{
    setTextOffset(QPointF(0, 2));
}

QRectF RVButton::titleRectForBounds(const QRectF& bounds, const QRectF& base)
{
    // Centred, then 4 less: a height of 30 gives y = 7 - 4 = 3.
    return QRectF(base.x(), (bounds.height() - 16) * 0.5 - 4, base.width(), 16);
}

RVGreenHighlightButton::RVGreenHighlightButton(QWidget* parent) : RVAbstractButton(parent)
{
    setMouseOverFontColor(QColor::fromRgbF(45 / 255.0f, 200 / 255.0f, 194 / 255.0f, 1));
}
