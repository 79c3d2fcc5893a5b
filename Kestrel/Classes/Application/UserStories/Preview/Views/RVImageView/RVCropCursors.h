#pragma once
// The cursors of crop mode: the system's two-headed resize arrows turned to the edge under the
// pointer, drawn turning arrows around the frame, and the hand inside it. While an edge is dragged
// the cursor carries a small popup with the crop's width and height.
#include "RVCropSide.h"

#include <QCursor>
#include <QImage>
#include <QPoint>
#include <QSizeF>

class RVCropCursors {
public:
    struct Image {
        QImage image;
        QPoint hotSpot;
    };
    // `screenSide`: the side under the pointer as seen on screen (after the orientation mapping).
    // `frameRotation`: the view's own turn in radians (0 unless the view is turned).
    static QCursor cursorForSide(RVCropSideType screenSide, bool dragging, double frameRotation = 0);
    // The resize arrow nearest to `angle` (radians, counter-clockwise from the x axis).
    static QCursor leftRightCursor(double angle);
    // A turning arrow on the side of the frame that `direction` points to (radians, as above).
    static QCursor rotationCursor(double direction);

    // "W: 1200   H: 800" on the popup's tag; `size` in image pixels, shown whole.
    static QImage popupWithSize(QSizeF size);
    // The cursor with the popup beside it, on the side away from the dragged edges (so over the
    // crop) and centred along an edge; the hot spot stays where the cursor had it. For a side
    // without an edge (none, far outside, inside) the cursor itself.
    static Image imageByAddingSizePopup(const Image& cursor, QSizeF size, RVCropSideType side);
    static QCursor cursorByAddingSizePopup(const QCursor& cursor, QSizeF size, RVCropSideType side);
    // The picture of a cursor; the system's resize arrows, which have none, as a drawn arrow.
    static Image imageOfCursor(const QCursor& cursor);
};
