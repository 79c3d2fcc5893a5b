// The radial mask drawn into the edited layer: registration is switched off around the change and
// put back as it was, so that the mode's own step records the drawn mask.
#include "Controllers/RVPreviewViewController/RVRadialGradientMask.h"

#include "RVCoreMocks.h"

#include "RVCore/RVVeskIncludes.h"

#include <gtest/gtest.h>

namespace {

using ::testing::_;
using ::testing::InSequence;
using ::testing::NiceMock;
using ::testing::Return;
using namespace rvtest;

TEST(RVRadialGradientMask, SwitchesRegistrationOffAroundTheChangeAndBack)
{
    auto processor = std::make_shared<NiceMock<MockImageProcessor>>();
    auto layer = std::make_shared<NiceMock<MockLayer>>();
    auto mask = std::make_shared<NiceMock<MockMask>>();
    auto history = std::make_shared<NiceMock<MockHistoryManager>>();
    ON_CALL(*processor, imageSize()).WillByDefault(Return(QSizeF(200, 100)));
    // The layer hands out a plain pointer, so the test's own shared pointer must keep the
    // processor alive.
    ON_CALL(*layer, processor()).WillByDefault(Return(processor.get()));
    ON_CALL(*layer, mask()).WillByDefault(Return(mask));
    ON_CALL(*layer, historyManager()).WillByDefault(Return(history));

    vesk::MaskPtr drawn;
    {
        // Ties the three calls to this order: a buffer set before registration is off, or after it
        // is back on, fails the test.
        InSequence order;
        EXPECT_CALL(*history, setDisableHistoryRegistration(true));
        // Keeps the drawn buffer so that its pixels can be read after the change.
        EXPECT_CALL(*mask, setBuffer(_)).WillOnce([&](vesk::MaskPtr buffer) { drawn = buffer; });
        EXPECT_CALL(*history, setDisableHistoryRegistration(false));
    }
    // Outside the sequence, so it forbids an entry at every point of the change.
    EXPECT_CALL(*history, registerHistoryWithActionName(_)).Times(0);
    RVRadialGradientMask radial(layer);
    // Centred, the outer ring reaching 40 of the shorter side's 100 pixels.
    ASSERT_TRUE(radial.apply({0, {0.5, 0.5}, 0.2, 0.4}, 1, false, false));
    ASSERT_TRUE(drawn);
    ASSERT_EQ(drawn->width, 200);
    // Pixels are stored row by row, 200 to a row, which is why the width is asserted first.
    auto at = [&](int x, int y) { return int(drawn->pixels[size_t(y) * 200 + x]); };
    EXPECT_EQ(at(100, 50), 255) << "full inside the inner ring";
    EXPECT_EQ(at(5, 50), 0) << "none beyond the outer ring";
    // The point is 45 pixels above or below the centre, beyond the outer radius of 0.4 x 100 = 40.
    // Measured against the width, the radius would be 80 and the point would be covered.
    EXPECT_EQ(at(100, 5), 0) << "the ellipse is round in pixels, not in relative units";
}

TEST(RVRadialGradientMask, DrawsNothingWithoutAMaskOrASize)
{
    auto processor = std::make_shared<NiceMock<MockImageProcessor>>();
    auto layer = std::make_shared<NiceMock<MockLayer>>();
    ON_CALL(*layer, processor()).WillByDefault(Return(processor.get()));
    RVRadialGradientMask radial(layer);
    // The mock layer has been given no mask yet, so this call fails for the lack of one.
    EXPECT_FALSE(radial.apply({0, {0.5, 0.5}, 0.2, 0.4}, 1, false, false)) << "no mask";
    auto mask = std::make_shared<NiceMock<MockMask>>();
    ON_CALL(*layer, mask()).WillByDefault(Return(mask));
    EXPECT_CALL(*mask, setBuffer(_)).Times(0);
    // A mask is there now, but the processor was given no image size, so the call must give up
    // before it touches the mask's buffer.
    EXPECT_FALSE(radial.apply({0, {0.5, 0.5}, 0.2, 0.4}, 1, false, false)) << "an image without size";
}

} // namespace
