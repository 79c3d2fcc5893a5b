#pragma once
// The cursors of crop mode: the system's two-headed resize arrows turned to the edge under the
// pointer, drawn turning arrows around the frame, and the hand inside it.
#include "RVCropSide.h"

#include <QCursor>

class RVCropCursors {
public:
    // `screenSide`: the side under the pointer as seen on screen (after the orientation mapping).
    // `frameRotation`: the view's own turn in radians (0 unless the view is turned).
    static QCursor cursorForSide(RVCropSideType screenSide, bool dragging, double frameRotation = 0);
    // The resize arrow nearest to `angle` (radians, counter-clockwise from the x axis).
    static QCursor leftRightCursor(double angle);
    // A turning arrow on the side of the frame that `direction` points to (radians, as above).
    static QCursor rotationCursor(double direction);
};
