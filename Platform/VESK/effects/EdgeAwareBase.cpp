// The smooth base that local tone and local contrast are measured against: a bilateral filter
// (Gaussian in space and in luminance) in Durand and Dorsey's piecewise-linear form. For each of
// a few luminance levels the neighbourhood's mean is taken over the pixels near that level; each
// pixel reads the means of the two levels beside its own. A step many times `range` apart never
// mixes, so the tone of one side of a strong edge does not leak into the other over a radius (the
// halo a plain blur leaves); texture within `range` is smoothed as by a blur.
//
// Windows wider than a pixel work on a grid of cells a whole factor smaller, read back by linear
// interpolation (the bilateral grid of Chen, Paris and Durand). The shrink grid is tied to the whole image's
// pixels through the region's origin, so a region render gives the pixels of a full render. The
// cells are made in one pass from the guide (splat, shrink and blur), never as a full-size image
// of every level; over an input already in memory (a screen's render) they are made at once by
// all the threads they are worth, else kept in strips as the output asks for them.
#include "EdgeAwareBase.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <list>
#include <mutex>

namespace vesk::kit {

namespace {

// Pixels of window (Gaussian sigma) per cell of the shrunk grid.
constexpr double kSigmaPerCell = 1;

// Full-size rows one strip of the kept cells spans at least (a strip is made by one thread), and
// the rows of cells kept.
constexpr int kCacheSpan = 32;
constexpr int kCacheRows = 512;

// Per-pixel loops run in blocks of this many pixels: fixed-length loops over local arrays, which
// the compiler vectorises (as contrastStep does).
constexpr int kBlock = 64;

// Work for one thread when a step is computed into memory at once (as the render's sink counts it).
constexpr double kPixelsPerThread = 400000;

// The luminance in the perceptual encoding (gamma 2.2) the effects key on, in one fused pass.
VImage encodedLuminance(const VImage& rgb)
{
    return px::encodedLuminanceBy(rgb, [](float lum) {
        return px::onlyWhere(lum > 1e-20f, px::fastExp2(px::fastLog2(px::atLeast(lum, 1e-20f)) / 2.2f));
    });
}

// Levels 0, range, 2 range, … up to the first at or above 1 (white).
int levelCount(float range)
{
    return int(std::ceil(1 / range)) + 1;
}

// The grid's cells: per cell of k × k pixels, for each level, the mean of the pixels' weights near
// that level and of the weights times their values (bands [0, levels) weights, [levels, 2 levels)
// weighted values), blurred across cells by a Gaussian of `sigma` cells as libvips' gaussblur
// does (its kernel, the edge cell repeated). Pixel (x, y) of the guide lies at (x + left, y + top)
// of the grid's padded pixels; beyond the guide its edge repeats. Splat, shrink and blur run in
// one pass per region: no full-size image of every level's weights is made.
struct CellsRun {
    int k = 1, left = 0, top = 0, levels = 0;
    float range = 1;
    int cellsWide = 0, cellsHigh = 0;
    std::vector<float> kernel;   // the blur's weights, summing to 1
};

struct CellsOwned {
    CellsRun run;
    VipsImage* input = nullptr;
};

void releaseCells(VipsImage*, gpointer data)
{
    auto* owned = static_cast<CellsOwned*>(data);
    if (owned->input)
        g_object_unref(owned->input);
    delete owned;
}

// dst += weight × src over `n` floats, in blocks of fixed length that the compiler vectorises.
void addScaled(float* __restrict dst, const float* __restrict src, float weight, int n)
{
    int i = 0;
    for (; i + kBlock <= n; i += kBlock)
        for (int j = 0; j < kBlock; ++j)
            dst[i + j] += weight * src[i + j];
    for (; i < n; ++i)
        dst[i] += weight * src[i];
}

// The unblurred cells of `cells` (inside the grid) from the prepared guide, bands interleaved,
// rows of `cells.width` cells.
void splatCells(const VipsRegion* in, const CellsRun& run, const VipsRect& cells, float* out)
{
    const int k = run.k, levels = run.levels, bands = 2 * levels;
    const int w = in->im->Xsize, h = in->im->Ysize;
    const auto guideX = [&](int padded) { return std::clamp(padded - run.left, 0, w - 1); };
    const auto guideY = [&](int padded) { return std::clamp(padded - run.top, 0, h - 1); };
    const float expK = float(-0.5 / (double(run.range) * run.range) * M_LOG2E);
    const float norm = 1.f / float(k * k);
    const int n = cells.width * k;   // padded pixels a row of cells spans
    const int stride = (n + kBlock - 1) / kBlock * kBlock;
    // Per level, the row's weights and weighted values summed over the cells' rows.
    std::vector<float> sums(size_t(bands) * size_t(stride));
    std::vector<float> row(size_t(stride), 0.f);
    std::vector<int> column(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        column[size_t(i)] = guideX(cells.left * k + i) - in->valid.left;
    for (int cy = 0; cy < cells.height; ++cy) {
        std::fill(sums.begin(), sums.end(), 0.f);
        for (int dy = 0; dy < k; ++dy) {
            const auto* line = reinterpret_cast<const float*>(VIPS_REGION_ADDR(in, in->valid.left, guideY((cells.top + cy) * k + dy)));
            for (int i = 0; i < n; ++i)
                row[size_t(i)] = line[column[size_t(i)]];
            for (int start = 0; start < n; start += kBlock) {
                const float* value = row.data() + start;
                float clamped[kBlock];
                for (int i = 0; i < kBlock; ++i) {
                    // clamp(v, 0, 1) on the bits: a float select would stay a branch.
                    const float v = value[i];
                    clamped[i] = px::atMost(px::onlyWhere(v > 0.f, v), 1.f);
                }
                float plain[kBlock];
                std::copy(value, value + kBlock, plain);
                for (int j = 0; j < levels; ++j) {
                    const float centre = float(j) * run.range;
                    float weight[kBlock], product[kBlock];
                    for (int i = 0; i < kBlock; ++i) {
                        const float d = clamped[i] - centre;
                        weight[i] = px::fastExp2(expK * d * d);
                        product[i] = weight[i] * plain[i];
                    }
                    addScaled(sums.data() + size_t(j) * size_t(stride) + start, weight, 1.f, kBlock);
                    addScaled(sums.data() + size_t(levels + j) * size_t(stride) + start, product, 1.f, kBlock);
                }
            }
        }
        float* dst = out + size_t(cy) * size_t(cells.width) * size_t(bands);
        for (int band = 0; band < bands; ++band) {
            const float* sum = sums.data() + size_t(band) * size_t(stride);
            for (int cx = 0; cx < cells.width; ++cx) {
                float cell = 0;
                for (int dx = 0; dx < k; ++dx)
                    cell += sum[cx * k + dx];
                dst[cx * bands + band] = cell * norm;
            }
        }
    }
}

int generateCells(VipsRegion* out, void* seq, void*, void* b, gboolean*)
{
    auto* in = static_cast<VipsRegion*>(seq);
    const auto& run = *static_cast<const CellsRun*>(b);
    const VipsRect* r = &out->valid;
    const int k = run.k, bands = 2 * run.levels, radius = int(run.kernel.size() / 2);
    // The cells the blur reads: the region and the kernel's reach, within the grid.
    const int sx0 = std::max(0, r->left - radius), sx1 = std::min(run.cellsWide - 1, r->left + r->width - 1 + radius);
    const int sy0 = std::max(0, r->top - radius), sy1 = std::min(run.cellsHigh - 1, r->top + r->height - 1 + radius);
    const VipsRect span{sx0, sy0, sx1 - sx0 + 1, sy1 - sy0 + 1};
    const int w = in->im->Xsize, h = in->im->Ysize;
    const int gx0 = std::clamp(span.left * k - run.left, 0, w - 1), gx1 = std::clamp((sx1 + 1) * k - 1 - run.left, 0, w - 1);
    const int gy0 = std::clamp(span.top * k - run.top, 0, h - 1), gy1 = std::clamp((sy1 + 1) * k - 1 - run.top, 0, h - 1);
    VipsRect need{gx0, gy0, gx1 - gx0 + 1, gy1 - gy0 + 1};
    if (vips_region_prepare(in, &need))
        return -1;
    std::vector<float> raw(size_t(span.width) * size_t(span.height) * size_t(bands));
    splatCells(in, run, span, raw.data());
    // Across, then down; a cell beyond the grid is its edge cell. Inside the grid a tap is one
    // shifted run of every band of the row.
    const size_t rowFloats = size_t(r->width) * size_t(bands);
    std::vector<float> across(rowFloats * size_t(span.height), 0.f);
    const int taps = int(run.kernel.size());
    for (int y = 0; y < span.height; ++y) {
        const float* src = raw.data() + size_t(y) * size_t(span.width) * size_t(bands);
        float* dst = across.data() + size_t(y) * rowFloats;
        for (int t = 0; t < taps; ++t) {
            const float weight = run.kernel[size_t(t)];
            // Output cells whose tap falls inside the grid: x + r.left + t - radius in [0, cellsWide).
            const int inside0 = std::clamp(radius - t - r->left, 0, r->width);
            const int inside1 = std::clamp(run.cellsWide + radius - t - r->left, inside0, r->width);
            const auto cellAt = [&](int x) {
                return src + size_t(std::clamp(r->left + x + t - radius, 0, run.cellsWide - 1) - span.left) * size_t(bands);
            };
            for (int x = 0; x < inside0; ++x)
                addScaled(dst + size_t(x) * size_t(bands), cellAt(x), weight, bands);
            if (inside1 > inside0)
                addScaled(dst + size_t(inside0) * size_t(bands), cellAt(inside0), weight, (inside1 - inside0) * bands);
            for (int x = inside1; x < r->width; ++x)
                addScaled(dst + size_t(x) * size_t(bands), cellAt(x), weight, bands);
        }
    }
    for (int y = 0; y < r->height; ++y) {
        auto* dst = reinterpret_cast<float*>(VIPS_REGION_ADDR(out, r->left, r->top + y));
        std::fill(dst, dst + rowFloats, 0.f);
        for (int t = 0; t < taps; ++t) {
            const int c = std::clamp(r->top + y + t - radius, 0, run.cellsHigh - 1) - span.top;
            addScaled(dst, across.data() + size_t(c) * rowFloats, run.kernel[size_t(t)], int(rowFloats));
        }
    }
    return 0;
}

// libvips' Gaussian for `sigma` (gaussblur's kernel, float precision), normalised.
std::vector<float> gaussianKernel(double sigma)
{
    if (sigma < 0.33)
        return {1.f};
    const VImage mask = VImage::gaussmat(sigma, 0.2, VImage::option()->set("separable", true)->set("precision", VIPS_PRECISION_FLOAT));
    const VImage values = mask.cast(VIPS_FORMAT_DOUBLE).copy_memory();
    const auto* data = static_cast<const double*>(values.data());
    double sum = 0;
    for (int i = 0; i < values.width(); ++i)
        sum += data[i];
    std::vector<float> kernel(size_t(values.width()));
    for (int i = 0; i < values.width(); ++i)
        kernel[size_t(i)] = float(data[i] / sum);
    return kernel;
}

// The grid's blurred cells over the guide (see CellsRun).
VImage blurredCells(const VImage& guide, CellsRun run, double sigma)
{
    const int k = run.k;
    run.cellsWide = (run.left + guide.width() + k - 1) / k;
    run.cellsHigh = (run.top + guide.height() + k - 1) / k;
    run.kernel = gaussianKernel(sigma);
    auto* owned = new CellsOwned;
    owned->run = std::move(run);
    owned->input = guide.get_image();
    g_object_ref(owned->input);
    VipsImage* out = vips_image_new();
    VipsImage* inputs[] = {owned->input, nullptr};
    if (vips_image_pipeline_array(out, VIPS_DEMAND_STYLE_THINSTRIP, inputs)) {
        g_object_unref(out);
        releaseCells(nullptr, owned);
        throw vips::VError();
    }
    out->Xsize = owned->run.cellsWide;
    out->Ysize = owned->run.cellsHigh;
    out->Bands = 2 * owned->run.levels;
    out->BandFmt = VIPS_FORMAT_FLOAT;
    out->Type = VIPS_INTERPRETATION_MULTIBAND;
    g_signal_connect(out, "postclose", G_CALLBACK(releaseCells), owned);
    if (vips_image_generate(out, vips_start_one, generateCells, vips_stop_one, owned->input, &owned->run)) {
        g_object_unref(out);
        throw vips::VError();
    }
    return VImage(out);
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
// around the pixel (weights and weighted values interpolated apart, then divided). A row's cells
// are interpolated down once for the whole row; across, each pixel reads its two columns.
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
    const int levels = run.levels, bands = 2 * levels;
    // Per pixel of a row: its two columns (from x0) and the share of the right one.
    std::vector<int> left(size_t(r->width)), right(size_t(r->width));
    std::vector<float> across(size_t(r->width));
    for (int x = 0; x < r->width; ++x) {
        float tx;
        const int cx = cellOf(r->left + x, run.left, run.k, tx);
        left[size_t(x)] = (std::clamp(cx, x0, x1) - x0) * bands;
        right[size_t(x)] = (std::clamp(cx + 1, x0, x1) - x0) * bands;
        across[size_t(x)] = tx;
    }
    const size_t rowFloats = size_t(cells.width) * size_t(bands);
    std::vector<float> down(rowFloats);
    for (int y = 0; y < r->height; ++y) {
        float ty;
        const int cy = cellOf(r->top + y, run.top, run.k, ty);
        const auto* top = reinterpret_cast<const float*>(VIPS_REGION_ADDR(regions[1], x0, std::clamp(cy, y0, y1)));
        const auto* bottom = reinterpret_cast<const float*>(VIPS_REGION_ADDR(regions[1], x0, std::clamp(cy + 1, y0, y1)));
        for (size_t i = 0; i < rowFloats; ++i)
            down[i] = top[i] + (bottom[i] - top[i]) * ty;
        const auto* in = reinterpret_cast<const float*>(VIPS_REGION_ADDR(regions[0], r->left, r->top + y));
        auto* dst = reinterpret_cast<float*>(VIPS_REGION_ADDR(out, r->left, r->top + y));
        for (int x = 0; x < r->width; ++x) {
            const float* a = down.data() + left[size_t(x)];
            const float* c = down.data() + right[size_t(x)];
            const float tx = across[size_t(x)];
            const auto at = [&](int band) { return a[band] + (c[band] - a[band]) * tx; };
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

// Kept in strips: every strip of the output reaches the same rows of cells again.
VImage keptCells(const VImage& cells, int k)
{
    const int rows = std::max(4, kCacheSpan / k);
    return cells.tilecache(VImage::option()
                               ->set("tile_width", cells.width())
                               ->set("tile_height", rows)
                               ->set("max_tiles", std::max(2, kCacheRows / rows))
                               ->set("access", VIPS_ACCESS_RANDOM)
                               ->set("threaded", true));
}

// `image` computed now into memory, by as many threads as `pixels` of work are worth.
VImage madeNow(const VImage& image, double pixels)
{
    VImage x = image.copy();
    x.set(VIPS_META_CONCURRENCY, std::clamp(1 + int(pixels / kPixelsPerThread), 1, std::max(1, vips_concurrency_get())));
    return x.copy_memory();
}

// The guides and cells made over inputs in memory, by the input's pixels: a change of the
// effect's own strength, or of anything above it in the stack, leaves its input as it was, and the
// base of that input is not made again.
struct KeptBase {
    std::array<std::uint64_t, 2> pixels{};   // the input's pixels, hashed
    int width = 0, height = 0, k = 0, left = 0, top = 0;
    double sigma = 0, range = 0;
    VImage guide, grid;
    std::int64_t bytes = 0;
};

constexpr std::int64_t kKeptBaseBytes = 64ll * 1024 * 1024;
std::mutex g_baseLock;
std::list<KeptBase> g_bases;   // the most recently used first
std::int64_t g_baseBytes = 0;

std::uint64_t mixed(std::uint64_t h)
{
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    return h ^ (h >> 33);
}

// A 128-bit hash of the input's pixels (and their size): four independent lanes over every word,
// so that the multiplications do not wait on each other, folded two ways at the end.
std::array<std::uint64_t, 2> hashOf(const VImage& image)
{
    const VipsImage* raw = image.get_image();
    const auto size = std::size_t(VIPS_IMAGE_SIZEOF_LINE(raw)) * std::size_t(raw->Ysize);
    const auto* bytes = static_cast<const unsigned char*>(static_cast<const void*>(raw->data));
    std::uint64_t lane[4] = {0x9e3779b97f4a7c15ull ^ size, 0xc2b2ae3d27d4eb4full, 0x165667b19e3779f9ull, 0x27d4eb2f165667c5ull};
    std::size_t i = 0;
    for (; i + 32 <= size; i += 32)
        for (int l = 0; l < 4; ++l) {
            std::uint64_t w;
            std::memcpy(&w, bytes + i + 8 * l, 8);
            lane[l] = (lane[l] ^ w) * 0x100000001b3ull;
            lane[l] ^= lane[l] >> 29;
        }
    for (; i < size; ++i)
        lane[i % 4] = (lane[i % 4] ^ bytes[i]) * 0x100000001b3ull;
    const std::uint64_t m[4] = {mixed(lane[0]), mixed(lane[1]), mixed(lane[2]), mixed(lane[3])};
    return {mixed(m[0] ^ (m[1] * 3) ^ (m[2] * 5) ^ (m[3] * 7)), mixed(m[3] ^ (m[2] * 11) ^ (m[1] * 13) ^ (m[0] * 17) ^ size)};
}

} // namespace

void clearKeptBases()
{
    std::lock_guard guard(g_baseLock);
    g_bases.clear();
    g_baseBytes = 0;
}

bool inMemory(const VImage& image)
{
    return image.get_image()->data != nullptr;
}

VImage keptAhead(const VImage& image, const VImage& source, int rowsAhead)
{
    // A source already in memory (a screen's render computes each spatial step's input first) is
    // read in any order at no cost: the image is made now, by all the threads it is worth, so no
    // strip of a reader waits for another's rows.
    if (inMemory(source))
        return madeNow(image, double(image.width()) * image.height());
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
    // Whole cells of the image's own grid: the region is padded to them.
    const int k = run.k;
    run.left = ((context.regionLeft % k) + k) % k;
    run.top = ((context.regionTop % k) + k) % k;
    CellsRun cells;
    cells.k = k;
    cells.left = run.left;
    cells.top = run.top;
    cells.levels = run.levels;
    cells.range = run.range;
    const double cellSigma = k == 1 ? sigma : sigma / k;
    if (!inMemory(rgb)) {
        // Read twice, by the cells ahead and by the slice: kept for the rows between. The cells are
        // kept before their blur, which reads each strip's neighbours: the strips are made once.
        const VImage guide = keptAhead(encodedLuminance(rgb), rgb, 8 * run.k + 64);
        return slice(guide, px::blur(keptCells(blurredCells(guide, std::move(cells), 0), k), cellSigma), run);
    }
    KeptBase key;
    key.pixels = hashOf(rgb);
    key.width = rgb.width();
    key.height = rgb.height();
    key.k = k;
    key.left = run.left;
    key.top = run.top;
    key.sigma = sigma;
    key.range = range;
    const auto same = [&](const KeptBase& e) {
        return e.pixels == key.pixels && e.width == key.width && e.height == key.height && e.k == key.k && e.left == key.left
               && e.top == key.top && e.sigma == key.sigma && e.range == key.range;
    };
    {
        std::lock_guard guard(g_baseLock);
        for (auto it = g_bases.begin(); it != g_bases.end(); ++it)
            if (same(*it)) {
                g_bases.splice(g_bases.begin(), g_bases, it);
                return slice(it->guide, it->grid, run);
            }
    }
    // Over an input in memory the guide is made now; the cells of each row are read by the rows of
    // the slice around it, so they are made now too, by all the threads they are worth (a cell
    // costs k × k pixels).
    const double pixels = double(rgb.width()) * rgb.height();
    key.guide = keptAhead(encodedLuminance(rgb), rgb, 8 * run.k + 64);
    key.grid = madeNow(blurredCells(key.guide, std::move(cells), cellSigma), pixels);
    key.bytes = std::int64_t(VIPS_IMAGE_SIZEOF_IMAGE(key.guide.get_image())) + std::int64_t(VIPS_IMAGE_SIZEOF_IMAGE(key.grid.get_image()));
    const VImage result = slice(key.guide, key.grid, run);
    std::lock_guard guard(g_baseLock);
    g_baseBytes += key.bytes;
    g_bases.push_front(std::move(key));
    while (g_baseBytes > kKeptBaseBytes && g_bases.size() > 1) {
        g_baseBytes -= g_bases.back().bytes;
        g_bases.pop_back();
    }
    return result;
}

} // namespace vesk::kit
