// Every effect moves a synthetic image in the direction its parameters say.
#include "VeskTestSupport.h"

#include "vesk/Blend.h"
#include "vesk/EffectIDs.h"

#include <QDir>
#include <QTemporaryDir>

#include <cmath>
#include <set>

namespace {

using namespace vesktest;
using vips::VImage;
namespace ids = vesk::ids;

// Inputs for the cases: Ramp suits tone and geometry checks, while Noisy and Skin carry fine
// grain, without which a detail measure would have little to raise or lower. Sky is a flat blue
// with no grain.
enum class Picture { Ramp, Noisy, Skin, Sky };
// One measurable relation between input and output per name. A new value needs its own branch in
// verify, since the switch there has no default and an unhandled value would pass without testing
// anything.
enum class Check {
    Doubles, Brighter, Darker, Warmer, Cooler, LessGreen, MoreSaturated, Grey, Unchanged, Changed, ContrastUp,
    ContrastDown, BrighterDark, DarkerDark, DarkerBright, DarkerTop, BrighterCentre, DarkerCorners, BrighterCorners, MoreDetail,
    LessDetail, ShiftedLeft,
};

// One row of the test table, filled by position. The last two fields have defaults, so a row that
// sets the blend must also spell out the picture, as the two dodge and burn rows do.
struct Case {
    const char* name;
    const char* effect;
    vesk::ParamValues values;
    Check check;
    Picture picture = Picture::Ramp;
    vesk::BlendMode blend = vesk::BlendMode::Normal;
};

// Both sides divide by 4 without remainder, which the gradient tests rely on to place a line at
// exact pixels: W / 4 is 24 and H / 4 is 16.
constexpr int W = 96, H = 64;
// Sample areas in pixels, averaged so that single pixels do not decide a check. The centre block
// covers columns 40 to 55 and rows 24 to 39.
const QRect kTopLeft(0, 0, 24, 16), kBottomRight(W - 24, H - 16, 24, 16), kCentre(W / 2 - 8, H / 2 - 8, 16, 16);
// The bands are the first and last 12 rows at full width. The 8×8 corner lies inside kTopLeft, so
// it samples closer to the picture's extreme corner.
const QRect kTop(0, 0, W, 12), kBottom(0, H - 12, W, 12), kCorner(0, 0, 8, 8);

// Builds the input in linear light. The noisy pictures are rendered to memory once, so the several
// measurements in verify read stored pixels instead of running the pipeline again.
VImage pictureOf(Picture p)
{
    // The fixed seed gives the same grain on each run, so the margins in verify do not flicker.
    // The noise has one band, which libvips adds to each of the three channels alike: the grain
    // changes brightness and leaves colour differences as they were. Pictures that do not use it
    // pay almost nothing, as libvips computes pixels on demand.
    VImage noise = VImage::gaussnoise(W, H, VImage::option()->set("sigma", 0.03)->set("mean", 0.0)->set("seed", 7));
    switch (p) {
    case Picture::Ramp:
        return syntheticLinear(W, H);
    case Picture::Noisy:
        return (syntheticLinear(W, H) + noise).copy_memory();
    case Picture::Skin:
        return (flatLinear(W, H, {0.6, 0.33, 0.22}) + noise).copy_memory();
    case Picture::Sky:
        return flatLinear(W, H, {0.15, 0.35, 0.8});
    }
    return {};
}

// Luminance of a linear colour with the Rec. 709 weights. They sum to 1, so a grey keeps its own
// value.
double lum(const Rgb& c) { return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]; }
// Red over blue, so a change of exposure alone cancels out. The skin colour gives 0.6 / 0.22 =
// 2.7, the sky colour 0.15 / 0.8 = 0.19. The floor keeps a picture without blue from dividing by
// zero.
double warmth(const Rgb& c) { return c[0] / std::max(1e-6, c[2]); }
// Mean distance of the channels from their pixel's luminance, zero for a grey picture. For the
// flat sky the luminance is 0.34, the distances are 0.19, 0.01 and 0.46, and the result is 0.22.
// The measure is not divided by brightness, so a brighter picture of the same colours scores
// higher.
double saturation(const VImage& x)
{
    VImage l = x.recomb(VImage::new_matrixv(3, 1, 0.2126, 0.7152, 0.0722));
    return (x - l).abs().avg();
}
// Spread of what a small blur takes away from the luminance: slow gradients nearly cancel in the
// subtraction, while grain and edges stay. The 8-pixel border is cut off because the blur has to
// invent pixels beyond the edge there; 80×48 pixels remain.
double detail(const VImage& x)
{
    VImage l = x.recomb(VImage::new_matrixv(3, 1, 0.2126, 0.7152, 0.0722));
    return (l - l.gaussblur(2)).extract_area(8, 8, W - 16, H - 16).deviate();
}

