// Local tone and local contrast as a photographer judges them, in the 8-bit sRGB levels of the
// written file: beside a strong edge no halo and no clipping at full strength, and on a real
// photo's flat ground and texture the lift and contrast they gave on a plain blur.
#include "VeskTestSupport.h"
#include "vesk/EffectIDs.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace vesktest;
using vips::VImage;
namespace ids = vesk::ids;

// Unclipped sRGB levels of linear values: below 0 or above 255 is what the file clips.
VImage levelsOf(const VImage& linear)
{
    const VImage v = linear.cast(VIPS_FORMAT_DOUBLE);
    const VImage clamped = (v < 0).ifthenelse(0, v);
    const VImage encoded = (clamped > 0.0031308).ifthenelse(1.055 * clamped.pow(1 / 2.4) - 0.055, clamped * 12.92);
    return ((v < 0).ifthenelse(v * 12.92, encoded) * 255).copy_memory();
}

std::vector<double> rowOf(const VImage& levels, int y)
{
    const VImage row = levels.extract_band(1).extract_area(0, y, levels.width(), 1).copy_memory();
    const auto* d = static_cast<const double*>(row.data());
    return {d, d + row.width()};
}

// A sharp step from level 40 to level 220 halfway across, wide enough that each end lies beyond
// the reach of the widest window (Highlights & Shadows HDR at radius 100).
constexpr int kEdgeWidth = 800, kEdgeRows = 4;
constexpr double kDark = 40, kLight = 220;

VImage edgePicture()
{
    std::vector<float> rgb;
    for (int y = 0; y < kEdgeRows; ++y)
        for (int x = 0; x < kEdgeWidth; ++x)
            for (int c = 0; c < 3; ++c)
                rgb.push_back(float(linearOfLevel(x < kEdgeWidth / 2 ? kDark : kLight)));
    return imageCopy(rgb.data(), rgb.size() * sizeof(float), kEdgeWidth, kEdgeRows, 3, VIPS_FORMAT_FLOAT);
}

struct ToneCase {
    const char* name;
    std::string effect;
    vesk::ParamValues values;
};
void PrintTo(const ToneCase& c, std::ostream* os) { *os << c.name; }

class ToneHalo : public VeskTest, public ::testing::WithParamInterface<ToneCase> {};

// The halo: how far each side strays from its own far end (which the edge does not reach), at
// any pixel up to the edge. A plain blur's base gave ±65 levels for the shadows' lift at radius
// 100 and black and white rims for clarity and structure at 100.
TEST_P(ToneHalo, AStrongEdgeGetsNoHaloAndNoClipping)
{
    const VImage out = levelsOf(applyStack(edgePicture(), singleEffect(GetParam().effect, GetParam().values)));
    const std::vector<double> row = rowOf(out, kEdgeRows / 2);
    const double darkEnd = row.front(), lightEnd = row.back();
    double darkHalo = 0, lightHalo = 0;
    for (int x = 0; x < kEdgeWidth; ++x) {
        if (x < kEdgeWidth / 2)
            darkHalo = std::max(darkHalo, std::fabs(row[x] - darkEnd));
        else
            lightHalo = std::max(lightHalo, std::fabs(row[x] - lightEnd));
    }
    std::printf("%s: halo %.2f dark, %.2f light\n", GetParam().name, darkHalo, lightHalo);
    EXPECT_LE(darkHalo, 3.0) << "dark side";
    EXPECT_LE(lightHalo, 3.0) << "light side";
    // The input holds no black or white pixel: the output holds none either.
    const double lowest = out.min(), highest = out.max();
    EXPECT_GT(lowest, 0.5);
    EXPECT_LT(highest, 254.5);
}

