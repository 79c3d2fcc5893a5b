#pragma once
// The limits every crop keeps, whoever changes it (the crop overlay's drags, the crop bar, the
// crop commands): at least the minimum size, and inside the picture.
#include <QRectF>
#include <QSizeF>

namespace RVCropRules {
// The smallest crop, in image pixels.
inline QSizeF minCropSize() { return QSizeF(50, 50); }
// `crop` with `change` added to its x, y, width and height, held at least the minimum size (or the
// whole canvas when that is smaller) and at most the canvas; the origin keeps the far edges on it.
QRectF nudgedCrop(const QRectF& crop, const QRectF& change, const QSizeF& canvas);
} // namespace RVCropRules
