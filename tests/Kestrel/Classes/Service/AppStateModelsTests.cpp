/*
 * Checks two models: one that follows the orientation of its current image processor, and one that
 * fits a size between bounds. The first is driven by notifications posted with a processor's
 * address as sender and observed through a counting listener. The second runs over a table of
 * input and expected sizes.
 */
#include "Service/Services/RVCorDebugModel.h"
#include "Service/Services/RVImageOrientationModel.h"
#include "RVCoreFakes.h"
#include "TestPaths.h"

#include "RVCore/RVCoreNotifications.h"
#include "RVFoundation/RVUserDefaults.h"

#include <gtest/gtest.h>

namespace {

struct Listener : RVImageOrientationObservingProtocol {
    int changes = 0;
    void imageOrientationDidChange(RVImageOrientationModel*) override { ++changes; }
};

void postOrientationChange(const std::shared_ptr<RVImageProcessorProtocol>& processor)
{
    // The pointer is passed as the protocol type, so the address is that of the base even if the
    // concrete class places it at an offset.
    RVNotificationCenter::defaultCenter().post(kRVImageProcessorImageOrientationDidChange,
                                               static_cast<const RVImageProcessorProtocol*>(processor.get()));
}

TEST(ImageOrientationModel, FollowsOnlyItsCurrentProcessor)
{
    RVImageOrientationModel model;
    Listener listener;
    model.addListener(&listener);
    EXPECT_EQ(model.orientation(), 0);

    auto first = std::make_shared<rvtest::ScriptedImageProcessor>();
    auto second = std::make_shared<rvtest::ScriptedImageProcessor>();
    ON_CALL(*second, orientation()).WillByDefault(testing::Return(6));
    model.setProcessor(first);
    postOrientationChange(first);
    EXPECT_EQ(listener.changes, 1);

    model.setProcessor(second);
    // The first processor is still alive here, so the unchanged count shows that the model stopped
    // observing it.
    postOrientationChange(first);
    EXPECT_EQ(listener.changes, 1);
    postOrientationChange(second);
    EXPECT_EQ(listener.changes, 2);
    EXPECT_EQ(model.orientation(), 6);

    second.reset();   // held weakly
    EXPECT_EQ(model.orientation(), 0);
}

struct SizeCase {
    QSizeF in;
    QSizeF out;
};

class DebugModelSize : public testing::TestWithParam<SizeCase> {};

// The short side is raised to 200 and then the long side is cut to 1700, keeping the ratio. 100x50
// grows by 4 to 400x200, while 3400x1000 is halved to 1700x500. The second step wins, so a very
// long image can end with a short side below 200. A size with a zero or negative side comes back
// unchanged.
TEST_P(DebugModelSize, RaisesTheShortSideThenBoundsTheLongSide)
{
    rvtest::ScopedHome home;
    RVUserDefaults::standard().reload();
    const QSizeF out = RVCorDebugModel().properSizeFromSize(GetParam().in);
    EXPECT_NEAR(out.width(), GetParam().out.width(), 1e-9);
    EXPECT_NEAR(out.height(), GetParam().out.height(), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DebugModelSize,
                         testing::Values(SizeCase{{0, 0}, {0, 0}}, SizeCase{{800, 600}, {800, 600}},
                                         SizeCase{{100, 50}, {400, 200}}, SizeCase{{3400, 1000}, {1700, 500}},
                                         SizeCase{{100, 400}, {200, 800}}, SizeCase{{3000, 2000}, {1700, 1700.0 * 2 / 3}},
                                         // raised to 200 on the short side, then bounded so no side is above 1700
                                         SizeCase{{2000, 100}, {1700, 85}}, SizeCase{{0, 300}, {0, 300}},
                                         SizeCase{{-5, 300}, {-5, 300}}));

} // namespace
