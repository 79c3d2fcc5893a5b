/*
 * Uses the bounds during editing, otherwise the cell's own rectangle made 2 taller with a computed
 * top.
 */
#include "RVVertCenteredTextFieldCell.h"

#include <cmath>

QRectF RVVertCenteredTextFieldCell::drawingRectForBounds(const QRectF& bounds, const QRectF& ownRect, double lineHeight, bool isEditingOrSelecting)
{
    if (isEditingOrSelecting)
        return bounds;
    QRectF r = ownRect;
    r.setHeight(r.height() + 2);
    // Height 24 and line height 17 give floor(3.5) = 3.
    r.moveTop(std::floor((bounds.height() - lineHeight) / 2));
    return r;
}
