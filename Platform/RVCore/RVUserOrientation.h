#pragma once
// The user's turns and flips, held as an EXIF orientation 1..8 over the upright source. Masks and
// renders live on the upright source; the canvas and its pointer events see the turned image.
#include <QPointF>
#include <QSizeF>
#include <QTransform>

namespace RVUserOrientation {
// `operation` (an orientation) applied after `current`.
int compose(int current, int operation);
// Top-left pixel coordinates of the upright image of `upright` size → those of the turned image.
QTransform transform(int orientation, const QSizeF& upright);
// The upright size of an image that shows `turned` size.
QSizeF uprightSize(int orientation, const QSizeF& turned);
// A point relative to the turned image (0..1, top-left origin) → relative to the upright image.
QPointF uprightRelativePoint(int orientation, QPointF turned);
} // namespace RVUserOrientation