// Measures input and output the same way and compares the two. Most bounds are relative with a
// margin of a few percent, so rounding cannot pass for an effect; a row whose parameters act more
// weakly than its margin fails even if the direction is right.
void verify(const Case& c, const VImage& in, const VImage& out)
{
    // Suffix 0 is the input, 1 the output.
    const Rgb all0 = meanOf(in), all1 = meanOf(out);
    switch (c.check) {
    case Check::Doubles:
        // One stop more is a factor of two in linear light. The comparison is with the unclipped
        // product, so an input of 0.7 has to come out as 1.4.
        EXPECT_LT(maxDifference(out, in * 2.0), 2e-3);
        break;
    case Check::Brighter:
        EXPECT_GT(lum(all1), lum(all0) * 1.02);
        break;
    case Check::Darker:
        EXPECT_LT(lum(all1), lum(all0) * 0.98);
        break;
    case Check::Warmer:
        EXPECT_GT(warmth(all1), warmth(all0) * 1.02);
        break;
    case Check::Cooler:
        EXPECT_LT(warmth(all1), warmth(all0) * 0.98);
        break;
    case Check::LessGreen:
        // Green is taken relative to luminance; otherwise simply darkening the picture would count
        // as taking green away.
        EXPECT_LT(all1[1] / lum(all1), all0[1] / lum(all0) * 0.98);
        break;
    case Check::MoreSaturated:
        EXPECT_GT(saturation(out), saturation(in) * 1.05);
        break;
    case Check::Grey:
        // Two comparisons cover the three channels: if red and blue each stay within 0.002 of
        // green, they are within 0.004 of each other.
        EXPECT_LT((out.extract_band(0) - out.extract_band(1)).abs().max(), 2e-3);
        EXPECT_LT((out.extract_band(1) - out.extract_band(2)).abs().max(), 2e-3);
        break;
    case Check::Unchanged:
        EXPECT_LT(maxDifference(out, in), 3e-3);
        break;
    case Check::Changed:
        // Asks for a clear difference without a direction, for effects such as rotation or
        // distortion that move pixels rather than shift a tone. The bound sits well above the
        // 0.003 that still counts as unchanged.
        EXPECT_GT(maxDifference(out, in), 0.02);
        break;
    case Check::ContrastUp:
    case Check::ContrastDown: {
        // Contrast is the ratio of the bottom right block to the top left one, so a uniform gain
        // cancels. With blocks at 0.8 and 0.1 the ratio is 8: contrast up must exceed 8.8,
        // contrast down must fall below 7.2.
        const double before = lum(meanOf(in, kBottomRight)) / lum(meanOf(in, kTopLeft));
        const double after = lum(meanOf(out, kBottomRight)) / lum(meanOf(out, kTopLeft));
        if (c.check == Check::ContrastUp)
            EXPECT_GT(after, before * 1.1);
        else
            EXPECT_LT(after, before * 0.9);
        break;
    }
    case Check::BrighterDark:
        EXPECT_GT(lum(meanOf(out, kTopLeft)), lum(meanOf(in, kTopLeft)) * 1.05);
        break;
    case Check::DarkerDark:
        EXPECT_LT(lum(meanOf(out, kCorner)), lum(meanOf(in, kCorner)) * 0.97);
        break;
    case Check::DarkerBright:
        EXPECT_LT(lum(meanOf(out, kBottomRight)), lum(meanOf(in, kBottomRight)) * 0.95);
        break;
    case Check::DarkerTop:
        // Each band is divided by its own input first, which removes the picture's own gradient,
        // and then the gains are compared. Gains of 0.4 at the top and 1.0 at the bottom pass (0.4
        // < 0.9); darkening the whole picture by half does not (0.5 against 0.45).
        EXPECT_LT(lum(meanOf(out, kTop)) / lum(meanOf(in, kTop)), 0.9 * lum(meanOf(out, kBottom)) / lum(meanOf(in, kBottom)));
        break;
    case Check::BrighterCentre:
        // Compares gains as the top band check does. The corner measured is the top left one
        // alone, here and in the two checks below.
        EXPECT_GT(lum(meanOf(out, kCentre)) / lum(meanOf(in, kCentre)), 1.1 * lum(meanOf(out, kCorner)) / lum(meanOf(in, kCorner)));
        break;
    case Check::DarkerCorners:
        EXPECT_LT(lum(meanOf(out, kCorner)) / lum(meanOf(in, kCorner)), 0.95 * lum(meanOf(out, kCentre)) / lum(meanOf(in, kCentre)));
        break;
    case Check::BrighterCorners:
        // Also serves the vignette whose centre is moved to the top left: the measured corner then
        // lies at its bright middle, and the picture's centre is in the falloff.
        EXPECT_GT(lum(meanOf(out, kCorner)) / lum(meanOf(in, kCorner)), 1.05 * lum(meanOf(out, kCentre)) / lum(meanOf(in, kCentre)));
        break;
    case Check::MoreDetail:
        EXPECT_GT(detail(out), detail(in) * 1.1);
        break;
    case Check::LessDetail:
        EXPECT_LT(detail(out), detail(in) * 0.9);
        break;
    case Check::ShiftedLeft:
        // Output column x must equal input column x + 10, matching the OffsetX of the clone case.
        // Columns 0 to 75 are compared with 10 to 85, which stays clear of the right edge, where
        // the shifted source would lie outside the picture.
        EXPECT_LT(maxDifference(out.extract_area(0, 0, W - 20, H), in.extract_area(10, 0, W - 20, H)), 2e-3);
        break;
    }
}

