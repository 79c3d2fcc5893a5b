// Tone mapping of merged radiance: the log luminance is split into a smooth base and the detail
// around it; the base's range is compressed into a few stops while the detail is kept, so that
// texture survives in both the brightest and the darkest parts.
#include "vesk/Hdr.h"

#include "ColorMath.h"

#include <algorithm>
#include <cmath>
#include <vector>

using vips::VImage;

namespace vesk::hdr {

namespace {
constexpr double kEpsilon = 1e-6;
constexpr double kBaseStops = 6.0;        // range the base is compressed into
constexpr double kBaseSigmaShare = 0.04;  // blur of the base, a share of the shorter side
constexpr double kWhiteLevel = 0.8;       // where the brightest base lands
constexpr int kStatisticsSide = 512;

double percentile(const VImage& oneBand, double fraction)
{
    const VImage values = oneBand.cast(VIPS_FORMAT_FLOAT);
    std::size_t size = 0;
    auto* data = static_cast<float*>(values.write_to_memory(&size));
    std::vector<float> sorted(data, data + size / sizeof(float));
    g_free(data);
    if (sorted.empty())
        return 0;
    const std::size_t at = std::min(sorted.size() - 1, std::size_t(fraction * double(sorted.size())));
    std::nth_element(sorted.begin(), sorted.begin() + std::ptrdiff_t(at), sorted.end());
    return sorted[at];
}
} // namespace

VImage toneMap(const VImage& radiance)
{
    const VImage y = px::clampMin(px::luminance(radiance), kEpsilon);
    const VImage logY = y.log();
    const double sigma = std::max(2.0, std::min(y.width(), y.height()) * kBaseSigmaShare);
    const VImage base = px::blur(logY, sigma);
    const VImage detail = logY - base;

    // The base's range, from a small copy.
    const int side = std::max(base.width(), base.height());
    const VImage small = side > kStatisticsSide ? base.resize(double(kStatisticsSide) / side) : base;
    const double low = percentile(small, 0.005);
    const double high = percentile(small, 0.995);
    const double range = std::max(high - low, kEpsilon);
    const double compression = std::min(1.0, kBaseStops * std::log(2.0) / range);

    const VImage mapped = ((base - high) * compression + detail).exp() * kWhiteLevel;
    const VImage rgb = radiance * (mapped / y);
    return px::clamp(rgb, 0, 1).copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_scRGB));
}

} // namespace vesk::hdr
