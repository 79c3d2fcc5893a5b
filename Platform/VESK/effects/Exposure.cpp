// Exposure: scales linear light by 2^EV.
#include "EffectKit.h"

namespace vesk {
namespace {

kit::VImage apply(const kit::VImage& x, const ParamValues& v, const RenderContext&);

const EffectDef kExposure{
    .id = ids::exposure,
    .name = "Exposure",
    .params = {kit::scalar("Exposure", "Exposure", -5, 5).format("%+.2f").visible(-3, 3).gradient(kit::kDarkLightStops)},
    .apply = &apply,
};

kit::VImage apply(const kit::VImage& x, const ParamValues& v, const RenderContext&)
{
    return x * std::exp2(paramNumber(kExposure, v, "Exposure"));
}

} // namespace
VESK_REGISTER_EFFECT(kExposure);
} // namespace vesk
