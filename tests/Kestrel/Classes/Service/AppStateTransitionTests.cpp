/*
 * Exercises the mode transition machine of RVAppStateService, and the key, tablet and escape input
 * that depends on the current mode. A transition posts a fixed series of notifications while the
 * current mode reads as RVModeTransit; observers may retain it to stop the machine at a step, and
 * the last release lets it run on. The fixture records that series, and the tests hold, cancel,
 * revert or restart from inside observers, then compare the recorded names with the expected run.
 * The scheduler runs on a manual clock, so a start that was put off happens when a test runs the
 * scheduler.
 */
#include "AppStateRecorder.h"
#include "Service/Protocols/RVAppStateNotifications.h"
#include "Service/Services/RVAppStateService.h"
#include "Service/Settings/RVBrushSettings.h"
#include "Service/Settings/RVEraseSettings.h"
#include "TestPaths.h"

#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVScheduler.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// The order of a complete transition. Tests compare against this list or a prefix of it, so the
// order matters as much as the names.
const QStringList kFullRun = {kRVTransitStartNotification,     kRVTransitChangeCheckNotification,
                              kRVTransitHideSubbarNotification, kRVTransitPreEscapeNotification,
                              kRVTransitPostEscapeNotification, kRVTransitPreEnterNotification,
                              kRVTransitPostEnterNotification,  kRVTransitEndNotification};

// The places where a test can hold or cancel: the full run without the subbar hiding, which
// belongs to the change check, and without the end. The parameterized tests index this list with
// Range(0, 6), so its length and that range must change together.
const QStringList kStepNames = {kRVTransitStartNotification,      kRVTransitChangeCheckNotification,
                                kRVTransitPreEscapeNotification,  kRVTransitPostEscapeNotification,
                                kRVTransitPreEnterNotification,   kRVTransitPostEnterNotification};

QVariantMap modes(quint64 from, quint64 current, quint64 to)
{
    // The values are wrapped as unsigned 64-bit variants, so the map can be compared directly with
    // the posted user info.
    return {{kRVFromMode, QVariant::fromValue(from)},
            {kRVCurrentMode, QVariant::fromValue(current)},
            {kRVToMode, QVariant::fromValue(to)}};
}

// At file scope because the log sink is a plain function and cannot capture a test; a test that
// reads it must clear it first.
QStringList warnings;
void captureLog(RVLogLevel, const QString& line) { warnings << line; }

class AppStateTransition : public testing::Test {
protected:
    void SetUp() override
    {
        // Work handed to the scheduler now waits for runUntilIdle(), so a test can look at the
        // state before and after a deferred start.
        RVScheduler::main().setManualClock(true);
        state = std::make_unique<RVAppStateService>();
        // Observes the state by its address, so the state has to exist first. Other posts, such as
        // those about panels or clipped pixels, are filtered out and do not disturb the name
        // comparisons.
        recorder = std::make_unique<AppStateRecorder>(state.get(), kFullRun + QStringList{kRVForceShowSubbar});
    }
    void TearDown() override
    {
        // The recorder goes first because it observes the state. Work still queued is then run off
        // before the clock and the log sink, which are shared by the whole process, are put back
        // for the next test.
        recorder.reset();
        state.reset();
        RVScheduler::main().runUntilIdle();
        RVScheduler::main().setManualClock(false);
        RVLogSetSink(nullptr);
    }
    // Holds the machine whenever `name` is posted; the hold is released by the test.
    RVObserverRegistration holdAt(const QString& name)
    {
        // The observer retains at each post of `name` for as long as the registration lives, so
        // tests reset it before they let the machine go on.
        return RVNotificationCenter::defaultCenter().observe(name, state.get(), [this](const RVNotification&) {
            state->transitRetain(RV_TAG);
        });
    }
    static inline const QString RV_TAG = QStringLiteral("[AppStateTransitionTests hold]:1");

    rvtest::ScopedHome home;
    std::unique_ptr<RVAppStateService> state;
    std::unique_ptr<AppStateRecorder> recorder;
};

