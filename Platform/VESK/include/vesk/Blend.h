#pragma once
// Layer blend modes on linear RGB: `base` is what lies below, `top` the layer's own result.
// Separable modes use the usual formulas per channel (values clamped to [0, 1] where a formula
// needs it); Hue, Color and Luminosity are the non-separable set-luminosity and set-saturation forms.
#include "vesk/Stack.h"
// After the libvips headers: Qt's keywords would break glib's.
#include "vesk/BlendPictures.h"

namespace vesk {

vips::VImage blend(const vips::VImage& base, const vips::VImage& top, BlendMode mode);

} // namespace vesk