INSTANTIATE_TEST_SUITE_P(
    FullStrength, ToneHalo,
    ::testing::Values(ToneCase{"HDRShadows", ids::highlightsHDR, {{"Shadows", 100.0}, {"Radius", 100.0}}},
                      ToneCase{"HDRHighlights", ids::highlightsHDR, {{"Highlights", -100.0}, {"Radius", 100.0}}},
                      ToneCase{"HDRBothSmallRadius", ids::highlightsHDR, {{"Shadows", 100.0}, {"Highlights", -100.0}, {"Radius", 5.0}}},
                      ToneCase{"Clarity", ids::developCommon, {{"Clarity", 100.0}}},
                      ToneCase{"ClarityNegative", ids::developCommon, {{"Clarity", -100.0}}},
                      ToneCase{"Structure", ids::structure, {{"Amount", 100.0}}},
                      ToneCase{"StructureSoft", ids::structure, {{"Amount", 100.0}, {"Softness", 100.0}}},
                      ToneCase{"StructureHDR", ids::structureHDR, {{"Amount", 100.0}, {"Boost", 100.0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- character on a real photo ----

VImage coffee()
{
    const VImage file = VImage::new_from_file(RV_TEST_FIXTURES_DIR "/photos/coffee.jpg");
    return file.colourspace(VIPS_INTERPRETATION_scRGB).cast(VIPS_FORMAT_FLOAT).copy_memory();
}

// Pixels beyond `reach` of any strong edge: of a step of `step` levels or more within 2 pixels
// (in green). A plain blur's halos reach as far as its window: a lift is the effect's own only beyond
// that; texture finer than 2 pixels is out of a halo's band, so it needs only the edge left out.
VImage farFromEdges(const VImage& inLevels, int reach, double step)
{
    const VImage g = inLevels.extract_band(1).cast(VIPS_FORMAT_UCHAR);
    const VImage edges = (g.rank(5, 5, 24) - g.rank(5, 5, 0)) >= step;
    const int window = 2 * reach + 1;
    return (edges.rank(window, window, window * window - 1) == 0).copy_memory();
}

// Texture: the green levels' detail finer than 2 pixels.
VImage textureOf(const VImage& levels)
{
    const VImage g = levels.extract_band(1);
    return g - g.gaussblur(2, VImage::option()->set("precision", VIPS_PRECISION_FLOAT));
}

double meanOver(const VImage& mask, const VImage& x)
{
    return (mask / 255.0 * x).avg() / (mask.avg() / 255.0);
}

enum class Measure { Lift, TextureGain };

struct CharacterCase {
    const char* name;
    std::string effect;
    vesk::ParamValues values;
    double step;      // the least step of a strong edge, in levels
    int reach;        // how far its window reaches, in pixels
    Measure measure;  // tone: the mean lift in levels; contrast: texture's root-mean-square, out over in
    double before;    // the figure on a plain blur's base
};
void PrintTo(const CharacterCase& c, std::ostream* os) { *os << c.name; }

class ToneCharacter : public VeskTest, public ::testing::WithParamInterface<CharacterCase> {};

// Far from strong edges the effect does what it did on a plain blur: its lift within 5 %, its
// texture gain within 15 % (texture of more than some 50 levels now counts partly as edges).
TEST_P(ToneCharacter, KeepsItsLiftAndContrastAwayFromEdges)
{
    const CharacterCase& c = GetParam();
    const VImage in = coffee();
    const VImage inLevels = levelsOf(in);
    const VImage outLevels = levelsOf(applyStack(in, singleEffect(c.effect, c.values)));
    const VImage mask = farFromEdges(inLevels, c.reach, c.step);
    const double share = mask.avg() / 255.0;
    ASSERT_GT(share, 0.1) << "too few pixels far from edges";
    double figure = 0;
    if (c.measure == Measure::Lift) {
        figure = meanOver(mask, (outLevels - inLevels).extract_band(1));
    } else {
        const VImage tin = textureOf(inLevels), tout = textureOf(outLevels);
        figure = std::sqrt(meanOver(mask, tout * tout) / meanOver(mask, tin * tin));
    }
    std::printf("%s: %.3f over %.0f %% of the picture\n", c.name, figure, share * 100);
    const double tolerance = c.measure == Measure::Lift ? 0.05 : 0.15;
    EXPECT_NEAR(figure, c.before, tolerance * std::fabs(c.before));
}

INSTANTIATE_TEST_SUITE_P(
    RealPhoto, ToneCharacter,
    ::testing::Values(CharacterCase{"HDRShadows", ids::highlightsHDR, {{"Shadows", 100.0}, {"Radius", 5.0}}, 100, 15, Measure::Lift, 16.567},
                      CharacterCase{"HDRHighlights", ids::highlightsHDR, {{"Highlights", -100.0}, {"Radius", 5.0}}, 100, 15, Measure::Lift, -4.177},
                      CharacterCase{"Clarity", ids::developCommon, {{"Clarity", 100.0}}, 60, 4, Measure::TextureGain, 2.089},
                      CharacterCase{"Structure", ids::structure, {{"Amount", 100.0}}, 60, 4, Measure::TextureGain, 2.115},
                      CharacterCase{"StructureHDR", ids::structureHDR, {{"Amount", 100.0}}, 60, 4, Measure::TextureGain, 3.430}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
