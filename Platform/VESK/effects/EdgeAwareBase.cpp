// The smooth base that local tone and local contrast are measured against: a bilateral filter
// (Gaussian in space and in luminance) in Durand and Dorsey's piecewise-linear form. For each of
// a few luminance levels the neighbourhood's mean is taken over the pixels near that level; each
// pixel reads the means of the two levels beside its own. A step many times `range` apart never
// mixes, so the tone of one side of a strong edge does not leak into the other over a radius (the
// halo a plain blur leaves); texture within `range` is smoothed as by a blur.
//
// Wide windows work on a grid shrunk by a whole factor and brought back by linear interpolation
// (the bilateral grid of Chen, Paris and Durand). The shrink grid is tied to the whole image's
// pixels through the region's origin, so a region render gives the pixels of a full render.
#include "EdgeAwareBase.h"

namespace vesk::kit {

namespace {

// Pixels of window (Gaussian sigma) per cell of the shrunk grid.
constexpr double kSigmaPerCell = 2;

// Levels 0, range, 2 range, … up to the first at or above 1 (white).
int levelCount(float range)
{
    return int(std::ceil(1 / range)) + 1;
}

// Per pixel, for each level, the pixel's weight near that level and the weight times its value:
// bands [0, levels) weights, [levels, 2 levels) weighted values.
VImage splat(const VImage& guide, float range, int levels)
{
    const float k = float(-0.5 / (double(range) * range) * M_LOG2E);
    return px::mapBands(guide, 2 * levels, [=](const float* in, const float*, float* out, int n) {
        for (int i = 0; i < n; ++i, out += 2 * levels) {
            const float v = in[i], c = std::clamp(v, 0.f, 1.f);
            for (int j = 0; j < levels; ++j) {
                const float d = c - float(j) * range;
                const float w = px::fastExp2(k * d * d);
                out[j] = w;
                out[levels + j] = w * v;
            }
        }
    });
}

// Each pixel's base: the neighbourhood means of the two levels beside its own, interpolated.
VImage slice(const VImage& guide, const VImage& sums, float range, int levels)
{
    return px::mapBands(
        guide, 1,
        [=](const float* in, const float* cells, float* out, int n) {
            for (int i = 0; i < n; ++i, cells += 2 * levels) {
                const float v = in[i], position = std::clamp(v, 0.f, 1.f) / range;
                const int j = std::min(int(position), levels - 2);
                const float t = position - float(j);
                // A level no pixel near by is close to has no mean of its own: the pixel stands in.
                const auto mean = [&](int level) {
                    const float weight = cells[level];
                    return weight > 1e-20f ? cells[levels + level] / weight : v;
                };
                const float low = mean(j), high = mean(j + 1);
                out[i] = low + (high - low) * t;
            }
        },
        sums);
}

} // namespace

VImage edgeAwareBase(const VImage& lum, double sigma, double range, const RenderContext& context)
{
    if (sigma < 0.33)
        return lum;
    const VImage guide = lum.format() == VIPS_FORMAT_FLOAT ? lum : lum.cast(VIPS_FORMAT_FLOAT);
    const int levels = levelCount(float(range));
    const VImage weights = splat(guide, float(range), levels);
    const int k = std::max(1, int(sigma / kSigmaPerCell));
    if (k == 1)
        return slice(guide, px::blur(weights, sigma), float(range), levels);
    // Pad to whole cells of the image's own grid, shrink, blur, and enlarge back.
    const int left = ((context.regionLeft % k) + k) % k, top = ((context.regionTop % k) + k) % k;
    const int w = guide.width(), h = guide.height();
    const int paddedW = (left + w + k - 1) / k * k, paddedH = (top + h + k - 1) / k * k;
    const VImage padded = weights.embed(left, top, paddedW, paddedH, VImage::option()->set("extend", VIPS_EXTEND_COPY));
    const VImage cells = px::blur(padded.shrink(k, k), sigma / k);
    // Linear interpolation between cell centres; the enlarged grid is cut back to the region.
    const VImage sums = cells.resize(k, VImage::option()->set("kernel", VIPS_KERNEL_LINEAR)).extract_area(left, top, w, h);
    return slice(guide, sums, float(range), levels);
}

} // namespace vesk::kit
