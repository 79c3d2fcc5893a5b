// White balance of a raster photo: relative temperature and tint shifts, luminance kept.
#include "EffectKit.h"

namespace vesk {
namespace {

VImage apply(const VImage& x, const ParamValues& v, const RenderContext&);

const EffectDef kWhiteBalance{
    .id = ids::whiteBalance,
    .name = "White Balance",
    .params = {kit::scalar("Temperature", "Temperature", -100, 100).gradient(kit::kTemperatureStops),
               kit::scalar("Tint", "Tint", -100, 100).gradient(kit::kTintStops)},
    .apply = &apply,
};

VImage apply(const VImage& x, const ParamValues& v, const RenderContext&)
{
    return kit::applyWarmth(x, paramNumber(kWhiteBalance, v, "Temperature") / 100, paramNumber(kWhiteBalance, v, "Tint") / 100);
}

} // namespace
VESK_REGISTER_EFFECT(kWhiteBalance);
} // namespace vesk
