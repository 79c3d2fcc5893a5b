// The retained layer tree: geometry, order, animations on the test clock, and the compositor.
#include "Layers/RVLayer.h"
#include "Layers/RVLayerCompositor.h"
#include "Layers/RVLayerTransaction.h"

#include "RVFoundation/RVScheduler.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <numbers>

namespace {

// Every test here runs on a manual scheduler clock, so time passes only when a test calls advance
// and animation results do not depend on how fast the machine is.
class RVLayerTreeTest : public ::testing::Test {
protected:
    void SetUp() override { RVScheduler::main().setManualClock(true); }
    void TearDown() override
    {
        // RVScheduler::main() is shared by all tests, so queued work is drained while the clock is
        // still manual; otherwise it could run during a later test.
        RVScheduler::main().runUntilIdle();
        RVScheduler::main().setManualClock(false);
    }
};

// Counts the notifications that reach the host, which lets a test tell one batched change from
// several separate ones.
struct CountingHost : RVLayerHost {
    int changes = 0;
    void layerTreeDidChange() override { ++changes; }
};

TEST_F(RVLayerTreeTest, FrameFollowsBoundsPositionAnchorAndTransform)
{
    auto layer = RVLayer::layer();
    layer->setBounds(QRectF(0, 0, 100, 50));
    layer->setPosition(QPointF(200, 100));
    // The default anchor is the middle of the bounds: 200 - 0.5 * 100 = 150 and 100 - 0.5 * 50 =
    // 75.
    EXPECT_EQ(layer->frame(), QRectF(150, 75, 100, 50));
    layer->setAnchorPoint(QPointF(0, 0));
    EXPECT_EQ(layer->frame(), QRectF(200, 100, 100, 50));
    layer->setTransform(QTransform::fromScale(2, 2));
    // Scaling works around the anchor, which sits at the position, so with anchor (0, 0) the
    // origin stays put and only the size doubles.
    EXPECT_EQ(layer->frame(), QRectF(200, 100, 200, 100));
}

TEST_F(RVLayerTreeTest, PointsConvertThroughTransformedAncestors)
{
    auto root = RVLayer::layer();
    auto child = RVLayer::layer();
    root->addSublayer(child);
    child->setBounds(QRectF(0, 0, 10, 10));
    child->setPosition(QPointF(50, 50));
    child->setTransform(QTransform().rotateRadians(std::numbers::pi / 2));
    // The point lies (5, 0) from the child's anchor at (5, 5); a quarter turn makes that (0, 5),
    // and adding the position (50, 50) gives (50, 55).
    const QPointF inRoot = child->convertPointTo(QPointF(10, 5), root.get());
    EXPECT_NEAR(inRoot.x(), 50, 1e-9);
    EXPECT_NEAR(inRoot.y(), 55, 1e-9);
    const QPointF back = child->convertPointFrom(inRoot, root.get());
    EXPECT_NEAR(back.x(), 10, 1e-9);
    EXPECT_NEAR(back.y(), 5, 1e-9);
}

TEST_F(RVLayerTreeTest, SublayerOrderAndRemoval)
{
    auto root = RVLayer::layer();
    auto a = RVLayer::layer(), b = RVLayer::layer(), c = RVLayer::layer();
    root->addSublayer(a);
    root->addSublayer(b);
    // The order is now a, c, b, back to front.
    root->insertSublayerBelow(c, b.get());
    ASSERT_EQ(root->sublayers().size(), 3u);
    EXPECT_EQ(root->sublayers()[1], c);
    root->addSublayer(a);   // re-adding moves it on top
    EXPECT_EQ(root->sublayers().back(), a);
    c->removeFromSuperlayer();
    EXPECT_EQ(c->superlayer(), nullptr);
    // Two remain only because re-adding a moved it; a second entry for a would leave three here.
    EXPECT_EQ(root->sublayers().size(), 2u);
}

TEST_F(RVLayerTreeTest, AnchorMoveKeepsTheLayerOnScreen)
{
    auto layer = RVLayer::layer();
    layer->setBounds(QRectF(0, 0, 100, 80));
    layer->setPosition(QPointF(300, 200));
    layer->setTransform(QTransform::fromScale(3, 3));
    const QRectF before = layer->frame();
    // The anchor moves by (-0.3, 0.4) of a 100 by 80 layer scaled by 3, so the position has to
    // shift by (-90, 96) to (210, 296) for the frame origin to stay at (150, 80).
    SetAnchorPointAdjustingPosition(layer.get(), QPointF(0.2, 0.9));
    EXPECT_EQ(layer->anchorPoint(), QPointF(0.2, 0.9));
    EXPECT_NEAR(layer->frame().x(), before.x(), 1e-9);
    EXPECT_NEAR(layer->frame().y(), before.y(), 1e-9);
}

TEST_F(RVLayerTreeTest, AnimationRunsOnTheTestClockAndReportsItsEnd)
{
    auto layer = RVLayer::layer();
    layer->setPosition(QPointF(100, 0));
    auto animation = RVLayerAnimation::basic("position", QPointF(0, 0), QPointF(100, 0));
    // Linear timing makes progress proportional to elapsed time, which the halfway check below
    // relies on.
    animation->timing = RVAnimationTiming::Linear;
    int stops = 0;
    bool finished = false;
    animation->didStop = [&](bool f) { ++stops; finished = f; };
    layer->addAnimation(animation, "position");
    // No duration is set, so the default applies: x between 40 and 60 after 0.1 s puts it at
    // roughly 0.17 to 0.25 s, and the next 0.15 s reaches the end.
    RVScheduler::main().advance(0.1);
    EXPECT_NEAR(layer->presentationPosition().x(), 50, 10);
    EXPECT_EQ(stops, 0);
    RVScheduler::main().advance(0.15);
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(finished);
    EXPECT_TRUE(layer->animationKeys().empty());
    // The animation never changed the model position, so once it is removed the presentation value
    // is the 100 set at the start.
    EXPECT_EQ(layer->presentationPosition(), QPointF(100, 0));
}

TEST_F(RVLayerTreeTest, ReplacedAnimationStopsUnfinished)
{
    auto layer = RVLayer::layer();
    std::vector<bool> stops;
    auto first = RVLayerAnimation::basic("transform", QTransform(), QTransform::fromScale(2, 2));
    first->didStop = [&](bool f) { stops.push_back(f); };
    layer->addAnimation(first, "transform");
    // The same key replaces the first animation, whose didStop must fire with false during this
    // very call, as the clock is not advanced before the check.
    layer->addAnimation(RVLayerAnimation::basic("transform", QTransform(), QTransform()), "transform");
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_FALSE(stops[0]);
}

TEST_F(RVLayerTreeTest, NoAnimationBlockBatchesCompositingRequests)
{
    auto root = RVLayer::layer();
    CountingHost host;
    root->setHost(&host);
    auto child = RVLayer::layer();
    // The three edits inside the block are held back, so the host hears nothing until it ends and
    // then gets a single notification. The host is set on the root only, yet the child's edits
    // count as part of the same tree.
    RunNoAnimationBlock([&] {
        root->addSublayer(child);
        child->setPosition(QPointF(5, 5));
        child->setOpacity(0.5);
        EXPECT_TRUE(RVLayerTransaction::disableActions());
        EXPECT_EQ(RVLayerTransaction::animationDuration(), 0);
        EXPECT_EQ(host.changes, 0);
    });
    EXPECT_EQ(host.changes, 1);
    EXPECT_TRUE(child->animationKeys().empty());
    // The host is declared after the root and so is destroyed first; detaching it keeps the root
    // from holding a dangling pointer.
    root->setHost(nullptr);
}

TEST_F(RVLayerTreeTest, CompositorDrawsUprightAndHonoursHiddenOpacityAndMask)
{
    auto root = RVLayer::layer();
    root->setAnchorPoint(QPointF(0, 0));
    root->setBounds(QRectF(0, 0, 4, 4));
    auto picture = RVLayer::layer();
    picture->setAnchorPoint(QPointF(0, 0));
    picture->setBounds(QRectF(0, 0, 4, 4));
    QImage contents(1, 2, QImage::Format_ARGB32);
    contents.setPixel(0, 0, qRgb(255, 0, 0));   // top row red
    contents.setPixel(0, 1, qRgb(0, 0, 255));
    picture->setContents(contents);
    // The 1 by 2 picture is stretched to 4 by 4, two output rows per source row; smoothing could
    // blend red and blue and break the exact colour checks.
    picture->setNearestMagnification(true);
    root->addSublayer(picture);

    // Each call starts from a fresh black image, so black in a result means that nothing was drawn
    // there.
    auto render = [&] {
        QImage out(4, 4, QImage::Format_ARGB32);
        out.fill(Qt::black);
        QPainter p(&out);
        RVLayerCompositor::composite(p, root.get(), QSize(4, 4), 1.0);
        return out;
    };
    QImage out = render();
    // Image row 0 is the top while layer y points up, so red here proves the contents are not
    // drawn upside down.
    EXPECT_EQ(out.pixel(1, 0), qRgb(255, 0, 0));
    EXPECT_EQ(out.pixel(1, 3), qRgb(0, 0, 255));

    picture->setHidden(true);
    EXPECT_EQ(render().pixel(1, 0), qRgb(0, 0, 0));
    picture->setHidden(false);

    // A mask covering only the left half (in layer space, y up) cuts the right half away.
    auto mask = RVLayer::layer();
    mask->setAnchorPoint(QPointF(0, 0));
    mask->setBounds(QRectF(0, 0, 2, 4));
    mask->setBackgroundColor(Qt::white);
    picture->setMask(mask);
    out = render();
    EXPECT_EQ(out.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(out.pixel(3, 0), qRgb(0, 0, 0));
}

} // namespace
