#pragma once
// The pixels of the pipette loupe: the rectangle of image pixels centred under the pointer, the
// small sample cut from a larger render around it, and the colour of the sample's centre pixel.
// Rectangles are image pixels with the origin at the bottom left, as the engine renders them.
#include <QColor>
#include <QImage>
#include <QRectF>

namespace RVPipetLensSample {
// The rectangle of `size` whose origin is floor(c - (size - 1) / 2) on each axis.
QRectF roiCenteredAt(QPointF c, QSizeF size);
// `rendered` (top row first) shows `region`; the result of `size` shows `inner` with the same
// pixel under the same place, without smoothing; pixels outside the render stay transparent.
QImage compose(const QImage& rendered, const QRectF& region, const QRectF& inner, QSize size);
// The colour at (truncate(width / 2), truncate(height / 2)); invalid for an empty image.
QColor centreColor(const QImage& sample);
} // namespace RVPipetLensSample
