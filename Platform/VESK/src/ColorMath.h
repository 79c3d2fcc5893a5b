#pragma once
// Small pixel helpers shared by the effects: luminance, mixing, clamping, image-space coordinates.
#include "vesk/Effect.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>

namespace vesk::px {

using vips::VImage;

// A libvips image owning a copy of `data` (new_from_memory only borrows it, and copy_memory
// of a borrowed image keeps borrowing).
VImage fromMemoryCopy(const void* data, size_t size, int width, int height, int bands, VipsBandFormat format);
// One fused pass over the pixels with our own loop: `kernel(rgb, extra, out, count)` maps `count`
// pixels of three floats (and, when `extra` is given, its one float per pixel, else null) to
// three floats each. Runs tile by tile on libvips' threads, so the kernel must be pure. Far
// cheaper than a chain of libvips arithmetic for per-pixel formulas: one buffer, one pass.
using PixelKernel = std::function<void(const float* rgb, const float* extra, float* out, int count)>;
VImage mapPixels(const VImage& rgb, PixelKernel kernel, const VImage& extra = VImage());
// The same over any bands: `kernel(in, extra, out, count)` reads `in`'s and `extra`'s bands
// (float, interleaved) and writes `outBands` floats per pixel.
VImage mapBands(const VImage& in, int outBands, PixelKernel kernel, const VImage& extra = VImage());
// Rec. 709 luminance of linear RGB, one band.
VImage luminance(const VImage& rgb);
VImage clamp(const VImage& x, double lo, double hi);
VImage clampMin(const VImage& x, double lo);
// a + (b - a) * t; t may be a one-band image (applied to every band) or a number.
VImage mix(const VImage& a, const VImage& b, const VImage& t);
VImage mix(const VImage& a, const VImage& b, double t);
// 0 below e0, 1 above e1, a smooth cubic between.
VImage smoothstep(double e0, double e1, const VImage& x);
// Multiplies each band by its own factor.
VImage gains(const VImage& rgb, const std::array<double, 3>& g);
// Pixel centres in [0, 1] of the whole image (band 0: x, band 1: y), for the image being processed.
VImage normalizedCoords(const VImage& like, const RenderContext& context);
// Perceptual encoding (gamma 2.2) and back, on values clamped to >= 0.
VImage encode(const VImage& linear);
VImage decode(const VImage& encoded);
// log2 of a positive normal float and 2^y, to about 1e-6 relative: several times cheaper than
// std::pow in per-pixel loops. Integer arithmetic instead of compares and selects, so that loops
// over them vectorise: a float select is kept as a branch, since its arms could trap.
inline float fastLog2(float x)
{
    const auto bits = std::bit_cast<std::int32_t>(x);
    // The exponent that puts the mantissa in [sqrt(2) / 2, sqrt(2)).
    const std::int32_t exponent = (bits - 0x3f3504f3) >> 23;
    const float m = std::bit_cast<float>(bits - exponent * (1 << 23));
    // 2 atanh(t) / ln 2 with t = (m - 1) / (m + 1), |t| < 0.172.
    const float t = (m - 1) / (m + 1), t2 = t * t;
    return float(exponent) + t * (2.88539008f + t2 * (0.961796694f + t2 * (0.577078016f + t2 * 0.412198583f)));
}

// max(x, floor) for a positive normal floor, on the bits: negative values, -0 and 0 give floor.
inline float atLeast(float x, float floor)
{
    return std::bit_cast<float>(std::max(std::bit_cast<std::int32_t>(x), std::bit_cast<std::int32_t>(floor)));
}
// min(x, ceiling) for x >= 0 and a positive ceiling, on the bits.
inline float atMost(float x, float ceiling)
{
    return std::bit_cast<float>(std::min(std::bit_cast<std::int32_t>(x), std::bit_cast<std::int32_t>(ceiling)));
}
// x where `keep`, else 0, by a mask: a select would move the work on x behind a branch.
inline float onlyWhere(bool keep, float x)
{
    return std::bit_cast<float>(std::bit_cast<std::int32_t>(x) & -std::int32_t(keep));
}

inline float fastExp2(float y)
{
    // |y| clamped to 127 on the bits (below -126 the result is 0).
    const auto bits = std::bit_cast<std::int32_t>(y);
    const std::int32_t magnitude = std::min(bits & 0x7fffffff, std::bit_cast<std::int32_t>(127.f));
    y = std::bit_cast<float>(magnitude | (bits & std::int32_t(0x80000000u)));
    const int whole = int(y + 128.f) - 128;   // floor: y + 128 is positive
    const float f = y - float(whole);          // [0, 1), or a rounding below 0
    const float p = 1.f + f * (0.693147181f + f * (0.240226507f + f * (0.0555041087f + f * (0.00961812911f
                    + f * (0.00133335581f + f * (0.000154035304f + f * 0.0000152527338f))))));
    return p * std::bit_cast<float>(std::uint32_t(whole + 127) << 23);
}

// An RGB triple of a hue in degrees at full saturation (linear).
std::array<double, 3> hueColor(double hueDegrees, double saturation);
// Blurs with a Gaussian of sigma output pixels; sigma below a third of a pixel changes nothing.
VImage blur(const VImage& x, double sigma);
// The colour of a black body at a temperature in Kelvin, normalized to a luminance of 1 (linear).
std::array<double, 3> kelvinWhite(double kelvin);

// The Rec. 709 luminance of linear RGB (three floats a pixel), each value through `encode`, in one
// fused pass; `encode` is pure and branch-free, so the loop vectorises.
template <typename Encode>
VImage encodedLuminanceBy(const VImage& rgb, Encode encode)
{
    return mapBands(rgb, 1, [encode](const float* in, const float*, float* out, int n) {
        constexpr int kBlock = 64;
        float lum[kBlock];
        for (int start = 0; start < n; start += kBlock) {
            const int count = std::min(kBlock, n - start);
            const float* p = in + 3 * start;
            for (int i = 0; i < count; ++i)
                lum[i] = 0.2126f * p[3 * i] + 0.7152f * p[3 * i + 1] + 0.0722f * p[3 * i + 2];
            std::fill(lum + count, lum + kBlock, 0.f);
            for (int i = 0; i < kBlock; ++i)
                lum[i] = encode(lum[i]);
            std::copy(lum, lum + count, out + start);
        }
    });
}

} // namespace vesk::px
