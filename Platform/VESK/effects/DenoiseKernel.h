#pragma once
// The noise reduction the denoise effects share: sliding 8×8 DCT shrinkage on a decorrelated
// brightness and two colour-difference planes of sRGB-encoded pixels, each coefficient below a
// multiple of the locally estimated noise dropped, the overlapping patches averaged back with more
// weight where a patch kept fewer coefficients. Edges and texture live in large coefficients and
// stay; noise spreads thinly over all of them and goes.
#include "vesk/Effect.h"

namespace vesk::denoise {

// Thresholds in multiples of the estimated noise deviation; 0 leaves that part untouched.
struct Strength {
    double brightness = 0;
    double colour = 0;
};

// How far, in pixels of the image it is given, the reduction reads around each pixel it writes.
inline constexpr int kReach = 64;

// Linear RGB in, linear RGB out. `originX`, `originY`: the image's first pixel within the whole
// picture at this scale, so that patches and noise blocks lie on one grid for every region.
vips::VImage reduceNoise(const vips::VImage& linearRgb, const Strength& strength, int originX, int originY);

} // namespace vesk::denoise
