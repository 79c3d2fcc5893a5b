// White balance of camera data: the light's colour temperature in Kelvin and a green-magenta tint.
// The decode is balanced for daylight (5500 K); a lower setting means warmer light, so the
// picture turns cooler, as in every raw converter.
#include "EffectKit.h"

namespace vesk {
namespace {

VImage apply(const VImage& x, const ParamValues& v, const RenderContext&);

const EffectDef kRawWhiteBalance{
    .id = ids::rawWhiteBalance,
    .name = "White Balance",
    .params = {kit::scalar("Temperature", "Temperature", 2000, 50000, kit::kDaylightKelvin).visible(2000, 12000).format("%.0f K")
                   .gradient(kit::kTemperatureStops),
               kit::scalar("Tint", "Tint", -150, 150).gradient(kit::kTintStops)},
    .apply = &apply,
};

VImage apply(const VImage& x, const ParamValues& v, const RenderContext&)
{
    return px::gains(x, kit::kelvinGains(paramNumber(kRawWhiteBalance, v, "Temperature"),
                                         paramNumber(kRawWhiteBalance, v, "Tint") / 150.0));
}

} // namespace
VESK_REGISTER_EFFECT(kRawWhiteBalance);
} // namespace vesk
