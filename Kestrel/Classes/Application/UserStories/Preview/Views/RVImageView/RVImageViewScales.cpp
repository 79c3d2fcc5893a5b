/*
 * Builds the list of zoom steps and finds the next step either way; both searches need an
 * ascending list, return the scale itself for an empty one and otherwise stay within its ends.
 */
#include "RVImageViewScales.h"

namespace RVImageViewScales {

const std::vector<double>& predefinedScales()
{
    static const std::vector<double> scales{0.25, 0.5, 1, 2, 3, 6, 12, 24, 30};
    return scales;
}

std::vector<double> availableScales(double fitScale)
{
    std::vector<double> scales;
    // Going in front keeps the list ascending: 0.1, 0.25, 0.5 and so on.
    if (fitScale < predefinedScales().front())
        scales.push_back(fitScale);
    scales.insert(scales.end(), predefinedScales().begin(), predefinedScales().end());
    return scales;
}

double nextZoomInScale(double s, const std::vector<double>& l)
{
    if (l.empty())
        return s;
    if (l.front() > s)
        return l.front();
    if (!(l.back() > s))
        return l.back();
    // The margin skips a step the scale nearly equals: 0.995 goes to 2, not 1.
    for (double v : l)
        if (v > s + kStepMargin)
            return v;
    return s;
}

double nextZoomOutScale(double s, const std::vector<double>& l)
{
    if (l.empty())
        return s;
    if (s > l.back())
        return l.back();
    if (!(s > l.front()))
        return l.front();
    for (auto it = l.rbegin(); it != l.rend(); ++it)
        if (*it < s - kStepMargin)
            return *it;
    return s;
}

} // namespace RVImageViewScales
