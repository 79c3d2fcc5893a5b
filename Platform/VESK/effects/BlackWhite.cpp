// Whites and blacks: the two ends of the tone range moved, the midtones left where they are.
#include "BasicAdjustments.h"

namespace vesk {
namespace {

VImage apply(const VImage& x, const ParamValues& v, const RenderContext&);

const EffectDef kBlackWhite{
    .id = ids::blackWhite,
    .name = "Whites & Blacks",
    .version = 1,
    .params = {kit::scalar("Whites", "Whites", -100, 100), kit::scalar("Blacks", "Blacks", -100, 100)},
    .apply = &apply,
};

VImage apply(const VImage& x, const ParamValues& v, const RenderContext& c)
{
    return kit::applyBasicAdjustments(x, kit::basicAdjustments(kBlackWhite, v), c);
}

} // namespace
VESK_REGISTER_EFFECT(kBlackWhite);
} // namespace vesk
