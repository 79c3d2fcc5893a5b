// Tone curve: a master curve and one per channel, monotone cubic splines through the control
// points, applied on perceptual values through one combined look-up table.
#include "EffectKit.h"

namespace vesk {
namespace {

VImage apply(const VImage& x, const ParamValues& v, const RenderContext&);

const EffectDef kCurve{
    .id = ids::curve,
    .name = "Curves",
    .params = {kit::curve("RGB", "RGB"), kit::curve("Red", "Red"), kit::curve("Green", "Green"), kit::curve("Blue", "Blue"),
               kit::choice("SelectedGroup", "Channel", {"RGB", "Red", "Green", "Blue"})},
    .apply = &apply,
};

constexpr int kEntries = 4096;

struct Spline {
    std::vector<double> xs, ys, slopes;

    explicit Spline(const std::vector<double>& flat)
    {
        std::vector<std::pair<double, double>> pts;
        for (size_t i = 0; i + 1 < flat.size(); i += 2)
            if (std::isfinite(flat[i]) && std::isfinite(flat[i + 1]))
                pts.emplace_back(std::clamp(flat[i], 0.0, 1.0), std::clamp(flat[i + 1], 0.0, 1.0));
        std::sort(pts.begin(), pts.end());
        for (const auto& [x, y] : pts)
            if (xs.empty() || x > xs.back() + 1e-6) {
                xs.push_back(x);
                ys.push_back(y);
            }
        if (xs.size() < 2) {
            xs = {0, 1};
            ys = {0, 1};
        }
        // Fritsch-Carlson slopes: no overshoot between control points.
        const size_t n = xs.size();
        std::vector<double> d(n - 1);
        for (size_t i = 0; i + 1 < n; ++i)
            d[i] = (ys[i + 1] - ys[i]) / (xs[i + 1] - xs[i]);
        slopes.assign(n, 0);
        slopes[0] = d[0];
        slopes[n - 1] = d[n - 2];
        for (size_t i = 1; i + 1 < n; ++i)
            slopes[i] = d[i - 1] * d[i] <= 0 ? 0 : 3 * (d[i - 1] + d[i]) / ((2 * d[i] + d[i - 1]) / d[i - 1] + (d[i] + 2 * d[i - 1]) / d[i]);
    }

    double operator()(double x) const
    {
        if (x <= xs.front())
            return ys.front();
        if (x >= xs.back())
            return ys.back();
        const size_t i = size_t(std::upper_bound(xs.begin(), xs.end(), x) - xs.begin()) - 1;
        const double h = xs[i + 1] - xs[i], t = (x - xs[i]) / h;
        const double t2 = t * t, t3 = t2 * t;
        return std::clamp((2 * t3 - 3 * t2 + 1) * ys[i] + (t3 - 2 * t2 + t) * h * slopes[i] + (-2 * t3 + 3 * t2) * ys[i + 1]
                              + (t3 - t2) * h * slopes[i + 1], 0.0, 1.0);
    }
};

bool isIdentity(const std::vector<double>& flat)
{
    return flat == std::vector<double>{0, 0, 1, 1};
}

VImage apply(const VImage& x, const ParamValues& v, const RenderContext&)
{
    const auto master = paramList(kCurve, v, "RGB");
    const std::vector<double> channels[3] = {paramList(kCurve, v, "Red"), paramList(kCurve, v, "Green"), paramList(kCurve, v, "Blue")};
    if (isIdentity(master) && isIdentity(channels[0]) && isIdentity(channels[1]) && isIdentity(channels[2]))
        return x;
    const Spline m(master);
    const Spline c[3] = {Spline(channels[0]), Spline(channels[1]), Spline(channels[2])};
    std::vector<float> table(size_t(kEntries) * 3);
    for (int i = 0; i < kEntries; ++i) {
        const double mv = m(double(i) / (kEntries - 1));
        for (int b = 0; b < 3; ++b)
            table[size_t(i) * 3 + b] = float(std::pow(c[b](mv), 2.2));   // straight back to linear
    }
    VImage lut = px::fromMemoryCopy(table.data(), table.size() * sizeof(float), kEntries, 1, 3, VIPS_FORMAT_FLOAT);
    VImage index = (px::clamp(px::encode(x), 0, 1) * double(kEntries - 1) + 0.5).cast(VIPS_FORMAT_USHORT);
    return index.maplut(lut);
}

} // namespace
VESK_REGISTER_EFFECT(kCurve);
} // namespace vesk
