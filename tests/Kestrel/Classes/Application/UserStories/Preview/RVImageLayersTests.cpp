// The image layers: restricted bounds, the cropped layer's visible region and pan limits, and the
// original image layer of crop mode.
#include "Layers/RVLayer.h"
#include "RVImageViewLayers/RVCroppedImageLayer.h"
#include "RVImageViewLayers/RVOriginalImageLayer.h"

#include "RVFoundation/RVScheduler.h"

#include <gtest/gtest.h>

namespace {

// The longer side sets the factor: 3400 / 1700 = 2, so the height goes from 1000 to 500 as well.
// Bounds already within the limit keep a factor of 1.
TEST(RVRestrictedBoundsLayer, KeepsTheBackingAtMost1700Points)
{
    struct Case { QRectF o; QRectF bounds; double factor; };
    const Case cases[] = {
        {QRectF(0, 0, 3400, 1000), QRectF(0, 0, 1700, 500), 2.0},
        {QRectF(0, 0, 800, 600), QRectF(0, 0, 800, 600), 1.0},
    };
    for (const Case& c : cases) {
        RVRestrictedBoundsLayer layer;
        layer.setOBounds(c.o);
        EXPECT_EQ(layer.bounds(), c.bounds);
        EXPECT_EQ(layer.convertPointToOriginal(QPointF(10, 10)), QPointF(10 * c.factor, 10 * c.factor));
        EXPECT_EQ(layer.convertRectFromOriginal(c.o), c.bounds);
        // The real transform makes the small backing look original-sized.
        layer.setOTransform(QTransform::fromScale(0.5, 0.5));
        // For the wide case this is 0.5 × 2 = 1: the layer's real transform holds the requested
        // scale multiplied by the reduction factor.
        EXPECT_DOUBLE_EQ(layer.transform().m11(), 0.5 * c.factor);
    }
}

// The order is the point here: the transform is set while there are no bounds, so the factor of 2
// can only come in when the bounds arrive. The frame then measures 1700 × 2 = 3400 points again.
TEST(RVRestrictedBoundsLayer, NewBoundsReadaptAnUnchangedTransform)
{
    RVRestrictedBoundsLayer layer;
    layer.setOTransform(QTransform());
    layer.setOBounds(QRectF(0, 0, 3400, 1000));
    EXPECT_DOUBLE_EQ(layer.transform().m11(), 2.0);
    EXPECT_EQ(layer.frame().size(), QSizeF(3400, 1000));
}

TEST(RVRestrictedBoundsLayer, EqualValuesChangeNothingAndEmptyBoundsKeepTheTransform)
{
    RVRestrictedBoundsLayer layer;
    // Without bounds there is no reduction to make up for, so the transform comes back as it was
    // given.
    EXPECT_EQ(layer.adaptTransform(QTransform::fromScale(3, 3)), QTransform::fromScale(3, 3));
    layer.setOBounds(QRectF(0, 0, 3400, 1000));
    layer.setOTransform(QTransform::fromScale(2, 2));
    layer.setTransform(QTransform());   // disturb the real transform
    // Setting an equal value returns early; a recomputation would give a scale of 2 × 2 = 4. So a
    // real transform changed directly is not restored by setting the same original transform
    // again.
    layer.setOTransform(QTransform::fromScale(2, 2));
    EXPECT_EQ(layer.transform(), QTransform());   // not recomputed
}

// A rotating layer of 1000 × 800 in a view layer, holding the cropped layer of an image.
struct CroppedFixture {
    std::shared_ptr<RVLayer> view = RVLayer::layer();
    std::shared_ptr<RVLayer> rotating = RVLayer::layer();
    std::shared_ptr<RVCroppedImageLayer> cropped = std::make_shared<RVCroppedImageLayer>();
    explicit CroppedFixture(QSizeF image, double scale = 1.0)
    {
        // With its anchor at the origin the view layer's coordinates start at (0, 0), which lets
        // the tests read frames and visible regions without an offset. The two layers inside are
        // positioned at the middle of the 1000 × 800 area.
        view->setAnchorPoint(QPointF(0, 0));
        view->setBounds(QRectF(0, 0, 1000, 800));
        rotating->setBounds(QRectF(0, 0, 1000, 800));
        rotating->setPosition(QPointF(500, 400));
        view->addSublayer(rotating);
        rotating->addSublayer(cropped);
        cropped->setOBounds(QRectF(QPointF(0, 0), image));
        cropped->setOTransform(QTransform::fromScale(scale, scale));
        cropped->setPosition(QPointF(500, 400));
    }
};

TEST(RVCroppedImageLayer, ImageInsideTheContainer)
{
    CroppedFixture f(QSizeF(400, 300));
    EXPECT_EQ(f.cropped->visibleRegion(), QRectF(0, 0, 400, 300));
    for (QSizeF d : {QSizeF(1, 0), QSizeF(-1, 0), QSizeF(0, 1), QSizeF(0, -1)})
        EXPECT_FALSE(f.cropped->canMoveInOffsetDirection(d));
    EXPECT_FALSE(f.cropped->isImageMoveable());
    // The container gives up 40 points on each side, leaving 920 × 720. The smaller ratio wins,
    // 920 / 400 = 2.3 against 720 / 300 = 2.4, so both sides fit.
    EXPECT_DOUBLE_EQ(f.cropped->fitToContainerScale(), std::min(920.0 / 400, 720.0 / 300));
}

TEST(RVCroppedImageLayer, NarrowFramesAreCentredAndWideOnesStop40PointsInside)
{
    CroppedFixture f(QSizeF(900, 3000));
    // A width of 900 fits into the 920 points between the margins, so the frame is centred: its
    // left edge belongs at (1000 − 900) / 2 = 50.
    EXPECT_DOUBLE_EQ(f.cropped->offsetForFrame(QRectF(10, 0, 900, 3000)).x(), 40.0);   // 50 − 10
    // Dragged far right: the left edge comes back to 40 points inside.
    const QPointF p = f.cropped->newPosition(QPointF(500, 2000));
    // The limit is checked on the vertical axis, where the image is 3000 points tall. Asking for y
    // 2000 would put the top edge well past the margin, so newPosition returns a limited point,
    // which updatePosition then applies.
    f.cropped->updatePosition(p);
    EXPECT_DOUBLE_EQ(f.cropped->frame().top(), 40.0);
    EXPECT_TRUE(f.cropped->isImageMoveable());
}

TEST(RVCroppedImageLayer, VisibleRegionRoundsOriginAndSizeUp)
{
    CroppedFixture f(QSizeF(3000, 3000));
    // Place the image so the view starts 10.2 points into it.
    f.cropped->setAnchorPoint(QPointF(0, 0));
    f.cropped->setPosition(QPointF(-10.2, -10.2));
    // The origin is rounded up, not to the nearest whole number: 10.2 becomes 11. Passing false
    // below gives the exact value.
    const QRectF region = f.cropped->visibleRegion();
    EXPECT_EQ(region.x(), 11);
    EXPECT_EQ(region.y(), 11);
    EXPECT_NEAR(f.cropped->getVisibleRegionWithAppliedRounding(false).x(), 10.2, 1e-9);
}

TEST(RVCroppedImageLayer, ParametersCacheTellsWhetherTheGeometryChanged)
{
    CroppedFixture f(QSizeF(3000, 3000));
    f.cropped->updatePreviuosParameters();
    EXPECT_TRUE(f.cropped->isParametersNotChange());
    f.cropped->updatePosition(f.cropped->position() + QPointF(30, 0));
    EXPECT_FALSE(f.cropped->isParametersNotChange());
    // Moving back makes the parameters equal again, so the check compares values with the stored
    // ones and is not a flag raised by a move. After a reset nothing counts as unchanged, even
    // with the geometry untouched.
    f.cropped->updatePosition(f.cropped->position() - QPointF(30, 0));
    EXPECT_TRUE(f.cropped->isParametersNotChange());
    f.cropped->resetPreviuosParameters();
    EXPECT_FALSE(f.cropped->isParametersNotChange());
}

TEST(RVCroppedImageLayer, ContentsAnimationAloneIsNotAnimating)
{
    RVScheduler::main().setManualClock(true);
    CroppedFixture f(QSizeF(100, 100));
    // What counts is the key the animation is stored under: this one animates the opacity but is
    // filed as "contents", and isAnimating passes over it.
    f.cropped->addAnimation(RVLayerAnimation::basic("opacity", 0.0, 1.0), "contents");
    EXPECT_FALSE(f.cropped->isAnimating());
    f.cropped->addAnimation(RVLayerAnimation::basic("position", QPointF(), QPointF(1, 1)), "position");
    EXPECT_TRUE(f.cropped->isAnimating());
    f.cropped->removeAllAnimations();
    RVScheduler::main().runUntilIdle();
    RVScheduler::main().setManualClock(false);
}

TEST(RVOriginalImageLayer, FitScaleAndPositioningUnderTheCrop)
{
    auto rotating = RVLayer::layer();
    rotating->setBounds(QRectF(0, 0, 1080, 880));
    auto layer = std::make_shared<RVOriginalImageLayer>();
    rotating->addSublayer(layer);
    layer->setOBounds(QRectF(0, 0, 0, 500));
    // An empty width gives a scale of 0 instead of a division by zero.
    EXPECT_EQ(layer->fitScale(), 0);
    layer->setOBounds(QRectF(0, 0, 1000, 400));
    // With 40 points kept free on each side, 1000 × 800 remain of the container: the smaller of
    // 1000 / 1000 and 800 / 400 is 1.
    EXPECT_DOUBLE_EQ(layer->fitScale(), 1.0);

    // Without contents nothing moves.
    layer->setPosition(QPointF(7, 7));
    layer->validatePositioningWithCrop(QRectF(0, 0, 0.5, 0.5), 0.1);
    EXPECT_EQ(layer->position(), QPointF(7, 7));

    layer->setContents(QImage(4, 4, QImage::Format_ARGB32));
    layer->validatePositioningWithCrop(QRectF(0, 0, 0.5, 0.5), 0.1);
    // The crop is given in fractions of the image, so its centre (0.25, 0.25) serves directly as
    // the anchor. Placing that anchor at the container's middle, (540, 440), makes the image turn
    // about the crop's centre.
    EXPECT_EQ(layer->anchorPoint(), QPointF(0.25, 0.25));
    EXPECT_EQ(layer->position(), QPointF(540, 440));
    // Turned by minus the crop angle.
    const QTransform t = layer->oTransform();
    EXPECT_NEAR(std::atan2(t.m12(), t.m11()), -0.1, 1e-12);
}

} // namespace
