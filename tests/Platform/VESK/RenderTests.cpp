// Region renders, the low-resolution pass, cancellation, the "before" picture and export.
#include "VeskTestSupport.h"

#include "ScaledMaskCache.h"
#include "WorkingSpace.h"

#include "vesk/EffectIDs.h"

#include "vesk/Clone.h"
#include "vesk/Mask.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <thread>

namespace {

using namespace vesktest;
using vips::VImage;
namespace ids = vesk::ids;

// Renders small synthetic pictures through the engine's render, output and export calls and mostly
// compares one result with another that must match it: a region with the same cut of the full
// picture, a render over kept data with one after clearing, a turned region with the turned
// export. Rendering holds the shared picture, stack and render helpers, and Exporting adds a
// temporary folder for the tests that write files. Kept masks and bases outlive a single render,
// so tests that need a render from scratch clear them first.
class Rendering : public VeskTest {
protected:
    // The fixed seed gives the same noise on each call, and copy_memory computes the pixels once,
    // so later renders read finished pixels and not a pipeline. The one-band noise is added alike
    // to each colour band.
    static VImage noisyPicture(int w, int h)
    {
        VImage noise = VImage::gaussnoise(w, h, VImage::option()->set("sigma", 0.02)->set("mean", 0.0)->set("seed", 3));
        return (syntheticLinear(w, h) + noise).copy_memory();
    }

    // Sharpening and structure look at neighbouring pixels, while the vignette and the graduated
    // filter depend on the place in the whole image. A region rendered without enough
    // surroundings, or as if it were the whole image, would therefore differ visibly.
    static vesk::Stack spatialStack()
    {
        vesk::Stack stack = singleEffect(ids::exposure, {{"Exposure", 0.5}});
        stack.layers[0].effects.push_back({ids::sharpen, true, {{"Amount", 120.0}, {"Radius", 2.0}}});
        stack.layers[0].effects.push_back({ids::vignette, true, {{"Amount", -50.0}}});
        stack.layers[0].effects.push_back({ids::structure, true, {{"Amount", 60.0}}});
        stack.layers[0].effects.push_back({ids::graduated, true, {{"Exposure", -1.0}, {"Rotation", 20.0}}});
        return stack;
    }

