#pragma once
// Small synthetic images and pixel readers for the engine's tests.
#include "vesk/Engine.h"
#include "vesk/QtImage.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <array>
#include <vector>

namespace vesktest {

using Rgb = std::array<double, 3>;

// Starts the engine once for the test binary.
class VeskTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
};

// A linear image: a horizontal grey ramp in red, a vertical one in green, and a colour patch, so
// that tone, colour and position all vary. Values in (0, 1).
vips::VImage syntheticLinear(int width = 96, int height = 64);
// A flat linear colour.
vips::VImage flatLinear(int width, int height, const Rgb& colour);
std::shared_ptr<const vesk::Source> sourceOf(const vips::VImage& linear);

// Mean of each band over a rectangle of a linear image (whole image when empty).
Rgb meanOf(const vips::VImage& image, const QRect& rect = {});
// The largest per-band difference between two images of the same size.
double maxDifference(const vips::VImage& a, const vips::VImage& b);
// An image owning a copy of the bytes.
vips::VImage imageCopy(const void* data, size_t size, int width, int height, int bands, VipsBandFormat format);
// A QImage back as a float image in [0, 255].
vips::VImage fromQImage(const QImage& image);

// The whole stack applied at full scale to an in-memory linear image.
vips::VImage applyStack(const vips::VImage& linear, const vesk::Stack& stack);
vesk::Stack singleEffect(const std::string& id, vesk::ParamValues values = {});

// An 8-bit sRGB level (0..255) as linear light, and linear light as the level a written file holds
// (clipped to 0..255 as the encoder does).
double linearOfLevel(double level);
double levelOfLinear(double linear);
// The frequency (cycles per pixel) where the contrast of an edge across `row` falls to half.
double mtf50OfRow(const std::vector<double>& row);

} // namespace vesktest
