// White balance of camera data: the light's colour temperature in Kelvin and a green-magenta tint.
// The decode is balanced for daylight (5500 K); a lower setting means warmer light, so the
// picture turns cooler, as in every raw converter.
#include "EffectKit.h"

namespace vesk {
namespace {

VImage apply(const VImage& x, const ParamValues& v, const RenderContext&);

constexpr double kDaylight = 5500;

const EffectDef kRawWhiteBalance{
    .id = ids::rawWhiteBalance,
    .name = "White Balance",
    .params = {kit::scalar("Temperature", "Temperature", 2000, 50000, kDaylight).visible(2000, 12000).format("%.0f K")
                   .gradient(kit::kTemperatureStops),
               kit::scalar("Tint", "Tint", -150, 150).gradient(kit::kTintStops)},
    .apply = &apply,
};

VImage apply(const VImage& x, const ParamValues& v, const RenderContext&)
{
    const auto light = px::kelvinWhite(paramNumber(kRawWhiteBalance, v, "Temperature"));
    const auto reference = px::kelvinWhite(kDaylight);
    const double tint = paramNumber(kRawWhiteBalance, v, "Tint") / 150.0;
    std::array<double, 3> g{reference[0] / light[0], reference[1] / light[1] * (1 - 0.25 * tint), reference[2] / light[2]};
    const double lum = 0.2126 * g[0] + 0.7152 * g[1] + 0.0722 * g[2];
    for (double& k : g)
        k /= lum;
    return px::gains(x, g);
}

} // namespace
VESK_REGISTER_EFFECT(kRawWhiteBalance);
} // namespace vesk
