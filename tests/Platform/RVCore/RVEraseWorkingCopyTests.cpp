// The erase tool's working copy: the marking layer, the fill of a marked spot, the hand-over of the
// result, and the polygon lasso's mapping and marking.
#include "CoreTestSupport.h"

#include "RVCore/RVEraseWorkingCopy.h"
#include "RVCore/Protocols/RVImageProtocol.h"
#include "RVCore/Protocols/RVMaskProtocol.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace rvtest;

namespace {

// A 64×48 grey picture with a white 8×8 spot in its middle.
std::shared_ptr<RVImageProcessor> processorWithSpot()
{
    startEngine();
    vips::VImage xy = vips::VImage::xyz(64, 48);
    vips::VImage x = xy[0], y = xy[1];
    // The upper bounds are exclusive: columns 28 to 35 and rows 20 to 27, which puts pixel (32,
    // 24) inside the spot.
    vips::VImage spot = (x >= 28) & (x < 36) & (y >= 20) & (y < 28);
    vips::VImage grey = vips::VImage::black(64, 48, vips::VImage::option()->set("bands", 3)).cast(VIPS_FORMAT_FLOAT) + 0.2;
    // Multiplying the grey by 0 and adding 1 gives a white image with the same size and bands, so
    // both branches of the choice match.
    vips::VImage linear = spot.ifthenelse(grey * 0 + 1.0, grey);
    auto source = vesk::sourceFromLinear(linear, QStringLiteral("spot.tif"));
    EXPECT_TRUE(bool(source)) << source.error.toStdString();
    auto p = RVImageProcessor::make();
    p->setSource(*source.value);
    return p;
}

// Renders the whole picture at one to one, so (32, 24) in the result is the same pixel as in the
// source. The value stays -1 when the render brings no image.
int centreGrey(const RVImageProcessorPtr& p)
{
    int grey = -1;
    p->processImageRect(QRectF(0, 0, 64, 48), QSizeF(64, 48), true, [&](const RVRenderResult& r) {
        if (r.image)
            grey = qGray(r.image->CGImage().pixel(32, 24));
    });
    // The callback writes into a local variable by reference, so the engine has to be done before
    // this function returns.
    waitForEngine();
    return grey;
}

// The spot and a margin of two pixels marked.
void markSpot(const RVLayerPtr& marking)
{
    // Drawn on a new mask, not on the layer's present one, so a second call passes the same shape
    // again.
    marking->applyMask(vesk::addPolygon(*vesk::makeMask(64, 48), {{26, 18}, {38, 18}, {38, 30}, {26, 30}}), {});
}

// Both callbacks raise the same counter, so calls == 1 means that exactly one of them ran, and ran
// once.
struct EraseAnswer {
    int calls = 0;
    RVLayerPtr result;
    QString error;
};

// Turns the two callbacks into one returned value. They capture the local answer by reference,
// which is why the wait has to come before the return.
EraseAnswer erase(const RVImageProcessorPtr& copy)
{
    EraseAnswer answer;
    RVEraseWorkingCopy::applyErase(
        copy,
        [&](RVLayerPtr result) {
            ++answer.calls;
            answer.result = result;
        },
        [&](QString title, QString message) {
            ++answer.calls;
            answer.error = title + QStringLiteral(": ") + message;
        });
    waitForEngine();
    return answer;
}

} // namespace

