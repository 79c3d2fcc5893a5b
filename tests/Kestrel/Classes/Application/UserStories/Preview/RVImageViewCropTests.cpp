// The image view's crop description, its free-transform preview, the transformed layer and the
// lens snapshot.
#include "CropTestSupport.h"
#include "FakeImage.h"
#include "RVCoreMocks.h"

#include "RVImageView.h"
#include "Layers/RVLayerCompositor.h"
#include "RVImageViewLayers/RVTransformedLayerGeometry.h"

#include "RVCore/RVBlendMode.h"
#include "RVCore/RVCoreNotifications.h"
#include "vesk/QtImage.h"
#include "RVFoundation/RVScheduler.h"
#include "RVServices/RVSApplication.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

using ::testing::NiceMock;
using rvtest::MockLayer;
using ::testing::Return;

// Gives a test a fresh view on the manual clock, so work the view queues runs when the test drains
// the scheduler and not before. The original image is 1000 by 500. The crop overlay holds its
// rectangle as fractions of that size, which is why tests multiply a relative width by 1000 and a
// relative height by 500 to get back to pixels.
class RVImageViewCropTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RVScheduler::main().setManualClock(true);
        view = std::make_unique<RVImageView>(false);
        view->resize(1080, 880);
        view->show();
        view->setDelegate(&delegate);
        view->configureForOriginalImageWithSize(QSizeF(1000, 500));
    }
    void TearDown() override
    {
        // The view goes first, then the queue is drained, and the clock is handed back last. The
        // scheduler is shared by the whole process, so a task left queued here would otherwise run
        // inside a later test.
        view.reset();
        RVScheduler::main().runUntilIdle();
        RVScheduler::main().setManualClock(false);
    }
    // Builds a crop in pixels of the 1000 by 500 image. The ratio is freeform unless a test names
    // one, so by default it puts no constraint on the rectangle.
    RVTCropDescription description(QRectF rect, QSizeF ratio = RVAspectRatioFreeform)
    {
        RVTCropDescription d;
        d.setImageSize(QSizeF(1000, 500));
        d.setCropRect(rect);
        d.setAspectRatio(ratio);
        return d;
    }
    // The view keeps the address of this object, so it is declared before the view and outlives
    // it.
    CropDelegate delegate;
    std::unique_ptr<RVImageView> view;
};

TEST_F(RVImageViewCropTest, ReportsTheOriginRoundedUpAndTheSizeRoundedDown)
{
    // The four fractions are chosen to tell the directions apart. Rounding to nearest would give
    // 100, 50, 301 and 201, whereas the description must say 101, 51, 300 and 200.
    auto rect = PSRect::rectWithCGRect(QRectF(100.4, 50.2, 300.9, 200.7), PSAspectRatioFreeform);
    view->cropLayer()->updateSessionRect(*rect, QSizeF(1000, 500));
    const RVTCropDescription d = view->cropDescription();
    EXPECT_EQ(d.cropRect(), QRectF(101, 51, 300, 200));
    EXPECT_EQ(d.imageSize(), QSizeF(1000, 500));
}

TEST_F(RVImageViewCropTest, EnlargesACropBelowTheMinimumSizeBeforeTheOverlayTakesIt)
{
    // Both sides are below the minimum of 50 pixels and are raised separately. Scaling the 20 by
    // 30 crop in proportion would give 50 by 75, and the height check would fail.
    view->setCropDescription(description(QRectF(400, 200, 20, 30)));
    // The overlay's rectangle is relative, so a 50 pixel square reads as 0.05 wide and 0.1 high on
    // this image.
    const QRectF q = view->cropLayer()->relativeRect();
    EXPECT_NEAR(q.width() * 1000, 50, 1e-6);
    EXPECT_NEAR(q.height() * 500, 50, 1e-6);
}

