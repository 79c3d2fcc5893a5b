// Graduated filters: basic adjustments faded in across a movable, rotatable line; the HDR form
// adds local contrast, the neutral-density form only darkens.
#include "BasicAdjustments.h"

namespace vesk {
namespace {

// Fades an adjustment in by a weight that runs from 1 on one side of a line to 0 on the other. Two
// effects share a table of adjustments and mix the adjusted picture with the input; the third uses
// the weight as an exponent on the light. One function appends the line's parameters to each table
// and another reads them back by the same ids, so the two must change together.
VImage applyGraduated(const VImage& x, const ParamValues& v, const RenderContext& c);
VImage applyGraduatedHDR(const VImage& x, const ParamValues& v, const RenderContext& c);
VImage applyND(const VImage& x, const ParamValues& v, const RenderContext& c);
double marginHDR(const ParamValues& v, const RenderContext&);

std::vector<ParamDef> geometry(std::vector<ParamDef> params)
{
    params.push_back(kit::scalar("Rotation", "Rotation", -180, 180).format("%.0f°"));
    // At rotation 0 the sine in linearGradientWeight is 0 and this shift drops out; at 45 degrees
    // it moves the line.
    params.push_back(kit::scalar("HorizontalShift", "Horizontal Shift", 0, 100, 50).actsWith("Rotation", 45));
    params.push_back(kit::scalar("VerticalShift", "Vertical Shift", 0, 100, 50));
    params.push_back(kit::scalar("Blend", "Blend", 0, 200, 100));
    return params;
}

std::vector<ParamDef> adjustments()
{
    return {kit::scalar("Exposure", "Exposure", -5, 5, -1).format("%+.2f").visible(-3, 3).gradient(kit::kDarkLightStops),
            kit::scalar("Contrast", "Contrast", -100, 100), kit::scalar("Highlights", "Highlights", -100, 100),
            kit::scalar("Shadows", "Shadows", -100, 100),
            kit::scalar("Temperature", "Temperature", -100, 100).gradient(kit::kTemperatureStops),
            kit::scalar("Tint", "Tint", -100, 100).gradient(kit::kTintStops),
            kit::scalar("Saturation", "Saturation", -100, 100)};
}

const EffectDef kGraduated{
    .id = ids::graduated,
    .name = "Graduated Filter",
    .version = 1, .upgrade = &kit::upgradeWhiteBalance,
    .params = geometry(adjustments()),
    .apply = &applyGraduated,
};

const EffectDef kGraduatedHDR{
    .id = ids::graduatedHDR,
    .name = "Graduated Filter HDR",
    .version = 1, .upgrade = &kit::upgradeWhiteBalance,
    .params = [] {
        auto p = adjustments();
        p.push_back(kit::scalar("Clarity", "Clarity", -100, 100, 30));
        return geometry(p);
    }(),
    .apply = &applyGraduatedHDR,
    .margin = &marginHDR,
};

// Needs no white balance upgrade, having neither Temperature nor Tint.
const EffectDef kND{
    .id = ids::graduatedND,
    .name = "Graduated Neutral Density",
    .version = 1,
    .params = geometry({kit::scalar("Density", "Density", 0, 4, 1).format("%.1f EV"), kit::scalar("Amount", "Amount", 0, 100, 100)}),
    .apply = &applyND,
};

double marginHDR(const ParamValues&, const RenderContext&)
{
    // A Gaussian has almost no weight left beyond three sigmas. The margin is constant, even with
    // Clarity at 0.
    return 3 * kit::kClaritySigma;
}

VImage weight(const EffectDef& d, const VImage& x, const ParamValues& v, const RenderContext& c)
{
    // Blend goes from percent to a fraction, which linearGradientWeight halves: the default 100
    // becomes 1, a ramp half the image height wide.
    return kit::linearGradientWeight(x, c, paramNumber(d, v, "Rotation"), paramNumber(d, v, "HorizontalShift"),
                                     paramNumber(d, v, "VerticalShift"), paramNumber(d, v, "Blend") / 100);
}

VImage applyGraduated(const VImage& x, const ParamValues& v, const RenderContext& c)
{
    return px::mix(x, kit::applyBasicAdjustments(x, kit::basicAdjustments(kGraduated, v), c), weight(kGraduated, x, v, c));
}

VImage applyGraduatedHDR(const VImage& x, const ParamValues& v, const RenderContext& c)
{
    return px::mix(x, kit::applyBasicAdjustments(x, kit::basicAdjustments(kGraduatedHDR, v), c), weight(kGraduatedHDR, x, v, c));
}

VImage applyND(const VImage& x, const ParamValues& v, const RenderContext& c)
{
    const double density = paramNumber(kND, v, "Density") * paramNumber(kND, v, "Amount") / 100;
    // The exponential of -density * ln 2 * weight is 2^(-density * weight), so the fade is even in
    // stops: density 2 leaves a quarter of the light at weight 1, half at 0.5 and all at 0.
    return x * (weight(kND, x, v, c) * (-density * M_LN2)).exp();
}

} // namespace
VESK_REGISTER_EFFECT(kGraduated);
VESK_REGISTER_EFFECT(kGraduatedHDR);
VESK_REGISTER_EFFECT(kND);
} // namespace vesk
