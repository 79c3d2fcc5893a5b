// Every effect at a setting of its own (each mode where it has modes) rendered through the export
// path at 16 bits on two real photos, compared with the reference renders in tests/fixtures/golden/
// (CIEDE2000, tolerance in GoldenImage.h). The photos are reduced to 64 px so the references stay
// small. After an intended change of the pixels, scripts/bless-golden.sh writes them anew.
#include "GoldenImage.h"
#include "VeskTestSupport.h"

#include "vesk/EffectIDs.h"

#include <QDir>
#include <QTemporaryDir>

#include <set>

namespace {

using namespace vesktest;
using vips::VImage;
namespace ids = vesk::ids;

// Turns a table of effect settings into one-layer stacks, renders each over both photos and
// compares the result with a stored reference picture. The table is rebuilt on each call, so the
// render test can change its copies freely: it swaps the texture placeholder for a real path and
// sets blend mode and crop before rendering. The reference is found by case name and photo name
// together. A second test reads the same table against the effect registry, so an effect that is
// registered but has no case fails.
constexpr int kSide = 64;

struct GoldenCase {
    // Part of the reference's name together with the photo, as in "effects/Exposure-cat", so it
    // must be unique in the table; a renamed case looks for another reference.
    const char* name;
    // Several cases may share one effect; the coverage test asks only that each registered id
    // occurs at least once.
    const char* effect;
    vesk::ParamValues values;
    vesk::BlendMode blend = vesk::BlendMode::Normal;   // the layer's, as the editor lays the effect
    bool cropped = false;   // the stack's crop frame and the output's: the middle of the photo
};

// The table cannot know the path, since the texture is written to a temporary directory while the
// test runs. The comparison is by content, not by pointer.
const char* const kTexture = "@texture";   // stands for the generated texture file
// The fixtures macro has to expand to a string literal, because it is joined to the rest of the
// path by literal concatenation.
const std::string kWarmLut = RV_TEST_FIXTURES_DIR "/../../Resources/DefaultLUTs/Warm.cube";

std::vector<GoldenCase> goldenCases()
{
    using V = vesk::ParamValues;
    using L = std::vector<double>;
    // Members are initialised by position, so a case that sets the crop flag must spell out the
    // blend mode before it. The two cropped vignettes differ only in CropMode, which pins what
    // that parameter changes under the same crop.
    return {
        {"Exposure", ids::exposure, V{{"Exposure", 0.8}}},
        {"Contrast", ids::contrast, V{{"Contrast", 40.0}}},
        {"Saturation", ids::saturation, V{{"Saturation", 40.0}, {"Vibrance", 30.0}}},
        {"Highlights", ids::highlights, V{{"Highlights", -50.0}, {"Shadows", 50.0}, {"Whites", 20.0}, {"Blacks", -20.0}}},
        {"HighlightsHDR", ids::highlightsHDR,
         V{{"Highlights", -50.0}, {"Shadows", 50.0}, {"Whites", 20.0}, {"Blacks", -20.0}, {"Radius", 40.0}}},
        {"WhitesBlacks", ids::blackWhite, V{{"Whites", 40.0}, {"Blacks", -30.0}}},
        {"WhiteBalance", ids::whiteBalance, V{{"Temperature", 30.0}, {"Tint", -20.0}}},
        {"RawWhiteBalance", ids::rawWhiteBalance, V{{"Temperature", 4000.0}, {"Tint", 20.0}}},
        {"Develop", ids::developCommon,
         V{{"Temperature", -20.0}, {"Tint", 10.0}, {"Exposure", 0.3}, {"Contrast", 20.0}, {"Highlights", -30.0},
           {"Whites", 10.0}, {"Shadows", 30.0}, {"Blacks", -10.0}, {"Clarity", 40.0}, {"Vibrance", 20.0}, {"Saturation", 10.0}}},
        {"DevelopRaw", ids::developCommonRaw,
         V{{"Temperature", 4500.0}, {"Tint", 10.0}, {"Exposure", 0.3}, {"Contrast", 20.0}, {"Shadows", 30.0}, {"Clarity", 30.0}}},
        {"CurveRgb", ids::curve, V{{"RGB", L{0, 0, 0.25, 0.15, 0.75, 0.88, 1, 1}}}},
        {"CurveChannels", ids::curve, V{{"Red", L{0, 0, 0.5, 0.62, 1, 1}}, {"Blue", L{0, 0.1, 1, 0.85}}}},
        {"LutMapping", ids::lutMapping, V{{"Texture", kWarmLut}, {"Amount", 70.0}, {"Contrast", 20.0}}},
        {"BlackWhiteChannels", ids::bwChannels,
         V{{"Reds", 120.0}, {"Yellows", 110.0}, {"Greens", -10.0}, {"Cyans", -50.0}, {"Blues", -20.0}, {"Magentas", 80.0}}},
        {"SplitToning", ids::splitToning,
         V{{"HighlightsHue", 35.0}, {"HighlightsSaturation", 45.0}, {"ShadowsHue", 190.0}, {"ShadowsSaturation", 50.0},
           {"Balance", 10.0}}},
        {"BiColor", ids::biColor, V{{"Amount", 70.0}, {"Rotation", 30.0}, {"VerticalShift", 40.0}}},
        {"PhotoFilterPreserving", ids::photoFilter, V{{"Amount", 50.0}, {"Hue", 200.0}}},
        {"PhotoFilterPlain", ids::photoFilter, V{{"Amount", 50.0}, {"Hue", 200.0}, {"PreserveLuminosity", 0.0}}},
        {"VignetteDark", ids::vignette, V{{"Amount", -60.0}, {"Inner Light", 30.0}, {"Roundness", 20.0}, {"Offset X", 15.0}}},
        {"VignettePaint", ids::vignette, V{{"DarkMode", 0.0}, {"Amount", 50.0}, {"Feather", 70.0}, {"Offset Y", -20.0}}},
        {"VignetteCropFrame", ids::vignette, V{{"Amount", -70.0}}, vesk::BlendMode::Normal, true},
        {"VignetteWholeFrame", ids::vignette, V{{"Amount", -70.0}, {"CropMode", 10.0}}, vesk::BlendMode::Normal, true},
        {"Graduated", ids::graduated, V{{"Exposure", -1.2}, {"Rotation", 20.0}, {"Temperature", -30.0}, {"Saturation", 20.0}}},
        {"GraduatedHDR", ids::graduatedHDR, V{{"Exposure", -1.0}, {"Clarity", 50.0}, {"VerticalShift", 40.0}}},
        {"GraduatedND", ids::graduatedND, V{{"Density", 2.0}, {"Rotation", 10.0}}},
        {"Radial", ids::radial, V{{"Exposure", 1.0}, {"CenterX", 40.0}, {"Contrast", 20.0}, {"Temperature", 20.0}}},
        {"RadialInverted", ids::radial, V{{"Exposure", -1.0}, {"CenterY", 60.0}, {"Invert", 10.0}, {"Saturation", -40.0}}},
        {"Structure", ids::structure, V{{"Amount", 60.0}}},
        {"StructureHDR", ids::structureHDR, V{{"Amount", 60.0}, {"Boost", 70.0}}},
        {"NoiseReduction", ids::brennic, V{{"DullParameter", 70.0}, {"Color", 60.0}}},
        {"Denoise", ids::denoise, V{{"Luminance", 60.0}, {"Color", 60.0}, {"Details", 40.0}}},
        {"DenoiseMultiScale", ids::denoiseLaplacian, V{{"Amount", 60.0}, {"Color", 60.0}}},
        {"Sharpen", ids::sharpen, V{{"Amount", 150.0}, {"Radius", 1.5}, {"Threshold", 5.0}}},
        {"Details", ids::details, V{{"Amount", 60.0}, {"Radius", 4.0}}},
        {"SkinSoftener", ids::skinSoftener, V{{"Amount", 80.0}, {"Smoothness", 70.0}}},
        {"SkyEnhancer", ids::skyEnhancer, V{{"Amount", 80.0}}},
        {"SunLightRays", ids::sunLightRays, V{{"X", 30.0}, {"Y", 20.0}, {"Amount", 70.0}}},
        {"TextureOverlayKeptShape", ids::textureOverlay, V{{"Texture", kTexture}, {"Amount", 60.0}, {"Zoom", 20.0}}},
        {"TextureOverlayStretched", ids::textureOverlay,
         V{{"Texture", kTexture}, {"Amount", 60.0}, {"KeepAspectRatio", 0.0}, {"FlipH", 10.0}}},
        {"DodgeBurn", ids::dodgeBurn, V{{"A", 0.7}}, vesk::BlendMode::Overlay},
        {"LensCorrection", ids::lensCorrection, V{{"Distortion", 40.0}, {"Vignette", 50.0}, {"Vignette Midpoint", 30.0}}},
        {"LensCorrectionFringes", ids::lensCorrection, V{{"ChromaticAberrationOn", 10.0}, {"DefringeOn", 10.0}}},
        {"Transform", ids::transform, V{{"Vertical", 20.0}, {"Rotate", 5.0}, {"Scale", 110.0}, {"OffsetX", 10.0}}},
        {"CloneOffset", ids::cloneOffset, V{{"OffsetX", 7.0}, {"OffsetY", -5.0}}},
    };
}

// A texture that is neither square nor the picture's shape, with a gradient across it.
std::string writeTexture(const QTemporaryDir& dir)
{
    // Band 0 holds each pixel's x and band 1 its y, so the texture is the same on every run.
    VImage xy = VImage::xyz(60, 20);
    // The cast clips at 255: the last column starts at 59 * 4 = 236 and reaches the limit at row
    // 7, where 236 + 21 = 257.
    VImage tex = (xy.extract_band(0) * 4.0 + xy.extract_band(1) * 3.0).cast(VIPS_FORMAT_UCHAR);
    const std::string path = dir.filePath("texture.png").toStdString();
    tex.pngsave(path.c_str());
    return path;
}

struct Photo {
    const char* name;
    const char* fixture;
};
const Photo kPhotos[] = {{"cat", "cat-160.png"}, {"coffee", "coffee.jpg"}};

// Renders the stack through the output path. A failed render is recorded as a test failure and
// gives back an empty image.
VImage exported(const VImage& photo, const vesk::Stack& stack)
{
    auto source = sourceOf(photo);
    vesk::OutputOptions options;
    options.bitDepth = 16;
    // The output takes the same frame as the stack, so the effect and the written picture agree on
    // the crop.
    options.crop = QRectF(stack.crop.left, stack.crop.top, stack.crop.width, stack.crop.height);
    const auto picture = vesk::renderOutput(*source, stack, options);
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
    // returns void.
    EXPECT_TRUE(picture) << picture.error.toStdString();
    return picture ? rvgolden::imageOf(*picture.value) : VImage();
}

class GoldenRender : public VeskTest {};

TEST_F(GoldenRender, EveryEffectMatchesItsReference)
{
    // Must outlive all the renders: its destructor deletes the texture file that the cases refer
    // to.
    QTemporaryDir dir;
    const std::string texture = writeTexture(dir);
    for (const Photo& photo : kPhotos) {
        const VImage linear = rvgolden::photoLinear(photo.fixture, kSide);
        // Taken by copy, since the placeholder is replaced in the case's own values.
        for (GoldenCase c : goldenCases()) {
            SCOPED_TRACE(std::string(c.name) + " on " + photo.name);
            // Only a string equal to the placeholder is replaced; numbers, curve lists and the LUT
            // path stay as they are.
            for (auto& [key, value] : c.values)
                if (const auto* text = std::get_if<std::string>(&value); text && *text == kTexture)
                    value = texture;
            vesk::Stack stack = singleEffect(c.effect, c.values);
            stack.layers.front().blend = c.blend;
            // Leaves a quarter of the photo out on each side: a width of 64 gives left 16 and
            // width 32.
            if (c.cropped)
                stack.crop = {linear.width() * 0.25, linear.height() * 0.25, linear.width() * 0.5, linear.height() * 0.5};
            const VImage out = exported(linear, stack);
            // A wrong size ends the whole test, including the cases and photos still to come,
            // whereas a mismatch with a reference is noted and the loop goes on.
            ASSERT_EQ(out.width(), c.cropped ? linear.width() / 2 : linear.width());
            EXPECT_TRUE(rvgolden::matchesReference(out, std::string("effects/") + c.name + "-" + photo.name));
        }
    }
}

// A new effect needs a case here, or its pixels could drift unnoticed.
TEST_F(GoldenRender, EveryRegisteredEffectHasACase)
{
    std::set<std::string> covered;
    for (const GoldenCase& c : goldenCases())
        covered.insert(c.effect);
    // Checks one direction only: a case whose effect is not in the registry goes unnoticed here.
    for (const vesk::EffectDef* def : vesk::EffectRegistry::all())
        EXPECT_TRUE(covered.count(def->id)) << def->id << " has no golden case";
}

} // namespace
