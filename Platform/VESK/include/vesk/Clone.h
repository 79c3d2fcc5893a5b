#pragma once
// Clone and stamp, erase (fill a marked region from its surroundings) and rasterized copies.
#include "vesk/Mask.h"

namespace vesk {

// A layer showing the image moved so that `clonePoint` lands on `stampPoint` (full-resolution
// pixels), visible where `painted` is set: strokes painted with the stamp brush.
LayerState makeCloneLayer(QPointF clonePoint, QPointF stampPoint, MaskPtr painted);

// The image through the stack with the marked pixels (mask 255) filled from their surroundings;
// partly marked pixels blend. The answer is a new source of the same size.
Result<std::shared_ptr<const Source>> eraseRegion(const Source& source, const Stack& stack, const MaskBuffer& marking,
                                                  const CancelFlag& cancel = {});

// The image through the stack, baked into a new source (the working copy of the erase and clone tools).
Result<std::shared_ptr<const Source>> rasterize(const Source& source, const Stack& stack, const CancelFlag& cancel = {});

} // namespace vesk
