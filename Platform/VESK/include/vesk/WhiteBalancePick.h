#pragma once
// The white balance pipette's arithmetic: the colour of a small rendered sample and the
// temperature and tint that turn it neutral, for each white balance model of the engine.
#include "vesk/Picture.h"

#include <array>
#include <optional>
#include <string>

namespace vesk {

// Temperature and tint in the effect's own parameter units (slider positions for raster photos,
// Kelvin and the -150..150 tint for camera data).
struct WhiteBalanceValues {
    double temperature = 0;
    double tint = 0;
};

// The mean colour of an 8-bit sRGB sample (the pipette's few pixels), in linear light. Empty for
// an empty picture.
std::optional<std::array<double, 3>> meanLinearColor(const Picture& sample);

// The values that make `seen`, a colour rendered while `current` was set, neutral, within the
// parameters' ranges. Empty for an effect that is no white balance and for a colour without light
// in one of its channels.
std::optional<WhiteBalanceValues> neutralizingWhiteBalance(const std::string& effectId, WhiteBalanceValues current,
                                                           const std::array<double, 3>& seen);

} // namespace vesk
