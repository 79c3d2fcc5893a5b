#include "Application/DocumentActions/RVDocumentActionGate.h"
#include "Service/Protocols/RVAppStateNotifications.h"
#include "Service/Services/RVAppStateService.h"

#include "RVFoundation/RVNotificationCenter.h"
#include "RVFoundation/RVScheduler.h"

#include <gtest/gtest.h>

namespace {

// A window whose active tool holds every transition it sees start until the test lets go, the way
// a brush applies its pending strokes.
class ActionGate : public testing::Test {
protected:
    ActionGate()
    {
        RVScheduler::main().setManualClock(true);
        toolHold = RVNotificationCenter::defaultCenter().observe(
            kRVTransitStartNotification, state.get(), [this](const RVNotification&) {
                if (toolHolds) {
                    state->transitRetain(QStringLiteral("tool"));
                    ++held;
                }
            });
    }
    ~ActionGate() override
    {
        RVScheduler::main().runUntilIdle();
        RVScheduler::main().setManualClock(false);
    }
    void releaseTool()
    {
        for (; held > 0; --held)
            state->transitRelease(QStringLiteral("tool"));
    }

    std::shared_ptr<RVAppStateService> state = std::make_shared<RVAppStateService>();
    std::vector<RVDocumentActionStruct> ran;
    RVDocumentActionGate gate{state, state.get(), [this](const RVDocumentActionStruct& a) { ran.push_back(a); }};
    RVObserverRegistration toolHold;
    bool toolHolds = true;
    int held = 0;
};

TEST_F(ActionGate, InHandModeTheActionRunsAtOnce)
{
    state->forceTransit(RVModeHand);
    gate.applyChangesBeforeAction({RVDocumentActionPrint, 0});
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0].action, RVDocumentActionPrint);
}

TEST_F(ActionGate, SaveFromBrushModeRunsWhenTheTransitionEndsInHandMode)
{
    state->forceTransit(RVModeBrush);
    gate.applyChangesBeforeAction({RVDocumentActionLaunchPlugin, 7});
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(state->currentMode(), RVModeTransit);
    EXPECT_EQ(gate.pendingAction().action, RVDocumentActionLaunchPlugin);

    releaseTool();
    EXPECT_EQ(state->currentMode(), RVModeHand);
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0].argument, 7);
    EXPECT_EQ(gate.pendingAction().action, RVDocumentActionNone);

    // Later transitions to hand mode run nothing again.
    state->forceTransit(RVModeBrush);
    toolHolds = false;
    state->transitStartWithRelease(RVModeHand);
    EXPECT_EQ(ran.size(), 1u);
}

TEST_F(ActionGate, AStartThatIsRefusedReleasesNoHoldOfAnother)
{
    // A tool's own transition to crop is running and held.
    state->forceTransit(RVModeBrush);
    ASSERT_TRUE(state->transitStartWithRelease(RVModeCrop));
    ASSERT_EQ(state->currentMode(), RVModeTransit);

    gate.applyChangesBeforeAction({RVDocumentActionSave, 0});
    EXPECT_EQ(state->currentMode(), RVModeTransit);   // the tool's hold is still there

    // That transition ends in crop: the save keeps waiting for one that ends in hand mode.
    releaseTool();
    EXPECT_EQ(state->currentMode(), RVModeCrop);
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(gate.pendingAction().action, RVDocumentActionSave);

    toolHolds = false;
    state->transitStartWithRelease(RVModeHand);
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0].action, RVDocumentActionSave);
}

TEST_F(ActionGate, UnknownCodesDoNothing)
{
    state->forceTransit(RVModeHand);
    gate.applyChangesBeforeAction({RVDocumentActionNone, 0});
    gate.applyChangesBeforeAction({9, 0});
    EXPECT_TRUE(ran.empty());
}

} // namespace
