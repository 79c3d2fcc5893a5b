// Sky enhancer: finds sky (bright blue-to-cyan pixels, more likely towards the top) and gives it
// depth: a little darker, more saturated.
#include "EffectKit.h"

namespace vesk {
namespace {

VImage apply(const VImage& x, const ParamValues& v, const RenderContext& c);

const EffectDef kSkyEnhancer{
    .id = ids::skyEnhancer,
    .name = "Sky Enhancer",
    .params = {kit::scalar("Amount", "Amount", 0, 100, 50)},
    .apply = &apply,
};

VImage apply(const VImage& x, const ParamValues& v, const RenderContext& c)
{
    const double amount = paramNumber(kSkyEnhancer, v, "Amount") / 100;
    if (amount <= 0)
        return x;
    VImage lch = x.colourspace(VIPS_INTERPRETATION_LCH);
    VImage hue = lch.extract_band(2);
    VImage blue = px::smoothstep(190, 220, hue) * (1.0 - px::smoothstep(285, 310, hue));
    VImage sky = blue * px::smoothstep(3, 10, lch.extract_band(1)) * px::smoothstep(30, 55, lch.extract_band(0));
    VImage high = 1.0 - px::smoothstep(0.45, 0.95, px::normalizedCoords(x, c).extract_band(1));
    VImage w = sky * (high * 0.7 + 0.3) * amount;
    VImage deeper = kit::applySaturation(x * 0.75, 0.45, 0.2);
    return px::mix(x, deeper, w);
}

} // namespace
VESK_REGISTER_EFFECT(kSkyEnhancer);
} // namespace vesk
