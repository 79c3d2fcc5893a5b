// Exposure: scales linear light by 2^EV.
#include "EffectKit.h"

namespace vesk {
namespace {

// The gain exists twice, as an operation on a whole image and as a step over a run of pixels; both
// read the same parameter, so a change to the formula belongs in both.
kit::VImage apply(const kit::VImage& x, const ParamValues& v, const RenderContext&);
PointStep step(const ParamValues& v, const RenderContext&);

const EffectDef kExposure{
    .id = ids::exposure,
    .name = "Exposure",
    .version = 1,
    .params = {kit::scalar("Exposure", "Exposure", -5, 5).format("%+.2f").visible(-3, 3).gradient(kit::kDarkLightStops)},
    .apply = &apply,
    .pointStep = &step,
};

PointStep step(const ParamValues& v, const RenderContext&)
{
    const double ev = paramNumber(kExposure, v, "Exposure");
    // Empty means no change: applyStep hands its input back for it.
    if (ev == 0)
        return {};
    const float gain = float(std::exp2(ev));
    return [gain](const float* in, float* out, int n) {
        // n counts pixels, hence three floats each.
        for (int i = 0; i < 3 * n; ++i)
            out[i] = in[i] * gain;
    };
}

kit::VImage apply(const kit::VImage& x, const ParamValues& v, const RenderContext&)
{
    return x * std::exp2(paramNumber(kExposure, v, "Exposure"));
}

} // namespace
VESK_REGISTER_EFFECT(kExposure);
} // namespace vesk
