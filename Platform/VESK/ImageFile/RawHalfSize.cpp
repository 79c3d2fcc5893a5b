#include "RawHalfSize.h"

#include "CheckedRaw.h"
#include "RowThreads.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace vesk {

namespace {

constexpr int kHistogramBins = 0x2000;   // output values >> 3, as LibRaw counts them for its brightness

// The colour of each photosite of the 2×2 block (0 red, 1 and 3 green, 2 blue), when the mosaic
// repeats every two rows and columns with one of each; empty otherwise.
std::optional<std::array<int, 4>> bayerBlock(CheckedRaw& raw)
{
    std::array<int, 4> block{};
    for (int i = 0; i < 4; ++i)
        block[i] = raw.FC(i >> 1, i & 1);
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 2; ++col)
            if (raw.FC(row, col) != block[(row & 1) * 2 + col])
                return std::nullopt;
    std::array<int, 4> sorted = block;
    for (int& c : sorted)
        c = c == 3 ? 1 : c;
    std::sort(sorted.begin(), sorted.end());
    if (sorted != std::array<int, 4>{0, 1, 1, 2})
        return std::nullopt;
    return block;
}

// The black level of each photosite of the block; empty when the camera's black pattern does not
// repeat with the block.
std::optional<std::array<int, 4>> blockBlack(const libraw_colordata_t& color, const std::array<int, 4>& block)
{
    const unsigned patternRows = color.cblack[4], patternCols = color.cblack[5];
    if (patternRows * patternCols > LIBRAW_CBLACK_SIZE - 6)
        return std::nullopt;
    bool repeatsWithBlock = patternRows <= 2 && patternCols <= 2 && (patternRows == 0) == (patternCols == 0);
    if (!repeatsWithBlock) {
        // A larger pattern serves only when it is one level throughout.
        for (unsigned i = 1; i < patternRows * patternCols; ++i)
            if (color.cblack[6 + i] != color.cblack[6])
                return std::nullopt;
    }
    std::array<int, 4> black{};
    for (int i = 0; i < 4; ++i) {
        const int row = i >> 1, col = i & 1;
        long level = long(color.black) + long(color.cblack[block[i]]);
        if (patternRows && patternCols)
            level += repeatsWithBlock ? long(color.cblack[6 + (row % patternRows) * patternCols + col % patternCols])
                                      : long(color.cblack[6]);
        if (level < 0 || level >= long(color.maximum))
            return std::nullopt;
        black[i] = int(level);
    }
    return black;
}

// Mosaic rows already binned give their memory back as they go: the picture grows as the mosaic
// shrinks, so the two are never whole together. Memory goes in whole 2 MiB blocks from `from` up
// to `to`, so that a mosaic in huge pages is never split, and each call (a TLB flush on every core
// the threads run on) gives back a block or more; answers where the next call starts.
const void* releaseConsumed(const void* from, const void* to)
{
    constexpr std::uintptr_t kBlock = std::uintptr_t(2) << 20;
    const std::uintptr_t start = (std::uintptr_t(from) + kBlock - 1) & ~(kBlock - 1);
    const std::uintptr_t end = std::uintptr_t(to) & ~(kBlock - 1);
    if (end <= start)
        return from;
    madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
    return reinterpret_cast<const void*>(end);
}

int clip16(int v)
{
    return std::clamp(v, 0, 65535);
}

} // namespace

