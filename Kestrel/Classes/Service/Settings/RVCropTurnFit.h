#pragma once
// A turned crop kept on the picture: the picture turns under the upright crop frame about the
// frame's centre, so a frame that fitted before may take in the surround at its corners. The fit
// keeps the frame's centre and proportion and shrinks it just enough that its four corners stay
// on the picture; it never enlarges a frame.
#include <QRectF>
#include <QSizeF>

namespace RVCropTurnFit {
// `crop` in image pixels, `radians` the turn; an empty crop or picture is returned as it is.
QRectF fitted(const QRectF& crop, const QSizeF& image, double radians);
} // namespace RVCropTurnFit
