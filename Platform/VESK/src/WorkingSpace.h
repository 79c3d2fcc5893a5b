#pragma once
// The engine's working space: linear light with sRGB primaries and D65 white, unbounded. Colours
// outside sRGB (a wide-gamut photo's) live on as components below 0 or above 1, so a photo goes
// back to its own space as it came. Profiles convert into and out of it through lcms in float
// (a matrix/shaper profile into it as tables of its curves and one matrix, as lcms computes it):
// nothing is clipped or quantized on the way, only by the output's own gamut and depth.
#include <vips/vips8>

#include <QByteArray>
#include <QString>

namespace vesk {

// An RGB or grey picture of 8 or 16-bit integers described by the ICC profile `icc`, as linear
// float RGB of the working space (scRGB), relative colorimetric. A null image when lcms cannot
// read the profile or it does not describe such a picture.
vips::VImage linearFromProfile(const vips::VImage& encoded, const QByteArray& icc);

// Linear float RGB of the working space in the RGB profile `icc`, 8 or 16-bit, relative
// colorimetric, the profile attached. A null image when lcms cannot write through the profile.
vips::VImage encodedInProfile(const vips::VImage& linearRgb, const QByteArray& icc, int depth);

// The profile every sRGB output carries (libvips' own sRGB profile).
const QByteArray& srgbProfile();

// The bytes of one of libvips' built-in profiles ("srgb", "p3"); empty if it has none so named.
QByteArray libvipsProfile(const char* name);

} // namespace vesk
