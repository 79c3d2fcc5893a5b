// Skin softener: smooths pixels of skin hue (and of colours picked on the canvas) while keeping
// edges, so faces soften and eyes, hair and background stay sharp.
#include "EffectKit.h"

namespace vesk {
namespace {

VImage apply(const VImage& x, const ParamValues& v, const RenderContext& c);
double margin(const ParamValues&, const RenderContext&) { return 40; }

const EffectDef kSkinSoftener{
    .id = ids::skinSoftener,
    .name = "Skin Softener",
    .version = 1,
    .params = {kit::scalar("Amount", "Amount", 0, 100, 50), kit::scalar("Smoothness", "Smoothness", 0, 100, 50),
               [] {
                   // Picked colours, four numbers each: 1 (soften) or 0 (leave alone), then sRGB r, g, b
                   // in [0, 1].
                   ParamDef p = kit::color("Additional colors", "Additional colors", 0, 0, 0);
                   p.defaultList.clear();
                   p.hiddenCondition = "1";
                   return p;
               }()},
    .apply = &apply,
    .margin = &margin,
};

constexpr size_t kMaxPickedColors = 32;

double hueOf(double r, double g, double b)
{
    VImage one = px::fromMemoryCopy(std::vector<float>{float(r), float(g), float(b)}.data(), 12, 1, 1, 3, VIPS_FORMAT_FLOAT)
                     .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
    return (one * 255.0).cast(VIPS_FORMAT_UCHAR).colourspace(VIPS_INTERPRETATION_LCH).extract_band(2).avg();
}

VImage hueBand(const VImage& hue, double centre, double halfWidth)
{
    VImage d = (hue - centre).abs();
    d = (d > 180.0).ifthenelse(360.0 - d, d);
    return 1.0 - px::smoothstep(halfWidth * 0.6, halfWidth, d);
}

VImage apply(const VImage& x, const ParamValues& v, const RenderContext& c)
{
    const double amount = paramNumber(kSkinSoftener, v, "Amount") / 100;
    if (amount <= 0)
        return x;
    VImage lch = x.colourspace(VIPS_INTERPRETATION_LCH);
    VImage hue = lch.extract_band(2), chroma = lch.extract_band(1), light = lch.extract_band(0);
    VImage skin = hueBand(hue, 50, 30) * px::smoothstep(5, 12, chroma) * (1.0 - px::smoothstep(50, 70, chroma))
                  * px::smoothstep(15, 30, light);
    const auto picked = paramList(kSkinSoftener, v, "Additional colors");
    for (size_t i = 0; i + 3 < picked.size() && i < 4 * kMaxPickedColors; i += 4) {
        VImage band = hueBand(hue, hueOf(picked[i + 1], picked[i + 2], picked[i + 3]), 15) * px::smoothstep(3, 8, chroma);
        if (picked[i] > 0.5)
            skin = (band > skin).ifthenelse(band, skin);
        else
            skin = skin * (1.0 - band);
    }
    const double sigma = (2 + 10 * paramNumber(kSkinSoftener, v, "Smoothness") / 100) * c.scale;
    VImage smooth = px::blur(x, sigma);
    // Edges (large differences from the blur) keep their detail.
    VImage edge = px::smoothstep(0.04, 0.12, (px::encode(px::luminance(x)) - px::encode(px::luminance(smooth))).abs());
    return px::mix(x, smooth, skin * (1.0 - edge) * amount);
}

} // namespace
VESK_REGISTER_EFFECT(kSkinSoftener);
} // namespace vesk
