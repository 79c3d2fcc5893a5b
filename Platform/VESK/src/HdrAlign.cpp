// Alignment of brackets by median threshold bitmaps: each picture becomes a bitmap of "brighter
// than its own median", which looks the same at any exposure; the shift that makes two bitmaps
// differ least is searched coarse to fine on a pyramid.
#include "vesk/Hdr.h"

#include "ColorMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

using vips::VImage;

namespace vesk::hdr {

namespace {

constexpr int kWorkingSide = 1024;   // the search runs on a copy this large at most
constexpr int kNoiseBand = 4;        // grey levels around the median that count as neither side

struct Grey {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    std::uint8_t at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

Grey greyCopy(const VImage& linear, double scale)
{
    VImage small = scale < 1 ? linear.resize(scale) : linear;
    VImage encoded = (px::clamp(px::encode(px::luminance(small)), 0, 1) * 255.0 + 0.5).cast(VIPS_FORMAT_UCHAR);
    Grey g;
    g.width = encoded.width();
    g.height = encoded.height();
    g.pixels.resize(std::size_t(g.width) * g.height);
    std::size_t size = 0;
    void* data = encoded.write_to_memory(&size);
    std::copy_n(static_cast<std::uint8_t*>(data), std::min(size, g.pixels.size()), g.pixels.begin());
    g_free(data);
    return g;
}

Grey half(const Grey& g)
{
    Grey h;
    h.width = std::max(1, g.width / 2);
    h.height = std::max(1, g.height / 2);
    h.pixels.resize(std::size_t(h.width) * h.height);
    for (int y = 0; y < h.height; ++y)
        for (int x = 0; x < h.width; ++x) {
            const int x0 = std::min(2 * x, g.width - 1), x1 = std::min(2 * x + 1, g.width - 1);
            const int y0 = std::min(2 * y, g.height - 1), y1 = std::min(2 * y + 1, g.height - 1);
            h.pixels[std::size_t(y) * h.width + x] =
                std::uint8_t((g.at(x0, y0) + g.at(x1, y0) + g.at(x0, y1) + g.at(x1, y1) + 2) / 4);
        }
    return h;
}

struct Bitmaps {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> threshold;   // 1 above the median
    std::vector<std::uint8_t> exclusion;   // 1 far enough from the median to count
};

Bitmaps bitmaps(const Grey& g)
{
    std::vector<std::uint8_t> sorted = g.pixels;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    const int median = sorted[sorted.size() / 2];
    Bitmaps b;
    b.width = g.width;
    b.height = g.height;
    b.threshold.resize(g.pixels.size());
    b.exclusion.resize(g.pixels.size());
    for (std::size_t i = 0; i < g.pixels.size(); ++i) {
        b.threshold[i] = g.pixels[i] > median;
        b.exclusion[i] = std::abs(int(g.pixels[i]) - median) > kNoiseBand;
    }
    return b;
}

// The share of differing pixels where `image` moved by (dx, dy) overlaps `reference` (a share,
// so that a smaller overlap at a larger shift is not taken for a better match).
double difference(const Bitmaps& reference, const Bitmaps& image, int dx, int dy)
{
    std::int64_t count = 0;
    std::int64_t compared = 0;
    for (int y = std::max(0, dy); y < std::min(reference.height, image.height + dy); ++y)
        for (int x = std::max(0, dx); x < std::min(reference.width, image.width + dx); ++x) {
            const std::size_t r = std::size_t(y) * reference.width + x;
            const std::size_t i = std::size_t(y - dy) * image.width + (x - dx);
            const int both = reference.exclusion[r] & image.exclusion[i];
            count += (reference.threshold[r] ^ image.threshold[i]) & both;
            compared += both;
        }
    return compared > 0 ? double(count) / double(compared) : 1.0;
}

} // namespace

QPoint alignmentOffset(const VImage& reference, const VImage& image, int maxShift)
{
    const int side = std::max(reference.width(), reference.height());
    const double scale = side > kWorkingSide ? double(kWorkingSide) / side : 1.0;
    std::vector<Grey> refLevels{greyCopy(reference, scale)};
    std::vector<Grey> imgLevels{greyCopy(image, scale)};
    // Levels until the shift range is covered by one-pixel steps at each level.
    const int levels = std::max(1, int(std::ceil(std::log2(std::max(2.0, maxShift * scale)))));
    while (int(refLevels.size()) < levels && refLevels.back().width > 16 && refLevels.back().height > 16) {
        refLevels.push_back(half(refLevels.back()));
        imgLevels.push_back(half(imgLevels.back()));
    }
    int sx = 0, sy = 0;
    for (int level = int(refLevels.size()) - 1; level >= 0; --level) {
        sx *= 2;
        sy *= 2;
        const Bitmaps r = bitmaps(refLevels[std::size_t(level)]);
        const Bitmaps i = bitmaps(imgLevels[std::size_t(level)]);
        double best = -1;
        int bx = sx, by = sy;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const double d = difference(r, i, sx + dx, sy + dy);
                // Ties keep the smaller shift.
                const bool better = best < 0 || d < best - 1e-9 ||
                                    (d <= best + 1e-9 && std::abs(sx + dx) + std::abs(sy + dy) < std::abs(bx) + std::abs(by));
                if (better) {
                    best = d;
                    bx = sx + dx;
                    by = sy + dy;
                }
            }
        sx = bx;
        sy = by;
    }
    const int limit = maxShift;
    return QPoint(std::clamp(int(std::lround(sx / scale)), -limit, limit),
                  std::clamp(int(std::lround(sy / scale)), -limit, limit));
}

} // namespace vesk::hdr
