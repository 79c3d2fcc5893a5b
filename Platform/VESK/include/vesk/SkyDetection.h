#pragma once
// Whether a picture shows sky, judged the way the sky enhancer finds it: the share of bright
// blue-to-cyan pixels, those nearer the top counting more.
#include "vesk/Picture.h"

namespace vesk {

// 0..1; 0 for an empty picture.
double skyShare(const Picture& picture);
// A share above which the sky enhancer has something to work on.
inline constexpr double kSkyShareThreshold = 0.03;
inline bool hasSky(const Picture& picture) { return skyShare(picture) > kSkyShareThreshold; }

} // namespace vesk
