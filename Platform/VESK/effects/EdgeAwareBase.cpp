// The smooth base that local tone and local contrast are measured against: a bilateral filter
// (Gaussian in space and in luminance) in Durand and Dorsey's piecewise-linear form. For each of
// a few luminance levels the neighbourhood's mean is taken over the pixels near that level; each
// pixel reads the means of the two levels beside its own. A step many times `range` apart never
// mixes, so the tone of one side of a strong edge does not leak into the other over a radius (the
// halo a plain blur leaves); texture within `range` is smoothed as by a blur.
//
// Windows wider than a pixel work on a grid of cells a whole factor smaller, read back by linear
// interpolation (the bilateral grid of Chen, Paris and Durand). The shrink grid is tied to the whole image's
// pixels through the region's origin, so a region render gives the pixels of a full render.
#include "EdgeAwareBase.h"

namespace vesk::kit {

namespace {

// Pixels of window (Gaussian sigma) per cell of the shrunk grid.
constexpr double kSigmaPerCell = 1;

// Full-size rows one tile of the cells' cache spans at least (a tile is made by one thread), and
// the rows of cells kept.
constexpr int kCacheSpan = 16;
constexpr int kCacheRows = 512;

// Per-pixel loops run in blocks of this many pixels: fixed-length loops over local arrays, which
// the compiler vectorises (as contrastStep does).
constexpr int kBlock = 64;

// The luminance in the perceptual encoding (gamma 2.2) the effects key on, in one fused pass.
VImage encodedLuminance(const VImage& rgb)
{
    return px::mapBands(rgb, 1, [](const float* in, const float*, float* out, int n) {
        float lum[kBlock];
        for (int start = 0; start < n; start += kBlock) {
            const int count = std::min(kBlock, n - start);
            const float* p = in + 3 * start;
            for (int i = 0; i < count; ++i)
                lum[i] = 0.2126f * p[3 * i] + 0.7152f * p[3 * i + 1] + 0.0722f * p[3 * i + 2];
            std::fill(lum + count, lum + kBlock, 0.f);
            for (int i = 0; i < kBlock; ++i)
                lum[i] = px::onlyWhere(lum[i] > 1e-20f, px::fastExp2(px::fastLog2(px::atLeast(lum[i], 1e-20f)) / 2.2f));
            std::copy(lum, lum + count, out + start);
        }
    });
}

// Every strip of the output reaches the same rows of cells again: they are kept rather than
// made again from the full-size pixels each time.
VImage cached(const VImage& cells, int k)
{
    const int rows = std::max(1, kCacheSpan / k);
    return cells.tilecache(VImage::option()
                               ->set("tile_width", cells.width())
                               ->set("tile_height", rows)
                               ->set("max_tiles", kCacheRows / rows)
                               ->set("access", VIPS_ACCESS_RANDOM)
                               ->set("threaded", true));
}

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
        float value[kBlock], clamped[kBlock], weight[kBlock];
        for (int start = 0; start < n; start += kBlock) {
            const int count = std::min(kBlock, n - start);
            std::copy(in + start, in + start + count, value);
            std::fill(value + count, value + kBlock, 0.f);
            for (int i = 0; i < kBlock; ++i) {
                // clamp(v, 0, 1) on the bits: a float select would stay a branch.
                const float v = value[i];
                clamped[i] = px::atMost(px::onlyWhere(v > 0.f, v), 1.f);
            }
            float* block = out + std::ptrdiff_t(2 * levels) * start;
            for (int j = 0; j < levels; ++j) {
                const float centre = float(j) * range;
                for (int i = 0; i < kBlock; ++i) {
                    const float d = clamped[i] - centre;
                    weight[i] = px::fastExp2(k * d * d);
                }
                for (int i = 0; i < count; ++i) {
                    block[2 * levels * i + j] = weight[i];
                    block[2 * levels * i + levels + j] = weight[i] * value[i];
                }
            }
        }
    });
}

// How a pixel of the region finds its cells: cell c's centre lies at (c + 0.5) k - 0.5 - offset.
struct SliceRun {
    int k = 1, left = 0, top = 0, levels = 0;
    float range = 1;
    int cellsWide = 0, cellsHigh = 0;
};

struct SliceOwned {
    SliceRun run;
    VipsImage* inputs[3] = {nullptr, nullptr, nullptr};
};

void releaseSlice(VipsImage*, gpointer data)
{
    auto* owned = static_cast<SliceOwned*>(data);
    for (VipsImage* in : owned->inputs)
        if (in)
            g_object_unref(in);
    delete owned;
}

void* startSlice(VipsImage* out, void* a, void*)
{
    return vips_start_many(out, static_cast<VipsImage**>(a), nullptr);
}

// The cell at or left of a pixel coordinate, and the share of the next one.
inline int cellOf(int x, int offset, int k, float& t)
{
    const float f = (float(x + offset) + 0.5f) / float(k) - 0.5f;
    const int c = int(std::floor(f));
    t = f - float(c);
    return c;
}