TEST_F(AppStateTransition, UnheldStartRunsEveryStepInOrderWithItsUserInfo)
{
    // Sets the starting mode without any of the recorded posts; otherwise the comparison with
    // kFullRun below would find extra names.
    state->forceTransit(RVModeHand);
    ASSERT_TRUE(state->transitStartWithRelease(RVModeCrop));

    ASSERT_EQ(recorder->names(), kFullRun);
    for (const AppStatePost& post : recorder->posts) {
        if (post.name == kRVTransitChangeCheckNotification)
            EXPECT_EQ(post.userInfo, (QVariantMap{{kRVApplyMode, true}}));
        else if (post.name == kRVTransitEndNotification)
            EXPECT_EQ(post.userInfo, modes(2, 7, 7));
        else
            EXPECT_EQ(post.userInfo, modes(2, 500, 7)) << post.name.toStdString();
    }
    EXPECT_EQ(state->currentMode(), RVModeCrop);
    EXPECT_EQ(state->fromMode(), RVModeHand);
    EXPECT_EQ(state->transitStep(), 0u);
    EXPECT_EQ(state->transitCount(), 0);
    // The history is newest first, and the forced starting mode is part of it.
    EXPECT_EQ(state->modeService().modes(), (RVModeList{7, 2}));
}

// History and clipped pixel availability are updated after the end has been posted. Going from
// crop to hand, an end observer still sees the history [7] and no availability, and the new values
// hold once the start call returns.
TEST_F(AppStateTransition, EndObserversSeeHistoryAndClippedAvailabilityOfThePreviousMode)
{
    state->transitStartWithRelease(RVModeCrop);
    RVModeList historyAtEnd;
    // Starts as the opposite of what is expected, so the check fails if the observer never runs.
    bool availableAtEnd = true;
    auto end = RVNotificationCenter::defaultCenter().observe(kRVTransitEndNotification, state.get(),
                                                             [&](const RVNotification&) {
                                                                 historyAtEnd = state->modeService().modes();
                                                                 availableAtEnd = state->isClippedPixelsModeAvailable();
                                                             });
    state->transitStartWithRelease(RVModeHand);
    EXPECT_EQ(historyAtEnd, (RVModeList{7}));
    EXPECT_FALSE(availableAtEnd);
    EXPECT_TRUE(state->isClippedPixelsModeAvailable());
}

struct SameModeCase {
    std::uint64_t mode;
    bool runs;
};

class SameModeStart : public AppStateTransition, public testing::WithParamInterface<SameModeCase> {};

// Starting the mode that is already current is normally refused without a post. Some filter modes
// accept it and go through the full run, ending in the same mode.
TEST_P(SameModeStart, RunsOnlyForReenterableFilterModes)
{
    state->forceTransit(GetParam().mode);
    const bool accepted = state->transitStartWithRelease(GetParam().mode);
    EXPECT_EQ(accepted, GetParam().runs);
    EXPECT_EQ(recorder->names(), GetParam().runs ? kFullRun : QStringList());
    EXPECT_EQ(state->currentMode(), GetParam().mode);
    EXPECT_EQ(state->transitCount(), 0);
}

// The filter numbers do not share one answer: 1001, 1006 and 1009 run again, while 1007 and 1008
// are refused like the tools 2 and 4.
INSTANTIATE_TEST_SUITE_P(Modes, SameModeStart,
                         testing::Values(SameModeCase{2, false}, SameModeCase{4, false}, SameModeCase{1007, false},
                                         SameModeCase{1008, false}, SameModeCase{1001, true},
                                         SameModeCase{1006, true}, SameModeCase{1009, true}));

