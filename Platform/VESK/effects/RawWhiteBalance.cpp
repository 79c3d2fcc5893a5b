// White balance of camera data: the light's colour temperature in Kelvin and a green-magenta tint.
// The decode is balanced for daylight (5500 K); a lower setting means warmer light, so the
// picture turns cooler, as in every raw converter. The presets, like the raster effect's, assume a
// photo shot in daylight: each gives the temperature as a position on the panel's slider, whose
// Kelvin scale runs through 2000 K, 6500 K (the centre) and 25000 K, then the tint.
#include "EffectKit.h"

namespace vesk {
namespace {

VImage apply(const VImage& x, const ParamValues& v, const RenderContext&);

const EffectDef kRawWhiteBalance{
    .id = ids::rawWhiteBalance,
    .name = "White Balance",
    .version = 1,
    .params = {kit::scalar("Temperature", "Temperature", 2000, 50000, kit::kDaylightKelvin).visible(2000, 12000).format("%.0f K")
                   .gradient(kit::kTemperatureStops),
               kit::scalar("Tint", "Tint", -150, 150).gradient(kit::kTintStops)},
    .apply = &apply,
    .presets = {{"As Shot", "As Shot", {}},
                {"separator", "separator", {}},
                {"Daylight", "Daylight", {{"Temperature", -13.02}, {"Tint", 0}}},        // 5500 K
                {"Cloudy", "Cloudy", {{"Temperature", 0}, {"Tint", 3}}},                // 6500 K
                {"Shade", "Shade", {{"Temperature", 11}, {"Tint", 6}}},                 // 7500 K
                {"Tungsten", "Tungsten", {{"Temperature", -67.3}, {"Tint", 0}}},        // 2850 K
                {"Fluorescent", "Fluorescent", {{"Temperature", -42.81}, {"Tint", 22.5}}},   // 3800 K
                {"Flash", "Flash", {{"Temperature", -13.02}, {"Tint", 0}}}},            // 5500 K
};

VImage apply(const VImage& x, const ParamValues& v, const RenderContext&)
{
    return px::gains(x, kit::kelvinGains(paramNumber(kRawWhiteBalance, v, "Temperature"),
                                         paramNumber(kRawWhiteBalance, v, "Tint") / 150.0));
}

} // namespace
VESK_REGISTER_EFFECT(kRawWhiteBalance);
} // namespace vesk
