// Each concern the application state hands out announces with the state as sender, so observers
// bound to the window's state hear a controller that holds only one concern.
#include "AppStateRecorder.h"
#include "Service/Protocols/RVAppStateNotifications.h"
#include "Service/Services/RVAppStateService.h"
#include "TestPaths.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

struct ConcernCase {
    const char* concern;
    std::function<const void*(RVAppStateProtocol&)> act;   // answers the concern's sender
    QString notification;
};

TEST(AppStateConcerns, EachConcernPostsWithTheStateAsSender)
{
    rvtest::ScopedHome home;
    const ConcernCase cases[] = {
        {"mode machine",
         [](RVAppStateProtocol& s) {
             s.modeMachine().transitStartWithRelease(RVModeHand);
             return s.modeMachine().notificationSender();
         },
         kRVTransitEndNotification},
        {"panels",
         [](RVAppStateProtocol& s) {
             s.panelsState().setPresetsVisible(!s.panelsState().isPresetsVisible());
             return s.panelsState().notificationSender();
         },
         kRVTopbarPresetsVisibleChangeStateNotification},
        {"view",
         [](RVAppStateProtocol& s) {
             s.viewState().setCompareEnabled(true);
             return s.viewState().notificationSender();
         },
         kRVTopbarCompareNotification},
        {"tool settings",
         [](RVAppStateProtocol& s) {
             s.toolSettings().gradientToolAddModeButtonClicked();
             return s.toolSettings().notificationSender();
         },
         kRVMaskChangeModeNotification},
    };
    for (const ConcernCase& c : cases) {
        SCOPED_TRACE(c.concern);
        RVAppStateService state;
        AppStateRecorder recorder(&state, {c.notification});
        EXPECT_EQ(c.act(state), static_cast<const void*>(&state));
        EXPECT_EQ(recorder.count(c.notification), 1);
    }
}

// The concerns follow each other through the state: a tool's transition hides the panels and
// takes the clipped pixels away, and the way back gives both back.
TEST(AppStateConcerns, TransitionsCarryPanelsAndClippedPixels)
{
    rvtest::ScopedHome home;
    RVAppStateService state;
    state.transitStartWithRelease(RVModeHand);
    state.viewState().setColdPixelsShown(true);
    ASSERT_TRUE(state.panelsState().isPresetsVisible());

    state.modeMachine().transitStartWithRelease(RVModeCrop);
    EXPECT_FALSE(state.panelsState().isPresetsVisible());
    EXPECT_FALSE(state.panelsState().isAdjustersVisible());
    EXPECT_FALSE(state.viewState().isColdPixelsShown());

    state.modeMachine().transitStartWithRelease(RVModeHand);
    EXPECT_TRUE(state.panelsState().isPresetsVisible());
    EXPECT_TRUE(state.panelsState().isAdjustersVisible());
    EXPECT_TRUE(state.viewState().isColdPixelsShown());
}

} // namespace