TEST_F(RVImageViewCropTest, ChoosesTheAnchorByWhichSideKeepsItsLength)
{
    view->setCropDescription(description(QRectF(100, 100, 400, 200)));
    struct Case { QSizeF size; int anchor; };
    // Sizes are compared with a 400 by 200 crop at the same origin. A side that keeps its length
    // selects the anchor, and when neither does the rectangle keeps the value a default PSRect
    // has.
    const Case cases[] = {
        {QSizeF(400, 200), 10},                                        // same size
        {QSizeF(400, 250), 9},                                         // only the height changes
        {QSizeF(450, 200), 8},                                         // only the width changes
        {QSizeF(300, 100), PSRect().anchorPoint()},                    // both: none set
    };
    for (const Case& c : cases) {
        // Puts the starting crop back before each case, because the anchor depends on the crop
        // that was there before. Without it the 450 by 200 case would be compared with 400 by 250,
        // where both sides differ, and would no longer test a change of width alone.
        view->setCropDescription(description(QRectF(100, 100, 400, 200)));
        view->setCropDescription(description(QRectF(QPointF(100, 100), c.size)));
        EXPECT_EQ(view->cropLayer()->workingRect()->anchorPoint(), c.anchor) << c.size.width() << "x" << c.size.height();
    }
}

TEST_F(RVImageViewCropTest, TheImagesOwnRatioIsReportedTurnedForACropOfTheOtherShape)
{
    struct Case { QRectF rect; QSizeF chosen; QSizeF reported; };
    // The image is wider than tall. A 200 by 400 crop with the original ratio is therefore
    // reported as transposed, and a 400 by 200 crop with the transposed ratio as original. A fixed
    // ratio such as 3x2 is reported as chosen, even for an upright crop.
    const Case cases[] = {
        {QRectF(100, 0, 200, 400), RVAspectRatioOriginal, RVAspectRatioTransposed},
        {QRectF(100, 0, 400, 200), RVAspectRatioTransposed, RVAspectRatioOriginal},
        {QRectF(100, 0, 200, 400), RVAspectRatio3x2, RVAspectRatio3x2},
    };
    for (const Case& c : cases) {
        view->setCropDescription(description(c.rect, c.chosen));
        EXPECT_EQ(view->cropDescription().aspectRatio(), c.reported) << c.rect.width() << "x" << c.rect.height();
    }
}

TEST_F(RVImageViewCropTest, TellsTheDelegateOnTheNextTurnOfTheMainQueue)
{
    view->setCropDescription(description(QRectF(100, 100, 400, 200)));
    // Setting the crop only queues the report. A caller that needs the delegate to have heard of
    // it must let the main queue run first.
    EXPECT_TRUE(delegate.reported.empty());
    RVScheduler::main().runUntilIdle();
    // Exactly one report is expected for one change. The assertion also guards the indexing on the
    // next line.
    ASSERT_EQ(delegate.reported.size(), 1u);
    EXPECT_EQ(delegate.reported[0].cropRect(), QRectF(100, 100, 400, 200));
    // Saved as the start of the next drag.
    EXPECT_EQ(view->cropLayer()->savedRelativeRect(), view->cropLayer()->relativeRect());
}

TEST_F(RVImageViewCropTest, CropModeShowsTheOverlayOverTheUncroppedPicture)
{
    view->setProcessedNotCroppedLowResImage(FakeImage::make(100, 50, 0.5f));
    view->setMode(RVImageView::Crop);
    // The overlay is attached to the rotating layer and covers its bounds exactly. Leaving crop
    // mode detaches it again, so its superlayer tells whether the mode is on.
    EXPECT_EQ(view->cropLayer()->superlayer(), view->rotatingLayer());
    EXPECT_EQ(view->cropLayer()->frame(), view->rotatingLayer()->bounds());
    EXPECT_TRUE(view->originalImageLayer()->hasContents());   // came while the layer was hidden
    view->setMode(RVImageView::Hand);
    EXPECT_EQ(view->cropLayer()->superlayer(), nullptr);
}

// An engine layer that carries a transform.
struct TransformableLayer : NiceMock<MockLayer>, RVTransformedLayerGeometry {
    QTransform transform;
    // With the identity transform the centre of this layer is (100, 50), the point the placement
    // checks below start from.
    QSizeF size{200, 100};
    QSizeF imageSize() const override { return size; }
    QTransform affineTransform() const override { return transform; }
};

