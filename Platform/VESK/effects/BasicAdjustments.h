#pragma once
// The basic adjustments the develop filter and the graduated and radial filters share, as one
// chain: exposure, contrast, tone, warmth, clarity, then saturation and vibrance.
#include "EffectKit.h"

namespace vesk::kit {

// Full-resolution pixels of the blur clarity measures detail against; clarity reads three times
// as far around each pixel.
inline constexpr double kClaritySigma = 25;

// Values in the tables' units: exposure in EV, the others in percent (-100 to 100).
struct BasicAdjustments {
    double exposure = 0, contrast = 0;
    double highlights = 0, whites = 0, shadows = 0, blacks = 0;
    double temperature = 0, tint = 0;   // relative warmth; effects with Kelvin set their own white balance
    double clarity = 0;
    double saturation = 0, vibrance = 0;
};

// The values of the rows of these names the effect's table has; the others stay 0.
BasicAdjustments basicAdjustments(const EffectDef& def, const ParamValues& values);
VImage applyBasicAdjustments(VImage rgb, const BasicAdjustments& a, const RenderContext& context);

} // namespace vesk::kit
