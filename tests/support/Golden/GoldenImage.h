#pragma once
// Reference renders kept in tests/fixtures/golden/ as 16-bit sRGB PNG files, compared by CIEDE2000.
// With RV_BLESS_GOLDEN=1 in the environment a comparison writes its reference instead
// (scripts/bless-golden.sh sets it and runs every golden test).
// libvips first: Qt's keywords would break glib's headers.
#include <vips/vips8>

#include "vesk/Picture.h"

#include <gtest/gtest.h>

#include <string>

namespace rvgolden {

// How far a render may drift from its reference, in CIEDE2000 units: the worst pixel and the mean.
struct Tolerance {
    double worst = 1.0;
    double mean = 0.1;
};

// A real photo from tests/fixtures/photos as linear float RGB, reduced so its longest side is `side`.
vips::VImage photoLinear(const std::string& fixture, int side);
// A 16-bit picture of the export path as a three-band 16-bit sRGB image.
vips::VImage imageOf(const vesk::Picture& rgbx16);
// Compares a three-band 16-bit sRGB image with the reference `name`.png (or writes it when blessing).
// On failure the render is kept as <test output>/golden/<name>.png beside the message.
::testing::AssertionResult matchesReference(const vips::VImage& srgb16, const std::string& name, Tolerance tolerance = {});

} // namespace rvgolden