bool canBinHalfSize(CheckedRaw& raw)
{
    const auto& d = raw.imgdata;
    const auto& params = d.params;
    if (!d.rawdata.raw_image || d.idata.filters <= 1000 || d.idata.colors != 3 || raw.rawColour() || raw.zeroIsBad()
        || raw.fujiLayout() || raw.is_fuji_rotated() || std::fabs(d.sizes.pixel_aspect - 1.0) > 1e-6
        || d.sizes.width < 2 || d.sizes.height < 2 || d.color.as_shot_wb_applied)
        return false;
    // Only the output LibRaw is asked for here: linear, ProPhoto, camera white balance, clipped highlights.
    if (params.gamm[0] != 1.0 || params.gamm[1] != 1.0 || params.output_color != 4 || !params.use_camera_wb
        || params.use_auto_wb || params.highlight != 0 || params.user_mul[0] != 0 || params.user_black >= 0
        || params.user_sat > 0 || params.user_flip >= 0 || params.threshold != 0 || params.aber[0] != 1.0
        || params.aber[2] != 1.0 || params.green_matching || params.exp_correc || params.bright <= 0)
        return false;
    for (const auto& row : d.color.white)
        for (const ushort w : row)
            if (w)
                return false;   // a grey patch on the sensor gives the white balance there
    const unsigned rawPitch = d.sizes.raw_pitch / 2;
    if (unsigned(d.sizes.top_margin) + d.sizes.height > d.sizes.raw_height
        || unsigned(d.sizes.left_margin) + d.sizes.width > std::min<unsigned>(rawPitch, d.sizes.raw_width))
        return false;
    const auto block = bayerBlock(raw);
    return block && blockBlack(d.color, *block);
}

