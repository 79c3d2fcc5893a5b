// Sharpen: a band of luminance detail (no colour fringes) taken in sRGB's encoding, so that the
// dark and the light side of an edge get halos of one size as shown, added back through a soft
// limit that stops each halo three quarters of the way to black or white: no amount clips. The
// band is a difference of two Gaussians: it leaves out the finest, pixel-sized detail, which is
// mostly noise, and reaches a little wider than the radius, where an edge's blur lies.
#include "EdgeAwareBase.h"

namespace vesk {
namespace {

kit::VImage apply(const kit::VImage& x, const ParamValues& v, const RenderContext& c);
double margin(const ParamValues& v, const RenderContext&);

const EffectDef kSharpen{
    .id = ids::sharpen,
    .name = "Sharpen",
    .version = 1,
    .params = {kit::scalar("Amount", "Amount", 0, 500, 100).visible(0, 200),
               kit::scalar("Radius", "Radius", 0.3, 5, 1).format("%.1f"),
               kit::scalar("Threshold", "Threshold", 0, 100, 0)},
    .apply = &apply,
    .margin = &margin,
};

// The band's lower blur against its radius, and at most this many pixels.
constexpr double kInnerShare = 0.8;
constexpr double kInnerMost = 0.8;
// The band's upper blur against the radius.
constexpr double kOuterShare = 1.5;
// Amount 100 at Radius 1 sharpens a lens-blurred edge a little more than the earlier linear-light
// unsharp mask did (MTF50 0.18 to 0.23 cycles per pixel), raising noise 1.24 times instead of 1.8.
constexpr double kStrength = 0.85;
// A halo reaches at most this share of the way to black or to white.
constexpr float kHaloReach = 0.75f;

// libvips cuts a Gaussian where it falls below a fifth of its peak, 1.8 sigma out: the wider
// blur reaches 2.7 radii.
double margin(const ParamValues& v, const RenderContext&)
{
    return 3 * paramNumber(kSharpen, v, "Radius") + 1;
}

// The sRGB encoding, as the picture is shown: a halo of one size in it looks alike on both sides.
inline float encoded(float lum)
{
    return lum > 0.0031308f ? 1.055f * px::fastExp2(px::fastLog2(lum) / 2.4f) - 0.055f : std::max(lum, 0.f) * 12.92f;
}

inline float decoded(float e)
{
    return e > 0.04045f ? px::fastExp2(px::fastLog2((e + 0.055f) / 1.055f) * 2.4f) : std::max(e, 0.f) / 12.92f;
}

// encoded and decoded for loops the compiler vectorises: both arms computed, a mask picks.
inline float encodedInBlocks(float lum)
{
    const float curve = 1.055f * px::fastExp2(px::fastLog2(px::atLeast(lum, 0.0031308f)) / 2.4f) - 0.055f;
    const float line = px::onlyWhere(lum > 0.f, lum) * 12.92f;
    return kit::pick(lum > 0.0031308f, curve, line);
}

inline float decodedInBlocks(float e)
{
    const float curve = px::fastExp2(px::fastLog2(px::atLeast((e + 0.055f) / 1.055f, 0.0031308f)) * 2.4f);
    const float line = px::onlyWhere(e > 0.f, e) / 12.92f;
    return kit::pick(e > 0.04045f, curve, line);
}

// The sRGB-encoded luminance of linear RGB (negative luminance as 0), in one fused pass.
kit::VImage encodedLuminance(const kit::VImage& linear)
{
    const VImage rgb = linear.bands() == 3 ? linear : px::luminance(linear).bandjoin({px::luminance(linear), px::luminance(linear)});
    return px::encodedLuminanceBy(rgb.cast(VIPS_FORMAT_FLOAT), [](float lum) { return encodedInBlocks(lum); });
}

kit::VImage apply(const kit::VImage& x, const ParamValues& v, const RenderContext& c)
{
    const double amount = paramNumber(kSharpen, v, "Amount") / 100.0;
    // Detail finer than a pixel of this picture is not visible: sharpen what shows at this scale.
    const double sigma = std::max(0.4, paramNumber(kSharpen, v, "Radius") * c.scale);
    if (amount <= 0)
        return x;
    const double inner = std::min(kInnerMost, kInnerShare * sigma);
    const double outer = kOuterShare * sigma;
    // Read by both blurs: made once.
    const VImage e = kit::keptAhead(encodedLuminance(x), x, int(std::ceil(3 * outer)) + 16);
    const VImage band = px::blur(e, inner) - px::blur(e, outer);
    // A narrower band carries less of an edge: the gain makes up for it at low frequencies.
    const double share = inner / outer;
    const float a = float(amount * kStrength / (1 - share * share));
    const float threshold = float(paramNumber(kSharpen, v, "Threshold") / 100.0 * 0.1);
    return px::mapPixels(
        x,
        [=](const float* in, const float* detailOf, float* out, int n) {
            // In blocks, as the tone effects: every arm computed, masks pick; each block is read
            // before it is written.
            constexpr int kBlock = 64;
            float lum[kBlock], detail[kBlock], target[kBlock];
            for (int start = 0; start < n; start += kBlock) {
                const int count = std::min(kBlock, n - start);
                const float* p = in + 3 * start;
                float* q = out + 3 * start;
                for (int i = 0; i < count; ++i) {
                    lum[i] = 0.2126f * p[3 * i] + 0.7152f * p[3 * i + 1] + 0.0722f * p[3 * i + 2];
                    detail[i] = detailOf[start + i];
                }
                std::fill(lum + count, lum + kBlock, 0.f);
                std::fill(detail + count, detail + kBlock, 0.f);
                if (threshold > 0)
                    for (int i = 0; i < kBlock; ++i) {
                        float t = (std::fabs(detail[i]) - threshold * 0.5f) / (threshold * 0.5f);
                        t = kit::pick(t < 0.f, 0.f, t);
                        t = kit::pick(t > 1.f, 1.f, t);
                        detail[i] *= t * t * (3 - 2 * t);
                    }
                for (int i = 0; i < kBlock; ++i) {
                    const float ev = encodedInBlocks(lum[i]);
                    const float above = kit::pick(1 - ev > 0.f, 1 - ev, 0.f);
                    const float room = kHaloReach * kit::pick(detail[i] < 0, ev, above);
                    const float lifted = kit::pick(room > 1e-6f, ev + kit::softLimitInBlocks(detail[i] * a, room), ev);
                    target[i] = decodedInBlocks(lifted);
                }
                for (int i = 0; i < count; ++i) {
                    const float* pin = p + 3 * i;
                    float* pout = q + 3 * i;
                    if (lum[i] > 1e-5f) {
                        const float k = target[i] / lum[i];
                        pout[0] = pin[0] * k;
                        pout[1] = pin[1] * k;
                        pout[2] = pin[2] * k;
                    } else {
                        // Black has no hue to keep: the lift is grey.
                        pout[0] = pin[0] + target[i] - lum[i];
                        pout[1] = pin[1] + target[i] - lum[i];
                        pout[2] = pin[2] + target[i] - lum[i];
                    }
                }
            }
        },
        band);
}

} // namespace
VESK_REGISTER_EFFECT(kSharpen);
} // namespace vesk
