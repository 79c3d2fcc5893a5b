// Noise reduction: the three denoise effects' tables over one edge-aware kernel (DenoiseKernel),
// which drops what stands below a multiple of the noise it estimates in the photo itself. Each
// effect's strengths choose that multiple for the brightness and for the colour; the denoise
// tool's effect drives both from one strength.
#include "DenoiseKernel.h"
#include "EffectKit.h"

namespace vesk {
namespace {

VImage applyDenoise(const VImage& x, const ParamValues& v, const RenderContext& c);
VImage applyLaplacian(const VImage& x, const ParamValues& v, const RenderContext& c);
VImage applyBrennic(const VImage& x, const ParamValues& v, const RenderContext& c);
// The kernel's reach is in pixels of the scaled image.
double margin(const ParamValues&, const RenderContext& c) { return denoise::kReach / std::max(c.scale, 1e-4); }
constexpr double kMaxThreshold = 3.9, kThresholdCurve = 0.33;

const EffectDef kDenoise{
    .id = ids::denoise,
    .name = "Denoise",
    .version = 1,
    .params = {kit::scalar("Luminance", "Luminance", 0, 100, 30), kit::scalar("Color", "Color", 0, 100, 50),
               kit::scalar("Details", "Details", 0, 100, 50)},
    .apply = &applyDenoise,
    .margin = &margin,
    // Strengths; the first restores the table defaults.
    .presets = {{"DenoiseDefault", "Default", {{"Luminance", 30}, {"Color", 50}, {"Details", 50}}},
                {"DenoiseLow", "Low", {{"Luminance", 15}, {"Color", 30}, {"Details", 60}}},
                {"DenoiseMedium", "Medium", {{"Luminance", 45}, {"Color", 60}, {"Details", 50}}},
                {"DenoiseHigh", "High", {{"Luminance", 70}, {"Color", 75}, {"Details", 40}}},
                {"DenoiseVeryHigh", "Very High", {{"Luminance", 90}, {"Color", 90}, {"Details", 30}}}},
};

const EffectDef kLaplacian{
    .id = ids::denoiseLaplacian,
    .name = "Denoise (Multi-scale)",
    .version = 1,
    .params = {kit::scalar("Amount", "Amount", 0, 100, 30), kit::scalar("Color", "Color", 0, 100, 50)},
    .apply = &applyLaplacian,
    .margin = &margin,
};

const EffectDef kBrennic{
    .id = ids::brennic,
    .name = "Noise Reduction",
    .version = 1,
    .params = {kit::scalar("DullParameter", "Strength", 0, 100, 50), kit::scalar("Color", "Color", 0, 100, 50)},
    .apply = &applyBrennic,
    .margin = &margin,
    .presets = {{"NoiseReductionDefault", "Default", {{"DullParameter", 50}, {"Color", 50}}},
                {"NoiseReductionLow", "Low", {{"DullParameter", 25}, {"Color", 30}}},
                {"NoiseReductionMedium", "Medium", {{"DullParameter", 60}, {"Color", 60}}},
                {"NoiseReductionHigh", "High", {{"DullParameter", 85}, {"Color", 80}}}},
};

// A strength in [0, 1] as a threshold in multiples of the estimated noise: 0 leaves the pixels as
// they are, the table defaults land near the best result on noise of any level, the top of the
// range smooths more but keeps every edge that stands well above the noise.
double threshold(double strength)
{
    return !(strength > 0) ? 0 : kMaxThreshold * std::pow(std::min(strength, 1.0), kThresholdCurve);
}

VImage reduce(const VImage& x, double brightness, double colour, const RenderContext& c)
{
    return denoise::reduceNoise(x, {threshold(brightness), threshold(colour)}, c.regionLeft, c.regionTop);
}

VImage applyDenoise(const VImage& x, const ParamValues& v, const RenderContext& c)
{
    // Details keeps finer structure by lowering the threshold: 0.5 is neutral.
    const double details = paramNumber(kDenoise, v, "Details") / 100;
    const double luminance = paramNumber(kDenoise, v, "Luminance") / 100 * (1.25 - 0.5 * details);
    return reduce(x, luminance, paramNumber(kDenoise, v, "Color") / 100, c);
}

VImage applyLaplacian(const VImage& x, const ParamValues& v, const RenderContext& c)
{
    return reduce(x, paramNumber(kLaplacian, v, "Amount") / 100, paramNumber(kLaplacian, v, "Color") / 100, c);
}

VImage applyBrennic(const VImage& x, const ParamValues& v, const RenderContext& c)
{
    const double s = paramNumber(kBrennic, v, "DullParameter") / 100;
    return reduce(x, s, paramNumber(kBrennic, v, "Color") / 100 * std::max(s, 0.2), c);
}

} // namespace
VESK_REGISTER_EFFECT(kDenoise);
VESK_REGISTER_EFFECT(kLaplacian);
VESK_REGISTER_EFFECT(kBrennic);
} // namespace vesk