// Adds what a free transform needs on top of the crop fixture: a configured 4000 by 2000 image
// shown through 40 by 20 pictures, a preview already in view, and an engine layer with the Screen
// mode at half strength.
class RVFreeTransformTest : public RVImageViewCropTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, since it creates the view that is configured here.
        RVImageViewCropTest::SetUp();
        const RVImagePtr image = FakeImage::make(40, 20, 0.5f);
        view->configureForImage(image, QSizeF(4000, 2000), image, false);
        // A preview must be showing beforehand, or the check that beginning a transform hides it
        // would prove nothing.
        view->setPreviewImage(FakeImage::make(40, 20, 0.4f));
        layer = std::make_shared<TransformableLayer>();
        ON_CALL(*layer, amount()).WillByDefault(Return(0.5));
        ON_CALL(*layer, blendMode()).WillByDefault(Return(RVBlendModeType::Screen));
    }
    void TearDown() override
    {
        // The flag is static and outlasts the test. Clearing it here rather than in the test body
        // covers a test that stops early at a failed assertion.
        RVSApplication::setRunningAsPhotosExtension(false);
        RVImageViewCropTest::TearDown();
    }
    std::shared_ptr<TransformableLayer> layer;
};

TEST_F(RVFreeTransformTest, TheUntransformedBackgroundStaysUntilTheTransformedRenderArrives)
{
    view->beginTransformModeForLayer(layer, FakeImage::make(200, 100, 1), FakeImage::make(40, 20, 0.2f), nullptr);
    EXPECT_TRUE(view->previewLayerHidden());
    RVRestrictedBoundsLayer* background = view->transformedImageBackgroundLayer();
    // The lines below go through this pointer, so the test stops here if no background was made.
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->superlayer(), view->croppedImageLayer());
    EXPECT_EQ(background->oBounds(), view->croppedImageLayer()->oBounds());
    // Fills the reduced backing of the cropped layer one to one; that layer carries the zoom.
    EXPECT_EQ(background->frame(), view->croppedImageLayer()->bounds());
    EXPECT_EQ(view->transformedImageMaskLayer()->frame(), background->bounds());
    // The mask layer is the background's one sublayer, so taking the background away takes the
    // transformed picture with it.
    ASSERT_EQ(background->sublayers().size(), 1u);
    EXPECT_EQ(background->sublayers()[0].get(), view->transformedImageMaskLayer());

    // Ending the mode does not remove the background. It stays through a new preview image as
    // well, and goes when the processed low-resolution picture is delivered with true as its
    // second argument.
    view->endTransformMode();
    view->setPreviewImage(FakeImage::make(40, 20, 0.4f));   // a whole new render does not bring it back
    EXPECT_TRUE(view->previewLayerHidden());
    EXPECT_NE(view->transformedImageBackgroundLayer(), nullptr);
    view->setProcessedCroppedLowRes(FakeImage::make(40, 20, 0.3f), true);
    EXPECT_EQ(view->transformedImageBackgroundLayer(), nullptr);
    EXPECT_TRUE(view->croppedImageLayer()->sublayers().empty());
}

TEST_F(RVFreeTransformTest, SwitchesBlendFiltersOnAndOffExceptInsidePhotos)
{
    for (bool photos : {false, true}) {
        RVSApplication::setRunningAsPhotosExtension(photos);
        // The filters are switched off before the mode begins and on before it ends, so each call
        // has something to change. Outside Photos they read on and then off. Inside Photos neither
        // call touches them, and they read off and then on, as the test set them.
        view->setLayerUsesCoreImageFilters(false);
        view->beginTransformModeForLayer(layer, FakeImage::make(200, 100, 1), nullptr, nullptr);
        EXPECT_EQ(view->layerUsesCoreImageFilters(), !photos) << photos;
        view->setLayerUsesCoreImageFilters(true);
        view->endTransformMode();
        EXPECT_EQ(view->layerUsesCoreImageFilters(), photos) << photos;   // Photos leaves it as it was
    }
}

