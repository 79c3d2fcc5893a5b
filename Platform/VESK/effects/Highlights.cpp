// Highlights and shadows, whites and blacks: tone regions of perceptual luminance moved up or down.
#include "EffectKit.h"

namespace vesk {
namespace {

VImage apply(const VImage& x, const ParamValues& v, const RenderContext&);

const EffectDef kHighlights{
    .id = ids::highlights,
    .name = "Highlights & Shadows",
    .params = {kit::scalar("Highlights", "Highlights", -100, 100), kit::scalar("Shadows", "Shadows", -100, 100),
               kit::scalar("Whites", "Whites", -100, 100), kit::scalar("Blacks", "Blacks", -100, 100)},
    .apply = &apply,
};

VImage apply(const VImage& x, const ParamValues& v, const RenderContext&)
{
    kit::Tone t;
    t.highlights = paramNumber(kHighlights, v, "Highlights") / 100;
    t.shadows = paramNumber(kHighlights, v, "Shadows") / 100;
    t.whites = paramNumber(kHighlights, v, "Whites") / 100;
    t.blacks = paramNumber(kHighlights, v, "Blacks") / 100;
    return kit::applyTone(x, t);
}

} // namespace
VESK_REGISTER_EFFECT(kHighlights);
} // namespace vesk
