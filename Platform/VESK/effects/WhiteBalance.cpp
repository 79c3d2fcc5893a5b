// White balance of a raster photo: relative temperature and tint shifts, luminance kept. The
// presets assume a photo balanced for daylight and correct it for the light it was taken in:
// each gives the temperature on the slider scale, then the tint on the engine's tint scale
// (-150..150, a panel shows two thirds of it).
#include "EffectKit.h"

namespace vesk {
namespace {

VImage apply(const VImage& x, const ParamValues& v, const RenderContext&);

const EffectDef kWhiteBalance{
    .id = ids::whiteBalance,
    .name = "White Balance",
    .version = 1, .upgrade = &kit::upgradeWhiteBalance,
    .params = {kit::scalar("Temperature", "Temperature", -100, 100).gradient(kit::kTemperatureStops),
               kit::scalar("Tint", "Tint", -100, 100).gradient(kit::kTintStops)},
    .apply = &apply,
    .presets = {{"As Shot", "As Shot", {}},
                {"separator", "separator", {}},
                {"Daylight", "Daylight", {{"Temperature", 0}, {"Tint", 0}}},
                {"Cloudy", "Cloudy", {{"Temperature", 12}, {"Tint", 3}}},
                {"Shade", "Shade", {{"Temperature", 24}, {"Tint", 6}}},
                {"Tungsten", "Tungsten", {{"Temperature", -48}, {"Tint", 0}}},
                {"Fluorescent", "Fluorescent", {{"Temperature", -28}, {"Tint", 22.5}}},
                {"Flash", "Flash", {{"Temperature", 6}, {"Tint", 0}}}},
};

VImage apply(const VImage& x, const ParamValues& v, const RenderContext&)
{
    return kit::applyWarmth(x, paramNumber(kWhiteBalance, v, "Temperature") / 100, paramNumber(kWhiteBalance, v, "Tint") / 100);
}

} // namespace
VESK_REGISTER_EFFECT(kWhiteBalance);
} // namespace vesk
