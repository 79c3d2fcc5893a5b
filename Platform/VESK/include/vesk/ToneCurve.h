#pragma once
// The tone curve shared by the curves effect and the editor that draws it: its stored form
// [power, x0, y0, x1, y1, ...] and its sampling, a natural cubic spline through the control points
// on an input axis warped by the power.
#include <cstddef>
#include <vector>

namespace vesk::tonecurve {

struct Point {
    double x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

struct Curve {
    double power = 0.5;
    std::vector<Point> points{{0, 0}, {1, 1}};
};

// The most control points a curve keeps (what the editor's view allows).
inline constexpr std::size_t kMaxPoints = 10;

// The warp exponent of a power: 3.5 at 0, 1 (no warp) at 0.5, 0.25 at 1.
double powerExponent(double power);

// Reads the stored form. An odd count is the power then x, y pairs, each read in single precision;
// pairs with a number that is not finite are skipped, at most kMaxPoints are kept, and fewer than
// two give (0, 0) and (1, 1). Any other count reads as the neutral curve. A power that is not
// finite reads as 0.5; one outside [0, 1] is clamped.
Curve fromStored(const std::vector<double>& numbers);
std::vector<double> toStored(const Curve& curve);
// The unedited identity: power 0.5 through (0, 0) and (1, 1).
bool isNeutral(const Curve& curve);

// N + 1 samples of the curve at inputs 0, 1/N, ..., 1, each in [0, 1]; empty without points or
// for N < 1. Points are clamped to the unit square and sorted by their warped input first.
std::vector<double> sample(const std::vector<Point>& points, double power, int n);

} // namespace vesk::tonecurve
