#pragma once
// A region of a turned crop as the canvas shows it: the image turns clockwise by the crop's
// rotation about the crop's centre under the upright crop frame, as exports do. The engine renders
// such a region itself; this says where the turn lies in the engine's upright source.
// Rectangles are pixels of the oriented image with the origin at the top left.
#include <QPointF>
#include <QRectF>
#include <QTransform>

namespace RVTurnedCropRegion {
// The image point that lies under `framePoint` of the upright crop frame.
QPointF imagePointUnderFrame(QPointF framePoint, const QRectF& crop, double rotation);

// The crop's turn in the upright source that `sourceToImage` (the user's turns and flips) orients.
struct SourceTurn {
    double angle = 0;   // radians, clockwise with rows running down
    QPointF centre;     // source pixels, origin at the top left
};
SourceTurn sourceTurn(const QRectF& crop, double rotation, const QTransform& sourceToImage);
} // namespace RVTurnedCropRegion