// The table is built on the first call and then shared, so the reference stays valid for the whole
// run.
const std::vector<Case>& cases()
{
    using V = vesk::ParamValues;
    using L = std::vector<double>;
    // Values a row leaves out take the effect's defaults, so a row sets what it needs to isolate
    // its direction: the inner light case puts Amount at 0 to keep edge darkening out of the
    // result. In the curve rows a leading number is followed by x, y pairs; the identity runs
    // through (0.5, 0.5), and lifting that middle point to 0.7 brightens. Detail checks need a
    // picture with grain. Dodge and burn need Overlay, under which a light value brightens and a
    // dark one darkens.
    static const std::vector<Case> all = {
        {"ExposurePlusOneDoubles", ids::exposure, V{{"Exposure", 1.0}}, Check::Doubles},
        {"ExposureMinusOneDarkens", ids::exposure, V{{"Exposure", -1.0}}, Check::Darker},
        {"ContrastUpSpreadsTones", ids::contrast, V{{"Contrast", 60.0}}, Check::ContrastUp},
        {"ContrastDownNarrowsTones", ids::contrast, V{{"Contrast", -60.0}}, Check::ContrastDown},
        {"HighlightsDownDarkenBrightPart", ids::highlights, V{{"Highlights", -80.0}}, Check::DarkerBright},
        {"ShadowsUpLiftDarkPart", ids::highlights, V{{"Shadows", 80.0}}, Check::BrighterDark},
        {"LocalShadowsUpLiftDarkPart", ids::highlightsHDR, V{{"Shadows", 80.0}, {"Radius", 5.0}}, Check::BrighterDark},
        {"WhitesUpBrighten", ids::blackWhite, V{{"Whites", 80.0}}, Check::Brighter},
        {"BlacksDownDarkenShadows", ids::blackWhite, V{{"Blacks", -80.0}}, Check::DarkerDark},
        {"TemperatureUpWarms", ids::whiteBalance, V{{"Temperature", 60.0}}, Check::Warmer},
        {"TintUpTakesGreen", ids::whiteBalance, V{{"Tint", 60.0}}, Check::LessGreen},
        {"LowKelvinCools", ids::rawWhiteBalance, V{{"Temperature", 3000.0}}, Check::Cooler},
        {"DevelopExposureBrightens", ids::developCommon, V{{"Exposure", 1.0}}, Check::Brighter},
        {"DevelopRawHighKelvinWarms", ids::developCommonRaw, V{{"Temperature", 9000.0}}, Check::Warmer},
        {"DevelopClarityAddsDetail", ids::developCommon, V{{"Clarity", 90.0}}, Check::MoreDetail, Picture::Noisy},
        {"SaturationMinimumGivesGrey", ids::saturation, V{{"Saturation", -100.0}}, Check::Grey},
        {"SaturationUpSaturates", ids::saturation, V{{"Saturation", 50.0}}, Check::MoreSaturated},
        {"VibranceUpSaturates", ids::saturation, V{{"Vibrance", 60.0}}, Check::MoreSaturated},
        {"IdentityCurveChangesNothing", ids::curve, V{{"RGB", L{0.5, 0, 0, 0.5, 0.5, 1, 1}}}, Check::Unchanged},
        {"RaisedCurveBrightens", ids::curve, V{{"RGB", L{0.5, 0, 0, 0.5, 0.7, 1, 1}}}, Check::Brighter},
        {"RaisedRedCurveWarms", ids::curve, V{{"Red", L{0.5, 0, 0, 0.5, 0.75, 1, 1}}}, Check::Warmer},
        {"ChannelMixGivesGrey", ids::bwChannels, V{}, Check::Grey},
        {"WarmHighlightTone", ids::splitToning, V{{"HighlightsSaturation", 80.0}, {"HighlightsHue", 30.0}}, Check::Warmer},
        {"BiColorTintsTopAndBottom", ids::biColor, V{{"Amount", 80.0}}, Check::Changed},
        {"WarmPhotoFilterWarms", ids::photoFilter, V{{"Amount", 60.0}}, Check::Warmer},
        {"VignetteDarkensCorners", ids::vignette, V{{"Amount", -60.0}}, Check::DarkerCorners},
        {"VignetteInnerLightBrightensCentre", ids::vignette, V{{"Amount", 0.0}, {"Inner Light", 80.0}}, Check::BrighterCentre},
        {"VignetteCentredOnTopLeftByItsOffsets", ids::vignette, V{{"Amount", -60.0}, {"Offset X", -100.0}, {"Offset Y", -100.0}},
         Check::BrighterCorners},
        {"GraduatedDarkensTop", ids::graduated, V{{"Exposure", -1.5}}, Check::DarkerTop},
        {"GraduatedHDRDarkensTop", ids::graduatedHDR, V{{"Exposure", -1.5}}, Check::DarkerTop},
        {"NeutralDensityDarkensTop", ids::graduatedND, V{{"Density", 2.0}}, Check::DarkerTop},
        {"RadialBrightensCentre", ids::radial, V{{"Exposure", 1.0}}, Check::BrighterCentre},
        {"StructureAddsDetail", ids::structure, V{{"Amount", 80.0}}, Check::MoreDetail, Picture::Noisy},
        {"StructureHDRAddsDetail", ids::structureHDR, V{{"Amount", 80.0}}, Check::MoreDetail, Picture::Noisy},
        {"DenoiseToolRemovesNoise", ids::brennic, V{{"DullParameter", 90.0}}, Check::LessDetail, Picture::Noisy},
        {"DenoiseRemovesNoise", ids::denoise, V{{"Luminance", 90.0}}, Check::LessDetail, Picture::Noisy},
        {"LaplacianDenoiseRemovesNoise", ids::denoiseLaplacian, V{{"Amount", 90.0}}, Check::LessDetail, Picture::Noisy},
        {"SharpenAddsDetail", ids::sharpen, V{{"Amount", 150.0}}, Check::MoreDetail, Picture::Noisy},
        {"DetailsAddDetail", ids::details, V{{"Amount", 80.0}}, Check::MoreDetail, Picture::Noisy},
        {"SkinSoftenerSmoothsSkin", ids::skinSoftener, V{{"Amount", 100.0}}, Check::LessDetail, Picture::Skin},
        {"SkyEnhancerDeepensSky", ids::skyEnhancer, V{{"Amount", 100.0}}, Check::Darker, Picture::Sky},
        {"SunRaysBrighten", ids::sunLightRays, V{{"Amount", 80.0}}, Check::Brighter},
        {"DodgeLightensUnderOverlay", ids::dodgeBurn, V{{"A", 1.0}}, Check::Brighter, Picture::Ramp, vesk::BlendMode::Overlay},
        {"BurnDarkensUnderOverlay", ids::dodgeBurn, V{{"A", 0.0}}, Check::Darker, Picture::Ramp, vesk::BlendMode::Overlay},
        {"LensVignetteBrightensCorners", ids::lensCorrection, V{{"Vignette", 80.0}}, Check::BrighterCorners},
        {"LensDistortionMovesPixels", ids::lensCorrection, V{{"Distortion", 60.0}}, Check::Changed},
        {"DefringeGreysFringes", ids::lensCorrection, V{{"DefringeOn", 10.0}, {"ChromaticAberrationOn", 10.0}}, Check::Changed, Picture::Noisy},
        {"TransformRotates", ids::transform, V{{"Rotate", 10.0}}, Check::Changed},
        {"KeystoneMovesPixels", ids::transform, V{{"Vertical", 60.0}}, Check::Changed},
        {"CloneOffsetShifts", ids::cloneOffset, V{{"OffsetX", 10.0}}, Check::ShiftedLeft},
    };
    return all;
}

