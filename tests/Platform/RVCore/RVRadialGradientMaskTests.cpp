// The radial mask drawn into the edited layer: registration is switched off around the change and
// put back as it was, so that the mode's own step records the drawn mask.
#include "RVCore/RVRadialGradientMask.h"

#include "RVCoreMocks.h"

#include "RVCore/RVVeskIncludes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using ::testing::_;
using ::testing::InSequence;
using ::testing::NiceMock;
using ::testing::Return;
using namespace rvtest;

// The mock history manager leaves isHistoryRegistrationDisabled at gmock's default of false, so
// the state to put back here is "enabled". That is why the last expected call passes false.
TEST(RVRadialGradientMask, SwitchesRegistrationOffAroundTheChangeAndBack)
{
    auto processor = std::make_shared<NiceMock<MockImageProcessor>>();
    auto layer = std::make_shared<NiceMock<MockLayer>>();
    auto mask = std::make_shared<NiceMock<MockMask>>();
    auto history = std::make_shared<NiceMock<MockHistoryManager>>();
    ON_CALL(*processor, imageSize()).WillByDefault(Return(QSizeF(200, 100)));
    ON_CALL(*layer, processor()).WillByDefault(Return(processor.get()));
    ON_CALL(*layer, mask()).WillByDefault(Return(mask));
    ON_CALL(*layer, historyManager()).WillByDefault(Return(history));

    // Holds on to the buffer handed to setBuffer, so that its pixels can be read after apply has
    // returned.
    vesk::MaskPtr drawn;
    {
        // Ties the three expectations of this scope into one order: off, buffer set, back on.
        // Setting the buffer before the switch or after the restore fails the test.
        InSequence order;
        EXPECT_CALL(*history, setDisableHistoryRegistration(true));
        EXPECT_CALL(*mask, setBuffer(_)).WillOnce([&](vesk::MaskPtr buffer) { drawn = buffer; });
        EXPECT_CALL(*history, setDisableHistoryRegistration(false));
    }
    // A NiceMock lets unexpected calls pass in silence, so the ban on registering a step has to be
    // spelled out.
    EXPECT_CALL(*history, registerHistoryWithActionName(_)).Times(0);
    RVRadialGradientMask radial(layer);
    // Centred, the outer ring reaching 40 of the shorter side's 100 pixels.
    ASSERT_TRUE(radial.apply({0, {0.5, 0.5}, 0.2, 0.4}, 1, false, false));
    ASSERT_TRUE(drawn);
    // The mask is drawn at the processor's image size, one mask pixel to each image pixel, so the
    // positions below are image pixels.
    ASSERT_EQ(drawn->width(), 200);
    auto at = [&](int x, int y) { return int(drawn->at(x, y)); };
    // With radii of 0.2 and 0.4 of the 100 pixel side, the rings lie 20 and 40 pixels from the
    // centre (100, 50). The next point is 95 pixels to the left. The last is 45 pixels above the
    // centre: outside the 40 pixel ring, but inside one measured from the 200 pixel width, which
    // would reach 80.
    EXPECT_EQ(at(100, 50), 255) << "full inside the inner ring";
    EXPECT_EQ(at(5, 50), 0) << "none beyond the outer ring";
    EXPECT_EQ(at(100, 5), 0) << "the ellipse is round in pixels, not in relative units";
}

// Both refusals run on one mask object. In the first the layer has no mask; in the second it has
// one, but imageSize is left to gmock, which returns a default QSizeF of -1 by -1.
TEST(RVRadialGradientMask, DrawsNothingWithoutAMaskOrASize)
{
    auto processor = std::make_shared<NiceMock<MockImageProcessor>>();
    auto layer = std::make_shared<NiceMock<MockLayer>>();
    ON_CALL(*layer, processor()).WillByDefault(Return(processor.get()));
    RVRadialGradientMask radial(layer);
    EXPECT_FALSE(radial.apply({0, {0.5, 0.5}, 0.2, 0.4}, 1, false, false)) << "no mask";
    auto mask = std::make_shared<NiceMock<MockMask>>();
    ON_CALL(*layer, mask()).WillByDefault(Return(mask));
    // A false result is not enough: no buffer may reach the mask either.
    EXPECT_CALL(*mask, setBuffer(_)).Times(0);
    EXPECT_FALSE(radial.apply({0, {0.5, 0.5}, 0.2, 0.4}, 1, false, false)) << "an image without size";
}

