// Noise reduction: luminance noise cored against an edge-aware threshold (small differences from
// the local mean are smoothed, edges kept), colour noise blurred away. The Laplacian form cores
// three detail scales separately; the denoise tool's effect drives both from one strength.
#include "EffectKit.h"

namespace vesk {
namespace {

VImage applyDenoise(const VImage& x, const ParamValues& v, const RenderContext& c);
VImage applyLaplacian(const VImage& x, const ParamValues& v, const RenderContext& c);
VImage applyBrennic(const VImage& x, const ParamValues& v, const RenderContext& c);
double margin(const ParamValues&, const RenderContext&) { return 24; }

const EffectDef kDenoise{
    .id = ids::denoise,
    .name = "Denoise",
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
    .params = {kit::scalar("Amount", "Amount", 0, 100, 30), kit::scalar("Color", "Color", 0, 100, 50)},
    .apply = &applyLaplacian,
    .margin = &margin,
};

const EffectDef kBrennic{
    .id = ids::brennic,
    .name = "Noise Reduction",
    .params = {kit::scalar("DullParameter", "Strength", 0, 100, 50), kit::scalar("Color", "Color", 0, 100, 50)},
    .apply = &applyBrennic,
    .margin = &margin,
    .presets = {{"NoiseReductionDefault", "Default", {{"DullParameter", 50}, {"Color", 50}}},
                {"NoiseReductionLow", "Low", {{"DullParameter", 25}, {"Color", 30}}},
                {"NoiseReductionMedium", "Medium", {{"DullParameter", 60}, {"Color", 60}}},
                {"NoiseReductionHigh", "High", {{"DullParameter", 85}, {"Color", 80}}}},
};

// Soft coring: differences below the threshold fade out, larger ones pass.
VImage core(const VImage& detail, double threshold)
{
    if (threshold <= 0)
        return detail;
    return detail * px::smoothstep(threshold * 0.5, threshold * 1.5, detail.abs());
}

VImage chromaSmooth(const VImage& x, double amount, double sigma)
{
    if (amount <= 0)
        return x;
    VImage lum = px::clampMin(px::luminance(x), 1e-5);
    VImage ratio = x / lum;   // colour without brightness
    VImage smooth = px::blur(ratio, sigma);
    return px::mix(ratio, smooth, amount) * lum;
}

VImage lumaDenoise(const VImage& x, double strength, double keep, double sigma)
{
    if (strength <= 0)
        return x;
    VImage lum = px::luminance(x);
    VImage e = px::encode(lum);
    VImage base = px::blur(e, std::max(0.5, sigma));
    VImage cleaned = base + core(e - base, strength * 0.06) * (0.3 + 0.7 * keep);
    return kit::withLuminance(x, lum, px::decode(cleaned));
}

VImage applyDenoise(const VImage& x, const ParamValues& v, const RenderContext& c)
{
    const double s = std::max(0.5, 1.5 * c.scale * 2);
    VImage y = lumaDenoise(x, paramNumber(kDenoise, v, "Luminance") / 100, paramNumber(kDenoise, v, "Details") / 100, s);
    return chromaSmooth(y, paramNumber(kDenoise, v, "Color") / 100, 4 * c.scale + 0.5);
}

VImage applyLaplacian(const VImage& x, const ParamValues& v, const RenderContext& c)
{
    const double amount = paramNumber(kLaplacian, v, "Amount") / 100;
    VImage lum = px::luminance(x);
    VImage e = px::encode(lum);
    VImage rebuilt = e;
    if (amount > 0) {
        VImage b1 = px::blur(e, std::max(0.5, 1 * c.scale * 2));
        VImage b2 = px::blur(b1, std::max(0.7, 2 * c.scale * 2));
        VImage b3 = px::blur(b2, std::max(1.0, 4 * c.scale * 2));
        rebuilt = b3 + core(b2 - b3, amount * 0.02) + core(b1 - b2, amount * 0.04) + core(e - b1, amount * 0.07);
    }
    VImage y = kit::withLuminance(x, lum, px::decode(rebuilt));
    return chromaSmooth(y, paramNumber(kLaplacian, v, "Color") / 100, 4 * c.scale + 0.5);
}

VImage applyBrennic(const VImage& x, const ParamValues& v, const RenderContext& c)
{
    const double s = paramNumber(kBrennic, v, "DullParameter") / 100;
    VImage y = lumaDenoise(x, s, 1 - s * 0.5, std::max(0.5, 3 * c.scale));
    return chromaSmooth(y, paramNumber(kBrennic, v, "Color") / 100 * std::max(s, 0.2), 4 * c.scale + 0.5);
}

} // namespace
VESK_REGISTER_EFFECT(kDenoise);
VESK_REGISTER_EFFECT(kLaplacian);
VESK_REGISTER_EFFECT(kBrennic);
} // namespace vesk
