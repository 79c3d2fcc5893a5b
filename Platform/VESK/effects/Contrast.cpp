// Contrast: a power curve on luminance around middle grey, hue and saturation kept.
#include "EffectKit.h"

namespace vesk {
namespace {

kit::VImage apply(const kit::VImage& x, const ParamValues& v, const RenderContext&);
PointStep step(const ParamValues& v, const RenderContext&);

const EffectDef kContrast{
    .id = ids::contrast,
    .name = "Contrast",
    .version = 1,
    .params = {kit::scalar("Contrast", "Contrast", -100, 100)},
    .apply = &apply,
    .pointStep = &step,
};

PointStep step(const ParamValues& v, const RenderContext&)
{
    return kit::contrastStep(paramNumber(kContrast, v, "Contrast") / 100.0);
}

kit::VImage apply(const kit::VImage& x, const ParamValues& v, const RenderContext& c)
{
    return kit::applyStep(x, step(v, c));
}

} // namespace
VESK_REGISTER_EFFECT(kContrast);
} // namespace vesk
