#pragma once
// A crop carried through one of the user's turns or flips of the image, so that it keeps framing
// the same part of the picture. Rectangles are image pixels with the origin bottom left.
#include "RVClasses/RVTCropDescription.h"

#include <cstdint>

namespace RVCropTurn {
// `operation` as rotateFlip takes it: 0 left, 1 right, 2 horizontal, 3 vertical; `imageSize` is the
// size before it. Any other operation, or a crop without a rectangle, keeps the crop as it is.
RVTCropDescription turned(const RVTCropDescription& crop, int64_t operation, const QSizeF& imageSize);
} // namespace RVCropTurn
