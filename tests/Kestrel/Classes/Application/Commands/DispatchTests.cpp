// The order of a dispatch: not found, the change-mode rule, validation, the command.
#include "CommandFixture.h"

#include "Service/Protocols/RVAppStateNotifications.h"
#include "Service/Settings/RVBrushSettings.h"
#include "Service/Settings/RVToolSettings.h"

namespace rvtest {
namespace {

const QString kDisable = QStringLiteral("2.disable");
const QString kChangeMode = QStringLiteral("3.changeMode");

using Dispatch = CommandTest;

// The rule is keyed to the not-found mark itself: an unknown name, an empty name and the bare
// mark, even when forced, still have to answer false and leave the mode alone.
TEST_F(Dispatch, AnUnknownIdentifierAnswersNoAndChangesNothing)
{
    setRules(rule(QStringLiteral("RVUIIdNotFound"), QStringLiteral("RVModeHand"), kChangeMode));
    EXPECT_FALSE(reaction().reactionIdentifier(QStringLiteral("RVUIIdNoSuchCommand")));
    EXPECT_FALSE(reaction().reactionIdentifier(QString()));
    EXPECT_FALSE(reaction().forceReactionMark(RVUIIdNotFound));
    EXPECT_EQ(state->currentMode(), RVModeHand);
}

TEST_F(Dispatch, ADisabledMarkIsConsumedWithoutEffectAndAForcedOneRuns)
{
    setRules(rule(QStringLiteral("RVUIIdSingleViewMode"), QStringLiteral("RVModeHand"), kDisable));
    // True means the mark was consumed, not that its command ran: single view is still off
    // afterwards.
    EXPECT_TRUE(reaction().reactionMark(RVUIIdSingleViewMode));
    EXPECT_FALSE(state->isSingleViewMode());
    EXPECT_TRUE(reaction().forceReactionMark(RVUIIdSingleViewMode));
    EXPECT_TRUE(state->isSingleViewMode());
    // The command is a toggle, so running it here would switch single view off again. That it
    // stays on shows that a dispatch by name obeys the disable rule too.
    EXPECT_TRUE(reaction().reactionIdentifier(QStringLiteral("RVUIIdSingleViewMode")));
    EXPECT_TRUE(state->isSingleViewMode());
}

// RVUIIdHisto has no row in the command table, so the plain answer is false. Once it is disabled
// the same dispatch answers true, because validation consumes the mark before the missing command
// matters.
TEST_F(Dispatch, AMarkWithoutACommandAnswersNoUnlessItIsDisabled)
{
    EXPECT_FALSE(reaction().reactionMark(RVUIIdHisto));
    EXPECT_FALSE(reaction().reactionMark(RVUIMarkProgressRule));
    setRules(rule(QStringLiteral("RVUIIdHisto"), QStringLiteral("RVModeHand"), kDisable));
    EXPECT_TRUE(reaction().reactionMark(RVUIIdHisto));
}

// Single view starts off. The first dispatch has no rule, switches it on and stays in the tuning
// mode; the second has the change-mode rule, switches it off and leaves for the hand mode.
TEST_F(Dispatch, TheChangeModeRuleLeavesATuningModeBeforeValidationInThatMode)
{
    state->forceTransit(RVModeDodgeBurn);
    QVariantMap rules = rule(QStringLiteral("RVUIIdSingleViewMode"), QStringLiteral("RVModeDodgeBurn"), kChangeMode);
    EXPECT_TRUE(reaction().reactionMark(RVUIIdSingleViewMode));   // no rule yet: it just runs
    EXPECT_EQ(state->currentMode(), RVModeDodgeBurn);
    setRules(rules);
    EXPECT_TRUE(reaction().reactionMarkForMode(RVUIIdSingleViewMode, RVModeDodgeBurn, false));
    // The queue is run before the mode is read, so that a transition still waiting there has been
    // carried out.
    RVScheduler::main().runUntilIdle();
    EXPECT_EQ(state->toMode(), RVModeHand);
    EXPECT_FALSE(state->isSingleViewMode());   // ran again: toggled back
    // Disabled in the tuning mode: the mode is still left, the command does not run.
    rules[QStringLiteral("RVUIIdHisto")] =
        QVariantMap{{QStringLiteral("RVModeDodgeBurn"), QVariantMap{{kChangeMode, true}, {kDisable, true}}}};
    // setRules gets the whole map again, so the earlier rule for single view stays in force beside
    // the new one.
    setRules(rules);
    state->forceTransit(RVModeDodgeBurn);
    EXPECT_TRUE(reaction().reactionMark(RVUIIdHisto));
    RVScheduler::main().runUntilIdle();
    EXPECT_EQ(state->toMode(), RVModeHand);
}

// The brush mode is entered first to give the transform filter a mode to go back to, so the
// expected target is brush and not hand. The crop mode has the same flag set and is still not
// left.
TEST_F(Dispatch, TheChangeModeRuleSendsLensAndTransformFiltersToTheRevertModeAndLeavesOtherModes)
{
    setRules(rule(QStringLiteral("RVUIIdHisto"), QStringLiteral("RVModeFilterTransform"), kChangeMode));
    state->forceTransit(RVModeBrush);
    state->forceTransit(RVModeFilterTransform);
    reaction().reactionMark(RVUIIdHisto);
    RVScheduler::main().runUntilIdle();
    EXPECT_EQ(state->toMode(), RVModeBrush);
    state->forceTransit(RVModeCrop);
    setRules(rule(QStringLiteral("RVUIIdHisto"), QStringLiteral("RVModeCrop"), kChangeMode));
    reaction().reactionMark(RVUIIdHisto);
    EXPECT_EQ(state->currentMode(), RVModeCrop);
}

// Nudges to the left start from x = 40. No object takes the default of 10 and gives 30; the string
// "4" is not read as a number, so 10 again gives 20; the integer 4 gives 16.
TEST_F(Dispatch, AWrongObjectFallsBackToTheDefault)
{
    RVTCropDescription crop;
    crop.setCropRect(QRectF(40, 20, 100, 80));
    state->cropModeSettings().setCropDescription(crop);
    EXPECT_TRUE(reaction().forceReactionMark(RVUIIdCropLeft));   // none: 10
    EXPECT_TRUE(reaction().reactionMarkForMode(RVUIIdCropLeft, RVModeHand, true, QStringLiteral("4")));
    EXPECT_DOUBLE_EQ(state->cropModeSettings().cropDescription()->cropRect().x(), 20);
    EXPECT_TRUE(reaction().reactionMarkForMode(RVUIIdCropLeft, RVModeHand, true, 4));
    EXPECT_DOUBLE_EQ(state->cropModeSettings().cropDescription()->cropRect().x(), 16);

    PostCounter presets(RVUIReactionNotification::kSelectPresetByIndex);
    // An index has no default to fall back to: the string "2" posts nothing, yet the mark still
    // answers true.
    EXPECT_TRUE(reaction().reactionMarkWithObject(RVUIIdApplyPreset, QStringLiteral("2")));
    EXPECT_EQ(presets.count, 0);
    EXPECT_TRUE(reaction().reactionMarkWithObject(RVUIIdApplyPreset, 2));
    EXPECT_EQ(presets.count, 1);
    // The look commands name the window they are for: its application state is the sender.
    for (const auto& [mark, name] : {std::pair{RVUIIdApplyPresetGroup, RVUIReactionNotification::kSelectPresetGroupByID},
                                     std::pair{RVUIIdChangePresetAmount, RVUIReactionNotification::kPresetAmountDidChange},
                                     std::pair{RVUIIdResetPresetAmount, RVUIReactionNotification::kPresetAmountDidReset}}) {
        // The observer below writes to this counter by reference. It is declared after the counter
        // and so is destroyed before it at the end of each round.
        int fromThisWindow = 0;
        RVObserverRegistration watch = RVNotificationCenter::defaultCenter().observe(
            name, state.get(), [&](const RVNotification&) { ++fromThisWindow; });
        // The group mark needs a string and the amount mark a number, so each mark gets an object
        // of the type it accepts.
        reaction().reactionMarkForMode(mark, RVModeHand, true, mark == RVUIIdApplyPresetGroup ? QVariant("Favorite") : QVariant(0.1));
        EXPECT_EQ(fromThisWindow, 1) << name.toStdString();
    }

    // The looks commands reach the looks panel with their values.
    PostCounter group(RVUIReactionNotification::kSelectPresetGroupByID);
    PostCounter amount(RVUIReactionNotification::kPresetAmountDidChange);
    PostCounter reset(RVUIReactionNotification::kPresetAmountDidReset);
    // A group is named by a string, so the number 7 is consumed without a post.
    EXPECT_TRUE(reaction().reactionMarkWithObject(RVUIIdApplyPresetGroup, 7));
    EXPECT_EQ(group.count, 0);
    EXPECT_TRUE(reaction().reactionMarkWithObject(RVUIIdApplyPresetGroup, QStringLiteral("bundle.Film")));
    EXPECT_EQ(group.count, 1);
    EXPECT_EQ(group.userInfo.value(QStringLiteral("kRVNotificationPresetGroupID")).toString(), QStringLiteral("bundle.Film"));
    EXPECT_TRUE(reaction().reactionMarkWithObject(RVUIIdChangePresetAmount, -0.1));
    EXPECT_EQ(amount.count, 1);
    EXPECT_DOUBLE_EQ(amount.userInfo.value(QStringLiteral("step")).toDouble(), -0.1);
    EXPECT_EQ(amount.sender, static_cast<const void*>(state.get())) << "the window's own looks panel answers";
    EXPECT_TRUE(reaction().reactionMark(RVUIIdResetPresetAmount));
    EXPECT_EQ(reset.count, 1);
    EXPECT_EQ(reset.sender, static_cast<const void*>(state.get()));

    PostCounter move(RVUIReactionNotification::kGradientMoveMask);
    // The string falls back to a step of 1. Left gives a positive x and up a negative y, so the
    // step of 3 upwards below arrives as (0, -3).
    reaction().reactionMarkWithObject(RVUIIdGradientMoveLeft, QStringLiteral("x"));
    EXPECT_EQ(move.userInfo.value(QStringLiteral("moveMask")).toPointF(), QPointF(1, 0));
    reaction().reactionMarkWithObject(RVUIIdGradientMoveUp, 3.0);
    EXPECT_EQ(move.userInfo.value(QStringLiteral("moveMask")).toPointF(), QPointF(0, -3));
}

// The first dispatch moves the draw state to 1. From there the other state belongs to
// RVUIIdBrushSelectDraw, so disabling that mark also stops this one: it is consumed and the state
// stays 1.
TEST_F(Dispatch, TheBrushStateMarkRunsAsTheOtherStatesMarkWithItsRules)
{
    EXPECT_TRUE(reaction().reactionMark(RVUIIdChangeBrushState));
    EXPECT_EQ(state->brushSettings().drawState(), 1);
    setRules(rule(QStringLiteral("RVUIIdBrushSelectDraw"), QStringLiteral("RVModeHand"), kDisable));
    EXPECT_TRUE(reaction().reactionMark(RVUIIdChangeBrushState));
    EXPECT_EQ(state->brushSettings().drawState(), 1);
}

TEST_F(Dispatch, ZoomToggleGoesBetweenFitAndOneHundredPercent)
{
    PostCounter zoom(kRVPreviewDidSelectedZoomNotification);
    // The test sets the fit flag by hand before each dispatch, as the flag decides which way the
    // toggle goes. One way posts a percentage, the other a zoom type, and the counter keeps only
    // the latest user info, so each is read at once.
    state->setFitToScreen(true);
    EXPECT_TRUE(reaction().reactionMark(RVUIIdZoomToggle));
    EXPECT_EQ(zoom.userInfo.value(kRVZoomPercentKey).toDouble(), 100);
    state->setFitToScreen(false);
    EXPECT_TRUE(reaction().reactionMark(RVUIIdZoomToggle));
    EXPECT_EQ(zoom.userInfo.value(kRVZoomTypeKey).toInt(), 3);
    EXPECT_EQ(zoom.count, 2);
}

// The document's last owner in the test goes at the inner closing brace. The reaction must
// therefore not keep its document alive, and a later dispatch has to notice that it is gone and
// answer false.
TEST_F(Dispatch, AGoneDocumentAnswersNo)
{
    auto reaction = std::make_shared<RVUIReaction>();
    {
        auto other = RVCorDocument::newInstance();
        reaction->setMainModel(other);
    }
    EXPECT_FALSE(reaction->reactionMark(RVUIIdSingleViewMode));
}

} // namespace
} // namespace rvtest