TEST(RVEraseWorkingCopy, AMarkedSpotIsFilledFromItsSurroundingsUnderTheMarking)
{
    auto copy = processorWithSpot();
    const RVLayerPtr marking = RVEraseWorkingCopy::makeNewEraseLayer(copy);
    ASSERT_TRUE(marking);
    EXPECT_EQ(copy->editedLayer(), marking);
    EXPECT_TRUE(RVEraseWorkingCopy::isMarkingEmpty(copy));
    // Display of the mask is switched off first, so that the grey measured next belongs to the
    // picture.
    copy->setShowMask(false);
    EXPECT_GT(centreGrey(copy), 230) << "the marking layer alone changes no pixel";

    EXPECT_EQ(erase(copy).calls, 1) << "nothing marked: answered, with no layer";
    // Still the initial layer and the marking.
    EXPECT_EQ(copy->layers().size(), 2);

    markSpot(marking);
    EXPECT_FALSE(RVEraseWorkingCopy::isMarkingEmpty(copy));
    const EraseAnswer answer = erase(copy);
    ASSERT_EQ(answer.calls, 1);
    ASSERT_TRUE(answer.result) << answer.error.toStdString();
    EXPECT_EQ(answer.result->name(), RVEraseWorkingCopy::resultLayerName());
    EXPECT_TRUE(answer.result->hasPixelContent());
    // The result goes directly below the marking, so the marking stays on top and can be used for
    // the next erase.
    EXPECT_EQ(copy->layers().indexOf(answer.result), copy->layers().indexOf(marking) - 1);
    EXPECT_EQ(copy->editedLayer(), marking);
    // The limit of 170 lies between the surrounding grey and the white of the spot, which measured
    // above 230 before the erase.
    EXPECT_LT(centreGrey(copy), 170) << "the spot takes the grey around it";
    EXPECT_EQ(RVEraseWorkingCopy::eraseResult(copy), answer.result);

    // The document gets the pixels as a layer of its own, where it is asked for.
    auto document = processorWithSpot();
    // Index 1 is the place directly above the document's initial layer.
    const RVLayerPtr added = RVEraseWorkingCopy::insertResultCopy(answer.result, document, 1);
    ASSERT_TRUE(added);
    EXPECT_EQ(document->layers().indexOf(added), 1);
    EXPECT_EQ(added->name(), answer.result->name());
    EXPECT_LT(centreGrey(document), 170);
    EXPECT_FALSE(RVEraseWorkingCopy::insertResultCopy(marking, document, 1)) << "a layer without pixels gives none";
}

TEST(RVEraseWorkingCopy, ASquashKeepsOnlyTheNewestResult)
{
    auto copy = processorWithSpot();
    const RVLayerPtr marking = RVEraseWorkingCopy::makeNewEraseLayer(copy);
    markSpot(marking);
    const RVLayerPtr first = erase(copy).result;
    // Marked anew, so the second erase does not depend on what the first one left of the marking.
    markSpot(marking);
    const RVLayerPtr second = erase(copy).result;
    ASSERT_TRUE(first && second);
    // The initial layer, two results and the marking: a second erase adds a layer and does not
    // replace the first result.
    ASSERT_EQ(copy->layers().size(), 4);
    RVEraseWorkingCopy::squashEraseResults(copy);
    EXPECT_EQ(copy->layers(), (RVLayerList{copy->initialLayer(), second, marking}));
}

TEST(RVEraseWorkingCopy, AnEngineFailureAnswersWithTheErrorAndAddsNothing)
{
    auto copy = processorWithSpot();
    const RVLayerPtr marking = RVEraseWorkingCopy::makeNewEraseLayer(copy);
    // Every pixel is set, so the marking is not empty and the erase gets as far as the size
    // mismatch.
    marking->mask()->setBuffer(vesk::makeMask(10, 10, 255));   // not the image's size
    const EraseAnswer answer = erase(copy);
    EXPECT_EQ(answer.calls, 1);
    EXPECT_FALSE(answer.result);
    EXPECT_FALSE(answer.error.isEmpty());
    EXPECT_EQ(copy->layers().size(), 2);
}

