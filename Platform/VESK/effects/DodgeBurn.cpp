// Dodge and burn: a flat grey tone, A (0..1) of the dodge tone. The dodge-and-burn layer lays it
// under an Overlay blend: its tone sublayer is black (A 0), and the painted sublayer (A 1) is mixed
// in through its brush mask, so the tone follows the mask. The full tone is 127.5/128 so that the
// mask's neutral fill of 128 gives exactly 0.5, which Overlay leaves unchanged; a mask painted
// towards 255 lightens, towards 0 darkens.
#include "EffectKit.h"

namespace vesk {
namespace {

VImage apply(const VImage& x, const ParamValues& v, const RenderContext&);

constexpr double kFullTone = 127.5 / 128.0;

const EffectDef kDodgeBurn{
    .id = ids::dodgeBurn,
    .name = "Dodge & Burn",
    .version = 1,
    .params = {kit::scalar("A", "Tone", 0, 1, 0)},
    .apply = &apply,
};

VImage apply(const VImage& x, const ParamValues& v, const RenderContext&)
{
    const double tone = kFullTone * std::clamp(paramNumber(kDodgeBurn, v, "A"), 0.0, 1.0);
    return x * 0.0 + tone;
}

} // namespace
VESK_REGISTER_EFFECT(kDodgeBurn);
} // namespace vesk
