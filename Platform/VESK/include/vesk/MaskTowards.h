#pragma once
// The dodge-and-burn brush: a stroke that moves the mask towards a value instead of painting or
// erasing it (255 lightens, 0 darkens, 128 is neutral under the layer's Overlay).
#include "vesk/Mask.h"

namespace vesk {

// As paintStroke, but each pixel moves from its value towards `target` by the stroke's coverage.
MaskPtr paintStrokeTowards(const MaskBuffer& mask, const BrushStroke& stroke, unsigned char target);

} // namespace vesk
