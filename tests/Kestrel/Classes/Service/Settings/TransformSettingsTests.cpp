// The free transform tool's model: its settings' notifications, the size limits of its fields,
// the angle it may ask for, and mirrors, quarter turns and resizes of a placement.
#include "Service/Settings/RVTransformSettings.h"

#include "RVFoundation/RVNotificationCenter.h"

#include <gtest/gtest.h>

namespace {

// Compares scale, shear and translation, the six elements an affine placement uses. Exact
// comparison would fail, since repeated turns and inversions leave small rounding errors.
bool near(const QTransform& a, const QTransform& b)
{
    const double d[] = {a.m11() - b.m11(), a.m12() - b.m12(), a.m21() - b.m21(), a.m22() - b.m22(), a.dx() - b.dx(), a.dy() - b.dy()};
    for (double x : d)
        if (std::abs(x) > 1e-9)
            return false;
    return true;
}

TEST(TransformSettings, PostsOnlyRealChangesAndLockingTakesTheCurrentProportion)
{
    RVTransformSettings settings;
    int changes = 0, locks = 0;
    auto& center = RVNotificationCenter::defaultCenter();
    // Both observers are tied to this settings object, so posts from another one would not be
    // counted.
    auto a = center.observe(RVTransformSettings::kDidChange, &settings, [&](const RVNotification&) { ++changes; });
    auto b = center.observe(RVTransformSettings::kLockStatusDidChange, &settings, [&](const RVNotification&) { ++locks; });
    // Each value is set twice and only the first call changes anything, so one size and one angle
    // make 2 changes.
    settings.setSize({300, 100});
    settings.setSize({300, 100});
    settings.setAngle(12);
    settings.setAngle(12);
    EXPECT_EQ(changes, 2);
    // Locking takes 300 / 100 = 3 from the size of that moment; locking again is no change and
    // posts nothing.
    settings.setLocked(true);
    settings.setLocked(true);
    EXPECT_EQ(locks, 1);
    EXPECT_DOUBLE_EQ(settings.aspectRatio(), 3.0);
}

TEST(TransformSettings, FieldLimitsKeepALockedProportionWithinOneTo99999)
{
    // The limits are minimum and maximum width, then minimum and maximum height. With 3000x1000
    // locked at 3:1, a height of 1 needs a width of 3, and a width of 99999 allows a height of
    // 33333. A size of 0x0 has no proportion, so it gets the free limits even when locked, without
    // a division by zero.
    struct Case {
        QSizeF size;
        bool locked;
        RVTransformSizeLimits expected;
    } cases[] = {
        {{3000, 1000}, false, {1, 99999, 1, 99999}},
        {{3000, 1000}, true, {3, 99999, 1, 33333}},
        {{1000, 3000}, true, {1, 33333, 3, 99999}},
        {{500, 500}, true, {1, 99999, 1, 99999}},
        {{0, 0}, true, {1, 99999, 1, 99999}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2 %3").arg(c.size.width()).arg(c.size.height()).arg(c.locked).toStdString());
        EXPECT_EQ(RVLayerPlacement::sizeLimits(c.size, c.locked), c.expected);
    }
}

TEST(TransformSettings, AnAngleStaysWithinAHalfTurn)
{
    // The angle is cut off at the limit, not wrapped: 200 becomes 179.99999, not -160. Exactly 180
    // either way is also just outside the range.
    EXPECT_DOUBLE_EQ(RVLayerPlacement::clampedAngle(200), 179.99999);
    EXPECT_DOUBLE_EQ(RVLayerPlacement::clampedAngle(-180), -179.99999);
    EXPECT_DOUBLE_EQ(RVLayerPlacement::clampedAngle(30), 30);
}

TEST(LayerPlacement, FourQuarterTurnsAndTwoMirrorsGiveTheStartBack)
{
    const QSizeF layer(300, 200);
    // Identity, a scaled and turned placement, and one already mirrored: the operations must undo
    // themselves from any of these, not only from an upright layer.
    const QTransform starts[] = {QTransform(), QTransform(0.5, 0.2, -0.2, 0.5, 40, 70), QTransform(-1, 0, 0, 1, 300, 0)};
    for (const QTransform& start : starts) {
        QTransform t = start;
        for (int i = 0; i < 4; ++i)
            t = RVLayerPlacement::turnedLeft(t, layer);
        EXPECT_TRUE(near(t, start)) << "quarter turns";
        EXPECT_TRUE(near(RVLayerPlacement::mirroredHorizontally(RVLayerPlacement::mirroredHorizontally(start, layer), layer), start));
        EXPECT_TRUE(near(RVLayerPlacement::mirroredVertically(RVLayerPlacement::mirroredVertically(start, layer), layer), start));
    }
}

TEST(LayerPlacement, MirrorsAndTurnsKeepTheLayerWhereItWas)
{
    const QSizeF layer(300, 200);
    const QTransform start(0.5, 0, 0, 0.5, 40, 70);
    // The layer's middle (150, 100) lands at (150 * 0.5 + 40, 100 * 0.5 + 70) = (115, 120).
    const QPointF centre = start.map(QPointF(150, 100));
    // A mirror flips the layer in place; a quarter turn turns it about its centre.
    EXPECT_EQ(RVLayerPlacement::mirroredHorizontally(start, layer).map(QPointF(0, 0)), start.map(QPointF(300, 0)));
    // The top left corner now lies where the bottom left one was, at (40, 170), so the layer
    // covers the same area as before.
    EXPECT_EQ(RVLayerPlacement::mirroredVertically(start, layer).map(QPointF(0, 0)), start.map(QPointF(0, 200)));
    const QTransform turned = RVLayerPlacement::turnedLeft(start, layer);
    const QPointF c = turned.map(QPointF(150, 100));
    EXPECT_NEAR(c.x(), centre.x(), 1e-9);
    EXPECT_NEAR(c.y(), centre.y(), 1e-9);
    // A turn to the left reads as plus 90 degrees.
    EXPECT_NEAR(RVLayerPlacement::measuredAngle(turned), 90, 1e-9);
}

TEST(LayerPlacement, AResizeKeepsTheCentreAndTheMirrorAndTakesTheNewSizeAndAngle)
{
    const QSizeF layer(300, 200);
    // Begins mirrored, at 150x100 on the picture. The resize to 600x100 changes only the width, so
    // the two scales have to be set separately.
    const QTransform mirrored = RVLayerPlacement::mirroredVertically(QTransform(0.5, 0, 0, 0.5, 40, 70), layer);
    const QTransform resized = RVLayerPlacement::resized(mirrored, layer, {600, 100}, 30);
    const QSizeF size = RVLayerPlacement::measuredSize(resized, layer);
    EXPECT_NEAR(size.width(), 600, 1e-9);
    EXPECT_NEAR(size.height(), 100, 1e-9);
    EXPECT_NEAR(RVLayerPlacement::measuredAngle(resized), 30, 1e-9);
    // A negative determinant means mirrored. Size and angle alone can't show this, so a resize
    // that rebuilt the placement from them would lose the mirror unnoticed.
    EXPECT_LT(resized.determinant(), 0);
    const QPointF before = mirrored.map(QPointF(150, 100)), after = resized.map(QPointF(150, 100));
    EXPECT_NEAR(before.x(), after.x(), 1e-9);
    EXPECT_NEAR(before.y(), after.y(), 1e-9);
}

// How far turn a is from turn b, in degrees within a half turn either way.
double turnApart(double a, double b) { return std::remainder(a - b, 360.0); }

TEST(LayerPlacement, AMirrorKeepsTheAngleAndOnlyBothMirrorsMakeAHalfTurn)
{
    const QSizeF layer(300, 200);
    // One mirror leaves the angle reading alone. Two together equal a half turn, so 30 becomes 30
    // + 180 = 210, which reads as -150.
    struct Case {
        bool horizontal, vertical;
        double turn, angle;   // before the mirrors, and read after them
    } cases[] = {
        {false, false, 0, 0},  {true, false, 0, 0},  {false, true, 0, 0},  {true, true, 0, 180},
        {false, false, 30, 30}, {true, false, 30, 30}, {false, true, 30, 30}, {true, true, 30, -150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "h " << c.horizontal << " v " << c.vertical << " turn " << c.turn);
        // At scale 0.5 the layer already measures 150x100, so this resize changes only the angle.
        QTransform t = RVLayerPlacement::resized(QTransform(0.5, 0, 0, 0.5, 40, 70), layer, {150, 100}, c.turn);
        if (c.horizontal)
            t = RVLayerPlacement::mirroredHorizontally(t, layer);
        if (c.vertical)
            t = RVLayerPlacement::mirroredVertically(t, layer);
        // Compared as turns and not as numbers, because 180 and -180 are the same direction and
        // rounding may give either.
        EXPECT_NEAR(turnApart(RVLayerPlacement::measuredAngle(t), c.angle), 0, 1e-9);
        // What the bar reads back places the layer where it is: a typed size or angle starts from it.
        const QTransform again = RVLayerPlacement::resized(t, layer, RVLayerPlacement::measuredSize(t, layer),
                                                           RVLayerPlacement::measuredAngle(t));
        EXPECT_TRUE(near(again, t));
    }
}

} // namespace
