#pragma once
// The sRGB transfer curve between the engine's linear float RGB and 8-bit pictures, through
// tables: libvips' colourspace conversions compute it pixel by pixel, which costs the first
// preview more than its effects do.
#include <vips/vips8>

namespace vesk {

// Linear float RGB (3 bands) to 8-bit sRGB, clipped and rounded.
vips::VImage linearToSrgb8(const vips::VImage& linearRgb);
// 8-bit sRGB (3 bands) to linear float RGB (scRGB); other images through libvips' conversion.
vips::VImage srgbToLinear(const vips::VImage& encoded);

} // namespace vesk
