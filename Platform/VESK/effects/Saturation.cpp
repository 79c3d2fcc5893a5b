// Saturation and vibrance: colour pushed from or towards its grey; vibrance spares saturated colour.
#include "EffectKit.h"

namespace vesk {
namespace {

kit::VImage apply(const kit::VImage& x, const ParamValues& v, const RenderContext&);
PointStep step(const ParamValues& v, const RenderContext&);

const EffectDef kSaturation{
    .id = ids::saturation,
    .name = "Saturation",
    .version = 1,
    .params = {kit::scalar("Saturation", "Saturation", -100, 100).gradient({0x808080, 0xff3030}),
               kit::scalar("Vibrance", "Vibrance", -100, 100).gradient({0x808080, 0xff3030})},
    .apply = &apply,
    .pointStep = &step,
};

// The one place where the sliders become a colour operation: -100 to 100 turns into -1 to 1 for
// both. The definition offers it as pointStep and apply runs it too, so a change here reaches
// both.
PointStep step(const ParamValues& v, const RenderContext&)
{
    return kit::saturationStep(paramNumber(kSaturation, v, "Saturation") / 100.0,
                               paramNumber(kSaturation, v, "Vibrance") / 100.0);
}

kit::VImage apply(const kit::VImage& x, const ParamValues& v, const RenderContext& c)
{
    // Runs the very step that pointStep hands out, so the two routes can't drift apart.
    return kit::applyStep(x, step(v, c));
}

} // namespace
VESK_REGISTER_EFFECT(kSaturation);
} // namespace vesk