TEST(RVTransformedImageMaskLayer, TakesTheBlendModeAndAmountOfTheEngineLayer)
{
    struct Case { RVBlendModeType mode; QString filter; };
    // Normal needs no filter and gives an empty name. The other modes are named after the matching
    // Core Image filter.
    const Case cases[] = {
        {RVBlendModeType::Normal, QString()},
        {RVBlendModeType::Screen, QStringLiteral("CIScreenBlendMode")},
        {RVBlendModeType::Multiply, QStringLiteral("CIMultiplyBlendMode")},
    };
    for (const Case& c : cases) {
        auto engine = std::make_shared<TransformableLayer>();
        ON_CALL(*engine, blendMode()).WillByDefault(Return(c.mode));
        ON_CALL(*engine, amount()).WillByDefault(Return(0.5));
        RVTransformedImageMaskLayer layer(engine, nullptr, FakeImage::make(200, 100, 1));
        EXPECT_EQ(layer.compositingFilter(), c.filter);
        EXPECT_DOUBLE_EQ(layer.transformedImagePreviewLayer()->opacity(), 0.5);
        EXPECT_EQ(layer.mask(), nullptr);   // without a mask image the whole picture shows
    }
    // A null engine layer is accepted and gives no filter, the same result as the Normal mode.
    RVTransformedImageMaskLayer orphan(nullptr, nullptr, FakeImage::make(20, 10, 1));
    EXPECT_TRUE(orphan.compositingFilter().isEmpty());
}

TEST(RVTransformedImageMaskLayer, ATransformNotificationMovesThePictureWithoutAnimation)
{
    auto engine = std::make_shared<TransformableLayer>();
    RVTransformedImageMaskLayer layer(engine, FakeImage::make(20, 10, 1, true), FakeImage::make(200, 100, 1));
    // Zero original bounds: nothing is placed.
    const QPointF unplaced = layer.transformedImagePreviewLayer()->position();
    // The notification is matched to its engine layer by the object posted with it. With no
    // original bounds there is nothing to scale into, so the picture must stay where it was.
    RVNotificationCenter::defaultCenter().post(kRVLayerDidChangeTransformNotification, engine.get());
    EXPECT_EQ(layer.transformedImagePreviewLayer()->position(), unplaced);

    layer.setOBounds(QRectF(0, 0, 3400, 1700));   // backing halved to 1700 x 850
    // This layer was built with a mask image, so a mask exists and has to cover the layer's
    // reduced bounds, not the original ones.
    ASSERT_NE(layer.mask(), nullptr);
    EXPECT_EQ(layer.mask()->frame(), layer.bounds());
    EXPECT_EQ(layer.transformedImagePreviewLayer()->position(), QPointF(50, 25));   // centre (100, 50) halved
    engine->transform = QTransform::fromTranslate(300, 100);
    RVNotificationCenter::defaultCenter().post(kRVLayerDidChangeTransformNotification, engine.get());
    // The translation moves the centre from (100, 50) to (400, 150) in original units, and the
    // halved backing turns that into (200, 75).
    EXPECT_EQ(layer.transformedImagePreviewLayer()->position(), QPointF(200, 75));
    // A position change could start an implicit animation, and the picture would then trail behind
    // the transform. No animation may be left on the layer.
    EXPECT_TRUE(layer.transformedImagePreviewLayer()->animationKeys().empty());
}

// Composites a layer tree onto an opaque black 10 by 10 canvas at scale 1 and returns a pixel from
// the middle, away from the edges.
QRgb compositeCentre(RVLayer* root)
{
    QImage out(10, 10, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::black);
    QPainter painter(&out);
    RVLayerCompositor::composite(painter, root, QSize(10, 10), 1.0, nullptr);
    // Painting has to be finished before the image is read.
    painter.end();
    return out.pixel(5, 5);
}

