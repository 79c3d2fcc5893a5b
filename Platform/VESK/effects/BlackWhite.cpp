// Whites and blacks: the two ends of the tone range moved, the midtones left where they are.
#include "EffectKit.h"

namespace vesk {
namespace {

VImage apply(const VImage& x, const ParamValues& v, const RenderContext&);

const EffectDef kBlackWhite{
    .id = ids::blackWhite,
    .name = "Whites & Blacks",
    .params = {kit::scalar("Whites", "Whites", -100, 100), kit::scalar("Blacks", "Blacks", -100, 100)},
    .apply = &apply,
};

VImage apply(const VImage& x, const ParamValues& v, const RenderContext&)
{
    kit::Tone t;
    t.whites = paramNumber(kBlackWhite, v, "Whites") / 100;
    t.blacks = paramNumber(kBlackWhite, v, "Blacks") / 100;
    return kit::applyTone(x, t);
}

} // namespace
VESK_REGISTER_EFFECT(kBlackWhite);
} // namespace vesk
