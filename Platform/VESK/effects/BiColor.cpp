// Bi-colour toning: a colour at the top and another at the bottom, joined by a movable gradient.
#include "EffectKit.h"

namespace vesk {
namespace {

VImage apply(const VImage& x, const ParamValues& v, const RenderContext& c);

// Each colour is hue, saturation and brightness, stored in percent of the parameter's maximum.
std::vector<ParamDef> colourParams(const std::string& side, double hueDegrees)
{
    auto named = [](kit::P row, std::string id) {
        row.d.id = std::move(id);
        return ParamDef(row);
    };
    return {named(kit::scalar("", "Hue", 0, 100, hueDegrees / 360 * 100).multiplier(3.6).format("%.0f°")
                      .gradient(kit::kHueStops).actsWith(side + "ColorEnabled", 10),
                  "Hue" + side),
            named(kit::scalar("", "Saturation", 0, 100, 100), "Saturation" + side),
            named(kit::scalar("", "Brightness", 0, 100, 50), "Lightness" + side),
            named(kit::toggle("", "Color", 10), side + "ColorEnabled")};
}

const EffectDef kBiColor{
    .id = ids::biColor,
    .name = "Bi-Color",
    .version = 1,
    .params = [] {
        std::vector<ParamDef> p = colourParams("Top", 30);
        const std::vector<ParamDef> bottom = colourParams("Bottom", 210);
        p.insert(p.end(), bottom.begin(), bottom.end());
        p.push_back(kit::scalar("Amount", "Amount", 0, 100, 50));
        p.push_back(kit::scalar("Preset", "Preset", 0, 150).panelOnly());
        p.push_back(kit::scalar("Rotation", "Rotation", -180, 180).format("%.0f°"));
        p.push_back(kit::scalar("HorizontalShift", "Horizontal Shift", 0, 100, 50).actsWith("Rotation", 45));
        p.push_back(kit::scalar("VerticalShift", "Vertical Shift", 0, 100, 50));
        p.push_back(kit::scalar("Blend", "Blend", 0, 200, 100));
        return p;
    }(),
    .apply = &apply,
};

// The gain a colour gives: its hue and saturation at the picture's own luminance, brightness
// from one stop darker (0) to one stop brighter (100); a switched-off colour leaves the picture.
std::array<double, 3> gainOf(const ParamValues& v, const std::string& side)
{
    // The switches count as on when their whole-number part is not zero (the panels write 10, presets 1).
    if (std::trunc(paramNumber(kBiColor, v, side + "ColorEnabled")) == 0)
        return {1, 1, 1};
    auto colour = px::hueColor(paramNumber(kBiColor, v, "Hue" + side) / 100 * 360,
                               paramNumber(kBiColor, v, "Saturation" + side) / 100);
    const double lum = 0.2126 * colour[0] + 0.7152 * colour[1] + 0.0722 * colour[2];
    const double brightness = std::exp2(2 * paramNumber(kBiColor, v, "Lightness" + side) / 100 - 1);
    for (double& k : colour)
        k *= brightness / lum;
    return colour;
}

VImage apply(const VImage& x, const ParamValues& v, const RenderContext& c)
{
    const double amount = paramNumber(kBiColor, v, "Amount") / 100 * 0.6;
    if (amount <= 0)
        return x;
    VImage w = kit::linearGradientWeight(x, c, paramNumber(kBiColor, v, "Rotation"), paramNumber(kBiColor, v, "HorizontalShift"),
                                         paramNumber(kBiColor, v, "VerticalShift"), paramNumber(kBiColor, v, "Blend") / 100);
    const auto top = gainOf(v, "Top");
    const auto bottom = gainOf(v, "Bottom");
    std::vector<VImage> gain;
    for (int b = 0; b < 3; ++b)
        gain.push_back((w * (top[size_t(b)] - bottom[size_t(b)]) + bottom[size_t(b)] - 1.0) * amount + 1.0);
    return x * VImage::bandjoin(std::vector<VImage>{gain[0], gain[1], gain[2]});
}

} // namespace
VESK_REGISTER_EFFECT(kBiColor);
} // namespace vesk