// Each pixel's base: the means of the two levels beside its own, each read from the four cells
// around the pixel (weights and weighted values interpolated apart, then divided).
int generateSlice(VipsRegion* out, void* seq, void*, void* b, gboolean*)
{
    auto** regions = static_cast<VipsRegion**>(seq);
    const auto& run = *static_cast<const SliceRun*>(b);
    const VipsRect* r = &out->valid;
    float t;
    const int x0 = std::max(0, cellOf(r->left, run.left, run.k, t));
    const int y0 = std::max(0, cellOf(r->top, run.top, run.k, t));
    const int x1 = std::min(run.cellsWide - 1, cellOf(r->left + r->width - 1, run.left, run.k, t) + 1);
    const int y1 = std::min(run.cellsHigh - 1, cellOf(r->top + r->height - 1, run.top, run.k, t) + 1);
    VipsRect cells{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    if (vips_region_prepare(regions[0], r) || vips_region_prepare(regions[1], &cells))
        return -1;
    const int levels = run.levels;
    const auto clampX = [&](int c) { return std::clamp(c, x0, x1); };
    const auto clampY = [&](int c) { return std::clamp(c, y0, y1); };
    for (int y = 0; y < r->height; ++y) {
        float ty;
        const int cy = cellOf(r->top + y, run.top, run.k, ty);
        const int ya = clampY(cy), yb = clampY(cy + 1);
        const auto* in = reinterpret_cast<const float*>(VIPS_REGION_ADDR(regions[0], r->left, r->top + y));
        auto* dst = reinterpret_cast<float*>(VIPS_REGION_ADDR(out, r->left, r->top + y));
        for (int x = 0; x < r->width; ++x) {
            float tx;
            const int cx = cellOf(r->left + x, run.left, run.k, tx);
            const int xa = clampX(cx), xb = clampX(cx + 1);
            const auto* c00 = reinterpret_cast<const float*>(VIPS_REGION_ADDR(regions[1], xa, ya));
            const auto* c01 = reinterpret_cast<const float*>(VIPS_REGION_ADDR(regions[1], xb, ya));
            const auto* c10 = reinterpret_cast<const float*>(VIPS_REGION_ADDR(regions[1], xa, yb));
            const auto* c11 = reinterpret_cast<const float*>(VIPS_REGION_ADDR(regions[1], xb, yb));
            const auto at = [&](int band) {
                const float top = c00[band] + (c01[band] - c00[band]) * tx;
                const float bottom = c10[band] + (c11[band] - c10[band]) * tx;
                return top + (bottom - top) * ty;
            };
            const float v = in[x], position = std::clamp(v, 0.f, 1.f) / run.range;
            const int j = std::min(int(position), levels - 2);
            const float share = position - float(j);
            // A level no pixel near by is close to has no mean of its own: the pixel stands in.
            const auto mean = [&](int level) {
                const float weight = at(level);
                return weight > 1e-20f ? at(levels + level) / weight : v;
            };
            const float low = mean(j), high = mean(j + 1);
            dst[x] = low + (high - low) * share;
        }
    }
    return 0;
}

VImage slice(const VImage& guide, const VImage& cells, const SliceRun& run)
{
    auto* owned = new SliceOwned;
    owned->run = run;
    owned->run.cellsWide = cells.width();
    owned->run.cellsHigh = cells.height();
    owned->inputs[0] = guide.get_image();
    owned->inputs[1] = cells.get_image();
    g_object_ref(owned->inputs[0]);
    g_object_ref(owned->inputs[1]);
    VipsImage* out = vips_image_new();
    // The guide gives the output's size and header; the cells are read by their own rectangles.
    if (vips_image_pipelinev(out, VIPS_DEMAND_STYLE_THINSTRIP, owned->inputs[0], nullptr)) {
        g_object_unref(out);
        releaseSlice(nullptr, owned);
        throw vips::VError();
    }
    out->BandFmt = VIPS_FORMAT_FLOAT;
    out->Bands = 1;
    out->Type = VIPS_INTERPRETATION_B_W;
    g_signal_connect(out, "postclose", G_CALLBACK(releaseSlice), owned);
    if (vips_image_generate(out, startSlice, generateSlice, vips_stop_many, owned->inputs, &owned->run)) {
        g_object_unref(out);
        throw vips::VError();
    }
    return VImage(out);
}

} // namespace

VImage keptRows(const VImage& image, int rowsAhead)
{
    return image.tilecache(VImage::option()
                               ->set("tile_width", image.width())
                               ->set("tile_height", 16)
                               ->set("max_tiles", 2 * rowsAhead / 16 + 16)
                               ->set("access", VIPS_ACCESS_RANDOM)
                               ->set("threaded", true));
}

VImage edgeAwareBase(const VImage& rgb, double sigma, double range, const RenderContext& context)
{
    SliceRun run;
    run.range = float(range);
    run.levels = levelCount(run.range);
    run.k = std::max(1, int(std::lround(sigma / kSigmaPerCell)));
    if (sigma < 0.33)
        return encodedLuminance(rgb);
    // Read twice, by the cells ahead and by the slice: kept for the rows between.
    const VImage guide = keptRows(encodedLuminance(rgb), 8 * run.k + 64);
    const VImage weights = splat(guide, run.range, run.levels);
    if (run.k == 1)
        return slice(guide, px::blur(weights, sigma), run);
    // Whole cells of the image's own grid: the region is padded to them, shrunk and blurred.
    const int k = run.k;
    run.left = ((context.regionLeft % k) + k) % k;
    run.top = ((context.regionTop % k) + k) % k;
    const int paddedW = (run.left + guide.width() + k - 1) / k * k, paddedH = (run.top + guide.height() + k - 1) / k * k;
    const VImage padded = weights.embed(run.left, run.top, paddedW, paddedH, VImage::option()->set("extend", VIPS_EXTEND_COPY));
    return slice(guide, px::blur(cached(padded.shrink(k, k), k), sigma / k), run);
}

} // namespace vesk::kit
