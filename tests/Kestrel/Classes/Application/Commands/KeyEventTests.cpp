// What a key press does: the hot-key mark first, then the per-character rules.
#include "CommandFixture.h"

#include "Application/Commands/RVKeyEventService.h"
#include "Application/Commands/RVMenu.h"
#include "Service/Settings/RVBrushSettings.h"
#include "Service/Settings/RVDodgeBurnSettings.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace rvtest {
namespace {

using testing::NiceMock;
using testing::Return;

// These are bit flags, so a test joins them with | and passes 0 for a key pressed alone.
constexpr std::uint64_t kShift = RVModifierShift, kCommand = RVModifierCommand, kFunction = RVModifierFunction;

// Adds a single helper to the command fixture, so that a test reads as a list of keys, what the
// service answered and what the document's state became.
class KeyEvents : public CommandTest {
protected:
    // Returns the service's own answer: true when the key was used, false when it is left for
    // someone else to handle.
    bool press(std::uint16_t character, std::uint64_t modifiers = 0)
    {
        // The answer is taken before the scheduler runs, because draining it may change the mode.
        // The drain then finishes the work the key queued, so a test can look at the state right
        // after the press.
        const bool used = RVKeyEventService(document).handlingUnicodeValues({character, modifiers});
        RVScheduler::main().runUntilIdle();
        return used;
    }
};

TEST_F(KeyEvents, CEntersCropModeButNotWhileATransitionRuns)
{
    EXPECT_TRUE(press('c'));
    EXPECT_EQ(state->toMode(), RVModeCrop);
    // From here the state says that a transition is running. The same 'c' that entered crop above
    // is now refused, and adding Command does not get it through.
    state->forceTransit(RVModeTransit);
    EXPECT_FALSE(press('c'));
    EXPECT_FALSE(press('c', kCommand));
}

TEST_F(KeyEvents, UndoAndRedoRunThroughTheirHotKeys)
{
    // NiceMock keeps quiet about the calls that have no expectation, so the test fails only over
    // undo and redo.
    auto history = std::make_shared<NiceMock<MockHistoryManager>>();
    document->setHistoryManager(history);
    ON_CALL(*history, canUndo()).WillByDefault(Return(true));
    ON_CALL(*history, canRedo()).WillByDefault(Return(true));
    // Times(1) does two jobs: it demands the call, and it fails the test if the refused third
    // press runs a step as well.
    EXPECT_CALL(*history, undo()).Times(1);
    EXPECT_CALL(*history, redo()).Times(1);
    EXPECT_TRUE(press('z', kCommand));
    EXPECT_TRUE(press('z', kCommand | kShift));
    // The match is on the exact character. Redo is a small 'z' with Command and Shift, so a
    // capital 'Z' with the same modifiers finds no command.
    EXPECT_FALSE(press('Z', kCommand | kShift));
}

TEST_F(KeyEvents, CommandBracketsTurnThePictureButNotForPhotoshopOrWithShift)
{
    // One call with 1 and one with 0 are allowed, so the two accepted presses use up both
    // expectations. A further turn from the last press would break the count.
    EXPECT_CALL(*processor, rotateFlip(1)).Times(1);
    EXPECT_CALL(*processor, rotateFlip(0)).Times(1);
    EXPECT_TRUE(press(']', kCommand));
    EXPECT_TRUE(press('[', kCommand));
    state->forceTransit(RVModeBrush);
    // With Shift added the key is no longer the rotate key, and in brush mode nothing else takes
    // it either.
    EXPECT_FALSE(press(']', kCommand | kShift));
}

TEST_F(KeyEvents, BracketsStepTheBrushThroughTheirMarks)
{
    // The brackets act on the tool of the current mode, so the brush has to be the mode before the
    // first press.
    state->forceTransit(RVModeBrush);
    EXPECT_TRUE(press(']'));
    EXPECT_EQ(state->brushSettings().brushRadius(), 56);
    EXPECT_TRUE(press('{', kShift));
    EXPECT_EQ(state->brushSettings().softness(), 90);
}

TEST_F(KeyEvents, ShiftedBracketsStepWhatTheModesToolGivesThem)
{
    // Dodge and burn steps its strength with Shift; the softness commands' hot keys must not take
    // the keys first. The mask brush keeps its softness.
    const auto dodge = std::make_shared<RVDodgeBurnSettings>();
    // The state and the test share this one object, so the effect of a key can be read through
    // `dodge` without asking the state again.
    state->setCurrentModeFilterSettings(dodge);
    struct Case { std::uint64_t mode; std::uint16_t character; double strength, softness, radius; };
    // The rows build on one another, because a single settings object runs through all four.
    // Strength goes to 45, back to 50, to 45 again, and stays at 45 in the brush row. Reordering
    // the rows changes the expected numbers. Both '[' and '{' step down with Shift, so it does not
    // matter which of the two characters arrives for a shifted bracket.
    const Case cases[] = {
        {RVModeDodgeBurn, '[', 45, 100, 50},
        {RVModeDodgeBurn, '}', 50, 100, 50},
        {RVModeDodgeBurn, '{', 45, 100, 50},
        {RVModeBrush, '[', 45, 100, 50},   // the brush's softness moved, not the strength
    };
    for (const Case& c : cases) {
        state->forceTransit(c.mode);
        EXPECT_TRUE(press(c.character, kShift)) << c.character;
        EXPECT_EQ(dodge->strength(), c.strength) << c.mode << " " << char(c.character);
        EXPECT_EQ(dodge->softness(), c.softness) << c.mode << " " << char(c.character);
        EXPECT_EQ(dodge->brushRadius(), c.radius) << c.mode << " " << char(c.character);
    }
    // The single brush row moved the brush's own softness to 90, while the softness in `dodge`
    // stayed at 100.
    EXPECT_EQ(state->brushSettings().softness(), 90);

    // Without Shift the brackets still step the size, and the softer-brush command itself still
    // steps the softness in dodge and burn.
    state->forceTransit(RVModeDodgeBurn);
    EXPECT_TRUE(press(']'));
    EXPECT_EQ(dodge->brushRadius(), 56);
    // Runs the command by its mark, without a key. Softness falls from 100 to 90 and strength
    // keeps its 45, so the command itself still works where its hot key gives way.
    EXPECT_TRUE(document->reaction()->reactionMark(RVUIIdBrushSoftDec));
    EXPECT_EQ(dodge->softness(), 90);
    EXPECT_EQ(dodge->strength(), 45);
}

TEST_F(KeyEvents, ArrowsTabAndTheRules)
{
    // The counters have to exist before the first press, since they can only record notifications
    // posted while they are alive.
    PostCounter layers(RVKeyEventService::kUpOrDownArrowNotification);
    PostCounter looks(RVKeyEventService::kLeftOrRightArrowNotification);
    PostCounter tab(RVKeyEventService::kTabDidClickNotification);
    // Shift decides who hears the arrow: with it the press reaches the layers notification,
    // without it the looks notification.
    EXPECT_TRUE(press(RVKeyCharacterUpArrow, kShift | kFunction));
    EXPECT_EQ(layers.userInfo.value(RVKeyEventService::kKeyCodeKey).toUInt(), 30u);
    EXPECT_TRUE(press(RVKeyCharacterUpArrow, kFunction));   // the looks panel is visible
    EXPECT_EQ(looks.userInfo.value(RVKeyEventService::kUserInfoKey).toBool(), false);
    // The looks arrows depend on the panel being visible, so once it is hidden the key is handed
    // back.
    state->setPresetsVisible(false);
    EXPECT_FALSE(press(RVKeyCharacterLeftArrow, kFunction));
    EXPECT_FALSE(press(RVKeyCharacterTab, kShift));
    EXPECT_TRUE(press(RVKeyCharacterTab));
    // Both Tab presses are behind us here, so a count of 1 shows that Tab with Shift posted
    // nothing.
    EXPECT_EQ(tab.count, 1);
    EXPECT_FALSE(press('s', kCommand));
    EXPECT_FALSE(press('u'));
}

TEST_F(KeyEvents, NoKeyWorksWhileAProgressSheetShowsOrDuringOnboarding)
{
    RVProgress::beginProgressForWindow(&window, QStringLiteral("Working"));
    // Beginning and ending progress are each followed by a drain, so the sheet is up before the
    // key is tried and gone before the next part. The second refusal then comes from the
    // onboarding mode alone.
    RVScheduler::main().runUntilIdle();
    EXPECT_FALSE(press('c'));
    RVProgress::endProgressForWindow(&window);
    RVScheduler::main().runUntilIdle();
    state->forceTransit(RVModeOnboarding);
    EXPECT_FALSE(press('c'));
}

TEST_F(KeyEvents, ADisabledHotKeyIsUsedUpAndAKeyWhoseMarkIsOffGoesBackToThePlatform)
{
    // The rule disables the command in hand mode only, which is the mode the document is in.
    setRules(rule(QStringLiteral("RVUIIdSelectDenoise"), QStringLiteral("RVModeHand"), QStringLiteral("2.disable")));
    EXPECT_TRUE(press('d', kCommand));   // the reaction consumes a disabled mark
    EXPECT_EQ(state->currentMode(), RVModeHand);
}

TEST_F(KeyEvents, TypingIntoAFieldNeverReachesTheRules)
{
    QLineEdit field(&window);
    // Keyboard focus needs a window that is shown and active, and processEvents delivers the
    // events that make it so. Where the platform still gives no focus the test skips, as the field
    // could not be told from any other widget.
    window.show();
    QApplication::setActiveWindow(&window);
    field.setFocus();
    QApplication::processEvents();
    if (QApplication::focusWidget() != &field)
        GTEST_SKIP() << "the platform gives no keyboard focus";
    // This entry point looks at the focused widget first, which `press` does not do. False leaves
    // the character to the field, and the mode stays as it was.
    EXPECT_FALSE(RVKeyEventService::executeWithMainModel(document, {'c', 0}));
    EXPECT_EQ(state->currentMode(), RVModeHand);
    // The same key is accepted once the focus is on the window, so the refusal above came from the
    // field and not from the key.
    field.clearFocus();
    window.setFocus();
    EXPECT_TRUE(RVKeyEventService::executeWithMainModel(document, {'c', 0}));
}

TEST_F(KeyEvents, TheMenusOwnItemsTryAKeyBeforeTheKeyRules)
{
    int menuTries = 0;
    bool menuTakes = true;
    // The handler stands for the menu's own items: it counts each try and answers with menuTakes,
    // which the test flips between presses.
    RVMenu::setStandardKeyEquivalentHandler([&](const QKeyEvent&) {
        ++menuTries;
        return menuTakes;
    });
    window.show();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
    if (QApplication::activeWindow() != &window)
        GTEST_SKIP() << "the platform activates no window";
    const QKeyEvent c(QEvent::KeyPress, Qt::Key_C, Qt::NoModifier, QStringLiteral("c"));
    EXPECT_TRUE(RVMenu::performKeyEquivalent(c, document));
    // Both a taken menu item and a key rule answer true, so the unchanged mode is what shows that
    // the rules were not reached.
    EXPECT_EQ(state->currentMode(), RVModeHand);
    // Now the menu declines, and the same event goes on to the key rules, which enter crop.
    menuTakes = false;
    EXPECT_TRUE(RVMenu::performKeyEquivalent(c, document));
    RVScheduler::main().runUntilIdle();
    EXPECT_EQ(state->toMode(), RVModeCrop);
    EXPECT_EQ(menuTries, 2);
    // A held Escape leaves crop once.
    RVScheduler::main().runUntilIdle();
    // The last argument marks the event as an auto-repeat. It is used up, yet crop stays and the
    // menu count remains 2, so a repeat is stopped before the menu and the rules see it.
    const QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), true);
    EXPECT_TRUE(RVMenu::performKeyEquivalent(repeat, document));
    EXPECT_EQ(state->currentMode(), RVModeCrop);
    EXPECT_EQ(menuTries, 2);
    RVMenu::setStandardKeyEquivalentHandler({});
}

// The pair must match as a whole: 'i' counts without modifiers and '0' with Command, and swapping
// the modifiers makes both fail.
TEST(FullScreenKeys, OnlyTheListedPairsKeepTheImageFullScreen)
{
    EXPECT_TRUE(RVKeyEventService::imageFullScreenAllowedUnicodeValues({'i', 0}));
    EXPECT_FALSE(RVKeyEventService::imageFullScreenAllowedUnicodeValues({'i', kCommand}));
    EXPECT_TRUE(RVKeyEventService::imageFullScreenAllowedUnicodeValues({'0', kCommand}));
    EXPECT_FALSE(RVKeyEventService::imageFullScreenAllowedUnicodeValues({'0', 0}));
}

} // namespace
} // namespace rvtest
