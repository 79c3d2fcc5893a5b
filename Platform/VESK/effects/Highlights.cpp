// Highlights and shadows, whites and blacks: tone regions of perceptual luminance moved up or down.
#include "BasicAdjustments.h"

namespace vesk {
namespace {

VImage apply(const VImage& x, const ParamValues& v, const RenderContext&);

const EffectDef kHighlights{
    .id = ids::highlights,
    .name = "Highlights & Shadows",
    .version = 1,
    .params = {kit::scalar("Highlights", "Highlights", -100, 100), kit::scalar("Shadows", "Shadows", -100, 100),
               kit::scalar("Whites", "Whites", -100, 100), kit::scalar("Blacks", "Blacks", -100, 100)},
    .apply = &apply,
};

VImage apply(const VImage& x, const ParamValues& v, const RenderContext& c)
{
    return kit::applyBasicAdjustments(x, kit::basicAdjustments(kHighlights, v), c);
}

} // namespace
VESK_REGISTER_EFFECT(kHighlights);
} // namespace vesk
