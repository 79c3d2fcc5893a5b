// Pixel layers placed by an affine transform: where their pixels land, what shows around them, and
// region renders agreeing with full renders.
#include "VeskTestSupport.h"

#include "vesk/LayerAffine.h"
#include "vesk/Mask.h"

#include <QColor>

#include <cmath>

namespace {

using namespace vesktest;
using vips::VImage;

// Places a two-coloured layer over a plain blue picture and tells from the colour of a pixel
// whether the layer, and which half of it, landed there. The fixture builds the stack and renders
// it; the parameterised tests on top of it vary the transform, the rendered region and the mask.
// The overlay tests skip the renderer and call the mask overlay directly on a grey picture, with
// the same transforms, so that both are held to the same geometry.
class LayerPlacement : public VeskTest {
protected:
    // A blue picture under a layer whose left half is red and right half green.
    static vesk::Stack placedLayer(int w, int h, const vesk::LayerAffine& affine)
    {
        // The right half takes w - w / 2 columns, so the two halves add up to w for an odd width
        // too.
        VImage left = flatLinear(w / 2, h, {0.8, 0.02, 0.02});
        VImage right = flatLinear(w - w / 2, h, {0.02, 0.8, 0.02});
        vesk::LayerState layer;
        layer.id = "ImageLayer";
        // The insert needs "expand", or the canvas would stay as wide as the red half and the
        // green one would be cut off.
        layer.content = std::make_shared<vesk::PlacedContent>(
            sourceOf(left.insert(right, w / 2, 0, VImage::option()->set("expand", true)).copy_memory()), affine);
        vesk::Stack stack;
        stack.layers.push_back(layer);
        return stack;
    }
    // The base picture is w x h, whatever the layer's transform. A failed render gives a null
    // image, whose empty size then stops the caller's size assertion before any pixel is read.
    static QImage render(const vesk::Stack& stack, const vesk::RenderRequest& request, int w, int h)
    {
        auto base = sourceOf(flatLinear(w, h, {0.02, 0.02, 0.8}));
        auto result = vesk::render(*base, stack, request);
        EXPECT_TRUE(result) << result.error.toStdString();
        return result ? vesk::toQImage(*result.value) : QImage();
    }
};

enum class Seen { Red, Green, Blue };

struct PlacementCase {
    const char* name;
    // Read as {a, b, c, d, tx, ty}, taking layer point (x, y) to (a*x + c*y + tx, b*x + d*y + ty).
    // The quarter turn {0, 1, -1, 0, 60, -20} thus gives (60 - y, x - 20): the layer fills columns
    // 20 to 60, and its red half ends at row 20.
    vesk::LayerAffine affine;
    QPoint probe;   // image pixel, top-left origin
    Seen expected;
};

class PlacedLayerPixels : public LayerPlacement, public ::testing::WithParamInterface<PlacementCase> {};

// Red must beat both others strictly, and green must beat blue; ties fall through to Blue, so a
// neutral grey counts as Blue.
Seen dominant(QColor c)
{
    if (c.red() > c.green() && c.red() > c.blue())
        return Seen::Red;
    return c.green() > c.blue() ? Seen::Green : Seen::Blue;
}

TEST_P(PlacedLayerPixels, ShowTheLayerWhereTheTransformPutsItAndThePictureElsewhere)
{
    const int w = 80, h = 40;
    vesk::RenderRequest request;
    // Output and image have the same size, so the probe can be used as an output pixel without
    // scaling.
    request.fitSize = QSize(w, h);
    const QImage picture = render(placedLayer(w, h, GetParam().affine), request, w, h);
    ASSERT_EQ(picture.size(), QSize(w, h));
    EXPECT_EQ(dominant(picture.pixelColor(GetParam().probe)), GetParam().expected) << GetParam().name;
}

// Layer 80 x 40: red in x 0..39, green in 40..79.
INSTANTIATE_TEST_SUITE_P(
    Transforms, PlacedLayerPixels,
    ::testing::Values(
        PlacementCase{"halved: its left half", {0.5, 0, 0, 0.5, 0, 0}, {10, 10}, Seen::Red},
        PlacementCase{"halved: its right half", {0.5, 0, 0, 0.5, 0, 0}, {30, 10}, Seen::Green},
        PlacementCase{"halved: uncovered", {0.5, 0, 0, 0.5, 0, 0}, {60, 30}, Seen::Blue},
        PlacementCase{"doubled: last red column", {2, 0, 0, 2, 0, 0}, {79, 5}, Seen::Red},
        PlacementCase{"moved right: uncovered at the left", {1, 0, 0, 1, 20, 0}, {10, 20}, Seen::Blue},
        PlacementCase{"moved right: first red column", {1, 0, 0, 1, 20, 0}, {20, 20}, Seen::Red},
        PlacementCase{"moved right: first green column", {1, 0, 0, 1, 20, 0}, {60, 20}, Seen::Green},
        PlacementCase{"mirrored: green comes first", {-1, 0, 0, 1, 80, 0}, {5, 20}, Seen::Green},
        PlacementCase{"quarter turn: red on top", {0, 1, -1, 0, 60, -20}, {40, 5}, Seen::Red},
        PlacementCase{"quarter turn: green below", {0, 1, -1, 0, 60, -20}, {40, 35}, Seen::Green},
        PlacementCase{"quarter turn: uncovered beside", {0, 1, -1, 0, 60, -20}, {10, 20}, Seen::Blue},
        PlacementCase{"singular: the layer vanishes", {0, 0, 0, 0, 0, 0}, {10, 10}, Seen::Blue},
        PlacementCase{"not finite: the layer vanishes", {1, 0, 0, 1, std::nan(""), 0}, {10, 10}, Seen::Blue}));

struct RegionCase {
    // In pixels of the full image, before scaling.
    QRect region;
    // Output pixels per image pixel, applied to the full render and to the region alike.
    double scale;
};

class PlacedLayerRegion : public LayerPlacement, public ::testing::WithParamInterface<RegionCase> {};

TEST_P(PlacedLayerRegion, EqualsTheSameRegionCutFromAFullRender)
{
    const int w = 240, h = 160;
    // Turned by 30 degrees, scaled by 0.7 and moved.
    const double c = 0.7 * std::cos(M_PI / 6), s = 0.7 * std::sin(M_PI / 6);
    // The same member order as in the cases above: the layer turns by 30 degrees about its origin,
    // shrinks to 0.7 and then moves by (70, -10).
    const vesk::Stack stack = placedLayer(w, h, {c, s, -s, c, 70, -10});
    const double scale = GetParam().scale;
    const QRect region = GetParam().region;
    vesk::RenderRequest full;
    full.fitSize = QSize(int(w * scale), int(h * scale));
    vesk::RenderRequest part;
    part.region = region;
    // The fit size belongs to the region, not to the image: 120 x 100 at 0.5 is asked for as 60 x
    // 50.
    part.fitSize = QSize(int(region.width() * scale), int(region.height() * scale));
    const QImage whole = render(stack, full, w, h);
    const QImage cut = render(stack, part, w, h);
    ASSERT_EQ(cut.size(), part.fitSize);
    // The region's corner is scaled to find it in the full render: (80, 40) at 0.5 is (40, 20). A
    // case should keep these products whole, or the truncation would shift the expected cut by
    // part of a pixel.
    const QImage expected = whole.copy(int(region.x() * scale), int(region.y() * scale), cut.width(), cut.height());
    // Compares within a tolerance, as the two renders need not be equal to the bit.
    EXPECT_LE(maxDifference(fromQImage(cut), fromQImage(expected)), 4.0);
}

// The last region ends at 240 x 160, touching the right and bottom edges of the image.
INSTANTIATE_TEST_SUITE_P(Regions, PlacedLayerRegion,
                         ::testing::Values(RegionCase{QRect(40, 20, 100, 80), 1.0}, RegionCase{QRect(80, 40, 120, 100), 0.5},
                                           RegionCase{QRect(150, 90, 90, 70), 1.0}));

struct MaskedCase {
    const char* name;
    vesk::LayerAffine affine;
    bool inverted;
    QPoint probe;   // image pixel, top-left origin
    Seen expected;
};

class PlacedLayerMask : public LayerPlacement, public ::testing::WithParamInterface<MaskedCase> {};

// The mask covers the layer's own pixels: it moves, turns and mirrors with them.
TEST_P(PlacedLayerMask, LimitsTheLayerWhereItsPixelsLand)
{
    const int w = 80, h = 40;
    vesk::Stack stack = placedLayer(w, h, GetParam().affine);
    // Coarser than the layer: its top half lets the layer through, its bottom half does not.
    std::vector<unsigned char> maskPixels(size_t(8) * 4, 0);
    // The first 16 bytes are the upper two of four rows. Each mask pixel stands for 10 x 10 layer
    // pixels, so layer rows 0 to 19 are kept.
    std::fill(maskPixels.begin(), maskPixels.begin() + 16, 255);
    auto mask = std::make_shared<vesk::MaskBuffer>(vesk::MaskBuffer::fromPixels(8, 4, maskPixels.data()));
    stack.layers[0].mask = mask;
    // Inversion swaps the halves inside the layer only. With the layer moved down by 20, probe
    // (10, 25) is layer row 5, now masked; probe (10, 10) lies above the layer and must stay blue
    // as well.
    stack.layers[0].maskInverted = GetParam().inverted;
    vesk::RenderRequest request;
    request.fitSize = QSize(w, h);
    const QImage picture = render(stack, request, w, h);
    ASSERT_EQ(picture.size(), QSize(w, h));
    EXPECT_EQ(dominant(picture.pixelColor(GetParam().probe)), GetParam().expected) << GetParam().name;
}

// Layer 80 x 40: red in x 0..39, green in 40..79; the mask keeps its rows 0..19.
INSTANTIATE_TEST_SUITE_P(
    Transforms, PlacedLayerMask,
    ::testing::Values(
        MaskedCase{"moved down: the kept top half", {1, 0, 0, 1, 0, 20}, false, {10, 25}, Seen::Red},
        MaskedCase{"moved down: what lies above shows", {1, 0, 0, 1, 0, 20}, false, {10, 10}, Seen::Blue},
        MaskedCase{"halved: the kept quarter", {0.5, 0, 0, 0.5, 0, 0}, false, {30, 5}, Seen::Green},
        MaskedCase{"halved: the masked quarter", {0.5, 0, 0, 0.5, 0, 0}, false, {30, 15}, Seen::Blue},
        MaskedCase{"flipped: the kept half below", {1, 0, 0, -1, 0, 40}, false, {60, 35}, Seen::Green},
        MaskedCase{"flipped: the masked half above", {1, 0, 0, -1, 0, 40}, false, {60, 5}, Seen::Blue},
        MaskedCase{"quarter turn: the kept half right", {0, 1, -1, 0, 60, -20}, false, {55, 10}, Seen::Red},
        MaskedCase{"quarter turn: the masked half left", {0, 1, -1, 0, 60, -20}, false, {25, 10}, Seen::Blue},
        MaskedCase{"inverted and moved down", {1, 0, 0, 1, 0, 20}, true, {10, 25}, Seen::Blue},
        MaskedCase{"inverted: uncovered stays the picture", {1, 0, 0, 1, 0, 20}, true, {10, 10}, Seen::Blue}));

struct OverlayCase {
    const char* name;
    vesk::LayerAffine affine;
    QRect region;   // the render under the overlay, full-resolution pixels
    double scale;
    QPoint probe;   // image pixel, top-left origin
    // Whether the probe must be red; false also covers points beside the layer.
    bool red;
};

class PlacedMaskOverlay : public ::testing::TestWithParam<OverlayCase> {};

// The red overlay of a placed layer's mask lies where the renderer puts the layer's kept pixels.
TEST_P(PlacedMaskOverlay, PaintsWhereTheLayersKeptPixelsLand)
{
    const OverlayCase& c = GetParam();
    // Layer 80 x 40; its coarse mask keeps the layer's rows 0..19.
    std::vector<unsigned char> maskPixels(size_t(8) * 4, 0);
    std::fill(maskPixels.begin(), maskPixels.begin() + 16, 255);
    auto mask = std::make_shared<vesk::MaskBuffer>(vesk::MaskBuffer::fromPixels(8, 4, maskPixels.data()));
    // The picture under the overlay has the size of the scaled region: 60 x 40 at 0.5 gives 30 x
    // 20.
    const QSize size(int(c.region.width() * c.scale), int(c.region.height() * c.scale));
    vesk::Picture grey(size.width(), size.height(), vesk::Picture::Format::Rgb8);
    // Mid-grey fails the red test below, so a pixel the overlay leaves alone cannot pass for a
    // painted one.
    for (int y = 0; y < grey.height(); ++y)
        std::fill(grey.row(y), grey.row(y) + 3 * grey.width(), 128);
    vesk::RenderRequest request;
    // Only the region is set; the scale reaches the overlay through the size of the grey picture.
    request.region = c.region;
    // The first size is the layer's and the second the image's. They are equal here; the turned
    // test below gives them different values.
    const QImage painted =
        vesk::toQImage(vesk::placedMaskOverlay(grey, mask, c.affine, QSize(80, 40), request, QSize(80, 40), {255, 0, 0}, 1.0));
    ASSERT_EQ(painted.size(), size);
    // Maps the centre of the image pixel into the picture, then drops the fraction. Probe (55, 10)
    // in the region at (20, 0) at half scale gives (17.75, 5.25), hence pixel (17, 5).
    const QPoint at((c.probe.x() - c.region.x() + 0.5) * c.scale, (c.probe.y() - c.region.y() + 0.5) * c.scale);
    const QColor seen = painted.pixelColor(at);
    EXPECT_EQ(seen.red() > 200 && seen.green() < 60, c.red) << c.name << ": " << seen.name().toStdString();
}

// Under the quarter turn a column x comes from layer row 60 - x: the centre of column 55 falls in
// row 4, which is kept, that of column 26 in row 33, which is masked, and that of column 70 above
// row 0, outside the layer.
INSTANTIATE_TEST_SUITE_P(
    Transforms, PlacedMaskOverlay,
    ::testing::Values(
        OverlayCase{"moved down: the kept half", {1, 0, 0, 1, 0, 20}, {0, 0, 80, 40}, 1.0, {10, 25}, true},
        OverlayCase{"moved down: above the layer", {1, 0, 0, 1, 0, 20}, {0, 0, 80, 40}, 1.0, {10, 10}, false},
        OverlayCase{"mirrored: the kept half", {-1, 0, 0, 1, 80, 0}, {0, 0, 80, 40}, 1.0, {5, 5}, true},
        OverlayCase{"mirrored: the masked half", {-1, 0, 0, 1, 80, 0}, {0, 0, 80, 40}, 1.0, {5, 30}, false},
        OverlayCase{"quarter turn: the kept half right", {0, 1, -1, 0, 60, -20}, {0, 0, 80, 40}, 1.0, {55, 10}, true},
        OverlayCase{"quarter turn: the masked half left", {0, 1, -1, 0, 60, -20}, {0, 0, 80, 40}, 1.0, {25, 10}, false},
        OverlayCase{"quarter turn: beside the layer", {0, 1, -1, 0, 60, -20}, {0, 0, 80, 40}, 1.0, {70, 10}, false},
        OverlayCase{"turned, region at half: kept", {0, 1, -1, 0, 60, -20}, {20, 0, 60, 40}, 0.5, {55, 10}, true},
        OverlayCase{"turned, region at half: masked", {0, 1, -1, 0, 60, -20}, {20, 0, 60, 40}, 0.5, {26, 10}, false},
        OverlayCase{"moved, region doubled: kept", {1, 0, 0, 1, 30, 20}, {30, 20, 20, 10}, 2.0, {40, 25}, true}));

// Under a turned render (a turned crop) the red turns with the picture.
TEST(PlacedMaskOverlayTurned, TurnsWithTheRender)
{
    // Layer 80 x 40 moved down 20 in a 120 x 80 image; its mask, one pixel per layer pixel, keeps
    // the layer's rows 0..19.
    std::vector<unsigned char> maskPixels(size_t(80) * 40, 0);
    std::fill(maskPixels.begin(), maskPixels.begin() + 80 * 20, 255);
    auto mask = std::make_shared<vesk::MaskBuffer>(vesk::MaskBuffer::fromPixels(80, 40, maskPixels.data()));
    vesk::RenderRequest r;
    // As large as the grey picture, so the scale is 1 and only the turn is put to the test.
    r.region = QRect(30, 20, 60, 40);
    r.turn = 0.4;
    // The middle of the region and of the 120 x 80 image alike.
    r.turnCentre = QPointF(60, 40);
    vesk::Picture grey(60, 40, vesk::Picture::Format::Rgb8);
    for (int y = 0; y < grey.height(); ++y)
        std::fill(grey.row(y), grey.row(y) + 3 * grey.width(), 128);
    const QImage painted =
        vesk::toQImage(vesk::placedMaskOverlay(grey, mask, {1, 0, 0, 1, 0, 20}, QSize(80, 40), r, QSize(120, 80), {255, 0, 0}, 1.0));
    ASSERT_EQ(painted.size(), QSize(60, 40));
    int checked = 0;
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x) {
            // The image point under this pixel's centre; kept where it lies in the layer's rows 0..19.
            const QPointF d = QPointF(30 + x + 0.5, 20 + y + 0.5) - r.turnCentre;
            // Undoes the turn, given in radians, to get from output back to image. A pixel 10 to
            // the right of the centre, d = (10, 0), comes from about (69.2, 36.1).
            const double imageX = std::cos(r.turn) * d.x() + std::sin(r.turn) * d.y() + r.turnCentre.x();
            const double imageY = -std::sin(r.turn) * d.x() + std::cos(r.turn) * d.y() + r.turnCentre.y();
            // Leaves out a band of 3 pixels on either side of the kept area's borders, where the
            // edge may be blended. The layer's left edge needs no such band: the turned region
            // reaches no further left than about x = 24.
            if (std::abs(imageY - 20) < 3 || std::abs(imageY - 40) < 3 || std::abs(imageX - 80) < 3)
                continue;
            ++checked;
            // The move by 20 puts the kept layer rows 0 to 19 at image rows 20 to 39, and the
            // layer ends at column 80.
            const bool kept = imageY > 20 && imageY < 40 && imageX < 80;
            const QColor p = painted.pixelColor(x, y);
            // Stops at the first wrong pixel instead of reporting each one.
            ASSERT_EQ(p.red() > 200 && p.green() < 60, kept) << x << "," << y;
        }
    // Without this the test would pass even if the border bands had skipped every pixel.
    EXPECT_GT(checked, 0);
}

} // namespace
