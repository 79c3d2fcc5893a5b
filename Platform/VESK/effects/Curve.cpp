// Tone curve: a master curve and one per channel, each stored as [power, x0, y0, x1, y1, ...] and
// sampled by a natural cubic spline on a power-warped input axis; applied on perceptual values
// through one combined look-up table.
#include "EffectKit.h"
#include "vesk/ToneCurve.h"

#include <cmath>

namespace vesk {

namespace tonecurve {
namespace {

// Needed ahead of std::clamp, which would let a NaN through.
double finiteOr(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

// Second derivatives of the natural cubic spline through the points (ascending x), one per point.
// Equal neighbouring x (a vertical step) contribute no slope instead of dividing by zero.
std::vector<double> secondDerivative(const std::vector<Point>& p)
{
    const size_t n = p.size();
    if (n < 2)
        return {};
    // One tridiagonal system: a, b and c are the diagonals, r the right side. The first and last
    // rows keep b = 1 and r = 0, which holds the curvature at both ends to 0, as a natural spline
    // requires.
    std::vector<double> a(n, 0), b(n, 1), c(n, 0), r(n, 0);
    const auto slope = [&](size_t i, size_t j) {
        const double dx = p[j].x - p[i].x;
        return dx != 0 ? (p[j].y - p[i].y) / dx : 0.0;
    };
    for (size_t k = 1; k + 1 < n; ++k) {
        a[k] = (p[k].x - p[k - 1].x) / 6;
        b[k] = (p[k + 1].x - p[k - 1].x) / 3;
        c[k] = (p[k + 1].x - p[k].x) / 6;
        r[k] = slope(k, k + 1) - slope(k - 1, k);
    }
    // Clears the diagonal below, going down; the next loop clears the one above, going up, so each
    // unknown is then r / b. For (0,0), (1,1), (2,0) the middle row has b = 2/3 and r = -2, giving
    // -3.
    for (size_t k = 1; k < n; ++k) {
        const double m = b[k - 1] != 0 ? a[k] / b[k - 1] : 0;
        b[k] -= m * c[k - 1];
        a[k] = 0;
        r[k] -= m * r[k - 1];
    }
    for (size_t k = n - 1; k-- > 0;) {
        const double m = b[k + 1] != 0 ? c[k] / b[k + 1] : 0;
        c[k] = 0;
        r[k] -= m * r[k + 1];
    }
    std::vector<double> s(n);
    for (size_t k = 0; k < n; ++k)
        s[k] = b[k] != 0 ? r[k] / b[k] : 0;
    return s;
}

// The spline at the integer positions 0 ... n + 1 of an axis scaled by n (points scaled likewise),
// divided back by n; empty for fewer than two points.
std::vector<double> splineCurve(const std::vector<Point>& p, int n)
{
    const std::vector<double> s = secondDerivative(p);
    if (s.empty())
        return {};
    std::vector<double> out(size_t(n) + 2, 0);
    const double scale = n;
    for (size_t k = 0; k + 1 < p.size(); ++k) {
        // Each segment fills the whole positions from its own truncated start up to, but not
        // including, the next point's. Points that truncate to the same position leave nothing to
        // fill, and skipping them also keeps h above 0.
        const int ia = int(std::trunc(p[k].x)), ib = int(std::trunc(p[k + 1].x));
        if (ia >= ib)
            continue;
        const double h = p[k + 1].x - p[k].x;
        for (int i = std::max(ia, 0); i < ib && i <= n + 1; ++i) {
            const double t = (i - p[k].x) / h, u = 1 - t;
            // The straight line between the two points plus the cubic bend from their second
            // derivatives. The result is clamped because a spline can overshoot its points.
            double v = u * p[k].y + t * p[k + 1].y + ((u * u * u - u) * s[k] + (t * t * t - t) * s[k + 1]) * h * h / 6;
            v = std::isnan(v) ? scale : std::clamp(v, 0.0, scale);
            out[size_t(i)] = v / scale;
        }
    }
    // Before the first point and from the last one on, the curve stays flat at that point's
    // height.
    for (int j = 0; j < std::min(int(std::trunc(p.front().x)), n + 2); ++j)
        out[size_t(j)] = p.front().y / scale;
    for (int j = std::max(int(std::trunc(p.back().x)), 0); j <= n + 1; ++j)
        out[size_t(j)] = p.back().y / scale;
    return out;
}

} // namespace

// Maps 0 to 3.5, 0.5 to 1 (no warp) and 1 to 0.25. It stays positive over that range, so sample
// can divide by it.
double powerExponent(double power)
{
    return 1 - (power - 0.5) * (power > 0.5 ? 1.5 : 5.0);
}

// A valid list has an odd length, the power and then whole pairs; an even or empty one gives the
// default curve. Pairs that are not finite are dropped, and if fewer than two remain the default
// points stay while the stored power is kept.
Curve fromStored(const std::vector<double>& numbers)
{
    Curve curve;
    if (numbers.size() % 2 == 0)
        return curve;
    curve.power = std::clamp(finiteOr(float(numbers[0]), 0.5), 0.0, 1.0);
    std::vector<Point> points;
    for (size_t i = 1; i + 1 < numbers.size() && points.size() < kMaxPoints; i += 2) {
        const double x = float(numbers[i]), y = float(numbers[i + 1]);
        if (std::isfinite(x) && std::isfinite(y))
            points.push_back({x, y});
    }
    if (points.size() >= 2)
        curve.points = std::move(points);
    return curve;
}

std::vector<double> toStored(const Curve& curve)
{
    std::vector<double> out{curve.power};
    for (const Point& p : curve.points) {
        out.push_back(p.x);
        out.push_back(p.y);
    }
    return out;
}

// Only the exact two end points count: a third point on the diagonal makes the curve non-neutral,
// though it changes little. The power is compared as float, the precision fromStored reads it in.
bool isNeutral(const Curve& curve)
{
    return float(curve.power) == 0.5f && curve.points == std::vector<Point>{{0, 0}, {1, 1}};
}

std::vector<double> sample(const std::vector<Point>& points, double power, int n)
{
    if (points.empty() || n < 1)
        return {};
    const double e = powerExponent(std::clamp(finiteOr(power, 0.5), 0.0, 1.0));
    std::vector<Point> prepared;
    prepared.reserve(points.size());
    for (const Point& p : points) {
        const double x = std::isnan(p.x) ? 0 : std::clamp(p.x, 0.0, 1.0);
        const double y = std::isnan(p.y) ? 0 : std::clamp(p.y, 0.0, 1.0);
        // The points move onto the warped axis here, and the table loop below warps its positions
        // by the same exponent, so a point still acts at its stored x; the power only changes the
        // shape between points.
        prepared.push_back({std::pow(x, 1 / e), y});
    }
    // Stable, so points sharing an x keep their stored order and a vertical step runs from the
    // earlier one's y to the later one's.
    std::stable_sort(prepared.begin(), prepared.end(), [](const Point& l, const Point& r) { return l.x < r.x; });
    // splineCurve returns nothing for a single point, and the loop below would then read an empty
    // vector.
    if (prepared.size() == 1)
        return std::vector<double>(size_t(n) + 1, prepared.front().y);
    for (Point& p : prepared)
        p = {p.x * n, p.y * n};
    const std::vector<double> s = splineCurve(prepared, n);
    std::vector<double> table(size_t(n) + 1);
    const float exponent = float(1 / e), fn = float(n);
    for (int i = 0; i <= n; ++i) {
        // Takes the nearest spline position. With power 1 the exponent is 4, so entry 2048 of 4095
        // reads position 256.
        const float d = std::pow(float(i) / fn, exponent);
        table[size_t(i)] = s[size_t(std::clamp(int(std::round(d * fn)), 0, n))];
    }
    return table;
}

} // namespace tonecurve

namespace {

// Declared ahead because kCurve stores its address, while its body reads the parameters through
// kCurve.
VImage apply(const VImage& x, const ParamValues& v, const RenderContext&);

const EffectDef kCurve{
    .id = ids::curve,
    .name = "Curves",
    .version = 1,
    .params = {kit::curve("RGB", "RGB"), kit::curve("Red", "Red"), kit::curve("Green", "Green"), kit::curve("Blue", "Blue"),
               kit::choice("SelectedGroup", "Channel", {"RGB", "Red", "Green", "Blue"})},
    .apply = &apply,
};

// Number of intervals, so each table holds 4096 entries.
constexpr int kSteps = 4095;

std::vector<double> tableOf(const tonecurve::Curve& curve)
{
    return tonecurve::sample(curve.points, curve.power, kSteps);
}

double lookUp(const std::vector<double>& table, double t)
{
    const double pos = std::clamp(t, 0.0, 1.0) * kSteps;
    // Capped one below the top so that i + 1 exists: t = 1 gives i = 4094 and f = 1, which reads
    // the last entry.
    const size_t i = std::min(size_t(pos), size_t(kSteps - 1));
    const double f = pos - double(i);
    return table[i] * (1 - f) + table[i + 1] * f;
}

VImage apply(const VImage& x, const ParamValues& v, const RenderContext&)
{
    const char* names[4] = {"RGB", "Red", "Green", "Blue"};
    tonecurve::Curve curves[4];
    bool neutral = true;
    for (int i = 0; i < 4; ++i) {
        curves[i] = tonecurve::fromStored(paramList(kCurve, v, names[i]));
        neutral = neutral && tonecurve::isNeutral(curves[i]);
    }
    // Leaves before the index is built, since that clamps to 0 ... 1 and would cut off values
    // outside it.
    if (neutral)
        return x;
    const std::vector<double> master = tableOf(curves[0]);
    const std::vector<double> channels[3] = {tableOf(curves[1]), tableOf(curves[2]), tableOf(curves[3])};
    // Three values per step, one for each band of the look-up image. The master curve comes first
    // and its output is the input of the channel curve, so swapping the two would change the
    // picture.
    std::vector<float> table(size_t(kSteps + 1) * 3);
    for (int i = 0; i <= kSteps; ++i) {
        const double mv = master[size_t(i)];
        for (int b = 0; b < 3; ++b)
            table[size_t(i) * 3 + b] = float(std::pow(lookUp(channels[b], mv), 2.2));   // straight back to linear
    }
    VImage lut = px::fromMemoryCopy(table.data(), table.size() * sizeof(float), kSteps + 1, 1, 3, VIPS_FORMAT_FLOAT);
    // The cast truncates, so the added 0.5 rounds to the nearest entry: 0.5 gives 2047.5 + 0.5 =
    // 2048.
    VImage index = (px::clamp(px::encode(x), 0, 1) * double(kSteps) + 0.5).cast(VIPS_FORMAT_USHORT);
    return index.maplut(lut);
}

} // namespace
VESK_REGISTER_EFFECT(kCurve);
} // namespace vesk