TEST_F(AppStateTransition, StartWhileRunningIsRefusedAndLeavesTheHoldsAlone)
{
    state->forceTransit(RVModeHand);
    // transitStart() leaves its own hold in place. With the retain below there are two, so the
    // first release at the end still leaves the machine in transit and the second completes it.
    ASSERT_TRUE(state->transitStart(RVModeCrop));   // the start hold stays with us
    state->transitRetain(RV_TAG);
    recorder->clear();

    EXPECT_FALSE(state->transitStart(RVModeClone));
    // The release that normally follows a start must be skipped when the start is refused.
    // Otherwise the count would drop from 2 to 1 and a later release would finish the transition
    // too early.
    EXPECT_FALSE(state->transitStartWithRelease(RVModeClone));   // must not release someone else's hold
    EXPECT_FALSE(state->transitRevert());
    EXPECT_EQ(state->transitCount(), 2);
    EXPECT_EQ(state->toMode(), RVModeCrop);
    EXPECT_TRUE(recorder->posts.empty());

    state->transitRelease(RV_TAG);
    EXPECT_EQ(state->currentMode(), RVModeTransit);
    state->transitRelease(RV_TAG);
    EXPECT_EQ(state->currentMode(), RVModeCrop);
}

class HoldAtStep : public AppStateTransition, public testing::WithParamInterface<int> {};

// For each step the run must stop exactly there, with what was posted so far being a prefix of the
// full run, and one release must carry it to the end.
TEST_P(HoldAtStep, StopsTheMachineThereAndItsReleaseRunsTheRest)
{
    const QString step = kStepNames.at(GetParam());
    auto hold = holdAt(step);
    state->forceTransit(RVModeHand);
    state->transitStartWithRelease(RVModeClone);

    const QStringList posted = recorder->names();
    ASSERT_FALSE(posted.isEmpty());
    // The change check and the subbar hiding belong to one step: a hold taken at the check lets
    // the hiding through before the machine stops, so three names are recorded and not two.
    EXPECT_EQ(posted.last(), step == kRVTransitChangeCheckNotification ? kRVTransitHideSubbarNotification : step);
    EXPECT_EQ(posted, kFullRun.mid(0, posted.size()));
    EXPECT_EQ(state->currentMode(), RVModeTransit);
    // The starter's hold is already gone, so the one left is the observer's.
    EXPECT_EQ(state->transitCount(), 1);

    hold.reset();
    state->transitRelease(RV_TAG);
    // The list covers the time before and after the hold, so a step announced again on resuming
    // would show up as a duplicate.
    EXPECT_EQ(recorder->names(), kFullRun);
    EXPECT_EQ(state->currentMode(), RVModeClone);
}

INSTANTIATE_TEST_SUITE_P(Steps, HoldAtStep, testing::Range(0, 6),
                         [](const testing::TestParamInfo<int>& info) { return kStepNames.at(info.param).toStdString(); });

// The release happens while a step is still being posted. If it moved the machine on by itself and
// the outer run then did the same, names would appear twice or out of order.
TEST_F(AppStateTransition, HoldTakenAndReleasedWithinOnePostingAnnouncesEachStepOnce)
{
    auto holdAndRelease = RVNotificationCenter::defaultCenter().observe(QString(), state.get(), [this](const RVNotification&) {
        state->transitRetain(RV_TAG);
        state->transitRelease(RV_TAG);
    });
    state->transitStartWithRelease(RVModeHand);
    EXPECT_EQ(recorder->names(), kFullRun);
}

class CancelAtStep : public AppStateTransition, public testing::WithParamInterface<int> {};

