#pragma once
// Where a one-line text cell draws its text: centred vertically in its bounds, except while the
// text is edited or selected, when the editor takes the bounds as they are. The option-preset
// rows use it so the field editor sits exactly where the text was drawn.
#include <QRectF>

class RVVertCenteredTextFieldCell {
public:
    // `ownRect` is the plain cell's drawing rectangle for `bounds`; `lineHeight` the font's default
    // line height.
    static QRectF drawingRectForBounds(const QRectF& bounds, const QRectF& ownRect, double lineHeight, bool isEditingOrSelecting);
};
