#pragma once
// A JPEG decoded straight at a reduced scale through libjpeg's DCT scaling (any N/8), into an
// in-memory image: the small copy of a photo without decoding every pixel of it first.
#include "vesk/Engine.h"

#include <vips/vips8>

#include <string>

namespace vesk {

enum class ScaledJpeg {
    Decoded,    // `out` holds the picture, 8-bit sRGB or grey, as stored (not turned upright)
    NotTaken,   // not a file this decoder takes: CMYK, another depth, or too large at the least scale
    Failed,     // damaged or cut short (every libjpeg warning counts): `error` says how
};

// The smallest scale N/8 whose longest side is at least `side` (8/8 when the image is smaller).
int jpegScaleFor(int longestSide, int side);

// Decodes `file` at jpegScaleFor(its longest side, side). Stops with the error "cancelled" once
// `cancel` is set.
ScaledJpeg decodeJpegScaled(const std::string& file, int side, vips::VImage* out, std::string* error,
                            const CancelFlag& cancel = {});

} // namespace vesk