// Runs once per table row, with the row as its parameter.
class EffectDirection : public VeskTest, public ::testing::WithParamInterface<Case> {};

TEST_P(EffectDirection, MovesTheImageAsItsParametersSay)
{
    const Case& c = GetParam();
    // An unregistered id stops the test here with its name, instead of surfacing later as a
    // confusing picture difference.
    ASSERT_NE(vesk::EffectRegistry::find(c.effect), nullptr) << c.effect;
    const VImage in = pictureOf(c.picture);
    vesk::Stack stack = singleEffect(c.effect, c.values);
    // The blend belongs to the layer, not the effect, so it is set on the single layer before the
    // stack is rendered.
    stack.layers[0].blend = c.blend;
    verify(c, in, applyStack(in, stack));
}

// The row's name becomes the last part of the test's name. GoogleTest wants these unique and made
// of letters, digits and underscores, so a new row cannot use spaces or repeat a name.
INSTANTIATE_TEST_SUITE_P(AllEffects, EffectDirection, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

class GradientLine : public VeskTest {};

// The shifts place the line at a point of the image, in percent from its left and top edges.
TEST_F(GradientLine, PassesThroughThePointTheShiftsName)
{
    // The two rectangles lie on either side of the expected line and must not touch the transition
    // itself.
    struct Line {
        double rotation, horizontalShift, verticalShift;
        QRect darkened, untouched;
    };
    // Each rectangle stops 4 pixels short of the line. A vertical shift of 25 puts it at y = 16:
    // rows 0 to 11 must be dark, rows 20 to 63 untouched. At rotation 90 a horizontal shift of 25
    // puts it at x = 24 with the dark side on the right, and -90 swaps the sides. The other shift
    // stays at 50, as it merely slides the point along the line.
    const std::vector<Line> lines = {
        {0, 50, 25, QRect(0, 0, W, H / 4 - 4), QRect(0, H / 4 + 4, W, H - H / 4 - 4)},
        {0, 50, 75, QRect(0, 0, W, 3 * H / 4 - 4), QRect(0, 3 * H / 4 + 4, W, H / 4 - 4)},
        {90, 25, 50, QRect(W / 4 + 4, 0, W - W / 4 - 4, H), QRect(0, 0, W / 4 - 4, H)},
        {-90, 25, 50, QRect(0, 0, W / 4 - 4, H), QRect(W / 4 + 4, 0, W - W / 4 - 4, H)},
    };
    const VImage in = syntheticLinear(W, H);
    for (const Line& l : lines) {
        SCOPED_TRACE(testing::Message() << l.rotation << " " << l.horizontalShift << " " << l.verticalShift);
        // A Blend of 0 keeps the transition narrow enough that 4 pixels from the line the effect
        // is either fully there or absent.
        const VImage out = applyStack(in, singleEffect(ids::graduatedND, {{"Density", 2.0}, {"Blend", 0.0}, {"Rotation", l.rotation},
                                                                          {"HorizontalShift", l.horizontalShift},
                                                                          {"VerticalShift", l.verticalShift}}));
        EXPECT_LT(lum(meanOf(out, l.darkened)), 0.3 * lum(meanOf(in, l.darkened)));
        // The far side is compared pixel by pixel rather than by its mean, so a faint tail of the
        // gradient cannot hide in an average.
        EXPECT_LT(maxDifference(out.extract_area(l.untouched.x(), l.untouched.y(), l.untouched.width(), l.untouched.height()),
                                in.extract_area(l.untouched.x(), l.untouched.y(), l.untouched.width(), l.untouched.height())),
                  2e-3);
    }
}

// The colour switches are on when their whole-number part is not zero: panels write 10, presets 1.
TEST_F(GradientLine, BiColorSwitchesCountTheirWholeNumberPart)
{
    const VImage in = syntheticLinear(W, H);
    // The bottom colour is off throughout, so the result depends on the top switch alone.
    auto withTop = [&](double on) {
        return applyStack(in, singleEffect(ids::biColor, {{"Amount", 100.0}, {"TopColorEnabled", on}, {"BottomColorEnabled", 0.0}}));
    };
    EXPECT_LT(maxDifference(withTop(1), withTop(10)), 1e-4);
    // 0.5 is not zero but its whole-number part is, so the switch counts as off and the picture
    // comes back as it was.
    EXPECT_LT(maxDifference(withTop(0.5), in), 1e-4);
    // Without this the first comparison would also hold for a top colour that never does anything.
    EXPECT_GT(maxDifference(withTop(1), in), 0.02);
}

class EffectTables : public VeskTest {};

// Walks the registry itself, so a newly registered effect is covered without touching this test.
TEST_F(EffectTables, EveryTableIsWellFormed)
{
    for (const vesk::EffectDef* def : vesk::EffectRegistry::all()) {
        SCOPED_TRACE(def->id);
        EXPECT_FALSE(def->name.empty());
        EXPECT_NE(def->apply, nullptr);
        // Fresh for each effect: two effects may share a parameter id such as "Amount", one effect
        // may not list it twice.
        std::set<std::string> seen;
        for (const vesk::ParamDef& p : def->params) {
            EXPECT_TRUE(seen.insert(p.id).second) << "duplicate " << p.id;
            // The default must lie within the hard limits, and the visible range may be narrower
            // than those limits but not reach past them.
            EXPECT_LE(p.min, p.def) << p.id;
            EXPECT_LE(p.def, p.max) << p.id;
            EXPECT_LE(p.min, p.visibleMin) << p.id;
            EXPECT_LE(p.visibleMax, p.max) << p.id;
        }
    }
}

TEST_F(EffectTables, ParametersThePanelsReadExist)
{
    // A minimum, not the full table: parameters beyond these do not fail the test. Spelling, case
    // and spaces count, as in "Vignette Size".
    const std::vector<std::pair<const char*, std::vector<const char*>>> expected = {
        {ids::highlights, {"Highlights", "Whites", "Shadows", "Blacks"}},
        {ids::developCommon, {"Temperature", "Tint", "Exposure", "Contrast", "Highlights", "Whites", "Shadows", "Blacks", "Clarity"}},
        {ids::developCommonRaw, {"Temperature", "Tint", "Texture"}},
        {ids::lutMapping, {"Texture", "Amount", "Zoom", "Contrast", "Saturation"}},
        {ids::photoFilter, {"Amount", "Hue", "Saturation", "PreserveLuminosity"}},
        {ids::biColor, {"HueTop", "SaturationTop", "LightnessTop", "HueBottom", "SaturationBottom", "LightnessBottom",
                        "TopColorEnabled", "BottomColorEnabled", "Preset", "Amount", "Rotation", "HorizontalShift",
                        "VerticalShift", "Blend"}},
        {ids::graduated, {"Rotation", "HorizontalShift", "VerticalShift", "Blend"}},
        {ids::graduatedND, {"Rotation", "HorizontalShift", "VerticalShift", "Blend"}},
        {ids::vignette, {"DarkMode", "Amount", "Vignette Size", "Roundness", "Feather", "Inner Light", "CropMode", "Offset X", "Offset Y"}},
        {ids::splitToning, {"Amount", "HighlightsHue", "HighlightsSaturation", "ShadowsHue", "ShadowsSaturation", "Balance"}},
        {ids::sunLightRays, {"X", "Y"}},
        {ids::skinSoftener, {"Amount", "Additional colors"}},
        {ids::textureOverlay, {"Texture", "Amount", "Zoom", "KeepAspectRatio", "FlipH", "FlipV"}},
        {ids::lensCorrection, {"DefringeOn", "ChromaticAberrationOn", "AutoLensCorrectionOn", "Distortion", "Vignette", "Vignette Midpoint"}},
        {ids::transform, {"Vertical", "Horizontal", "Rotate", "Aspect", "Scale", "OffsetX", "OffsetY"}},
        {ids::brennic, {"DullParameter"}},
        {ids::dodgeBurn, {"A"}},
    };
    for (const auto& [id, params] : expected) {
        const vesk::EffectDef* def = vesk::EffectRegistry::find(id);
        // Fatal, because the loop below reads through the pointer.
        ASSERT_NE(def, nullptr) << id;
        for (const char* p : params)
            EXPECT_TRUE(std::any_of(def->params.begin(), def->params.end(), [&](const auto& d) { return d.id == p; }))
                << id << " lacks " << p;
    }
}

// Both white balances offer the same presets, the first restoring the defaults; the others give the
// temperature as a slider position (-100..100, never Kelvin) and the tint on the engine's scale.
TEST_F(EffectTables, WhiteBalancePresetsGiveSliderPositionsAndTints)
{
    // The raw effect takes Kelvin as a parameter value, as the 3000 and 9000 cases above show for
    // raw, yet its presets must still stay on the slider scale.
    for (const char* id : {ids::whiteBalance, ids::rawWhiteBalance}) {
        SCOPED_TRACE(id);
        const vesk::EffectDef* def = vesk::EffectRegistry::find(id);
        ASSERT_NE(def, nullptr);
        std::vector<std::string> names;
        for (const vesk::PresetDef& p : def->presets) {
            names.push_back(p.name);
            // These two entries carry no values and must leave the loop body before the indexing
            // below.
            if (p.name == "As Shot" || p.name == "separator") {
                EXPECT_TRUE(p.values.empty()) << p.name;
                continue;
            }
            // Fatal, since both entries are read by position next: temperature first, then tint.
            ASSERT_EQ(p.values.size(), 2u) << p.name;
            EXPECT_EQ(p.values[0].first, "Temperature");
            EXPECT_EQ(p.values[1].first, "Tint");
            EXPECT_GE(p.values[0].second, -100) << p.name;
            // A Kelvin figure such as 5500 would fail here.
            EXPECT_LE(p.values[0].second, 100) << p.name;
            EXPECT_LE(std::abs(p.values[1].second), 150) << p.name;
        }
        // Compared as a whole, so the order of the presets counts as well as their names.
        const std::vector<std::string> expected = {"As Shot", "separator", "Daylight", "Cloudy", "Shade", "Tungsten", "Fluorescent", "Flash"};
        EXPECT_EQ(names, expected);
    }
}

TEST_F(EffectTables, OutOfRangeAndWrongTypeValuesFallBackToTheTable)
{
    const vesk::EffectDef* def = vesk::EffectRegistry::find(ids::exposure);
    ASSERT_NE(def, nullptr);
    // Too large a number is cut to the nearest limit, 5, rather than replaced by the default.
    EXPECT_DOUBLE_EQ(vesk::paramNumber(*def, {{"Exposure", 99.0}}, "Exposure"), 5.0);
    // NaN needs its own handling, since it compares false with both limits and would slip through
    // a plain clamp; the default 0 takes its place.
    EXPECT_DOUBLE_EQ(vesk::paramNumber(*def, {{"Exposure", std::nan("")}}, "Exposure"), 0.0);
    EXPECT_DOUBLE_EQ(vesk::paramNumber(*def, {{"Exposure", std::string("x")}}, "Exposure"), 0.0);
}

// Builds one layer with a known effect, an unknown one and a sublayer, then expects the layer's
// own effects to be reported before those of the sublayer.
TEST_F(EffectTables, UnknownEffectsAndParametersOfAStackAreListedInOrder)
{
    vesk::Stack stack = singleEffect(ids::exposure, {{"Exposure", 1.0}, {"Brightness", 2.0}});
    stack.layers[0].effects.push_back({"VESKNoSuchEffect", true, {{"Amount", 1.0}}});
    vesk::LayerState sub;
    sub.effects.push_back({ids::contrast, true, {{"Contrast", 10.0}, {"Gamma", 1.0}}});
    stack.layers[0].sublayers.push_back(sub);
    // An unknown effect yields one entry with an empty parameter name, and its "Amount" is not
    // listed separately. Known parameters, here "Exposure" and "Contrast", do not appear.
    const std::vector<vesk::UnknownIdentifier> expected = {
        {ids::exposure, "Brightness"}, {"VESKNoSuchEffect", ""}, {ids::contrast, "Gamma"}};
    EXPECT_EQ(vesk::unknownIdentifiers(stack), expected);
    EXPECT_TRUE(vesk::unknownIdentifiers(singleEffect(ids::exposure, {{"Exposure", 1.0}})).empty());
}

class TextureOverlayEffect : public VeskTest {};

TEST_F(TextureOverlayEffect, BlendsTheFileAndIgnoresAMissingOne)
{
    // Must outlive the renders below, as its destructor deletes the texture.
    QTemporaryDir dir;
    const QString path = dir.filePath("texture.png");
    // Divides the column number by 4 and drops the fraction; the lowest bit then picks black or
    // white. Column 13 gives 3, which is odd, so it becomes 255. The stripes are 4 pixels wide.
    VImage stripes = (VImage::xyz(40, 40).extract_band(0) / 4.0).floor().cast(VIPS_FORMAT_UCHAR);
    ((stripes.boolean_const(VIPS_OPERATION_BOOLEAN_AND, {1}) * 255).cast(VIPS_FORMAT_UCHAR))
        .pngsave(path.toUtf8().constData());
    const VImage in = syntheticLinear(W, H);
    const VImage out = applyStack(in, singleEffect(ids::textureOverlay, {{"Texture", path.toStdString()}, {"Amount", 100.0}}));
    EXPECT_GT(maxDifference(out, in), 0.05);
    // A path to a file that does not exist must leave the picture as it was, not fail the render.
    const VImage missing = applyStack(in, singleEffect(ids::textureOverlay, {{"Texture", dir.filePath("none.png").toStdString()}}));
    EXPECT_LT(maxDifference(missing, in), 1e-3);
}

} // namespace
