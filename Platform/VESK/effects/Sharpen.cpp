// Sharpen: an unsharp mask on luminance (no colour fringes), with a threshold that spares noise.
#include "EffectKit.h"

namespace vesk {
namespace {

kit::VImage apply(const kit::VImage& x, const ParamValues& v, const RenderContext& c);
double margin(const ParamValues& v, const RenderContext&);

const EffectDef kSharpen{
    .id = ids::sharpen,
    .name = "Sharpen",
    .params = {kit::scalar("Amount", "Amount", 0, 500, 100).visible(0, 200),
               kit::scalar("Radius", "Radius", 0.3, 5, 1).format("%.1f"),
               kit::scalar("Threshold", "Threshold", 0, 100, 0)},
    .apply = &apply,
    .margin = &margin,
};

double margin(const ParamValues& v, const RenderContext&)
{
    return 3 * paramNumber(kSharpen, v, "Radius") + 1;
}

kit::VImage apply(const kit::VImage& x, const ParamValues& v, const RenderContext& c)
{
    const double amount = paramNumber(kSharpen, v, "Amount") / 100.0;
    const double sigma = paramNumber(kSharpen, v, "Radius") * c.scale;
    if (amount <= 0)
        return x;
    // Detail finer than a pixel of this picture is not visible: sharpen what shows at this scale.
    // Detail is relative (lum / blur - 1), so shadows and highlights sharpen alike in linear light.
    VImage blurred = px::blur(px::luminance(x), std::max(0.4, sigma));
    const float threshold = float(paramNumber(kSharpen, v, "Threshold") / 100.0 * 0.2);
    const float a = float(amount);
    return px::mapPixels(
        x,
        [=](const float* in, const float* base, float* out, int n) {
            for (int i = 0; i < n; ++i, in += 3, out += 3) {
                const float lum = 0.2126f * in[0] + 0.7152f * in[1] + 0.0722f * in[2];
                float detail = std::max(lum, 1e-4f) / std::max(base[i], 1e-4f) - 1;
                if (threshold > 0) {
                    const float t = std::clamp((std::fabs(detail) - threshold * 0.5f) / (threshold * 0.5f), 0.f, 1.f);
                    detail *= t * t * (3 - 2 * t);
                }
                const float k = std::max(detail * a + 1, 0.f);
                out[0] = in[0] * k;
                out[1] = in[1] * k;
                out[2] = in[2] * k;
            }
        },
        blurred);
}

} // namespace
VESK_REGISTER_EFFECT(kSharpen);
} // namespace vesk
