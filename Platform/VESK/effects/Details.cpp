// Details: a wide, gentle unsharp mask that brings out texture (medium-scale detail).
#include "EffectKit.h"

namespace vesk {
namespace {

kit::VImage apply(const kit::VImage& x, const ParamValues& v, const RenderContext& c);
double margin(const ParamValues& v, const RenderContext&);

const EffectDef kDetails{
    .id = ids::details,
    .name = "Details",
    .version = 1,
    .params = {kit::scalar("Amount", "Amount", 0, 100, 0),
               kit::scalar("Radius", "Radius", 1, 20, 4).format("%.1f").actsWith("Amount", 50)},
    .apply = &apply,
    .margin = &margin,
};

double margin(const ParamValues& v, const RenderContext&)
{
    return 3 * paramNumber(kDetails, v, "Radius") + 1;
}

kit::VImage apply(const kit::VImage& x, const ParamValues& v, const RenderContext& c)
{
    // An unsharp mask: its base is a plain blur, so edges are lifted too.
    const double amount = paramNumber(kDetails, v, "Amount") / 100.0;
    if (amount == 0)
        return x;
    const kit::VImage base = px::blur(px::encode(px::luminance(x)), std::max(0.5, paramNumber(kDetails, v, "Radius") * c.scale));
    return kit::addLocalContrast(x, base, amount);
}

} // namespace
VESK_REGISTER_EFFECT(kDetails);
} // namespace vesk
