// Tone mapping of merged radiance: a global photographic operator on luminance, keyed to the
// picture's log-average, with the brightest tenth of a percent mapped to white.
#include "vesk/Hdr.h"

#include "ColorMath.h"

#include <algorithm>
#include <cmath>
#include <vector>

using vips::VImage;

namespace vesk::hdr {

namespace {
constexpr double kKey = 0.18;
constexpr double kEpsilon = 1e-6;
constexpr int kStatisticsSide = 512;

double percentile(const VImage& oneBandFloat, double fraction)
{
    std::size_t size = 0;
    auto* data = static_cast<float*>(oneBandFloat.write_to_memory(&size));
    std::vector<float> values(data, data + size / sizeof(float));
    g_free(data);
    if (values.empty())
        return 1.0;
    const std::size_t at = std::min(values.size() - 1, std::size_t(fraction * double(values.size())));
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(at), values.end());
    return values[at];
}
} // namespace

VImage toneMap(const VImage& radiance)
{
    const VImage y = px::clampMin(px::luminance(radiance), kEpsilon);
    // Statistics on a small copy: the log-average and the white point.
    const int side = std::max(y.width(), y.height());
    const VImage small = side > kStatisticsSide ? y.resize(double(kStatisticsSide) / side) : y;
    const double logAverage = std::exp(px::clampMin(small, kEpsilon).log().avg());
    const VImage scaledSmall = small * (kKey / logAverage);
    double white = percentile(scaledSmall.cast(VIPS_FORMAT_FLOAT), 0.999);
    white = std::max(white, 1.0);

    const VImage l = y * (kKey / logAverage);
    const VImage mapped = l * (l / (white * white) + 1.0) / (l + 1.0);
    const VImage rgb = radiance * (mapped / y);
    return px::clamp(rgb, 0, 1).copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_scRGB));
}

} // namespace vesk::hdr
