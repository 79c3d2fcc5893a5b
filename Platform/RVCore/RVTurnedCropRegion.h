#pragma once
// A region of a turned crop as the canvas shows it: the image turns clockwise by the crop's
// rotation about the crop's centre under the upright crop frame, as exports do. The part of the
// image that the region needs is rendered upright, then turned into the region's picture.
// Rectangles are pixels of the oriented image with the origin at the top left.
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QTransform>

namespace RVTurnedCropRegion {
// The image point that lies under `framePoint` of the upright crop frame.
QPointF imagePointUnderFrame(QPointF framePoint, const QRectF& crop, double rotation);
// The image pixels (whole, inside the image) whose turn covers `region`.
QRect inputRect(const QRectF& region, const QRectF& crop, double rotation, const QSizeF& imageSize);
// The picture of `region` at `scale` output pixels per image pixel, from `input`, the upright
// render of `inputRect`; what lies outside the image is black.
QImage turnedPicture(const QImage& input, const QRect& inputRect, const QRectF& region, const QRectF& crop,
                     double rotation, double scale);
// Output pixels of the turned picture from input pixels of the upright one.
QTransform inputToOutput(const QSize& inputSize, const QRect& inputRect, const QRectF& region, const QRectF& crop,
                         double rotation, double scale);
} // namespace RVTurnedCropRegion
