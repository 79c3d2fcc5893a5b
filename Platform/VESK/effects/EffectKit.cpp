#include "EffectKit.h"
#include "EdgeAwareBase.h"

namespace vesk::kit {

VImage withLuminance(const VImage& rgb, const VImage& oldLum, const VImage& newLum)
{
    // max(new, 0) as (|new| + new) / 2: cheaper than a compare and select on every pixel.
    return rgb * ((newLum.abs() + newLum) / (oldLum.abs() * 2.0 + 2e-6));
}

namespace {

constexpr float kR = 0.2126f, kG = 0.7152f, kB = 0.0722f;

inline float lumOf(const float* p) { return kR * p[0] + kG * p[1] + kB * p[2]; }
// Gamma 2.2 both ways, through the fast log and exp (to about 1e-6: several times cheaper than pow).
inline float encodeOne(float v) { return v > 1e-30f ? px::fastExp2(px::fastLog2(v) / 2.2f) : 0.f; }
inline float decodeOne(float v) { return v > 1e-30f ? px::fastExp2(px::fastLog2(v) * 2.2f) : 0.f; }
inline float smooth(float e0, float e1, float x)
{
    const float t = std::clamp((x - e0) / std::max(e1 - e0, 1e-9f), 0.f, 1.f);
    return t * t * (3 - 2 * t);
}
// encodeOne and decodeOne for loops the compiler vectorises: both arms computed, a mask picks.
inline float encodeBlockOne(float v)
{
    return px::onlyWhere(v > 1e-30f, px::fastExp2(px::fastLog2(px::atLeast(v, 1e-30f)) / 2.2f));
}
inline float decodeBlockOne(float v)
{
    return px::onlyWhere(v > 1e-30f, px::fastExp2(px::fastLog2(px::atLeast(v, 1e-30f)) * 2.2f));
}
// smooth, its selects on values only.
inline float smoothBlockOne(float e0, float e1, float x)
{
    float t = (x - e0) / (e1 - e0);
    t = pick(t < 0.f, 0.f, t);
    t = pick(t > 1.f, 1.f, t);
    return t * t * (3 - 2 * t);
}
// Scales a pixel to a new luminance (hue and saturation kept).
inline void scaleTo(const float* in, float* out, float oldLum, float newLum)
{
    const float k = std::max(newLum, 0.f) / std::max(oldLum, 1e-6f);
    out[0] = in[0] * k;
    out[1] = in[1] * k;
    out[2] = in[2] * k;
}

} // namespace

VImage applyTone(const VImage& rgb, const Tone& t, const VImage* localLum)
{
    const float sh = float(t.shadows), hi = float(t.highlights), wh = float(t.whites), bl = float(t.blacks);
    return px::mapPixels(
        rgb,
        [=](const float* in, const float* local, float* out, int n) {
            // In blocks, as addLocalContrast.
            constexpr int kBlock = 64;
            float lum[kBlock], key[kBlock], value[kBlock];
            for (int start = 0; start < n; start += kBlock) {
                const int count = std::min(kBlock, n - start);
                const float* p = in + 3 * start;
                float* q = out + 3 * start;
                for (int i = 0; i < count; ++i)
                    lum[i] = lumOf(p + 3 * i);
                std::fill(lum + count, lum + kBlock, 0.f);
                for (int i = 0; i < kBlock; ++i)
                    value[i] = encodeBlockOne(lum[i]);
                if (local) {
                    std::copy(local + start, local + start + count, key);
                    std::fill(key + count, key + kBlock, 0.f);
                } else {
                    std::copy(value, value + kBlock, key);
                }
                for (int i = 0; i < kBlock; ++i) {
                    const float e = value[i], k = key[i];
                    float v = e;
                    v += (1 - smoothBlockOne(0.f, 0.55f, k)) * 0.3f * sh;
                    v += smoothBlockOne(0.45f, 1.f, k) * 0.3f * hi;
                    v += (1 - smoothBlockOne(0.f, 0.4f, e)) * 0.15f * bl;
                    v += smoothBlockOne(0.6f, 1.f, e) * 0.15f * wh;
                    value[i] = decodeBlockOne(v);
                }
                for (int i = 0; i < count; ++i)
                    scaleTo(p + 3 * i, q + 3 * i, lum[i], value[i]);
            }
        },
        localLum ? *localLum : VImage());
}

VImage applyStep(const VImage& rgb, const PointStep& step)
{
    if (!step)
        return rgb;
    return px::mapPixels(rgb, [step](const float* in, const float*, float* out, int n) { step(in, out, n); });
}

PointStep contrastStep(double amount)
{
    if (amount == 0)
        return {};
    // 0.18 * (lum / 0.18)^k as a gain on the pixel: 0.18^(1 - k) * lum^(k - 1).
    const float k = float(1.0 + 0.6 * amount);
    const float base = std::pow(0.18f, 1 - k);
    return [=](const float* in, float* out, int n) {
        // In blocks: the gains of a whole block in one loop of fixed length over local arrays,
        // which the compiler vectorises; reading and writing the pixels stays scalar. Each
        // block is read before it is written: `in` may be `out`.
        constexpr int kBlock = 64;
        float lum[kBlock], gain[kBlock];
        for (int start = 0; start < n; start += kBlock) {
            const int count = std::min(kBlock, n - start);
            const float* p = in + 3 * start;
            float* q = out + 3 * start;
            for (int i = 0; i < count; ++i)
                lum[i] = lumOf(p + 3 * i);
            std::fill(lum + count, lum + kBlock, 1.f);
            for (int i = 0; i < kBlock; ++i)
                gain[i] = base * px::fastExp2((k - 1) * px::fastLog2(px::atLeast(lum[i], 1e-20f)));
            for (int i = 0; i < count; ++i) {
                const float g = lum[i] > 1e-20f ? gain[i] : 0.f;
                q[3 * i] = p[3 * i] * g;
                q[3 * i + 1] = p[3 * i + 1] * g;
                q[3 * i + 2] = p[3 * i + 2] * g;
            }
        }
    };
}

VImage applyContrast(const VImage& rgb, double amount)
{
    return applyStep(rgb, contrastStep(amount));
}

VImage applySaturation(const VImage& rgb, double saturation, double vibrance)
{
    return applyStep(rgb, saturationStep(saturation, vibrance));
}

PointStep saturationStep(double saturation, double vibrance)
{
    if (saturation == 0 && vibrance == 0)
        return {};
    const float s = float(1 + saturation), v = float(vibrance);
    return [=](const float* in, float* out, int n) {
        // A block at a time through a local copy, so that the loop over it has a fixed length
        // and no aliasing: the compiler vectorises it. `in` may be `out`.
        constexpr int kBlock = 64;
        float px[3 * kBlock] = {};
        for (int start = 0; start < n; start += kBlock) {
            const int count = std::min(kBlock, n - start);
            std::copy_n(in + 3 * start, 3 * count, px);
            for (int i = 0; i < kBlock; ++i) {
                const float r = px[3 * i], g = px[3 * i + 1], b = px[3 * i + 2];
                const float lum = kR * r + kG * g + kB * b;
                // Vibrance acts most on muted colours.
                const float hi = std::max(r, std::max(g, b)), lo = std::min(r, std::min(g, b));
                const float chroma = px::atMost(px::onlyWhere(hi > 1e-5f, hi - lo) / px::atLeast(hi, 1e-5f), 1.f);
                const float factor = s * (1 + v * (1 - chroma));
                px[3 * i] = lum + (r - lum) * factor;
                px[3 * i + 1] = lum + (g - lum) * factor;
                px[3 * i + 2] = lum + (b - lum) * factor;
            }
            std::copy_n(px, 3 * count, out + 3 * start);
        }
    };
}

VImage addLocalContrast(const VImage& rgb, const VImage& base, double amount)
{
    if (amount == 0)
        return rgb;
    const float a = float(1.5 * amount);
    return px::mapPixels(
        rgb,
        [=](const float* in, const float* baseOf, float* out, int n) {
            // In blocks, as contrastStep: the formulas in loops of fixed length over local arrays,
            // which the compiler vectorises; every arm is computed and the masks pick. Each block
            // is read before it is written.
            constexpr int kBlock = 64;
            float lum[kBlock], ev[kBlock], value[kBlock];
            for (int start = 0; start < n; start += kBlock) {
                const int count = std::min(kBlock, n - start);
                const float* p = in + 3 * start;
                float* q = out + 3 * start;
                for (int i = 0; i < count; ++i) {
                    lum[i] = lumOf(p + 3 * i);
                    value[i] = baseOf[start + i];
                }
                std::fill(lum + count, lum + kBlock, 0.f);
                std::fill(value + count, value + kBlock, 0.f);
                for (int i = 0; i < kBlock; ++i)
                    ev[i] = encodeBlockOne(lum[i]);
                for (int i = 0; i < kBlock; ++i) {
                    const float e = ev[i];
                    // Midtones gain most; deep shadows and highlights keep their detail.
                    const float mid = smoothBlockOne(0.f, 0.3f, e) * (1 - smoothBlockOne(0.75f, 1.f, e));
                    const float detail = (e - value[i]) * mid * a;
                    const float above = pick(1 - e > 0.f, 1 - e, 0.f);
                    const float room = kDetailReach * pick(detail < 0, e, above);
                    value[i] = decodeBlockOne(e + softLimitInBlocks(detail, room));
                }
                for (int i = 0; i < count; ++i)
                    scaleTo(p + 3 * i, q + 3 * i, lum[i], value[i]);
            }
        },
        base);
}

VImage applyClarity(const VImage& rgb, double amount, double sigma, const RenderContext& context)
{
    if (amount == 0)
        return rgb;
    return addLocalContrast(rgb, edgeAwareBase(rgb, std::max(0.5, sigma), kEdgeRange, context), amount);
}

std::array<double, 3> warmthGains(double temperature, double tint)
{
    std::array<double, 3> g{1 + 0.3 * temperature, 1, 1 - 0.3 * temperature};
    g[1] *= 1 - 0.25 * tint;
    const double lum = 0.2126 * g[0] + 0.7152 * g[1] + 0.0722 * g[2];
    for (double& v : g)
        v = std::max(0.0, v / lum);
    return g;
}

VImage applyWarmth(const VImage& rgb, double temperature, double tint)
{
    return px::gains(rgb, warmthGains(temperature, tint));
}

std::array<double, 3> kelvinGains(double kelvin, double tint)
{
    const auto light = px::kelvinWhite(kelvin);
    const auto reference = px::kelvinWhite(kDaylightKelvin);
    std::array<double, 3> g{reference[0] / light[0], reference[1] / light[1] * (1 - 0.25 * tint), reference[2] / light[2]};
    const double lum = 0.2126 * g[0] + 0.7152 * g[1] + 0.0722 * g[2];
    for (double& k : g)
        k /= lum;
    return g;
}

VImage linearGradientWeight(const VImage& like, const RenderContext& context, double rotationDegrees,
                            double horizontalShift, double verticalShift, double blend)
{
    VImage uv = px::normalizedCoords(like, context);
    const double aspect = double(std::max(1, context.fullWidth)) / std::max(1, context.fullHeight);
    const double a = rotationDegrees * M_PI / 180.0;
    // Distance along the gradient's axis from its centre line, in image heights.
    const double cx = horizontalShift / 100.0, cy = verticalShift / 100.0;
    VImage u = (uv.extract_band(0) - cx) * aspect;
    VImage v = uv.extract_band(1) - cy;
    VImage along = u * -std::sin(a) + v * std::cos(a);
    const double width = std::max(0.01, blend / 2.0);
    return 1.0 - px::smoothstep(-width / 2, width / 2, along);
}

void upgradeWhiteBalance(int fromVersion, ParamValues& values)
{
    if (fromVersion != 0)
        return;
    auto number = [&](const char* id) -> double* {
        auto it = values.find(id);
        return it == values.end() ? nullptr : std::get_if<double>(&it->second);
    };
    // A temperature already within -100..100 was stored normalised (the old form's kelvin never is).
    if (double* kelvin = number("Temperature"); kelvin && *kelvin > 100)
        *kelvin = std::clamp(*kelvin < 6500 ? (*kelvin - 6500) / 45.0 : (*kelvin - 6500) / 435.0, -100.0, 100.0);
    if (double* tint = number("Tint"))
        *tint = std::clamp(*tint / 1.5, -100.0, 100.0);
}

} // namespace vesk::kit
