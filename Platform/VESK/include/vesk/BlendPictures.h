#pragma once
// Blending whole pictures, for callers that hold pictures rather than the engine's images (the
// canvas's own layer tree).
#include "vesk/Picture.h"

namespace vesk {

enum class BlendMode;

// A layer laid on the picture below it as a render lays it: `top` blended with `below` by `mode`
// in linear light, then mixed in by `weight` (255 where the layer applies fully). `below` and
// `top` are 8-bit sRGB (Rgb8), `weight` grey (Gray8), all of one size; the result is Rgb8, a null
// picture when the sizes or formats differ or libvips fails.
Picture blendPictures(const Picture& below, const Picture& top, const Picture& weight, BlendMode mode);

} // namespace vesk