TEST(RVLayerCompositor, AppliesABlendFilterOnlyWhenTheTreeUsesFilters)
{
    auto root = RVLayer::layer();
    root->setAnchorPoint(QPointF(0, 0));
    root->setBounds(QRectF(0, 0, 10, 10));
    root->setBackgroundColor(QColor(128, 128, 128));
    auto top = RVLayer::layer();
    top->setFrame(QRectF(0, 0, 10, 10));
    top->setBackgroundColor(QColor(128, 128, 128));
    top->setCompositingFilter(QStringLiteral("CIScreenBlendMode"));
    root->addSublayer(top);
    // The filter is set on the upper layer, but the tree does not apply filters yet, so its opaque
    // grey simply covers the grey below.
    EXPECT_EQ(qRed(compositeCentre(root.get())), 128);
    // The switch is set on the root and takes effect for the sublayer that holds the filter.
    root->setAppliesCompositingFilters(true);
    // Screen in linear light, as a render lays it: 1 - (1 - a)(1 - b) of 0.216 is 0.385, sRGB 166
    // (not the 192 of a screen on the encoded values).
    EXPECT_NEAR(qRed(compositeCentre(root.get())), 166, 1);
}

// Every blend mode of a layer shows on the canvas as the engine lays it.
TEST(RVLayerCompositor, LaysEachBlendModeAsTheEngineDoes)
{
    const QColor below(40, 70, 200), above(210, 40, 40);
    // QImage shares its pixels between copies until one is written to, so the two fills below
    // leave two separate colours.
    QImage belowPixel(1, 1, QImage::Format_ARGB32_Premultiplied), abovePixel = belowPixel;
    belowPixel.fill(below);
    abovePixel.fill(above);
    for (RVBlendModeType mode : RVBlendMode::allModes()) {
        // Normal has no filter, and its result is the upper colour itself, which the last check of
        // the loop rules out.
        if (mode == RVBlendModeType::Normal)
            continue;
        const QString filter = RVTransformedImageMaskLayer::compositingFilterForBlendMode(RVBlendMode::identifierForBlendMode(mode));
        // A mode that is in the engine's list but has no filter name stops the test here, so a new
        // mode has to be given one.
        ASSERT_FALSE(filter.isEmpty()) << RVBlendMode::identifierForBlendMode(mode).toStdString();
        auto root = RVLayer::layer();
        root->setAnchorPoint(QPointF(0, 0));
        root->setBounds(QRectF(0, 0, 10, 10));
        root->setBackgroundColor(below);
        auto top = RVLayer::layer();
        top->setFrame(QRectF(0, 0, 10, 10));
        top->setBackgroundColor(above);
        top->setCompositingFilter(filter);
        root->addSublayer(top);
        root->setAppliesCompositingFilters(true);
        const QRgb shown = compositeCentre(root.get());
        // The expected colour comes from the engine's own blend of a single pixel pair, not from a
        // table. The margin of 1 leaves room for rounding to 8 bits.
        const QRgb engine = vesk::blendOver(belowPixel, abovePixel, RVBlendMode::toEngine(mode)).pixel(0, 0);
        EXPECT_NEAR(qRed(shown), qRed(engine), 1) << filter.toStdString();
        EXPECT_NEAR(qGreen(shown), qGreen(engine), 1) << filter.toStdString();
        EXPECT_NEAR(qBlue(shown), qBlue(engine), 1) << filter.toStdString();
        // Catches a filter name the compositor does not act on, which would leave the opaque upper
        // colour showing.
        EXPECT_NE(shown, qRgb(210, 40, 40)) << filter.toStdString() << " is not laid on as Normal";
    }
}

TEST_F(RVFreeTransformTest, TheLensShowsTheViewAroundAPointInsideTheImageOnly)
{
    const QRectF visible = view->frameForImageVisiblePart();
    // With an empty rectangle, neither the point beside the image nor the one at its centre would
    // mean anything.
    ASSERT_FALSE(visible.isEmpty());
    // The point is 5 to the left of the visible image, and the lens answers with a null image
    // instead of a picture of the margin.
    EXPECT_TRUE(view->lensImageForPoint(QPointF(visible.left() - 5, visible.center().y()), QSize(5, 5)).isNull());
    const QImage lens = view->lensImageForPoint(visible.center(), QSize(5, 5));
    ASSERT_EQ(lens.size(), QSize(5, 5));
    // 0.4 of 255 is 102. The image the view was configured with is 0.5 grey, about 128, so the
    // lens must have taken the preview.
    EXPECT_NEAR(qRed(lens.pixel(2, 2)), 102, 2);   // the preview picture, 0.4 grey
}

} // namespace
