#pragma once
// The optional data type of a curve parameter's tone curve: [power, x0, y0, x1, y1, ...].
inline constexpr int kRVOptionalDataTypeToneCurve = 1;
