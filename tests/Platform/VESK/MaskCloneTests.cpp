// Masks (strokes, fills, gradients, luminosity, lasso, previews), clone layers and erase.
#include "VeskTestSupport.h"

#include "vesk/Clone.h"
#include "vesk/EffectIDs.h"

#include <cmath>
#include <numeric>

namespace {

using namespace vesktest;
using vips::VImage;
namespace ids = vesk::ids;

class Masks : public VeskTest {};

// Returns int so that the expectations compare and print plain numbers.
int at(const vesk::MaskBuffer& m, int x, int y) { return m.at(x, y); }
// Mean mask value as a fraction of full: 1600 of 10000 pixels at 255 give 0.16. The sum starts
// from 0.0 to add up as double, and a mask without pixels would divide zero by zero.
double coverage(const vesk::MaskBuffer& m)
{
    const std::vector<unsigned char> pixels = m.pixels();
    return std::accumulate(pixels.begin(), pixels.end(), 0.0) / (255.0 * pixels.size());
}

// A horizontal stroke at height y, with points as fractions of the mask. The radius is a fraction
// of the shorter side: 0.1 is 5 pixels on a 100 x 50 mask, so a stroke at 0.5 covers rows 20 to
// 29.
vesk::BrushStroke across(double y, double opacity = 1, double softness = 0, bool erase = false)
{
    vesk::BrushStroke s;
    s.points = {{0.1, y, 1}, {0.5, y, 1}, {0.9, y, 1}};
    s.radius = 0.1;
    s.opacity = opacity;
    s.softness = softness;
    s.erase = erase;
    return s;
}

TEST_F(Masks, StrokePaintsAlongItsPathAndEraseTakesItBack)
{
    auto blank = vesk::makeMask(100, 50);
    auto painted = vesk::paintStroke(*blank, across(0.5));
    EXPECT_EQ(at(*painted, 50, 25), 255);
    EXPECT_EQ(at(*painted, 50, 2), 0);
    EXPECT_EQ(at(*blank, 50, 25), 0) << "the input mask is never changed";
    auto erased = vesk::paintStroke(*painted, across(0.5, 1, 0, true));
    EXPECT_EQ(at(*erased, 50, 25), 0);
}

// Within a stroke a pixel takes the largest coverage of its dabs, not their sum, so half opacity
// gives 255 * 0.5, about 128, however many dabs overlap. Pressure multiplies opacity: 0.25 gives
// about 64. A separate stroke starts from the result of the one before: 128 + (255 - 128) * 0.5 is
// about 191.
TEST_F(Masks, OverlappingDabsOfOneStrokeNeverExceedItsOpacityOrPressure)
{
    auto half = vesk::paintStroke(*vesk::makeMask(100, 50), across(0.5, 0.5));
    EXPECT_NEAR(at(*half, 50, 25), 128, 1);
    vesk::BrushStroke light = across(0.5);
    for (auto& p : light.points)
        p.pressure = 0.25;
    EXPECT_NEAR(at(*vesk::paintStroke(*vesk::makeMask(100, 50), light), 50, 25), 64, 1);
    // A second stroke builds up towards full.
    EXPECT_NEAR(at(*vesk::paintStroke(*half, across(0.5, 0.5)), 50, 25), 191, 1);
}

TEST_F(Masks, SoftBrushFadesTowardsItsEdge)
{
    // With softness 1 the falloff starts at the centre. Row 25 lies half a pixel from the path and
    // stays near 248, row 29 is 4.5 pixels away and drops to about 7, and row 31 is beyond the
    // 5-pixel radius.
    auto soft = vesk::paintStroke(*vesk::makeMask(100, 50), across(0.5, 1, 1));
    EXPECT_GT(at(*soft, 50, 25), 200);
    EXPECT_GT(at(*soft, 50, 25), at(*soft, 50, 29));
    
    EXPECT_EQ(at(*soft, 50, 31), 0);
}

TEST_F(Masks, FillClearInvertDensityAndFeather)
{
    // The radius here is 4 pixels, so the hard stroke fills rows 16 to 23 and row 27 is still
    // empty before feathering.
    auto m = vesk::paintStroke(*vesk::makeMask(60, 40), across(0.5));
    // Exact comparison works because the sum and the divisor are the same whole number, 255 *
    // 2400.
    EXPECT_EQ(coverage(*vesk::fillMask(*m, 255)), 1.0);
    EXPECT_EQ(coverage(*vesk::fillMask(*m, 0)), 0.0);
    EXPECT_NEAR(coverage(*vesk::invertMask(*m)), 1 - coverage(*m), 1e-9);
    EXPECT_NEAR(at(*vesk::maskWithDensity(*m, 0.5), 30, 20), 128, 1);
    auto feathered = vesk::featherMask(*m, 6);
    EXPECT_GT(at(*feathered, 30, 27), at(*m, 30, 27));   // just outside the hard edge
    EXPECT_LT(at(*feathered, 30, 24), 255);
}

TEST_F(Masks, GradientsRunFromFullToNone)
{
    // The ramp runs from row 20 to row 80. Rows 5 and 95 lie beyond its ends and must hold the end
    // values, while row 50 is halfway.
    auto linear = vesk::linearGradientMask(40, 100, {0.5, 0.2}, {0.5, 0.8});
    EXPECT_EQ(at(*linear, 20, 5), 255);
    EXPECT_EQ(at(*linear, 20, 95), 0);
    EXPECT_NEAR(at(*linear, 20, 50), 128, 8);
    auto radial = vesk::radialGradientMask(100, 100, {0.5, 0.5}, {0.3, 0.3}, 0.5);
    EXPECT_EQ(at(*radial, 50, 50), 255);
    EXPECT_EQ(at(*radial, 2, 2), 0);
    // Passing false swaps inside and outside, so the centre becomes empty.
    EXPECT_EQ(at(*vesk::radialGradientMask(100, 100, {0.5, 0.5}, {0.3, 0.3}, 0.5, false), 50, 50), 0);
}

TEST_F(Masks, RadialGradientTurnsItsEllipse)
{
    // A long, hard-edged ellipse (half axes 40 and 10 pixels) at the centre of a 100 x 100 mask:
    // a point 30 pixels out lies inside it only along the turned long axis.
    struct Case {
        const char* name;
        double rotation;
        QPoint inside, outside;
    };
    // A quarter turn in radians, since the arc cosine of 0 is half of pi.
    const double quarter = std::acos(0.0);
    // Because y grows downwards, a positive turn is clockwise on screen. The diagonal points are
    // 21 pixels off in x and y, about 30 from the centre: within the half axis of 40, but well
    // past that of 10.
    const Case cases[] = {
        {"unturned", 0, {80, 50}, {50, 80}},
        {"a quarter turn", quarter, {50, 80}, {80, 50}},
        {"an eighth turn runs down and right", quarter / 2, {71, 71}, {29, 71}},
        {"minus an eighth runs up and right", -quarter / 2, {71, 29}, {71, 71}},
        {"a half turn is the unturned one", 2 * quarter, {20, 50}, {50, 20}},
    };
    for (const Case& c : cases) {
        auto mask = vesk::radialGradientMask(100, 100, {0.5, 0.5}, {0.4, 0.1}, 0, true, c.rotation);
        EXPECT_EQ(at(*mask, c.inside.x(), c.inside.y()), 255) << c.name;
        EXPECT_EQ(at(*mask, c.outside.x(), c.outside.y()), 0) << c.name;
        // The centre stays covered at each angle, so the ellipse turns about its own centre and
        // not about a corner of the mask.
        EXPECT_EQ(at(*mask, 50, 50), 255) << c.name;
    }
}

TEST_F(Masks, LuminosityMaskSelectsItsToneRange)
{
    // Green (most of luminance) rises from top to bottom.
    auto source = sourceOf(syntheticLinear(40, 100));
    auto brights = vesk::luminosityMask(*source, 0.8, 1.0, 0.1);
    ASSERT_TRUE(brights) << brights.error.toStdString();
    EXPECT_EQ(at(**brights.value, 20, 98), 255);
    EXPECT_EQ(at(**brights.value, 20, 2), 0);
}

TEST_F(Masks, LassoPolygonsAddToTheMarking)
{
    // A square of 40 x 40 pixels, 0.16 of the mask. The second polygon adds 60 x 60, or 0.36, and
    // shares 20 x 20 with the first; that 0.04 counts once, which leaves 0.48. Points are in
    // pixels here, not fractions.
    auto first = vesk::addPolygon(*vesk::makeMask(100, 100), {{10, 10}, {50, 10}, {50, 50}, {10, 50}});
    EXPECT_NEAR(coverage(*first), 0.16, 0.005);
    auto second = vesk::addPolygon(*first, {{30, 30}, {90, 30}, {90, 90}, {30, 90}});
    EXPECT_NEAR(coverage(*second), 0.16 + 0.36 - 0.04, 0.005);
    EXPECT_EQ(coverage(*vesk::addPolygon(*first, {{0, 0}, {10, 10}})), coverage(*first)) << "two points are no polygon";
}

TEST_F(Masks, PreviewAndOverlayShowTheMask)
{
    auto m = vesk::addPolygon(*vesk::makeMask(100, 50), {{0, 0}, {50, 0}, {50, 50}, {0, 50}});
    // The 100 x 50 mask is fitted into the square with its proportions kept, giving 50 x 25.
    // Preview columns 5 and 45 therefore show mask columns 10 and 90, one in each half.
    const QImage preview = vesk::toQImage(vesk::maskPreview(*m, QSize(50, 50)));
    EXPECT_EQ(preview.size(), QSize(50, 25));
    EXPECT_GT(qGray(preview.pixel(5, 12)), 250);
    EXPECT_LT(qGray(preview.pixel(45, 12)), 5);
    QImage picture(100, 50, QImage::Format_RGB888);
    picture.fill(Qt::white);
    // At strength 1.0 the colour replaces white completely, so the marked half is exactly red.
    const QImage overlay = vesk::toQImage(vesk::maskOverlay(vesk::fromQImage(picture), *m, {}, {255, 0, 0}, 1.0));
    EXPECT_EQ(overlay.pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(overlay.pixelColor(90, 10), QColor(Qt::white));
}

class CloneAndErase : public VeskTest {};

TEST_F(CloneAndErase, CloneLayerStampsTheSourceWhereItIsPainted)
{
    const VImage in = syntheticLinear(100, 60);
    auto painted = vesk::addPolygon(*vesk::makeMask(100, 60), {{60, 20}, {80, 20}, {80, 40}, {60, 40}});
    vesk::Stack stack;
    // Source point first, then the point it is painted to, both in pixels: the layer reads 50
    // pixels to the left of where it paints.
    stack.layers.push_back(vesk::makeCloneLayer({20, 30}, {70, 30}, painted));
    const VImage out = applyStack(in, stack);
    // Inside the painted square the picture comes from 50 pixels to the left; elsewhere it is unchanged.
    EXPECT_LT(maxDifference(out.extract_area(62, 22, 16, 16), in.extract_area(12, 22, 16, 16)), 2e-3);
    EXPECT_LT(maxDifference(out.extract_area(0, 0, 50, 60), in.extract_area(0, 0, 50, 60)), 2e-3);
}

TEST_F(CloneAndErase, OffsetsLargerThanTheImageRepeatTheEdgeInFullAndRegionRenders)
{
    const int w = 100, h = 60;
    const VImage in = syntheticLinear(w, h);
    auto source = sourceOf(in);
    struct Far {
        double dx, dy;
        QRect edge;   // the row or column every pixel then comes from
    };
    // An output pixel reads from its own position plus the offset, clamped to the picture: x +
    // 100000 ends at column 99 and x - 100000 at column 0.
    for (const Far& c : {Far{1e5, 0, QRect(w - 1, 0, 1, h)}, Far{-1e5, 0, QRect(0, 0, 1, h)},
                         Far{0, 1e5, QRect(0, h - 1, w, 1)}, Far{0, -1e5, QRect(0, 0, w, 1)}}) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        const vesk::Stack stack = singleEffect(ids::cloneOffset, {{"OffsetX", c.dx}, {"OffsetY", c.dy}});
        VImage out;
        ASSERT_NO_THROW(out = applyStack(in, stack));
        const VImage edge = in.extract_area(c.edge.x(), c.edge.y(), c.edge.width(), c.edge.height());
        // Stretches the single row or column over the full size by repeating it, which is the
        // picture the clamped reads should give.
        const VImage expected = edge.embed(0, 0, w, h, VImage::option()->set("extend", VIPS_EXTEND_COPY));
        EXPECT_LT(maxDifference(out, expected), 2e-3);
        vesk::RenderRequest part;
        part.region = QRect(60, 20, 30, 30);
        // Fit size equals region size, so this part is rendered without scaling. Only success is
        // checked, not its pixels.
        part.fitSize = part.region.size();
        EXPECT_TRUE(vesk::render(*source, stack, part));
    }
}

TEST_F(CloneAndErase, EraseFillsTheMarkFromItsSurroundings)
{
    VImage in = flatLinear(80, 60, {0.3, 0.5, 0.2});
    VImage blob = flatLinear(12, 12, {0.9, 0.1, 0.9});
    in = in.insert(blob, 30, 20).copy_memory();
    auto source = sourceOf(in);
    // The marking reaches 2 pixels past the 12 x 12 blob on each side, so just the flat background
    // borders it and the fill has one colour to take up.
    auto marking = vesk::addPolygon(*vesk::makeMask(80, 60), {{28, 18}, {44, 18}, {44, 34}, {28, 34}});
    auto erased = vesk::eraseRegion(*source, {}, *marking);
    ASSERT_TRUE(erased) << erased.error.toStdString();
    const VImage out = (*erased.value)->linear();
    // Measured wholly within the former blob, where red was 0.9 before the erase.
    const Rgb filled = meanOf(out, QRect(32, 22, 8, 8));
    EXPECT_NEAR(filled[0], 0.3, 0.02);
    EXPECT_NEAR(filled[2], 0.2, 0.02);
    EXPECT_LT(maxDifference(out.extract_area(0, 0, 20, 60), in.extract_area(0, 0, 20, 60)), 1e-3);
}

TEST_F(CloneAndErase, EraseRefusesAMarkingOfAnotherSize)
{
    auto source = sourceOf(syntheticLinear(40, 30));
    // A mask of another size must give a failed result; it is not stretched to fit.
    EXPECT_FALSE(vesk::eraseRegion(*source, {}, *vesk::makeMask(10, 10)));
}

TEST_F(CloneAndErase, RasterizedCopyBakesTheStack)
{
    const VImage in = syntheticLinear(40, 30);
    auto source = sourceOf(in);
    // One stop of exposure doubles linear values, hence the comparison with in * 2.0.
    auto copy = vesk::rasterize(*source, singleEffect(vesk::ids::exposure, {{"Exposure", 1.0}}));
    ASSERT_TRUE(copy);
    EXPECT_LT(maxDifference((*copy.value)->linear(), in * 2.0), 2e-3);
    // The baked copy used as a layer's content covers the picture below it, so the result is again
    // twice the original.
    vesk::Stack withContent;
    vesk::LayerState pixels;
    pixels.content = *copy.value;
    withContent.layers.push_back(pixels);
    EXPECT_LT(maxDifference(applyStack(in, withContent), in * 2.0), 2e-3);
}

} // namespace