bool binHalfSize(CheckedRaw& raw, const std::function<void*(std::size_t bytes)>& allocate, RawPicture* picture,
                 std::string* error)
{
    const auto& d = raw.imgdata;
    const auto& sizes = d.sizes;
    const auto& color = d.color;
    const std::array<int, 4> block = *bayerBlock(raw);
    const std::array<int, 4> black = *blockBlack(color, block);
    const int width = sizes.width, height = sizes.height;
    const int halfWidth = (width + 1) / 2, halfHeight = (height + 1) / 2;
    const std::size_t pitch = sizes.raw_pitch / 2;
    const ushort* mosaic = d.rawdata.raw_image + std::size_t(sizes.top_margin) * pitch + sizes.left_margin;
    const int threads = rowThreads();

    // White level: the camera's, or the brightest sample when that is close below it.
    int white = int(color.maximum) - *std::min_element(black.begin(), black.end());
    libraw_decoder_info_t decoder{};
    raw.get_decoder_info(&decoder);
    if (!(decoder.decoder_flags & LIBRAW_DECODER_FIXEDMAXC) && d.params.adjust_maximum_thr >= 0.00001f) {
        const float threshold = d.params.adjust_maximum_thr > 0.99999f ? 0.75f : d.params.adjust_maximum_thr;
        std::vector<int> brightest(threads, 0);
        acrossThreads(height, threads, [&](int first, int end, int slot) {
            int most = 0;
            for (int row = first; row < end; ++row) {
                // The brightest sample of each column parity, its black taken off after.
                const ushort* line = mosaic + std::size_t(row) * pitch;
                ushort even = 0, odd = 0;
                for (int col = 0; col + 1 < width; col += 2) {
                    even = std::max(even, line[col]);
                    odd = std::max(odd, line[col + 1]);
                }
                if (width & 1)
                    even = std::max(even, line[width - 1]);
                most = std::max({most, int(even) - black[(row & 1) * 2], int(odd) - black[(row & 1) * 2 + 1]});
            }
            brightest[slot] = most;
        });
        const int most = *std::max_element(brightest.begin(), brightest.end());
        if (most > 0 && most < white && most > white * threshold)
            white = most;
    }
    if (white <= 0)
        white = 1;

    // Camera white balance scaled so that the weakest channel keeps its level.
    float mul[4];
    const bool cameraBalance = color.cam_mul[0] > 0 && color.cam_mul[2] > 0;
    for (int c = 0; c < 4; ++c)
        mul[c] = cameraBalance ? color.cam_mul[c] : color.pre_mul[c];
    if (mul[1] == 0)
        mul[1] = 1;
    if (mul[3] == 0)
        mul[3] = mul[1];
    const float weakest = *std::min_element(mul, mul + 4);
    float scale[4];
    for (int i = 0; i < 4; ++i)
        scale[i] = float(mul[block[i]] / weakest * 65535.0 / white);
    // Each block position's sample, black taken off, balanced and scaled, clipped: one look-up.
    std::vector<std::uint16_t> levels(4 * 65536);
    for (int i = 0; i < 4; ++i)
        for (int v = 0; v < 65536; ++v) {
            // Clipped as a float: a file's extreme white balance gives factors far past int's range.
            const int above = v - black[i];
            const float scaled = float(above) * scale[i];
            levels[std::size_t(i) * 65536 + v] = std::uint16_t(above > 0 && scaled > 0 ? (scaled >= 65535.0f ? 65535 : int(scaled)) : 0);
        }
    int redAt = 0, blueAt = 0, greens = 0;
    int greenAt[2] = {0, 0};
    for (int i = 0; i < 4; ++i) {
        if (block[i] == 0) redAt = i;
        else if (block[i] == 2) blueAt = i;
        else greenAt[greens++] = i;
    }
    // Camera to sRGB (rgb_cam), then to ProPhoto, as LibRaw's own output does.
    float matrix[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            float sum = 0;
            for (int k = 0; k < 3; ++k)
                sum += kRawProPhotoOfLinearSrgb[i][k] * color.rgb_cam[k][j];
            matrix[i][j] = sum;
        }

    const int flip = sizes.flip;
    const int outWidth = (flip & 4) ? halfHeight : halfWidth;
    const int outHeight = (flip & 4) ? halfWidth : halfHeight;
    const std::size_t bytes = std::size_t(outWidth) * outHeight * 3 * sizeof(std::uint16_t);
    auto* out = static_cast<std::uint16_t*>(allocate(bytes));
    if (!out) {
        *error = "Cannot decode the camera file: not enough memory for its picture.";
        return false;
    }

    // The histograms serve the automatic brightness alone.
    const bool counting = !d.params.no_auto_bright;
    std::vector<std::array<std::array<int, kHistogramBins>, 3>> histograms(counting ? threads : 0);
    const auto binRows = [&](auto counted, int first, int end, int slot) {
        constexpr bool kCounted = decltype(counted)::value;
        int *red = nullptr, *green = nullptr, *blue = nullptr;
        if constexpr (kCounted) {
            auto& histogram = histograms[slot];
            for (auto& channel : histogram)
                channel.fill(0);
            red = histogram[0].data();
            green = histogram[1].data();
            blue = histogram[2].data();
        }
        const float m00 = matrix[0][0], m01 = matrix[0][1], m02 = matrix[0][2];
        const float m10 = matrix[1][0], m11 = matrix[1][1], m12 = matrix[1][2];
        const float m20 = matrix[2][0], m21 = matrix[2][1], m22 = matrix[2][2];
        const int redAt_ = redAt, blueAt_ = blueAt;
        const void* unreleased = mosaic + std::size_t(2 * first) * pitch;
        for (int hr = first; hr < end; ++hr) {
            if ((hr - first) % 16 == 15)
                unreleased = releaseConsumed(unreleased, mosaic + std::size_t(2 * hr) * pitch);
            // Where this row's pixels go, flipped as the camera asks.
            const int sr = (flip & 2) ? halfHeight - 1 - hr : hr;
            const int firstColumn = (flip & 1) ? halfWidth - 1 : 0;
            const std::ptrdiff_t along = ((flip & 4) ? std::ptrdiff_t(outWidth) * 3 : 3) * ((flip & 1) ? -1 : 1);
            std::uint16_t* pixel = out + 3 * ((flip & 4) ? std::size_t(firstColumn) * outWidth + sr
                                                         : std::size_t(sr) * outWidth + firstColumn);
            const ushort* top = mosaic + std::size_t(2 * hr) * pitch;
            const ushort* bottom = 2 * hr + 1 < height ? top + pitch : nullptr;
            const std::uint16_t* level0 = levels.data();
            const std::uint16_t* level1 = level0 + 65536;
            const std::uint16_t* level2 = level1 + 65536;
            const std::uint16_t* level3 = level2 + 65536;
            // Full blocks; a last odd row or column has the missing photosites as zero.
            const int fullColumns = bottom ? width / 2 : 0;
            int hc = 0;
            // One output pixel through the colour matrix, counted in the histograms. Inlined: a
            // call for each pixel costs the loop as much as its work.
            const auto store = [&](float r, float g, float b) __attribute__((always_inline)) {
                const int v0 = clip16(int(m00 * r + m01 * g + m02 * b));
                const int v1 = clip16(int(m10 * r + m11 * g + m12 * b));
                const int v2 = clip16(int(m20 * r + m21 * g + m22 * b));
                pixel[0] = std::uint16_t(v0);
                pixel[1] = std::uint16_t(v1);
                pixel[2] = std::uint16_t(v2);
                if constexpr (kCounted) {
                    ++red[v0 >> 3];
                    ++green[v1 >> 3];
                    ++blue[v2 >> 3];
                }
                pixel += along;
            };
            auto emit = [&](int l0, int l1, int l2, int l3) {
                const int level[4] = {l0, l1, l2, l3};
                store(float(level[redAt_]), float((l0 + l1 + l2 + l3 - level[redAt_] - level[blueAt_]) >> 1),
                      float(level[blueAt_]));
            };
            if (fullColumns > 0) {
                // The block's red, greens and blue read in place, each through its own look-up.
                const auto at = [&](int position) { return ((position >> 1) ? bottom : top) + (position & 1); };
                const auto lookUp = [&](int position) { return levels.data() + std::size_t(position) * 65536; };
                const ushort *rs = at(redAt_), *g1s = at(greenAt[0]), *g2s = at(greenAt[1]), *bs = at(blueAt_);
                const std::uint16_t *rl = lookUp(redAt_), *g1l = lookUp(greenAt[0]), *g2l = lookUp(greenAt[1]),
                                    *bl = lookUp(blueAt_);
                for (; hc < fullColumns; ++hc) {
                    const int col = 2 * hc;
                    store(float(rl[rs[col]]), float((int(g1l[g1s[col]]) + int(g2l[g2s[col]])) >> 1),
                          float(bl[bs[col]]));
                }
            }
            for (; hc < halfWidth; ++hc) {
                const int col = 2 * hc;
                const bool wide = col + 1 < width;
                emit(level0[top[col]], wide ? level1[top[col + 1]] : 0, bottom ? level2[bottom[col]] : 0,
                     bottom && wide ? level3[bottom[col + 1]] : 0);
            }
        }
    };
    acrossThreads(halfHeight, threads, [&](int first, int end, int slot) {
        if (counting)
            binRows(std::true_type{}, first, end, slot);
        else
            binRows(std::false_type{}, first, end, slot);
    });

    // Automatic brightness: the level a small share of pixels reaches becomes white.
    int topLevel = 0x2000;
    if (counting) {
        topLevel = 0;
        const int share = int(halfWidth * halfHeight * d.params.auto_bright_thr);
        for (int c = 0; c < 3; ++c) {
            int val = kHistogramBins, total = 0;
            while (--val > 32) {
                for (const auto& histogram : histograms)
                    total += histogram[c][val];
                if (total > share)
                    break;
            }
            topLevel = std::max(topLevel, val);
        }
    }
    const double brightest = double(int((topLevel << 3) / d.params.bright));
    std::vector<std::uint16_t> curve(65536);
    bool identity = true;
    for (int i = 0; i < 65536; ++i) {
        const double r = i / brightest;
        curve[i] = r < 1 ? std::uint16_t(0x10000 * r) : 0xffff;
        identity = identity && curve[i] == i;
    }
    // The camera's exposure kept (no automatic brightness) leaves every value as it is.
    if (!identity) {
        const std::size_t samples = std::size_t(outWidth) * outHeight * 3;
        acrossThreads(outHeight, threads, [&](int first, int end, int) {
            const std::size_t rowSamples = std::size_t(outWidth) * 3;
            for (std::size_t i = std::size_t(first) * rowSamples; i < std::min(samples, std::size_t(end) * rowSamples); ++i)
                out[i] = curve[out[i]];
        });
    }
    picture->width = outWidth;
    picture->height = outHeight;
    picture->bands = 3;
    return true;
}

} // namespace vesk
