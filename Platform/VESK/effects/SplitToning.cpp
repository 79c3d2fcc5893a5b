// Split toning: one colour into the highlights and another into the shadows, the balance moving
// the boundary between them; the amount scales both tints.
#include "EffectKit.h"

namespace vesk {
namespace {

// Declared ahead because the table below takes its address, while the body reads that table for
// ranges and defaults.
VImage apply(const VImage& x, const ParamValues& v, const RenderContext&);

const EffectDef kSplitToning{
    .id = ids::splitToning,
    .name = "Split Toning",
    .version = 1,
    .params = {kit::scalar("Amount", "Amount", 0, 100, 100).actsWith("HighlightsSaturation", 50),
               kit::scalar("HighlightsHue", "Highlights Hue", 0, 360, 45).format("%.0f°").gradient(kit::kHueStops)
                   .actsWith("HighlightsSaturation", 50),
               kit::scalar("HighlightsSaturation", "Highlights Saturation", 0, 100),
               kit::scalar("ShadowsHue", "Shadows Hue", 0, 360, 220).format("%.0f°").gradient(kit::kHueStops)
                   .actsWith("ShadowsSaturation", 50),
               kit::scalar("ShadowsSaturation", "Shadows Saturation", 0, 100),
               kit::scalar("Balance", "Balance", -100, 100).actsWith("HighlightsSaturation", 50).actsWith("ShadowsSaturation", 50)},
    .apply = &apply,
};

// Turns a hue into three channel gains whose luminance is 1, so that tinting a grey pixel changes
// its colour but not its brightness.
std::array<double, 3> unitGain(double hue)
{
    auto c = px::hueColor(hue, 1);
    // The weights are the Rec. 709 ones for linear RGB. A colour of (1, 0.5, 0) has luminance
    // 0.5702 and becomes gains of about (1.75, 0.88, 0).
    const double lum = 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
    for (double& k : c)
        k /= lum;
    return c;
}

VImage apply(const VImage& x, const ParamValues& v, const RenderContext&)
{
    const double amount = paramNumber(kSplitToning, v, "Amount") / 100;
    // The factor 0.5 caps each tint: with saturation and amount both at 100 the weight is 0.5,
    // halfway from no change to the full gain.
    const double hs = paramNumber(kSplitToning, v, "HighlightsSaturation") / 100 * 0.5 * amount;
    const double ss = paramNumber(kSplitToning, v, "ShadowsSaturation") / 100 * 0.5 * amount;
    if (hs <= 0 && ss <= 0)
        return x;
    // A positive balance lowers the pivot, so more tones count as highlights: 100 gives 0.15, 0
    // gives 0.5 and -100 gives 0.85.
    const double pivot = 0.5 - paramNumber(kSplitToning, v, "Balance") / 100 * 0.35;
    const auto hg = unitGain(paramNumber(kSplitToning, v, "HighlightsHue"));
    const auto sg = unitGain(paramNumber(kSplitToning, v, "ShadowsHue"));
    VImage e = px::encode(px::luminance(x));
    // The ramp is 0.5 wide on encoded luminance: at balance 0, tones below 0.25 take only the
    // shadow tint and those above 0.75 only the highlight tint.
    VImage highWeight = px::smoothstep(pivot - 0.25, pivot + 0.25, e);
    VImage h = highWeight * hs, s = (1.0 - highWeight) * ss;
    // gain per channel: 1 + h (hg - 1) + s (sg - 1)
    VImage gain = VImage::bandjoin(std::vector<VImage>{h * (hg[0] - 1) + s * (sg[0] - 1) + 1.0,
                                                       h * (hg[1] - 1) + s * (sg[1] - 1) + 1.0,
                                                       h * (hg[2] - 1) + s * (sg[2] - 1) + 1.0});
    return x * gain;
}

} // namespace
VESK_REGISTER_EFFECT(kSplitToning);
} // namespace vesk
