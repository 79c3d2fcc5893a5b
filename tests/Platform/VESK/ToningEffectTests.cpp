// The toning, vignette, skin and sky effects' own parameters: split toning's amount, the vignette's
// style and the frame it follows, colours picked to be left alone, and the sky detection.
#include "VeskTestSupport.h"

#include "vesk/EffectIDs.h"
#include "vesk/SkyDetection.h"

#include <QImage>
#include <QPainter>

namespace {

using namespace vesktest;
using vips::VImage;
namespace ids = vesk::ids;

constexpr int W = 96, H = 64;

double lum(const Rgb& c) { return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]; }

class ToningEffects : public VeskTest {};

TEST_F(ToningEffects, SplitToningAmountScalesBothTints)
{
    const VImage in = syntheticLinear(W, H);
    const vesk::ParamValues tinted{{"HighlightsSaturation", 80.0}, {"ShadowsSaturation", 80.0}};
    auto with = [&](double amount) {
        vesk::ParamValues v = tinted;
        v["Amount"] = amount;
        return applyStack(in, singleEffect(ids::splitToning, v));
    };
    EXPECT_LT(maxDifference(with(0), in), 1e-4);
    const double half = maxDifference(with(50), in), full = maxDifference(with(100), in);
    EXPECT_GT(half, 0.01);
    EXPECT_GT(full, half * 1.5);
}

// Dark mode changes exposure at the edges (a black picture stays black); otherwise the edges fade
// to black or white like paint (so a black picture's edges turn light for a positive amount).
TEST_F(ToningEffects, VignetteStyleChoosesExposureOrPaint)
{
    const VImage black = flatLinear(W, H, {0, 0, 0});
    const QRect corner(0, 0, 8, 8);
    const VImage exposure = applyStack(black, singleEffect(ids::vignette, {{"Amount", 80.0}, {"DarkMode", 10.0}}));
    const VImage paint = applyStack(black, singleEffect(ids::vignette, {{"Amount", 80.0}, {"DarkMode", 0.0}}));
    EXPECT_LT(lum(meanOf(exposure, corner)), 1e-4);
    EXPECT_GT(lum(meanOf(paint, corner)), 0.3);
    EXPECT_LT(lum(meanOf(paint, QRect(W / 2 - 4, H / 2 - 4, 8, 8))), 0.05);
}

// In crop mode 0 the vignette follows the crop frame: its corners darken most, even when they lie
// in the middle of the uncropped picture; in crop mode 10 it follows the whole picture.
TEST_F(ToningEffects, VignetteFollowsTheCropFrameOrTheWholePicture)
{
    const VImage in = flatLinear(W, H, {0.5, 0.5, 0.5});
    auto render = [&](double cropMode) {
        vesk::Stack stack = singleEffect(ids::vignette, {{"Amount", -80.0}, {"CropMode", cropMode}, {"Feather", 10.0}});
        stack.crop = {0, 0, W / 2.0, H / 2.0};   // the top-left quarter
        return applyStack(in, stack);
    };
    const QRect cropCorner(W / 2 - 5, H / 2 - 5, 4, 4);   // the crop's bottom-right corner, the picture's middle
    const VImage cropped = render(0), whole = render(10);
    EXPECT_LT(lum(meanOf(cropped, cropCorner)), 0.8 * lum(meanOf(whole, cropCorner)));
    EXPECT_LT(lum(meanOf(whole, QRect(W - 5, H - 5, 4, 4))), 0.8 * lum(meanOf(whole, cropCorner)));
}

// Picked colours come as four numbers each: included (1) or not (0), then the colour.
TEST_F(ToningEffects, SkinSoftenerLeavesExcludedColoursAlone)
{
    VImage noise = VImage::gaussnoise(W, H, VImage::option()->set("sigma", 0.03)->set("mean", 0.0)->set("seed", 7));
    const VImage skin = (flatLinear(W, H, {0.6, 0.33, 0.22}) + noise).copy_memory();
    // The skin colour as sRGB.
    const std::vector<double> skinColour{0.8, 0.6, 0.5};
    auto detailChange = [&](std::vector<double> picks) {
        const VImage out = applyStack(skin, singleEffect(ids::skinSoftener, {{"Amount", 100.0}, {"Additional colors", picks}}));
        return maxDifference(out, skin);
    };
    const double softened = detailChange({});
    const double excluded = detailChange({0, skinColour[0], skinColour[1], skinColour[2]});
    EXPECT_GT(softened, 0.02);
    EXPECT_LT(excluded, softened * 0.5);
}

TEST_F(ToningEffects, SkyIsFoundInBlueTopsOnly)
{
    struct Picture {
        const char* name;
        QColor top, bottom;
        bool sky;
    };
    const std::vector<Picture> pictures = {
        {"BlueSkyOverGrass", QColor(90, 150, 230), QColor(60, 120, 40), true},
        {"GreyWall", QColor(128, 128, 128), QColor(110, 110, 110), false},
        {"RedSunset", QColor(230, 90, 40), QColor(40, 30, 30), false},
    };
    for (const Picture& p : pictures) {
        SCOPED_TRACE(p.name);
        QImage picture(120, 80, QImage::Format_RGB32);
        QPainter painter(&picture);
        painter.fillRect(0, 0, 120, 40, p.top);
        painter.fillRect(0, 40, 120, 40, p.bottom);
        painter.end();
        EXPECT_EQ(vesk::hasSky(vesk::fromQImage(picture)), p.sky) << vesk::skyShare(vesk::fromQImage(picture));
    }
    EXPECT_FALSE(vesk::hasSky(vesk::Picture()));
}

} // namespace
