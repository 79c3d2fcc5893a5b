// Bi-colour toning: a colour at the top and another at the bottom, joined by a movable gradient.
#include "EffectKit.h"

namespace vesk {
namespace {

VImage apply(const VImage& x, const ParamValues& v, const RenderContext& c);

const EffectDef kBiColor{
    .id = ids::biColor,
    .name = "Bi-Color",
    .params = {kit::scalar("TopHue", "Top Hue", 0, 360, 30).format("%.0f°").gradient(kit::kHueStops),
               kit::scalar("BottomHue", "Bottom Hue", 0, 360, 210).format("%.0f°").gradient(kit::kHueStops),
               kit::scalar("Amount", "Amount", 0, 100, 50),
               kit::scalar("Rotation", "Rotation", -180, 180).format("%.0f°"),
               kit::scalar("HorizontalShift", "Horizontal Shift", -100, 100),
               kit::scalar("VerticalShift", "Vertical Shift", -100, 100),
               kit::scalar("Blend", "Blend", 0, 200, 100)},
    .apply = &apply,
};

VImage apply(const VImage& x, const ParamValues& v, const RenderContext& c)
{
    const double amount = paramNumber(kBiColor, v, "Amount") / 100 * 0.6;
    if (amount <= 0)
        return x;
    VImage w = kit::linearGradientWeight(x, c, paramNumber(kBiColor, v, "Rotation"), paramNumber(kBiColor, v, "HorizontalShift"),
                                         paramNumber(kBiColor, v, "VerticalShift"), paramNumber(kBiColor, v, "Blend") / 100);
    auto top = px::hueColor(paramNumber(kBiColor, v, "TopHue"), 1);
    auto bottom = px::hueColor(paramNumber(kBiColor, v, "BottomHue"), 1);
    for (auto* col : {&top, &bottom}) {
        const double lum = 0.2126 * (*col)[0] + 0.7152 * (*col)[1] + 0.0722 * (*col)[2];
        for (double& k : *col)
            k /= lum;
    }
    std::vector<VImage> gain;
    for (int b = 0; b < 3; ++b)
        gain.push_back((w * (top[size_t(b)] - bottom[size_t(b)]) + bottom[size_t(b)] - 1.0) * amount + 1.0);
    return x * VImage::bandjoin(std::vector<VImage>{gain[0], gain[1], gain[2]});
}

} // namespace
VESK_REGISTER_EFFECT(kBiColor);
} // namespace vesk
