// Dodge and burn: a flat tone for an Overlay layer; where the layer's mask is painted, the
// picture lightens (A > 0, the dodge layer) or darkens (A < 0, the burn layer). Brush mode 0
// paints the dodge layer's mask, 1 the burn layer's, 2 erases both.
#include "EffectKit.h"

namespace vesk {
namespace {

VImage apply(const VImage& x, const ParamValues& v, const RenderContext&);

const EffectDef kDodgeBurn{
    .id = ids::dodgeBurn,
    .name = "Dodge & Burn",
    .params = {kit::scalar("A", "Strength", -100, 100, 50)},
    .apply = &apply,
};

VImage apply(const VImage& x, const ParamValues& v, const RenderContext&)
{
    // Overlay with 0.5 leaves a pixel as it is; above lightens, below darkens.
    const double tone = 0.5 + 0.25 * paramNumber(kDodgeBurn, v, "A") / 100;
    return x * 0.0 + tone;
}

} // namespace
VESK_REGISTER_EFFECT(kDodgeBurn);
} // namespace vesk
