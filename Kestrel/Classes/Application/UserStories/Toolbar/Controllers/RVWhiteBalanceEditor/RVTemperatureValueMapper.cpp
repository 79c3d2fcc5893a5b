/*
 * Converts between slider positions and Kelvin with one exponential formula and its inverse,
 * holding no state.
 */
#include "Controllers/RVWhiteBalanceEditor/RVTemperatureValueMapper.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kCentre = 6500;
constexpr double kSpan = 8.325e7 / 14000;   // 5946.43 K
constexpr double kBase = 37.0 / 9.0;
constexpr double kSmallest = 1e-9;           // ln of this is the floor of the reverse mapping
} // namespace

double RVTemperatureValueMapper::mapValue(double value, bool reverse)
{
    if (!std::isfinite(value))
        return reverse ? 0.0 : kCentre;
    // Position 100 gives 6500 + 5946.43 * (37/9 - 1) = 25000 K, and -100 gives 2000 K.
    if (!reverse)
        return kCentre + kSpan * (std::pow(kBase, value / 100) - 1);
    const double ratio = std::max((value - kCentre) / kSpan + 1, kSmallest);
    return 100 * std::log(ratio) / std::log(kBase);
}