TEST(RVEraseWorkingCopy, LassoPointsMapThroughTheOrientationOntoTheVisibleRegion)
{
    // view is a point in the overlay, whose rectangle is bounds; visible is the part of the canvas
    // shown there, and canvas is the expected answer.
    struct Case {
        int orientation;
        QPointF view;
        QRectF bounds, visible;
        double canvasHeight;
        QPointF canvas;
    };
    const QRectF overlay(0, 0, 400, 300);
    // The visible region counts its y upwards and the canvas point counts downwards. In the third
    // case the region's top edge is at 50 + 600 = 650, so the answer is 1000 - 650 = 350; the
    // opposite corner adds 800 and 600 and gives (900, 950). Orientation 6 takes the view's top
    // left corner to the canvas's bottom left, and 3 turns by a half.
    const Case cases[] = {
        {6, {0, 0}, overlay, {0, 0, 3000, 4000}, 4000, {0, 4000}},
        {6, {400, 0}, overlay, {0, 0, 3000, 4000}, 4000, {0, 0}},
        {1, {10, 20}, {10, 20, 400, 300}, {100, 50, 800, 600}, 1000, {100, 350}},
        {1, {410, 320}, {10, 20, 400, 300}, {100, 50, 800, 600}, 1000, {900, 950}},
        {3, {0, 0}, overlay, {0, 0, 800, 600}, 600, {800, 600}},
        {9, {200, 150}, overlay, {0, 0, 800, 600}, 600, {400, 300}},   // unknown: as upright
    };
    for (const Case& c : cases) {
        const QPointF q = RVEraseWorkingCopy::canvasPointForViewPoint(c.view, c.bounds, c.visible, c.canvasHeight, c.orientation);
        EXPECT_NEAR(q.x(), c.canvas.x(), 1e-9) << "orientation " << c.orientation;
        EXPECT_NEAR(q.y(), c.canvas.y(), 1e-9) << "orientation " << c.orientation;
    }
}

TEST(RVEraseWorkingCopy, LassosAddToTheMarkingWhereTheCanvasShowsThem)
{
    auto copy = processorWithSpot();
    const RVLayerPtr marking = RVEraseWorkingCopy::makeNewEraseLayer(copy);
    const QString step = QStringLiteral("Erase: Polygonal Mask");
    // Asks the layer for its mask at each call, so it also sees a buffer that a lasso has put in
    // place of the old one.
    auto at = [&](int x, int y) { return marking->getMask()->at(x, y); };
    ASSERT_TRUE(RVEraseWorkingCopy::addPolygonToMarking(copy, {{0, 0}, {20, 0}, {20, 20}, {0, 20}}, step));
    EXPECT_EQ(at(10, 10), 255) << "a lasso on an empty marking becomes the marking";
    EXPECT_EQ(at(40, 30), 0);
    ASSERT_TRUE(RVEraseWorkingCopy::addPolygonToMarking(copy, {{30, 20}, {60, 20}, {60, 40}, {30, 40}}, step));
    EXPECT_EQ(at(10, 10), 255) << "a second lasso adds to the first";
    EXPECT_EQ(at(40, 30), 255);
    EXPECT_FALSE(RVEraseWorkingCopy::addPolygonToMarking(copy, {{0, 0}, {5, 5}}, step)) << "two points are no polygon";

    // Under a crop turned by a quarter: the canvas shows the crop (16, 12, 32, 24) with the image
    // turned about its centre (32, 24); the canvas's point (4, 4) shows the image's (24, 36).
    marking->mask()->clear();
    RVTCropDescription crop = RVTCropDescription::descriptionForImageSize(QSizeF(64, 48));
    // The crop's centre is (16 + 16, 12 + 12) = (32, 24), the same as the image's, so the turn has
    // a single centre to reckon with.
    crop.setCropRect(QRectF(16, 12, 32, 24));
    crop.setRotation(M_PI / 2);
    copy->setCropDescription(crop);
    // The lasso is centred on (4, 4). Unturned that is (20, 16) in the image, or (-12, -8) from
    // the centre; the quarter turn makes it (-8, 12), which is (24, 36).
    ASSERT_TRUE(RVEraseWorkingCopy::addPolygonToMarking(copy, {{2, 2}, {6, 2}, {6, 6}, {2, 6}}, step));
    EXPECT_EQ(at(24, 36), 255) << "marked where the canvas showed the lasso";
    EXPECT_EQ(at(20, 16), 0) << "not where the crop would put it unturned";
}
