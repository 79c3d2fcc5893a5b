#pragma once
// Zoom steps of the image view: scales are device pixels per image pixel, 1.0 being 100 %.
#include <vector>

namespace RVImageViewScales {

inline constexpr double kMaxScale = 30.0;
// Scales that differ from a step by less than this count as the step.
inline constexpr double kStepMargin = 0.01;

const std::vector<double>& predefinedScales();
// The fit scale first when it is below the first predefined step.
std::vector<double> availableScales(double fitScale);
double nextZoomInScale(double scale, const std::vector<double>& available);
double nextZoomOutScale(double scale, const std::vector<double>& available);

} // namespace RVImageViewScales