// Whatever step the cancel comes from, the machine must return to hand, post no end and leave the
// history alone.
TEST_P(CancelAtStep, ReturnsToTheStartModeWithoutEndOrHistory)
{
    state->transitStartWithRelease(RVModeHand);
    const RVModeList history = state->modeService().modes();
    const QString step = kStepNames.at(GetParam());
    auto cancel = RVNotificationCenter::defaultCenter().observe(step, state.get(), [this](const RVNotification&) {
        // The hold keeps the transition open past the cancel request, so the way back is taken on
        // the release below, after the observer is gone.
        state->transitRetain(RV_TAG);
        state->transitCancel();
    });
    // Drops the posts of the setup transition to hand; its end would otherwise be counted as one
    // from the cancelled run.
    recorder->clear();
    state->transitStartWithRelease(RVModeErase);
    cancel.reset();
    state->transitRelease(RV_TAG);

    const QStringList posted = recorder->names();
    EXPECT_EQ(posted.count(kRVTransitEndNotification), 0);
    ASSERT_EQ(posted.last(), kRVForceShowSubbar);
    // A cancelled run closes with the subbar being shown again, and from, current and target all
    // name the mode it came back to.
    EXPECT_EQ(recorder->posts.back().userInfo, modes(2, 2, 2));
    EXPECT_EQ(state->currentMode(), RVModeHand);
    EXPECT_EQ(state->modeService().modes(), history);
    EXPECT_FALSE(state->isApplyingModeChanges());
    // The next start clears the request and runs normally.
    EXPECT_TRUE(state->transitStartWithRelease(RVModeErase));
    EXPECT_EQ(state->currentMode(), RVModeErase);
}

INSTANTIATE_TEST_SUITE_P(Steps, CancelAtStep, testing::Range(0, 6),
                         [](const testing::TestParamInfo<int>& info) { return kStepNames.at(info.param).toStdString(); });

// The change check tells observers whether to keep the edits of the mode being left. One value is
// collected per transition: hand, erase, the revert by Cancel, erase again and the revert by Done,
// giving yes, yes, no, yes, yes.
TEST_F(AppStateTransition, ApplyFlagIsNoOnlyForTheRevertOfASubbarCancel)
{
    QList<bool> applied;
    auto check = RVNotificationCenter::defaultCenter().observe(kRVTransitChangeCheckNotification, state.get(),
                                                               [&](const RVNotification& n) {
                                                                   applied << n.userInfo.value(kRVApplyMode).toBool();
                                                                   // The posted flag and the getter must agree during
                                                                   // the post, since an observer may consult either.
                                                                   EXPECT_EQ(n.userInfo.value(kRVApplyMode).toBool(),
                                                                             state->isApplyingModeChanges());
                                                               });
    state->transitStartWithRelease(RVModeHand);
    state->transitStartWithRelease(RVModeErase);   // tool switch
    state->onSubbarApplyOrCancel(false);           // Cancel: back to 2
    state->transitStartWithRelease(RVModeErase);
    state->onSubbarApplyOrCancel(true);            // Done
    EXPECT_EQ(applied, (QList<bool>{true, true, false, true, true}));
    EXPECT_FALSE(state->isApplyingModeChanges());

    // A Cancel whose revert is refused leaves no NO behind for the next transition.
    state->onSubbarApplyOrCancel(false);   // already in 2: refused
    state->transitStartWithRelease(RVModeCrop);
    EXPECT_EQ(applied.last(), true);
}

// The stray release comes when no hold is left. Were the count kept at -1, the hold at post-escape
// would raise it just to 0 and the machine would run through; it goes back to 0 instead, so that
// hold gives 1 and stops it.
TEST_F(AppStateTransition, ReleaseBelowZeroIsLoggedAndCannotEatALaterHold)
{
    RVLogSetSink(captureLog);
    warnings.clear();
    auto stray = RVNotificationCenter::defaultCenter().observe(kRVTransitPreEscapeNotification, state.get(),
                                                               [this](const RVNotification&) { state->transitRelease(RV_TAG); });
    auto hold = holdAt(kRVTransitPostEscapeNotification);
    state->transitStartWithRelease(RVModeHand);

    EXPECT_TRUE(warnings.filter(QStringLiteral("! ! ! WARNING! transitCount < 0")).size() == 1);
    EXPECT_EQ(state->currentMode(), RVModeTransit);   // the post-escape hold still stands
    EXPECT_EQ(state->transitCount(), 1);
    hold.reset();
    state->transitRelease(RV_TAG);
    EXPECT_EQ(state->currentMode(), RVModeHand);
}