TEST(RVRadialGradientMask, KeepsRegistrationOffWhenItWasOff)
{
    auto processor = std::make_shared<NiceMock<MockImageProcessor>>();
    auto layer = std::make_shared<NiceMock<MockLayer>>();
    auto mask = std::make_shared<NiceMock<MockMask>>();
    auto history = std::make_shared<NiceMock<MockHistoryManager>>();
    ON_CALL(*processor, imageSize()).WillByDefault(Return(QSizeF(200, 100)));
    ON_CALL(*layer, processor()).WillByDefault(Return(processor.get()));
    ON_CALL(*layer, mask()).WillByDefault(Return(mask));
    ON_CALL(*layer, historyManager()).WillByDefault(Return(history));
    // The mock does not follow the setter, so it answers true for the whole test, whenever apply
    // asks.
    ON_CALL(*history, isHistoryRegistrationDisabled()).WillByDefault(Return(true));
    // One call switches registration off and the other restores the earlier state, which was also
    // off. A restore that simply passed false would switch registration on for a caller that had
    // disabled it.
    EXPECT_CALL(*history, setDisableHistoryRegistration(true)).Times(2);
    EXPECT_CALL(*history, setDisableHistoryRegistration(false)).Times(0);
    RVRadialGradientMask radial(layer);
    EXPECT_TRUE(radial.apply({0, {0.5, 0.5}, 0.2, 0.4}, 1, false, false));
}

TEST(RVRadialGradientMask, TheTiltShownIsTheTiltDrawn)
{
    auto processor = std::make_shared<NiceMock<MockImageProcessor>>();
    auto layer = std::make_shared<NiceMock<MockLayer>>();
    auto mask = std::make_shared<NiceMock<MockMask>>();
    // The image is square, so a tilt cannot be confused with a difference between the sides. A
    // radius of 0.3 is 60 pixels along the ellipse and, at a quarter of that, 15 across it.
    ON_CALL(*processor, imageSize()).WillByDefault(Return(QSizeF(200, 200)));
    ON_CALL(*layer, processor()).WillByDefault(Return(processor.get()));
    ON_CALL(*layer, mask()).WillByDefault(Return(mask));
    vesk::MaskPtr drawn;
    ON_CALL(*mask, setBuffer(_)).WillByDefault([&](vesk::MaskPtr buffer) { drawn = buffer; });
    // No history manager is scripted here, so the layer returns an empty one, and apply must still
    // draw.
    RVRadialGradientMask radial(layer);
    const double eighth = std::atan(1.0);
    // A narrow ellipse (across it a quarter of its length), hard-edged, 60 pixels long each way.
    // Tilts count from x towards y up on screen; the mask's rows run downwards.
    struct Case {
        double tilt;
        QPoint inside, outside;
    };
    // At tilt 0, (150, 100) lies 50 pixels along the long axis and is inside, while (100, 150)
    // lies 50 across it and is outside. At an eighth turn, (135, 65) is 35 right and 35 up, about
    // 49 along the axis. The negative tilt swaps the two points, which catches a wrong sign.
    const Case cases[] = {
        {0, {150, 100}, {100, 150}},
        {2 * eighth, {100, 50}, {150, 100}},
        {eighth, {135, 65}, {135, 135}},
        {-eighth, {135, 135}, {135, 65}},
    };
    for (const Case& c : cases) {
        // Equal inner and outer radii leave no falloff, so only 0 and 255 are expected at points
        // well away from the edge.
        ASSERT_TRUE(radial.apply({c.tilt, {0.5, 0.5}, 0.3, 0.3}, 0.25, false, false));
        ASSERT_TRUE(drawn);
        auto at = [&](QPoint p) { return int(drawn->at(p.x(), p.y())); };
        EXPECT_EQ(at(c.inside), 255) << "tilt " << c.tilt;
        EXPECT_EQ(at(c.outside), 0) << "tilt " << c.tilt;
    }
}

TEST(RVRadialGradientUprightRotation, FollowsTheUsersTurnsAndFlips)
{
    const double eighth = std::atan(1.0);
    struct Case {
        int orientation;
        double tilt, rotation;   // the axis counts modulo a half turn
    };
    // Orientations 1 and 3 negate the tilt, 2 and 4 keep its sign, and 6 and 8 add a quarter turn.
    // For 6, a quarter turn of tilt therefore comes back to 0.
    const Case cases[] = {
        {1, 0, 0},
        {1, eighth, -eighth},
        {2, eighth, eighth},
        {3, eighth, -eighth},
        {4, eighth, eighth},
        {6, 0, 2 * eighth},
        {8, 0, 2 * eighth},
        {6, 2 * eighth, 0},
    };
    for (const Case& c : cases) {
        const double r = RVRadialGradientUprightRotation(c.orientation, c.tilt, QSizeF(300, 200));
        // Doubling the angle makes results half a turn apart equal. The sine alone would also
        // accept an axis a quarter turn off, where it is 0 too; the cosine is then -1 and fails
        // the next check.
        EXPECT_NEAR(std::sin(2 * (r - c.rotation)), 0, 1e-9) << "orientation " << c.orientation << " tilt " << c.tilt;
        EXPECT_NEAR(std::cos(2 * (r - c.rotation)), 1, 1e-9) << "orientation " << c.orientation << " tilt " << c.tilt;
    }
}

} // namespace
