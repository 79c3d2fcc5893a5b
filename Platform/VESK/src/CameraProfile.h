#pragma once
// A camera profile (DCP file, or the profile embedded in a DNG) applied to the develop stage's
// linear sRGB picture. The decode already went through a camera matrix, so the camera's own
// colours are recovered with the profile's colour matrix; from there the profile's forward
// matrix, hue/saturation map, look table and tone curve run as the DNG pipeline defines them, in
// linear ProPhoto, and the result is brought back to linear sRGB.
#include "vesk/Effect.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace vesk {

using Matrix3 = std::array<double, 9>;   // row-major

struct ProfileTable {
    int hue = 0, sat = 0, val = 0;
    bool srgbEncoded = false;
    std::vector<float> data;   // (hue shift in degrees, sat scale, val scale) per cell, DNG order
    bool empty() const { return data.empty(); }
};

struct CameraProfile {
    std::string name;
    // White-balanced linear sRGB → linear ProPhoto, for each calibration illuminant.
    Matrix3 toProPhoto1{}, toProPhoto2{};
    double temperature1 = 0, temperature2 = 0;   // 0: one matrix only
    ProfileTable hueSat1, hueSat2, look;
    double exposureScale = 1;
    std::vector<float> toneTable;   // 4096 + 1 samples over [0, 1]; empty: no tone curve
};

// The profile of a DCP or DNG file, read once and kept while the file is unchanged; null when the
// file holds no usable profile.
std::shared_ptr<const CameraProfile> loadCameraProfile(const std::string& path);

// Applies `profile` to a white-balanced linear sRGB picture lit at `kelvin`.
vips::VImage applyCameraProfile(const vips::VImage& linearSrgb, std::shared_ptr<const CameraProfile> profile, double kelvin);

// One pixel of the same, for checks of the colour maths.
std::array<float, 3> cameraProfilePixel(const CameraProfile& profile, double kelvin, std::array<float, 3> rgb);

} // namespace vesk