TEST_F(AppStateTransition, HoldsOutsideATransitionAreIgnored)
{
    state->transitRetain(RV_TAG);
    state->transitRelease(RV_TAG);
    state->transitRelease(RV_TAG);
    EXPECT_EQ(state->transitCount(), 0);
    EXPECT_TRUE(state->transitStartWithRelease(RVModeHand));
    EXPECT_EQ(state->currentMode(), RVModeHand);
}

// A start requested by an end observer is accepted at once but put off to the next scheduler turn,
// so the first transition can finish its own updates before the second begins.
TEST_F(AppStateTransition, StartFromAnEndObserverRunsOnTheNextTurnAfterTheEndUpdates)
{
    state->forceTransit(RVModeHand);
    RVModeList historyAtSecondStart;
    int secondStarts = 0;
    auto chain = RVNotificationCenter::defaultCenter().observe(kRVTransitEndNotification, state.get(),
                                                               [&](const RVNotification& n) {
                                                                   // Limits the chain to the end of the brush
                                                                   // transition; without it the end of the second
                                                                   // transition would ask for yet another start.
                                                                   if (n.userInfo.value(kRVToMode).toULongLong() == RVModeBrush) {
                                                                       EXPECT_TRUE(state->transitStartWithRelease(RVModeHand));
                                                                   }
                                                               });
    auto start = RVNotificationCenter::defaultCenter().observe(kRVTransitStartNotification, state.get(),
                                                               [&](const RVNotification& n) {
                                                                   if (n.userInfo.value(kRVToMode).toULongLong() == RVModeHand) {
                                                                       ++secondStarts;
                                                                       // Copied at the very start of the second transition,
                                                                       // where [1, 2] shows that brush was recorded before
                                                                       // hand began again.
                                                                       historyAtSecondStart = state->modeService().modes();
                                                                   }
                                                               });
    state->transitStartWithRelease(RVModeBrush);
    // Nothing has run on the scheduler yet, so the machine is idle in brush although a start has
    // been accepted.
    EXPECT_EQ(state->currentMode(), RVModeBrush);
    EXPECT_EQ(state->transitStep(), 0u);
    EXPECT_EQ(secondStarts, 0);

    RVScheduler::main().runUntilIdle();
    EXPECT_EQ(secondStarts, 1);
    EXPECT_EQ(historyAtSecondStart, (RVModeList{1, 2}));   // the first transition was recorded first
    EXPECT_EQ(state->currentMode(), RVModeHand);
    EXPECT_EQ(recorder->count(kRVTransitEndNotification), 2);
    EXPECT_EQ(recorder->count(kRVTransitPreEscapeNotification), 2);
}

// Putting a start off must not lose the hold that transitStart() leaves with its caller: after the
// scheduler turn the machine waits in transit until that one hold is released.
TEST_F(AppStateTransition, DeferredStartKeepsItsStarterHoldUntilReleased)
{
    std::uint64_t accepted = 0;
    auto chain = RVNotificationCenter::defaultCenter().observe(kRVTransitEndNotification, state.get(),
                                                               [&](const RVNotification& n) {
                                                                   if (n.userInfo.value(kRVToMode).toULongLong() == RVModeBrush)
                                                                       accepted = state->transitStart(RVModeCrop);
                                                               });
    state->transitStartWithRelease(RVModeBrush);
    chain.reset();
    ASSERT_TRUE(accepted);
    // Refused although the current mode is still brush, because the accepted start already claims
    // the next turn.
    EXPECT_FALSE(state->transitStart(RVModeClone));   // one start is already on its way

    RVScheduler::main().runUntilIdle();
    EXPECT_EQ(state->currentMode(), RVModeTransit);
    EXPECT_EQ(state->toMode(), RVModeCrop);
    state->transitRelease(RV_TAG);
    EXPECT_EQ(state->currentMode(), RVModeCrop);
}

struct EscapeCase {
    std::uint64_t mode;
    std::uint64_t after;
};

class Escape : public AppStateTransition, public testing::WithParamInterface<EscapeCase> {};

