// Photo filter: a coloured glass in front of the lens, optionally keeping each pixel's luminance.
#include "EffectKit.h"

namespace vesk {
namespace {

VImage apply(const VImage& x, const ParamValues& v, const RenderContext&);

const EffectDef kPhotoFilter{
    .id = ids::photoFilter,
    .name = "Photo Filter",
    .version = 1,
    .params = {kit::scalar("Amount", "Amount", 0, 100, 25), kit::scalar("Hue", "Hue", 0, 360, 30).format("%.0f°").gradient(kit::kHueStops),
               kit::scalar("Saturation", "Saturation", 0, 100, 100), kit::toggle("PreserveLuminosity", "Preserve Luminosity", 10)},
    .apply = &apply,
};

VImage apply(const VImage& x, const ParamValues& v, const RenderContext&)
{
    const double amount = paramNumber(kPhotoFilter, v, "Amount") / 100;
    // With no amount the input goes back untouched, before any colour or luminance work is set up.
    if (amount <= 0)
        return x;
    const auto glass = px::hueColor(paramNumber(kPhotoFilter, v, "Hue"), paramNumber(kPhotoFilter, v, "Saturation") / 100);
    VImage filtered = px::gains(x, glass);
    // The tinted picture's own luminance is measured after the gains and swapped for that of the
    // input. This comes before the blend, so the mix below runs between two pictures of matching
    // luminance.
    if (kit::on(paramNumber(kPhotoFilter, v, "PreserveLuminosity")))
        filtered = kit::withLuminance(filtered, px::luminance(filtered), px::luminance(x));
    // Amount 25 becomes 0.25: a quarter of the way from the input to the filtered picture.
    return px::mix(x, filtered, amount);
}

} // namespace
VESK_REGISTER_EFFECT(kPhotoFilter);
} // namespace vesk
