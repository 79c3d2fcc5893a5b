// libvips (through the effect kit) before Qt: glib names a member "signals".
#include "../effects/EffectKit.h"
#include "vesk/Effect.h"
#include "vesk/WhiteBalancePick.h"
#include "vesk/EffectIDs.h"

#include <cmath>
#include <functional>

namespace vesk {
namespace {

using Gains = std::function<std::array<double, 3>(double temperature, double tint)>;

struct Model {
    Gains gains;        // in the parameters' own units
    double tMin, tMax;  // the parameters' ranges
    double nMin, nMax;
};

std::optional<Model> modelFor(const std::string& effectId)
{
    const EffectDef* def = EffectRegistry::find(effectId);
    if (!def)
        return std::nullopt;
    const ParamDef *t = nullptr, *n = nullptr;
    for (const ParamDef& p : def->params) {
        if (p.id == "Temperature")
            t = &p;
        else if (p.id == "Tint")
            n = &p;
    }
    if (!t || !n || !(t->max > t->min) || !(n->max > n->min))
        return std::nullopt;
    Gains gains;
    if (effectId == ids::whiteBalance || effectId == ids::developCommon)
        gains = [](double temperature, double tint) { return kit::warmthGains(temperature / 100, tint / 100); };
    else if (effectId == ids::rawWhiteBalance || effectId == ids::developCommonRaw)
        gains = [](double kelvin, double tint) { return kit::kelvinGains(kelvin, tint / 150); };
    else
        return std::nullopt;
    return Model{std::move(gains), t->min, t->max, n->min, n->max};
}

// The x in [lo, hi] where the monotonic f meets the target, or the nearer end.
double solve(const std::function<double(double)>& f, double lo, double hi, double target)
{
    const bool rising = f(hi) >= f(lo);
    for (int i = 0; i < 80; ++i) {
        const double mid = (lo + hi) / 2;
        if ((f(mid) < target) == rising)
            lo = mid;
        else
            hi = mid;
    }
    return (lo + hi) / 2;
}

double srgbToLinear(double v)
{
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

} // namespace

std::optional<std::array<double, 3>> meanLinearColor(const Picture& sample)
{
    const Picture rgb = toRgb8(sample);
    if (rgb.isNull())
        return std::nullopt;
    std::array<double, 3> sum{0, 0, 0};
    for (int y = 0; y < rgb.height(); ++y) {
        const unsigned char* row = rgb.constRow(y);
        for (int x = 0; x < rgb.width(); ++x)
            for (int c = 0; c < 3; ++c)
                sum[c] += srgbToLinear(row[x * 3 + c] / 255.0);
    }
    const double count = double(rgb.width()) * rgb.height();
    for (double& v : sum)
        v /= count;
    return sum;
}

std::optional<WhiteBalanceValues> neutralizingWhiteBalance(const std::string& effectId, WhiteBalanceValues current,
                                                           const std::array<double, 3>& seen)
{
    const auto model = modelFor(effectId);
    if (!model)
        return std::nullopt;
    // A black or clipped-away channel tells nothing about the light.
    constexpr double kDarkest = 1e-4;
    for (double v : seen)
        if (!std::isfinite(v) || v < kDarkest)
            return std::nullopt;
    if (!std::isfinite(current.temperature) || !std::isfinite(current.tint))
        return std::nullopt;
    current.temperature = std::clamp(current.temperature, model->tMin, model->tMax);
    current.tint = std::clamp(current.tint, model->nMin, model->nMax);
    // The colour before the current gains, up to a common factor; the new gains undo it.
    const auto g = model->gains(current.temperature, current.tint);
    for (double v : g)
        if (!(v > 0))
            return std::nullopt;
    const std::array<double, 3> in{seen[0] / g[0], seen[1] / g[1], seen[2] / g[2]};
    // The temperature sets red against blue (the tint moves green only), then the tint green against red.
    const double temperature = solve(
        [&](double t) {
            const auto k = model->gains(t, 0);
            return std::log(k[0] / k[2]);
        },
        model->tMin, model->tMax, std::log(in[2] / in[0]));
    const double tint = solve(
        [&](double n) {
            const auto k = model->gains(temperature, n);
            return std::log(k[1] / k[0]);
        },
        model->nMin, model->nMax, std::log(in[0] / in[1]));
    return WhiteBalanceValues{temperature, tint};
}

} // namespace vesk