TEST_P(Escape, LeavesTuningModesToNavigationAndToolsToHand)
{
    // Set before the tested mode is forced, so that a navigation mode other than hand is known.
    // Results 3 and 2 can then be told apart.
    state->modeService().setModes({3, 2});   // navigation mode 3
    state->forceTransit(GetParam().mode);
    state->reactionRVUIIdEscReaction();
    EXPECT_EQ(state->currentMode(), GetParam().after);
}

// 1005, 1001 and 1007 go to navigation mode 3, and the tools 1, 4, 7 and 10 go to hand. The
// remaining modes, 1008 among them, ignore escape and stay where they are.
INSTANTIATE_TEST_SUITE_P(Modes, Escape,
                         testing::Values(EscapeCase{1005, 3}, EscapeCase{1001, 3}, EscapeCase{1007, 3},
                                         EscapeCase{1008, 1008}, EscapeCase{1, 2}, EscapeCase{4, 2}, EscapeCase{7, 2},
                                         EscapeCase{10, 2}, EscapeCase{3, 3}, EscapeCase{5, 5}, EscapeCase{6, 6},
                                         EscapeCase{100, 100}));

// The monitors are application-wide filters: a modifier key delivered to any window reaches the
// settings of the current tool, and only those of brush or erase.
TEST_F(AppStateTransition, ModifierKeysReachTheSettingsOfTheCurrentToolOnly)
{
    QWindow window;
    int cursorChanges = 0;
    auto cursor = RVNotificationCenter::defaultCenter().observe(RVCursorDidChangeNotification, nullptr,
                                                                [&](const RVNotification&) { ++cursorChanges; });
    // As the platform sends them: the state before the key, which Qt turns into the state after it.
    auto pressOption = [&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier);
        // Sent directly, the event passes the application's event filters before the window gets
        // it, so the window need not be shown or focused.
        QCoreApplication::sendEvent(&window, &press);
    };

    // Clone comes first to show that a modifier key in a tool that does not listen changes neither
    // the settings nor the cursor.
    state->forceTransit(RVModeClone);
    pressOption();
    EXPECT_EQ(cursorChanges, 0);
    EXPECT_FALSE(state->brushSettings().isOptionPressed());

    state->forceTransit(RVModeErase);
    pressOption();   // erase listens only while drawing
    EXPECT_EQ(cursorChanges, 0);
    state->eraseSettings().setDrawMode(1);
    pressOption();
    EXPECT_EQ(cursorChanges, 1);
    EXPECT_TRUE(state->eraseSettings().isOptionPressed());

    state->forceTransit(RVModeBrush);
    pressOption();
    EXPECT_TRUE(state->brushSettings().isOptionPressed());
    // Alt is given as still down, the state before the key goes up; Qt turns that into no modifier
    // for the receiver.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::sendEvent(&window, &release);
    EXPECT_FALSE(state->brushSettings().isOptionPressed());
    // One change from the press in erase, one from the press in brush and one from the release.
    EXPECT_EQ(cursorChanges, 3);
}

} // namespace

namespace {

TEST_F(AppStateTransition, RevertAndEscapeWithNowhereToGoStartNothing)
{
    state->forceTransit(RVModeCrop);          // history [7]: no hand or brush to revert to
    state->modeService().setModes({1003});    // and no navigation mode for a tuning mode
    EXPECT_FALSE(state->transitRevert());
    state->onSubbarApplyOrCancel(false);
    state->forceTransit(RVModeDodgeBurn);
    // Forcing a mode adds it to the history, so the history is emptied of usable targets again
    // after the second forced mode.
    state->modeService().setModes({1003});
    state->reactionRVUIIdEscReaction();
    // Neither a revert, a subbar cancel nor escape may post the beginning of a transition it
    // cannot complete.
    EXPECT_TRUE(recorder->posts.empty());
    EXPECT_EQ(state->currentMode(), RVModeDodgeBurn);
}

TEST_F(AppStateTransition, EraserProximityReachesTheBrushOnlyInBrushMode)
{
    // The two devices are alike apart from name, id and pointer type, so a different outcome comes
    // from which end is reported.
    const QPointingDevice eraser(QStringLiteral("eraser"), 1, QInputDevice::DeviceType::Stylus,
                                 QPointingDevice::PointerType::Eraser, QInputDevice::Capability::Position, 1, 0);
    const QPointingDevice pen(QStringLiteral("pen"), 2, QInputDevice::DeviceType::Stylus,
                              QPointingDevice::PointerType::Pen, QInputDevice::Capability::Position, 1, 0);
    auto proximity = [](const QPointingDevice& device, QEvent::Type type) {
        QTabletEvent event(type, &device, QPointF(), QPointF(), 0, 0, 0, 0, 0, 0, Qt::NoModifier, Qt::NoButton,
                           Qt::NoButton);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &event);   // where Qt delivers proximity
    };