    // A failed render is recorded but does not stop the test; the caller gets a null QImage and
    // must check it or its size before reading pixels.
    static QImage renderOk(const vesk::Source& s, const vesk::Stack& stack, const vesk::RenderRequest& r)
    {
        auto result = vesk::render(s, stack, r);
        EXPECT_TRUE(result) << result.error.toStdString();
        return result ? vesk::toQImage(*result.value) : QImage();
    }
};

// The region is in full-resolution pixels; the scale is output pixels per image pixel.
struct RegionCase {
    QRect region;
    double scale;
};

class RegionRender : public Rendering, public ::testing::WithParamInterface<RegionCase> {};

TEST_P(RegionRender, EqualsTheSameRegionCutFromAFullRender)
{
    const int w = 240, h = 160;
    auto source = sourceOf(noisyPicture(w, h));
    const vesk::Stack stack = spatialStack();
    const double s = GetParam().scale;
    const QRect region = GetParam().region;
    vesk::RenderRequest full;
    full.fitSize = QSize(int(w * s), int(h * s));
    vesk::RenderRequest part;
    part.region = region;
    // At scale 0.5 the region 120 × 100 asks for 60 × 50 pixels. The halved cases have even
    // numbers throughout, so the conversion to int drops nothing.
    part.fitSize = QSize(int(region.width() * s), int(region.height() * s));
    const QImage whole = renderOk(*source, stack, full);
    const QImage cut = renderOk(*source, stack, part);
    ASSERT_EQ(cut.size(), part.fitSize);
    // The region's corner is scaled like its size: (80, 40) at 0.5 is cut from (40, 20) of the 120
    // × 80 full render.
    const QImage expected = whole.copy(int(region.x() * s), int(region.y() * s), cut.width(), cut.height());
    EXPECT_LE(maxDifference(fromQImage(cut), fromQImage(expected)), 4.0);
}

// Two regions lie inside the image, one at each scale. The other two touch the top left corner and
// the bottom right one (180 + 60 = 240, 120 + 40 = 160), where there are no neighbours beyond the
// edge.
INSTANTIATE_TEST_SUITE_P(Regions, RegionRender,
                         ::testing::Values(RegionCase{QRect(40, 20, 100, 80), 1.0}, RegionCase{QRect(80, 40, 120, 100), 0.5},
                                           RegionCase{QRect(0, 0, 60, 40), 1.0}, RegionCase{QRect(180, 120, 60, 40), 0.5}));

TEST_F(Rendering, FitSizeKeepsTheAspectRatio)
{
    auto source = sourceOf(syntheticLinear(200, 100));
    vesk::RenderRequest r;
    r.fitSize = QSize(80, 80);
    // The tighter side decides: 80 / 200 = 0.4 against 80 / 100 = 0.8, so 100 rows become 40.
    EXPECT_EQ(renderOk(*source, {}, r).size(), QSize(80, 40));
}

TEST_F(Rendering, LowResolutionPassAgreesWithTheFullPass)
{
    auto source = sourceOf(syntheticLinear(3000, 2000));
    const vesk::Stack stack = singleEffect(ids::exposure, {{"Exposure", 1.0}});
    vesk::RenderRequest r;
    r.fitSize = QSize(300, 200);
    const QImage full = renderOk(*source, stack, r);
    // The request is reused, so the flag is the one thing that differs between the two renders.
    // The output is a tenth of the source's size, which leaves a low-resolution pass room to work
    // from fewer pixels.
    r.lowResolution = true;
    const QImage low = renderOk(*source, stack, r);
    ASSERT_EQ(low.size(), full.size());
    EXPECT_LE(maxDifference(fromQImage(low), fromQImage(full)), 3.0);
}

TEST_F(Rendering, CancelledRequestEndsWithCancelled)
{
    auto source = sourceOf(syntheticLinear(64, 64));
    vesk::RenderRequest r;
    // The flag is set before the render starts, so the outcome does not depend on timing.
    r.cancel = std::make_shared<std::atomic<bool>>(true);
    auto result = vesk::render(*source, spatialStack(), r);
    EXPECT_FALSE(result);
    // The exact text matters: it tells a cancelled render from a failed one.
    EXPECT_EQ(result.error, "cancelled");
}

// A job's cancel flag set after the job ended (its processor went away) stops nothing else:
// libvips shares equal pipelines, and a pipeline killed for one job would fail every later render.
TEST_F(Rendering, AFinishedJobsCancelLeavesLaterRendersOfTheSameStackAlone)
{
    // Large enough for libvips to report progress while it works.
    const int w = 1200, h = 800;
    auto source = sourceOf(syntheticLinear(w, h));
    vesk::Stack stack = singleEffect(ids::exposure, {{"Exposure", 0.5}});
    // A second layer with pixels of its own, so the stack has more than one source picture that
    // pipelines can share.
    vesk::LayerState pixels;
    pixels.content = sourceOf(flatLinear(w, h, {0.6, 0.1, 0.1}));
    stack.layers.push_back(pixels);
    const QImage before = renderOk(*source, stack, {});
    // One round per kind of job that takes a cancel flag: first the luminance mask, then the
    // rasterized stack.
    for (int job = 0; job < 2; ++job) {
        auto cancel = std::make_shared<std::atomic<bool>>(false);
        if (job == 0)
            ASSERT_TRUE(vesk::luminanceMask(*source, stack, cancel));
        else
            ASSERT_TRUE(vesk::rasterize(*source, stack, cancel));
        // The job has returned its result by now; setting the flag earlier would cancel the job
        // itself.
        cancel->store(true);
        // Compared exactly: the same stack rendered again has to give the same pixels as before
        // the job.
        EXPECT_EQ(renderOk(*source, stack, {}), before) << job;
        // Another size needs a different pipeline over the same inputs, so damage to a shared part
        // below the resize would show here too.
        vesk::RenderRequest half;
        half.fitSize = QSize(w / 2, h / 2);
        EXPECT_FALSE(renderOk(*source, stack, half).isNull()) << job;
    }
}

TEST_F(Rendering, MaskFollowsTheRenderScale)
{
    const int w = 200, h = 100;
    auto source = sourceOf(flatLinear(w, h, {0.2, 0.2, 0.2}));
    vesk::Stack stack = singleEffect(ids::exposure, {{"Exposure", 1.0}});
    // The polygon is in full-resolution image pixels and covers the left half, x 0 to 100.
    stack.layers[0].mask = vesk::addPolygon(*vesk::makeMask(w, h), {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    vesk::RenderRequest r;
    r.fitSize = QSize(50, 25);
    const QImage picture = renderOk(*source, stack, r);
    ASSERT_EQ(picture.size(), QSize(50, 25));
    // At a quarter of the size the mask's edge falls at x = 25, so 10 is inside and 40 outside.
    // Had the mask stayed unscaled, both would lie inside it and be equally bright.
    EXPECT_GT(qRed(picture.pixel(10, 12)), qRed(picture.pixel(40, 12)) + 30);
    // The source is flat, so two points outside the mask must match exactly; a difference would
    // mean that the effect leaks past the edge.
    EXPECT_EQ(qRed(picture.pixel(40, 12)), qRed(picture.pixel(45, 20)));
}

// Small renders keep each mask's scaled copy: a changed mask or another cut of the same size must
// never be served an old copy.
TEST_F(Rendering, KeptScaledMasksFollowTheMaskAndTheCut)
{
    const int w = 200, h = 100;
    auto source = sourceOf(flatLinear(w, h, {0.2, 0.2, 0.2}));
    const auto left = vesk::addPolygon(*vesk::makeMask(w, h), {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    // The inverse has the same size as the first mask, so size alone cannot tell the two apart.
    const auto right = vesk::invertMask(*left);
    struct Case {
        const char* name;
        vesk::MaskPtr mask;
        QRect region;        // empty: the whole image
        bool brightOnLeft;   // of the picture
    };
    // The order matters, as nothing is cleared between the cases: each one runs with the copies
    // kept by those before it. The first three have one output size but change the mask; the last
    // two share both the mask and the 25 × 25 output and differ only in the region.
    const Case cases[] = {
        {"whole, left half", left, {}, true},
        {"whole, the mask inverted", right, {}, false},
        {"whole, the first mask again", left, {}, true},
        {"left quarter", left, QRect(0, 0, 100, 100), true},
        {"right quarter, same size", left, QRect(100, 0, 100, 100), false},
    };
    for (const Case& c : cases) {
        vesk::Stack stack = singleEffect(ids::exposure, {{"Exposure", 1.0}});
        stack.layers[0].mask = c.mask;
        vesk::RenderRequest r;
        r.region = c.region;
        r.fitSize = c.region.isEmpty() ? QSize(50, 25) : QSize(c.region.width() / 4, c.region.height() / 4);
        r.lowResolution = true;
        const QImage picture = renderOk(*source, stack, r);
        ASSERT_FALSE(picture.isNull()) << c.name;
        const int x = picture.width() / 2, y = picture.height() / 2;
        if (c.region.isEmpty()) {
            // In the 50 × 25 picture these are x = 6 and x = 37, on either side of the mask's edge
            // at 25.
            const int l = qRed(picture.pixel(x / 4, y)), rr = qRed(picture.pixel(x + x / 2, y));
            // The two checks together fix the direction: if the halves came out equally bright,
            // one of them would fail whichever side is expected.
            EXPECT_EQ(c.brightOnLeft, l > rr + 30) << c.name;
            EXPECT_EQ(!c.brightOnLeft, rr > l + 30) << c.name;
        } else {
            // A quarter lies wholly on one side of the mask's edge: all of the effect or none.
            const int lit = qRed(renderOk(*source, singleEffect(ids::exposure, {{"Exposure", 1.0}}), r).pixel(x, y));
            // An empty stack with the same request gives the pixel without the effect, at the same
            // region and size.
            const int plain = qRed(renderOk(*source, vesk::Stack{}, r).pixel(x, y));
            EXPECT_NEAR(qRed(picture.pixel(x, y)), c.brightOnLeft ? lit : plain, 2) << c.name;
        }
    }
}

// A stroke's new mask is resampled only where its tiles changed, over the copy kept of the mask
// before it: the picture must be the one a fresh resample of the whole new mask gives.
TEST_F(Rendering, AStrokeOverAKeptScaledMaskRendersAsTheWholeNewMask)
{
    const int w = 2000, h = 1400;   // a grid of 8 × 6 tiles
    auto source = sourceOf(flatLinear(w, h, {0.2, 0.2, 0.2}));
    const auto first = vesk::addPolygon(*vesk::makeMask(w, h), {{300, 200}, {1500, 300}, {1200, 1100}, {200, 900}});
    // Stroke points are fractions of the image's sides, unlike the polygon's pixels. The result is
    // a new mask; the first one stays the base for the other strokes and for the render before
    // each of them.
    const auto stroke = [](const vesk::MaskPtr& under, std::vector<vesk::BrushPoint> points, bool erase) {
        vesk::BrushStroke s;
        s.points = std::move(points);
        s.radius = 0.03;
        s.erase = erase;
        return vesk::paintStroke(*under, s);
    };
    struct Case {
        const char* name;
        vesk::MaskPtr after;
        QRect region;   // empty: the whole image
    };
    // Strokes across tile edges (256-pixel tiles), one erasing, one at the image's edge.
    const auto across = stroke(first, {{0.12, 0.17}, {0.14, 0.19}, {0.27, 0.19}}, false);
    // In pixels the first stroke runs from x 240 to 540 and from y 238 to 266, over the tile edges
    // at 256 and 512. The erasing stroke lies on top of it, so going from the first mask to that
    // one brings in both changes at once.
    const Case cases[] = {
        {"a stroke across tile edges", across, {}},
        {"an erasing stroke after it", stroke(across, {{0.3, 0.4}, {0.45, 0.55}}, true), {}},
        {"a stroke at the image's edge", stroke(first, {{0.99, 0.5}, {0.99, 0.99}}, false), {}},
        {"a stroke in a cut region", stroke(first, {{0.76, 0.45}, {0.78, 0.55}}, false), QRect(700, 400, 900, 600)},
    };
    for (const Case& c : cases) {
        vesk::Stack stack = singleEffect(ids::exposure, {{"Exposure", 1.0}});
        // The layer keeps this uuid while its mask changes, so the renders below are of one and
        // the same layer.
        stack.layers[0].uuid = "masked";
        vesk::RenderRequest r;
        r.region = c.region;
        r.fitSize = c.region.isEmpty() ? QSize(500, 350) : QSize(c.region.width() / 3, c.region.height() / 3);
        r.lowResolution = true;
        // After clearing, the render with the first mask leaves its scaled copy behind, and the
        // next render with the changed mask can build on that copy.
        vesk::clearScaledMasks();
        stack.layers[0].mask = first;
        ASSERT_FALSE(renderOk(*source, stack, r).isNull()) << c.name;
        stack.layers[0].mask = c.after;
        const QImage patched = renderOk(*source, stack, r);
        // Without this the reference could be served the patched copy, and the comparison would
        // prove nothing.
        vesk::clearScaledMasks();
        const QImage whole = renderOk(*source, stack, r);
        ASSERT_EQ(patched.size(), whole.size()) << c.name;
        // Exactly equal: a tile resampled without its neighbours would leave a seam, and even a
        // slight one fails.
        EXPECT_EQ(maxDifference(fromQImage(patched), fromQImage(whole)), 0.0) << c.name;
        // Guards against an empty success: if the stroke did not show in the picture, a render
        // that ignored it would pass the comparison above. The lambda changes a copy of the stack,
        // so the stack itself keeps the new mask.
        EXPECT_NE(whole, renderOk(*source, [&] { vesk::Stack s = stack; s.layers[0].mask = first; return s; }(), r)) << c.name;
    }
}

// A screen's render keeps the edge-aware base of each input it made one for: a change of the
// effect's own strength reuses it, a change below the effect must not. Each picture must be the
// one a render with nothing kept gives.
TEST_F(Rendering, KeptEdgeAwareBasesFollowTheInputsPixels)
{
    auto source = sourceOf(noisyPicture(600, 400));
    // The second effect comes after the first and works on its result, so a change of amount
    // leaves the first one's input alone but alters the second one's. One case thus holds a base
    // that can be reused and a base that must be made anew.
    const auto stackOf = [](double exposure, double amount) {
        vesk::Stack stack = singleEffect(ids::exposure, {{"Exposure", exposure}});
        stack.layers[0].effects.push_back({ids::structureHDR, true, {{"Amount", amount}, {"Softness", 40.0}}});
        stack.layers[0].effects.push_back({ids::structure, true, {{"Amount", amount / 2}}});
        return stack;
    };
    struct Case {
        const char* name;
        double exposure, amount;
    };
    // Each change from the case before it, whose bases are kept.
    const Case cases[] = {
        {"as it was", 0.3, 40},
        {"the effects' own strength", 0.3, 80},
        {"the exposure below them", 0.6, 80},
        {"both back", 0.3, 40},
    };
    vesk::RenderRequest r;
    r.fitSize = QSize(300, 200);
    // Starts at 1 because the first case serves only as the state before the second.
    for (size_t i = 1; i < std::size(cases); ++i) {
        const Case& before = cases[i - 1];
        const Case& c = cases[i];
        // Each round starts with nothing kept and renders the previous case first, so the bases
        // present are those of that case alone.
        vesk::clearCache();
        ASSERT_FALSE(renderOk(*source, stackOf(before.exposure, before.amount), r).isNull());
        const QImage kept = renderOk(*source, stackOf(c.exposure, c.amount), r);
        // Cleared again, so that the reference makes its own bases.
        vesk::clearCache();
        const QImage fresh = renderOk(*source, stackOf(c.exposure, c.amount), r);
        EXPECT_EQ(maxDifference(fromQImage(kept), fromQImage(fresh)), 0.0) << c.name;
    }
}

TEST_F(Rendering, CopiesRenderOneSourceFromManyThreadsAtOnce)
{
    auto source = sourceOf(noisyPicture(300, 200));
    std::vector<vesk::Stack> stacks;
    for (double ev : {-1.0, 0.0, 0.5, 1.0})
        stacks.push_back(singleEffect(ids::exposure, {{"Exposure", ev}}));
    vesk::RenderRequest r;
    r.fitSize = QSize(150, 100);
    r.lowResolution = true;
    std::vector<QImage> alone;
    // The references are rendered one after another before the threads start.
    for (const auto& s : stacks)
        alone.push_back(renderOk(*source, s, r));
    // Sized in advance: each thread writes its own element, so the vector never grows under the
    // others and needs no lock.
    std::vector<QImage> together(stacks.size());
    std::vector<std::thread> threads;
    // The index is captured by value, as the loop variable moves on while the thread runs.
    for (size_t i = 0; i < stacks.size(); ++i)
        threads.emplace_back([&, i] {
            // A failed render leaves a null image in its place, which the comparison after the
            // join reports.
            auto result = vesk::render(*source, stacks[i], r);
            if (result)
                together[i] = vesk::toQImage(*result.value);
        });
    for (auto& t : threads)
        t.join();
    for (size_t i = 0; i < stacks.size(); ++i)
        EXPECT_EQ(together[i], alone[i]) << i;
}

TEST_F(Rendering, RegionOutsideTheImageIsAnError)
{
    auto source = sourceOf(syntheticLinear(64, 64));
    vesk::RenderRequest r;
    // Wholly outside the 64 × 64 image, so there is no part left to render.
    r.region = QRect(100, 100, 10, 10);
    EXPECT_FALSE(vesk::render(*source, {}, r));
}

TEST_F(Rendering, ClippingOverlaysMarkPixelsAtTheEndsOfTheRange)
{
    // Columns 0 to 4 are far above white and columns 15 to 19 are black; the grey between them
    // must stay unmarked.
    VImage in = flatLinear(20, 10, {0.5, 0.5, 0.5});
    in = in.insert(flatLinear(5, 10, {3, 3, 3}), 0, 0).insert(flatLinear(5, 10, {0, 0, 0}), 15, 0).copy_memory();
    auto source = sourceOf(in);
    vesk::RenderRequest r;
    r.showHotPixels = r.showColdPixels = true;
    const QImage picture = renderOk(*source, {}, r);
    EXPECT_EQ(picture.pixelColor(2, 5), QColor(255, 0, 0));
    EXPECT_EQ(picture.pixelColor(17, 5), QColor(0, 0, 255));
    // Red and blue marks would each make these two channels differ; equal values show that neither
    // was painted on the grey.
    EXPECT_EQ(picture.pixelColor(10, 5).red(), picture.pixelColor(10, 5).blue());
}

TEST_F(Rendering, BelowALayerRendersOnlyTheLayersUnderIt)
{
    auto source = sourceOf(syntheticLinear(64, 48));
    vesk::Stack two = singleEffect(ids::exposure, {{"Exposure", 1.0}});
    // Removing all saturation in the upper layer makes the test sensitive: if that layer were
    // rendered too, the colours would be gone.
    two.layers.push_back(singleEffect(ids::saturation, {{"Saturation", -100.0}}).layers[0]);
    const vesk::Stack first = singleEffect(ids::exposure, {{"Exposure", 1.0}});
    vesk::RenderRequest r;
    // The index names the first layer left out: 1 keeps layer 0 alone.
    auto below = vesk::renderBelow(*source, two, 1, r);
    ASSERT_TRUE(below);
    EXPECT_EQ(maxDifference(fromQImage(vesk::toQImage(*below.value)), fromQImage(renderOk(*source, first, r))), 0.0);
}

// A turned crop's region, rendered by itself, is that part of the export of the crop.
TEST_F(Rendering, ATurnedRegionIsThatPartOfTheTurnedExport)
{
    // A bright upright stripe over a gradient: a turn tilts it.
    const VImage picture = noisyPicture(240, 160).insert(flatLinear(16, 160, {0.9, 0.9, 0.9}), 110, 0).copy_memory();
    auto source = sourceOf(picture);
    const vesk::Stack stack = spatialStack();
    const QRectF crop(60, 40, 120, 80);
    // In radians, about 17 degrees.
    const double rotation = 0.3;

    struct Case {
        const char* name;
        QRect region;   // of the crop, full-resolution pixels
        double scale;
    };
    const Case cases[] = {
        {"the whole crop", {60, 40, 120, 80}, 1.0},
        {"its top left quarter", {60, 40, 60, 40}, 1.0},
        {"its bottom right quarter, halved", {120, 80, 60, 40}, 0.5},
        {"a strip along its right edge", {160, 40, 20, 80}, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vesk::OutputOptions o;
        o.crop = crop;
        o.cropRotation = rotation;
        // The output size follows the crop, so at 0.5 the crop of 120 × 80 is exported as 60 × 40.
        o.size = (crop.size() * c.scale).toSize();
        auto exported = vesk::renderOutput(*source, stack, o);
        ASSERT_TRUE(exported) << exported.error.toStdString();

        vesk::RenderRequest r;
        r.region = c.region;
        r.fitSize = (QSizeF(c.region.size()) * c.scale).toSize();
        r.turn = rotation;
        // The region turns about the centre of the whole crop, (120, 80), not about its own; about
        // its own centre it would show another part of the image.
        r.turnCentre = crop.center();
        const QImage shown = renderOk(*source, stack, r);
        ASSERT_EQ(shown.size(), r.fitSize);
        // The region's place within the export: for the halved quarter (120 − 60) × 0.5 = 30 and
        // (80 − 40) × 0.5 = 20, so 30 × 20 pixels are cut from (30, 20).
        const QPoint at = ((QPointF(c.region.topLeft()) - crop.topLeft()) * c.scale).toPoint();
        const QImage expected = vesk::toQImage(*exported.value).copy(QRect(at, shown.size()));
        // Resampled alike: only the outermost pixels may differ.
        const QRect inner = QRect(QPoint(0, 0), shown.size()).adjusted(2, 2, -2, -2);
        EXPECT_LE(maxDifference(fromQImage(shown.copy(inner)), fromQImage(expected.copy(inner))), 4.0);
    }
}

// Under a turned render the mask overlay turns with the picture.
TEST_F(Rendering, TheMaskOverlayOfATurnedRegionTurnsWithIt)
{
    const int w = 120, h = 80;
    auto mask = vesk::addPolygon(*vesk::makeMask(w, h), {{0, 0}, {60, 0}, {60, 80}, {0, 80}});   // the left half
    ASSERT_TRUE(mask);
    // As large as the region below, so one pixel of the picture is one image pixel.
    const vesk::Picture grey = vesk::fromQImage([] {
        QImage g(60, 40, QImage::Format_RGB888);
        g.fill(QColor(128, 128, 128));
        return g;
    }());
    vesk::RenderRequest r;
    r.region = QRect(30, 20, 60, 40);   // its turn stays inside the image
    r.turn = 0.4;
    r.turnCentre = QPointF(60, 40);
    // At full strength a masked pixel becomes pure red with green 0, while the rest keeps green
    // 128; the threshold of 64 below lies between the two.
    const QImage painted = vesk::toQImage(vesk::maskOverlayFor(grey, *mask, r, {255, 0, 0}, 1.0));
    ASSERT_EQ(painted.size(), QSize(60, 40));
    int checked = 0;
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x) {
            // The image point under this pixel's centre, and its distance from the mask's edge.
            const QPointF d = QPointF(30 + x + 0.5, 20 + y + 0.5) - r.turnCentre;
            // Turns the pixel back into the image. For pixel (33, 0) the offset is (3.5, −19.5),
            // giving 0.921 × 3.5 − 0.389 × 19.5 + 60 ≈ 55.6: it is masked, though without the turn
            // its x would be 63.5, outside the mask.
            const double imageX = std::cos(r.turn) * d.x() + std::sin(r.turn) * d.y() + r.turnCentre.x();
            // Three pixels on either side of the edge are left out, as the mask's border may be
            // soft there.
            if (std::abs(imageX - 60) < 3)
                continue;
            ++checked;
            const QColor p = painted.pixelColor(x, y);
            ASSERT_EQ(p.green() < 64, imageX < 60) << x << "," << y;
        }
    // Makes sure the loop tested something and did not skip each pixel.
    EXPECT_GT(checked, 0);
}

// gtest builds a new fixture for each test, so each has an empty folder of its own, which is
// removed with its files at the end.
class Exporting : public Rendering {
protected:
    QTemporaryDir dir;
};

struct ExportCase {
    const char* file;
    const char* format;
    int depth;
    const char* space;
};

class ExportFormat : public Exporting, public ::testing::WithParamInterface<ExportCase> {};

TEST_P(ExportFormat, WritesAFullSizeFileInTheDepthAndSpaceAsked)
{
    const ExportCase& c = GetParam();
    auto source = sourceOf(syntheticLinear(80, 60));
    vesk::ExportOptions o;
    o.path = dir.filePath(c.file);
    o.format = c.format;
    o.bitDepth = c.depth;
    o.colorSpace = c.space;
    auto result = vesk::exportImage(*source, singleEffect(ids::exposure, {{"Exposure", 0.5}}), o);
    ASSERT_TRUE(result) << result.error.toStdString();
    VImage written = VImage::new_from_file(o.path.toUtf8().constData());
    EXPECT_EQ(written.width(), 80);
    EXPECT_EQ(written.height(), 60);
    // 16-bit files load as unsigned shorts; whatever else is loaded counts as 8.
    EXPECT_EQ(written.format() == VIPS_FORMAT_USHORT ? 16 : 8, c.depth);
    // Read back through its profile, the file shows the colours of an sRGB export where they are
    // inside sRGB (beyond it a wider space keeps more of them than sRGB's clip does).
    const VImage linear = syntheticLinear(80, 60) * std::sqrt(2.0);
    // Half a stop of exposure is a factor of 2^0.5 ≈ 1.414 in linear light, so the expected
    // picture is made without the engine.
    const VImage expected = linear.colourspace(VIPS_INTERPRETATION_sRGB);
    // libvips comparisons give 255 for true. bandand keeps a pixel only when all its bands are
    // below 1, and the division turns the result into a mask of 1 and 0.
    const VImage inside = (linear < 1.0).bandand() / 255.0;
    VImage seen = written;
    if (std::string(c.space) != "srgb") {
        // A space other than sRGB can only be read correctly through an embedded profile, so a
        // missing one ends the test here.
        ASSERT_NE(written.get_typeof(VIPS_META_ICC_NAME), 0u);
        // Through 16 bits: lcms' 8-bit tables miss dark colours by several levels.
        seen = written.icc_transform("srgb", VImage::option()->set("embedded", true)->set("depth", 16))
                   .colourspace(VIPS_INTERPRETATION_sRGB);
    } else if (c.depth == 16) {
        // Brings 16-bit sRGB to the 8-bit range of the expected picture; 8-bit sRGB files are
        // compared as they are.
        seen = written.colourspace(VIPS_INTERPRETATION_sRGB);
    }
    const bool lossy = std::string(c.format) == "jpeg" || std::string(c.format) == "webp";
    const VImage difference = (seen.cast(VIPS_FORMAT_FLOAT) - expected.cast(VIPS_FORMAT_FLOAT)).abs() * inside;
    ASSERT_GT(inside.avg(), 0.3);
    // Pixels outside the mask count as 0 in the average, so dividing by the mask's own average
    // gives the mean error inside it: 0.2 over a mask of 0.5 is 0.4. The check above keeps the
    // divisor well away from 0. Lossy formats get a wider limit.
    EXPECT_LT(difference.avg() / inside.avg(), lossy ? 2.0 : 0.5);
}

INSTANTIATE_TEST_SUITE_P(Formats, ExportFormat,
                         ::testing::Values(ExportCase{"a.jpg", "jpeg", 8, "srgb"}, ExportCase{"a.png", "png", 16, "srgb"},
                                           ExportCase{"a.tif", "tiff", 16, "adobergb"}, ExportCase{"b.tif", "tiff", 8, "prophoto"},
                                           ExportCase{"a.webp", "webp", 8, "srgb"}));

TEST_F(Exporting, BadOptionsEndWithAnError)
{
    auto source = sourceOf(syntheticLinear(16, 16));
    vesk::ExportOptions o;
    o.path = dir.filePath("x.bmp");
    o.format = "bmp";
    EXPECT_FALSE(vesk::exportImage(*source, {}, o));
    // One option is wrong at a time: each is put right before the next is spoiled, so a failure
    // can be traced to that option.
    o.format = "png";
    o.bitDepth = 12;
    EXPECT_FALSE(vesk::exportImage(*source, {}, o));
    o.bitDepth = 8;
    o.colorSpace = "nosuchspace";
    EXPECT_FALSE(vesk::exportImage(*source, {}, o));
    // A profile file far beyond any real profile is refused before it is read.
    {
        // Resizing gives the file 33 MiB without writing a profile into it, and the block closes
        // it before the export.
        QFile huge(dir.filePath("huge.icc"));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(33) << 20));
    }
    o.colorSpace = dir.filePath("huge.icc");
    const auto refused = vesk::exportImage(*source, {}, o);
    EXPECT_FALSE(refused);
    // The message is checked as well: an export that tried to parse the file as a profile would
    // also fail, but for another reason.
    EXPECT_TRUE(refused.error.contains("larger than")) << refused.error.toStdString();
    o.colorSpace = "srgb";
    o.path = dir.filePath("no/such/folder/x.png");
    EXPECT_FALSE(vesk::exportImage(*source, {}, o));
}

TEST_F(Exporting, WideGamutSourceExportsAsSrgbWithTheSrgbProfile)
{
    const QString in = dir.filePath("p3.tif"), out = dir.filePath("out.tif");
    const VImage srgb = syntheticLinear(60, 40).colourspace(VIPS_INTERPRETATION_sRGB);
    // Converts the sRGB picture to Display P3 and stores that profile in the file, so the loader
    // has to honour it to get the same colours back.
    srgb.icc_transform("p3", VImage::option()->set("input_profile", "srgb")).tiffsave(in.toUtf8().constData());
    auto loaded = vesk::load(in);
    ASSERT_TRUE(loaded) << loaded.error.toStdString();
    vesk::ExportOptions o;
    o.path = out;
    o.format = "tiff";
    ASSERT_TRUE(vesk::exportImage(**loaded.value, {}, o));
    const VImage written = VImage::new_from_file(out.toUtf8().constData());
    ASSERT_NE(written.get_typeof(VIPS_META_ICC_NAME), 0u);
    size_t length = 0;
    const void* icc = written.get_blob(VIPS_META_ICC_NAME, &length);
    // Compared byte for byte: a leftover P3 profile would pass the check that a profile is present
    // but would show the sRGB numbers in the wrong colours.
    EXPECT_EQ(QByteArray(static_cast<const char*>(icc), qsizetype(length)), vesk::srgbProfile());
    // 8-bit wide-gamut storage costs a few levels, no more.
    EXPECT_LE(maxDifference(written, srgb), 10.0);
    // The maximum allows for single rounding errors; the average catches a general shift of colour
    // that stays below that maximum.
    EXPECT_LT((written.cast(VIPS_FORMAT_FLOAT) - srgb).abs().avg(), 1.0);
}

TEST_F(Exporting, LoadedFileExportsThroughTheStack)
{
    const QString in = dir.filePath("in.jpg"), out = dir.filePath("out.jpg");
    (syntheticLinear(120, 80).colourspace(VIPS_INTERPRETATION_sRGB)).jpegsave(in.toUtf8().constData());
    auto loaded = vesk::load(in);
    ASSERT_TRUE(loaded) << loaded.error.toStdString();
    vesk::ExportOptions o;
    o.path = out;
    ASSERT_TRUE(vesk::exportImage(**loaded.value, singleEffect(ids::exposure, {{"Exposure", 1.0}}), o));
    const double before = VImage::new_from_file(in.toUtf8().constData()).avg();
    const double after = VImage::new_from_file(out.toUtf8().constData()).avg();
    // One stop doubles the linear light, but the means are of encoded values with clipped
    // highlights, so they rise by much less than double.
    EXPECT_GT(after, before * 1.15);
}

} // namespace

namespace {

// Sizes are those of the turned picture: with a quarter turn the 80 × 60 source is asked for as 30
// × 40, half its size with the sides swapped.
struct OutputCase {
    int orientation;
    QSize size;       // asked (after the orientation); empty: full size
    QSize expected;
    int darkCorner;   // where the image's top-left corner lands: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left
};

class OutputShape : public Exporting, public ::testing::WithParamInterface<OutputCase> {};

// Red grows to the right and green downwards: the corner with the least of both is the top-left.
int darkestCorner(const VImage& image)
{
    const int w = image.width() - 1, h = image.height() - 1;
    // Listed clockwise from the top left, so the index matches the corner numbers of OutputCase.
    const QPoint corners[] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    int best = 0;
    double least = 1e9;
    for (int i = 0; i < 4; ++i) {
        const std::vector<double> p = image.getpoint(corners[i].x(), corners[i].y());
        // On a tie the earlier corner stays, because the comparison is strict.
        if (p[0] + p[1] < least) {
            least = p[0] + p[1];
            best = i;
        }
    }
    return best;
}

TEST_P(OutputShape, HasTheSizeAndTurnAsked)
{
    const OutputCase& c = GetParam();
    // In memory, and re-read from a file in one sequential pass.
    const QString file = dir.filePath("in.png");
    syntheticLinear(80, 60).colourspace(VIPS_INTERPRETATION_RGB16).pngsave(file.toUtf8().constData());
    auto loaded = vesk::load(file);
    ASSERT_TRUE(loaded) << loaded.error.toStdString();
    // Both sources hold the same 80 × 60 picture, so the same expectations apply to each.
    const std::shared_ptr<const vesk::Source> sources[] = {sourceOf(syntheticLinear(80, 60)), *loaded.value};
    for (const auto& source : sources) {
        vesk::OutputOptions o;
        o.orientation = c.orientation;
        o.size = c.size;
        o.bitDepth = 16;
        auto picture = vesk::renderOutput(*source, {}, o);
        ASSERT_TRUE(picture) << picture.error.toStdString();
        const QImage image = vesk::toQImage(*picture.value);
        EXPECT_EQ(image.size(), c.expected);
        EXPECT_EQ(image.format(), QImage::Format_RGBX64);
        EXPECT_EQ(darkestCorner(fromQImage(image)), c.darkCorner);

        vesk::ExportOptions e;
        // Copies just the part that both option types share, so the export gets the same turn,
        // size and depth as the render; path and format are set after it.
        static_cast<vesk::OutputOptions&>(e) = o;
        e.path = dir.filePath("out.png");
        e.format = "png";
        auto written = vesk::exportImage(*source, {}, e);
        ASSERT_TRUE(written) << written.error.toStdString();
        const VImage read = VImage::new_from_file(e.path.toUtf8().constData());
        EXPECT_EQ(QSize(read.width(), read.height()), c.expected);
        EXPECT_EQ(darkestCorner(read), c.darkCorner);
    }
}

// Orientations 5 to 8 swap the sides, so a full-size result is 60 × 80. The sizes asked cover
// halving, doubling and an empty size, which means full size.
INSTANTIATE_TEST_SUITE_P(, OutputShape,
                         ::testing::Values(OutputCase{1, {}, {80, 60}, 0}, OutputCase{1, {40, 30}, {40, 30}, 0},
                                           OutputCase{1, {160, 120}, {160, 120}, 0}, OutputCase{2, {}, {80, 60}, 1},
                                           OutputCase{3, {40, 30}, {40, 30}, 2}, OutputCase{4, {}, {80, 60}, 3},
                                           OutputCase{5, {}, {60, 80}, 2}, OutputCase{6, {30, 40}, {30, 40}, 1},
                                           OutputCase{7, {}, {60, 80}, 0}, OutputCase{8, {}, {60, 80}, 3}));

TEST_F(Exporting, ACancelledOrFailedExportLeavesTheTargetAsItWas)
{
    auto source = sourceOf(syntheticLinear(40, 30));
    const QString target = dir.filePath("kept.png");
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier export");
    }
    vesk::ExportOptions o;
    o.path = target;
    o.format = "png";
    o.cancel = std::make_shared<std::atomic<bool>>(true);
    auto cancelled = vesk::exportImage(*source, {}, o);
    EXPECT_EQ(cancelled.error, "cancelled");
    EXPECT_EQ(vesk::renderOutput(*source, {}, o).error, "cancelled");
    // Without the reset the next export would end as cancelled and never show what an unknown
    // colour space does.
    o.cancel.reset();
    o.colorSpace = "nosuchspace";
    EXPECT_FALSE(vesk::exportImage(*source, {}, o));
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Neither attempt may have emptied or replaced the earlier file.
    EXPECT_EQ(f.readAll(), "earlier export");
    // Hidden entries are listed too, so a partly written temporary file left beside the target
    // would be found.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"kept.png"});
}

TEST_F(Exporting, ATurnedExportReadsALargeFileInAnyOrder)
{
    // Too tall for libvips' window of recent rows: a quarter turn of a one-pass read would fail.
    const QString file = dir.filePath("tall.jpg");
    syntheticLinear(300, 3000).colourspace(VIPS_INTERPRETATION_sRGB).jpegsave(file.toUtf8().constData());
    auto loaded = vesk::load(file);
    ASSERT_TRUE(loaded) << loaded.error.toStdString();
    // A half turn needs the last rows first, and a quarter turn needs pixels from the full height
    // for each output row. One loaded source serves the three exports, so it must also be readable
    // more than once.
    for (int orientation : {3, 6, 8}) {
        vesk::ExportOptions e;
        e.orientation = orientation;
        e.path = dir.filePath("out.jpg");
        auto written = vesk::exportImage(**loaded.value, {}, e);
        EXPECT_TRUE(written) << orientation << ": " << written.error.toStdString();
    }
}

TEST_F(Exporting, ALinkAtTheTargetIsReplacedNotWrittenThrough)
{
    auto source = sourceOf(syntheticLinear(40, 30));
    const QString victim = dir.filePath("victim.txt"), target = dir.filePath("linked.png");
    {
        QFile f(victim);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    // The export's target is now a link to the text file; opening it for writing would follow the
    // link and overwrite that file.
    ASSERT_TRUE(QFile::link(victim, target));
    vesk::ExportOptions o;
    o.path = target;
    o.format = "png";
    ASSERT_TRUE(vesk::exportImage(*source, {}, o));
    QFile f(victim);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "keep me");
    // Together with the intact text file this shows that the link itself was replaced; the width
    // below confirms that the new file holds the picture.
    EXPECT_FALSE(QFileInfo(target).isSymLink());
    EXPECT_EQ(VImage::new_from_file(target.toUtf8().constData()).width(), 40);
}

} // namespace
