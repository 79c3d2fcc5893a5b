// Sharpen as a photographer judges it, in the 8-bit sRGB levels of the written file: halos at a
// strong edge that stay symmetric and never clip, at any amount, and noise kept down at the
// sharpness it gives.
#include "VeskTestSupport.h"
#include "vesk/EffectIDs.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

using namespace vesktest;
using vips::VImage;

// A grey picture from levels (row-major), every band alike.
VImage greyPicture(const std::vector<double>& levels, int width, int height)
{
    std::vector<float> rgb;
    rgb.reserve(levels.size() * 3);
    for (double l : levels)
        for (int c = 0; c < 3; ++c)
            rgb.push_back(float(linearOfLevel(l)));
    return imageCopy(rgb.data(), rgb.size() * sizeof(float), width, height, 3, VIPS_FORMAT_FLOAT);
}

// Green levels of the output (green carries most of the luminance).
std::vector<double> levelsOf(const VImage& image)
{
    const VImage g = image.extract_band(1).cast(VIPS_FORMAT_DOUBLE).copy_memory();
    const auto* data = static_cast<const double*>(g.data());
    std::vector<double> levels(std::size_t(g.width()) * g.height());
    for (std::size_t i = 0; i < levels.size(); ++i)
        levels[i] = levelOfLinear(data[i]);
    return levels;
}

VImage sharpened(const VImage& in, double amount, double radius = 1)
{
    return applyStack(in, singleEffect(vesk::ids::sharpen, {{"Amount", amount}, {"Radius", radius}}));
}

constexpr int kWidth = 64, kRows = 4;

// A step from `dark` to `light` at the middle, `blur` pixels wide (a lens' Gaussian in linear light).
std::vector<double> edge(double dark, double light, double blur)
{
    std::vector<double> levels;
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const double t = blur > 0 ? 0.5 * std::erfc(-(x + 0.5 - kWidth / 2) / (blur * std::sqrt(2.0))) : x >= kWidth / 2;
            levels.push_back(levelOfLinear(linearOfLevel(dark) + (linearOfLevel(light) - linearOfLevel(dark)) * t));
        }
    return levels;
}

// The MTF50 of the edge's second row.
double mtf50(const std::vector<double>& levels)
{
    return mtf50OfRow(std::vector<double>(levels.begin() + kWidth, levels.begin() + 2 * kWidth));
}

double deviation(const std::vector<double>& levels, int width, int height, int border)
{
    double sum = 0, squares = 0;
    int n = 0;
    for (int y = border; y < height - border; ++y)
        for (int x = border; x < width - border; ++x, ++n) {
            const double v = levels[std::size_t(y) * width + x];
            sum += v;
            squares += v * v;
        }
    const double mean = sum / n;
    return std::sqrt(squares / n - mean * mean);
}

class SharpenQuality : public VeskTest, public ::testing::WithParamInterface<double> {};

// A 40|220 edge: the dark side's undershoot about the light side's overshoot, neither at 0 or 255.
TEST_P(SharpenQuality, HalosAtAStrongEdgeAreSymmetricAndNeverClip)
{
    const double amount = GetParam();
    const std::vector<double> out = levelsOf(sharpened(greyPicture(edge(40, 220, 0), kWidth, kRows), amount));
    const auto middle = out.begin() + kWidth;
    const double darkest = *std::min_element(middle, middle + kWidth / 2);
    const double lightest = *std::max_element(middle + kWidth / 2, middle + kWidth);
    const double under = 40 - darkest, over = lightest - 220;
    RecordProperty("darkest", std::to_string(darkest));
    RecordProperty("lightest", std::to_string(lightest));
    EXPECT_GT(darkest, 0.5) << "clipped to black at amount " << amount;
    EXPECT_LT(lightest, 254.5) << "clipped to white at amount " << amount;
    ASSERT_GT(over, 1) << "sharpened at amount " << amount;
    EXPECT_GT(under / over, 0.75) << under << " below, " << over << " above at amount " << amount;
    EXPECT_LT(under / over, 1.33) << under << " below, " << over << " above at amount " << amount;
}

INSTANTIATE_TEST_SUITE_P(Amounts, SharpenQuality, ::testing::Values(100.0, 250.0, 500.0));

// The default sharpen on a lens-blurred edge and on a flat patch of grain: the edge gets sharper
// while the grain grows at most 1.5 times.
TEST_F(VeskTest, SharpenRaisesSharpnessMoreThanNoise)
{
    const std::vector<double> soft = edge(100, 160, 1.0);
    const double before = mtf50(soft);
    const double after = mtf50(levelsOf(sharpened(greyPicture(soft, kWidth, kRows), 100)));
    EXPECT_GT(after, before * 1.22) << "MTF50 " << before << " -> " << after;

    const int side = 96;
    std::mt19937 random(7);
    std::normal_distribution<double> grain(118, 3);
    std::vector<double> noisy(std::size_t(side) * side);
    for (double& v : noisy)
        v = grain(random);
    const double gain = deviation(levelsOf(sharpened(greyPicture(noisy, side, side), 100)), side, side, 8)
                        / deviation(noisy, side, side, 8);
    RecordProperty("mtf50", std::to_string(before) + " -> " + std::to_string(after));
    RecordProperty("noiseGain", std::to_string(gain));
    EXPECT_LE(gain, 1.5) << "noise gain at MTF50 " << after;
}

} // namespace