    // The same event in clone must not mark the brush, or it would start out erasing when the user
    // next picks it.
    state->forceTransit(RVModeClone);
    proximity(eraser, QEvent::TabletEnterProximity);
    EXPECT_FALSE(state->brushSettings().isEraseBrush());

    state->forceTransit(RVModeBrush);
    // Entering with the pen end must leave the brush drawing; otherwise the eraser check that
    // follows would prove nothing.
    proximity(pen, QEvent::TabletEnterProximity);
    EXPECT_FALSE(state->brushSettings().isEraseBrush());
    proximity(eraser, QEvent::TabletEnterProximity);
    EXPECT_TRUE(state->brushSettings().isEraseBrush());
    proximity(eraser, QEvent::TabletLeaveProximity);
    EXPECT_FALSE(state->brushSettings().isEraseBrush());
}

// Erasing is the draw state reversed by the eraser end. State 0 with the eraser erases, state 1
// with the eraser draws, and state 1 with the pen erases.
TEST_F(AppStateTransition, APenTouchingTheCanvasSetsWhichEndErasesWithoutAProximityReport)
{
    // Some platforms report no proximity for the eraser end; its touch still turns the brush round.
    int cursorPosts = 0;
    const RVObserverRegistration cursor(RVNotificationCenter::defaultCenter().observe(
        RVCursorDidChangeNotification, nullptr, [&](const RVNotification&) { ++cursorPosts; }));
    state->forceTransit(RVModeBrush);
    // Forcing brush mode may itself change the cursor, so counting begins after it.
    cursorPosts = 0;
    state->tabletToolDidPress(true);
    EXPECT_TRUE(state->brushSettings().isEraseBrush());
    EXPECT_EQ(state->brushSettings().drawState(), 0) << "the draw state is not changed";
    EXPECT_EQ(cursorPosts, 1);
    state->tabletToolDidPress(true);
    EXPECT_EQ(cursorPosts, 1) << "the same end again changes nothing";
    state->brushSettings().setDrawState(1);
    EXPECT_FALSE(state->brushSettings().isEraseBrush()) << "the eraser end turns erasing into drawing";
    state->tabletToolDidPress(false);
    EXPECT_TRUE(state->brushSettings().isEraseBrush());
    // With the pen end down, state 0 makes the brush draw again, which the last check in clone
    // mode relies on.
    state->brushSettings().setDrawState(0);

    // The erase tool's brush modes take it too; its lasso and other modes' tools do not.
    state->forceTransit(RVModeErase);
    state->eraseSettings().setDrawMode(1);
    state->tabletToolDidPress(true);
    EXPECT_TRUE(state->eraseSettings().isEraseBrush());
    // Back to the pen end before the lasso is chosen, so an erasing result from draw mode 1 cannot
    // carry over into the next check.
    state->tabletToolDidPress(false);
    state->eraseSettings().setDrawMode(3);
    state->tabletToolDidPress(true);
    EXPECT_FALSE(state->eraseSettings().isEraseBrush());
    state->forceTransit(RVModeClone);
    state->tabletToolDidPress(true);
    EXPECT_FALSE(state->brushSettings().isEraseBrush());
}

} // namespace
