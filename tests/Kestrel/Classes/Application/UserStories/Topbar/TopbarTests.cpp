/*
 * Drives the top bar, its zoom menu and the history popover against a test document, and reads the
 * result from the buttons, the application state and a fake history. Panel visibility and the
 * current mode live in the state service, so the tests change them there and then check what the
 * bar made of them. Rules and history levels do not announce their changes, so a test that alters
 * them after the bar is built validates the bar again before reading a button. The two zoom tests
 * at the start call static functions and need no document.
 */
#include "CommandFixture.h"
#include "FakeHistoryManager.h"

#include "Application/UserStories/Topbar/RVHistoryPopoverController.h"
#include "Application/UserStories/Topbar/RVTopbarSelectionControllers.h"
#include "Application/UserStories/Topbar/RVTopbarViewController.h"
#include "Service/Protocols/RVAppStateNotifications.h"

#include "RVServices/RVSPluginModeManager.h"
#include "RVServices/Views/RVAbstractButton.h"

namespace {

using rvtest::CommandTest;

TEST(TopbarZoomTitle, IsTheScaleRoundedToAWholePercent)
{
    // The pairs around 1 fix the rounding: 0.996 is 99.6 and becomes 100%, while 0.994 is 99.4 and
    // becomes 99%.
    const std::pair<double, const char*> cases[] = {{0.333, "33%"}, {1.006, "101%"}, {0.996, "100%"}, {0.994, "99%"},
                                                    {12, "1200%"}, {0, "0%"}};
    for (const auto& [scale, title] : cases)
        EXPECT_EQ(RVTopbarViewController::zoomTitleForScale(scale), QString::fromLatin1(title)) << scale;
}

TEST(ZoomPopup, MarksTheFittedAndTheRoundedPercentItems)
{
    struct Case {
        double scale;
        bool fit;
        QList<std::int64_t> marked;
    };
    // Mark 119 is the fit item and depends on the flag alone; the others compare whole percents.
    // So 0.996 rounds to 100 and marks 123, 0.994 rounds to 99 and matches nothing, and a fitted
    // 0.5 marks both 119 and 122.
    const Case cases[] = {{0.996, false, {123}}, {0.994, false, {}}, {0.5, true, {119, 122}}, {12, false, {127}}};
    for (const Case& c : cases) {
        QList<std::int64_t> marked;
        // Trying the whole range also catches an item that is marked when it should not be.
        for (std::int64_t mark = 119; mark <= 127; ++mark)
            if (RVZoomSelectionController::validateForMark(mark, c.scale, c.fit))
                marked << mark;
        EXPECT_EQ(marked, c.marked) << c.scale;
    }
}

class Topbar : public CommandTest {
protected:
    Topbar()
    {
        document->addWindowController(&window);
        // The bar gets its document before view() is first called. The base constructor has
        // already run, so document and state exist here.
        topbar.setMainModel(document);
        topbar.view();
    }
    RVAbstractButton* button(const char* name) { return topbar.button(QString::fromLatin1(name)); }
    void tab() { RVNotificationCenter::defaultCenter().post(QStringLiteral("kRVKeyTABDidClickNotification"), state.get()); }
    // The order is presets first, adjusters second, in every comparison below.
    std::pair<bool, bool> panels() const { return {state->isPresetsVisible(), state->isAdjustersVisible()}; }

    RVCorTopbarViewController topbar;
};

TEST_F(Topbar, TheZoomPopupHoldsEightLevelsAndOneSeparator)
{
    RVZoomSelectionController* zoom = topbar.zoomSelectionController();
    int separators = 0;
    QStringList identifiers;
    // The casts to void give both branches of the conditional the same type, which a count and a
    // list would not have.
    for (RVSuperMenuItem* item : zoom->itemArray())
        item->isSeparatorItem() ? void(++separators) : void(identifiers << item->rvIdentifier());
    EXPECT_EQ(separators, 1);
    EXPECT_EQ(identifiers, (QStringList{"RVUIIdZoomFit", "RVUIIdZoom25", "RVUIIdZoom50", "RVUIIdZoom100", "RVUIIdZoom200",
                                        "RVUIIdZoom300", "RVUIIdZoom600", "RVUIIdZoom1200"}));
}

TEST_F(Topbar, TabClosesBothPanelsAndTheNextTabRestoresWhatWasOpen)
{
    state->setPresetsVisible(true);
    state->setAdjustersVisible(false);
    // Lets the bar take note of what is open before the first Tab.
    topbar.validateUI();
    tab();
    EXPECT_EQ(panels(), std::make_pair(false, false));
    tab();
    EXPECT_EQ(panels(), std::make_pair(true, false)) << "the looks panel alone comes back";

    // Both closed when the bar validates: the first Tab opens both.
    state->setPresetsVisible(false);
    topbar.validateUI();
    tab();
    // With nothing open there is nothing to restore, so Tab falls back to showing both panels.
    EXPECT_EQ(panels(), std::make_pair(true, true));
    tab();
    EXPECT_EQ(panels(), std::make_pair(false, false));
    // The panels are closed again, but the saved pair says both were open, which is what a further
    // Tab would bring back.
    EXPECT_TRUE(topbar.savedPresetsVisibility());
    EXPECT_TRUE(topbar.savedAdjustersVisibility());
}

TEST_F(Topbar, InCropModeTabAndTheTogglesLeaveThePanels)
{
    state->setPresetsVisible(true);
    state->setAdjustersVisible(true);
    topbar.validateUI();
    // The mode changes after the panels are open and validated, so Tab would close them if the
    // crop mode did not prevent it.
    state->forceTransit(RVModeCrop);
    tab();
    EXPECT_EQ(panels(), std::make_pair(true, true));
    EXPECT_TRUE(button("presetsVisibleButton")->pushed()) << "the toggle is set back from the state";
}

TEST_F(Topbar, CompareButtonsFollowTheMode)
{
    struct Case {
        RVMode mode;
        bool quick, side;
    };
    // The hand mode comes twice, after transform and after crop, to show that the buttons recover
    // from modes that disable both. Erase keeps the quick comparison and loses the side-by-side
    // one.
    for (const Case& c : {Case{RVModeTransform, false, false}, Case{RVModeHand, true, true}, Case{RVModeCrop, false, false},
                          Case{RVModeHand, true, true}, Case{RVModeErase, true, false}}) {
        state->transitStartWithRelease(c.mode);
        RVScheduler::main().runUntilIdle();
        // A refused mode change stops the test here, so the button checks are not made against the
        // wrong mode.
        ASSERT_EQ(state->currentMode(), c.mode);
        EXPECT_EQ(button("quickCompareButton")->isEnabled(), c.quick) << c.mode;
        EXPECT_EQ(button("toggleCompareButton")->isEnabled(), c.side) << c.mode;
    }
    EXPECT_FALSE(button("toggleCompareButton")->pushed());
}

// Launched by a host, so the plug-in Apply and Cancel are shown and validated.
class TopbarOfAHost : public Topbar {
protected:
    TopbarOfAHost()
    {
        // The bar was already built by the base constructor, so it takes up the plug-in mode when
        // the test validates it.
        RVSPluginModeManager::sharedManager().configureWithArguments(
            {QStringLiteral("app"), QStringLiteral("-RVPluginMode"), QStringLiteral("-RVPhotoshopPluginOwner"), QStringLiteral("a.tif")});
    }
    // The manager is shared by the whole process, so plain arguments are put back to keep later
    // tests out of the plug-in mode.
    ~TopbarOfAHost() override { RVSPluginModeManager::sharedManager().configureWithArguments({QStringLiteral("app")}); }
};

// Each command button is decided by the rules of the identifier it carries, narrowed by the
// command's row of the table (undo needs a step, zoom in room to zoom).
TEST_F(TopbarOfAHost, CommandButtonsFollowTheRulesAndTheTableOfTheirIdentifiers)
{
    struct Expected {
        const char* button;
        bool enabled, hidden;
    };
    struct Case {
        const char* identifier;   // ruled in the hand mode, or none
        QString flag;
        QList<Expected> expected;
    };
    // Each row lists the state expected under one rule. Disabling Apply leaves Cancel enabled and
    // the reverse, and a button hidden by a rule is expected to be disabled as well.
    const Case cases[] = {
        {nullptr, {}, {{"pluginApplyButton", true, false}, {"pluginCancelButton", true, false}, {"undoButton", false, false},
                       {"redoButton", false, false}, {"zoomInButton", true, false}, {"zoomOutButton", false, false},
                       {"historyButton", false, false}}},
        {"RVUIIdPluginApply", RVUserInterfaceService::kDisableKey, {{"pluginApplyButton", false, false}, {"pluginCancelButton", true, false}}},
        {"RVUIIdPluginCancel", RVUserInterfaceService::kDisableKey, {{"pluginApplyButton", true, false}, {"pluginCancelButton", false, false}}},
        {"RVUIIdPluginCancel", RVUserInterfaceService::kHiddenKey, {{"pluginCancelButton", false, true}}},
        {"RVUIIdZoomIn", RVUserInterfaceService::kDisableKey, {{"zoomInButton", false, false}}},
        {"RVUIIdHistory", RVUserInterfaceService::kHiddenKey, {{"historyButton", false, true}}},
    };
    state->setZoomInAvailable(true);
    for (const Case& c : cases) {
        // The case without an identifier sets an empty map, so it shows what the table alone
        // decides.
        setRules(c.identifier ? rvtest::rule(QString::fromLatin1(c.identifier), QStringLiteral("RVModeHand"), c.flag) : QVariantMap());
        topbar.validateUI();
        // Going to crop and back enters the hand mode afresh for each case, which is the mode the
        // rules are written for.
        state->transitStartWithRelease(RVModeCrop);
        state->transitStartWithRelease(RVModeHand);
        RVScheduler::main().runUntilIdle();
        ASSERT_EQ(state->currentMode(), RVModeHand);
        for (const Expected& e : c.expected) {
            EXPECT_EQ(button(e.button)->isEnabled(), e.enabled) << (c.identifier ? c.identifier : "no rule") << " " << e.button;
            EXPECT_EQ(button(e.button)->isHidden(), e.hidden) << (c.identifier ? c.identifier : "no rule") << " " << e.button;
        }
    }
}

// Levels 0 to 4 with names, current level 2.
class FiveLevels : public FakeHistoryManager {
public:
    // The level is a member of the base class, so it can be assigned here but not named in the
    // initializer list.
    FiveLevels() { currentLevel = 2; }
    int64_t levelsOfHistory() const override { return levels; }
    // Level 3 has an empty name on purpose: the popover must still list it.
    QString actionNameOfLevel(int64_t level) const override { return level == 3 ? QString() : QStringLiteral("Step %1").arg(level); }
    int64_t levels = 5;
};

class HistoryPopover : public Topbar {
protected:
    // Runs after the bar was built, so the bar knows this history's levels only once it is
    // validated again. The member initializer has already created the object by then.
    HistoryPopover() { document->setHistoryManager(history); }
    std::shared_ptr<FiveLevels> history = std::make_shared<FiveLevels>();
};

TEST_F(HistoryPopover, ListsTheStepsNewestFirstWithTheUndoneOnesDimmed)
{
    RVHistoryPopoverController popover(document);
    const QList<RVHistoryPopoverRow> rows = popover.rows();
    ASSERT_EQ(rows.size(), 5);
    QList<std::int64_t> levels, dimmed, selected;
    for (const RVHistoryPopoverRow& row : rows) {
        levels << row.level;
        if (row.dimmed)
            dimmed << row.level;
        if (row.selected)
            selected << row.level;
    }
    // Five levels give five rows, with the starting level 0 included and the nameless level 3 not
    // skipped. Levels above the current 2 are the undone ones, hence 4 and 3 are dimmed.
    EXPECT_EQ(levels, (QList<std::int64_t>{4, 3, 2, 1, 0}));
    EXPECT_EQ(dimmed, (QList<std::int64_t>{4, 3}));
    EXPECT_EQ(selected, (QList<std::int64_t>{2}));
}

TEST_F(HistoryPopover, ChoosingAStepAndRefreshMoveTheLevel)
{
    RVHistoryPopoverController popover(document);
    // Level 4 lies ahead of the current 2, so the choice moves forward through undone steps; valid
    // levels run from 0 to 4.
    popover.didSelectCellWithLevel(4);
    EXPECT_EQ(history->currentLevel, 4);
    popover.didSelectCellWithLevel(9);
    EXPECT_EQ(history->currentLevel, 4) << "a level the history does not have is ignored";
    popover.btnRefreshPressed();
    // Refresh goes back to the very first level, not just one step.
    EXPECT_EQ(history->currentLevel, 0);
}

TEST_F(HistoryPopover, AJumpTheRulesRefuseInTheModeChangesNoLevel)
{
    QVariantMap rules = rvtest::rule(QStringLiteral("RVUIIdHistorySelectLevel"), QStringLiteral("RVModeHand"),
                                     RVUserInterfaceService::kDisableKey);
    rules.insert(rvtest::rule(QStringLiteral("RVUIIdHistoryRefresh"), QStringLiteral("RVModeHand"),
                              RVUserInterfaceService::kDisableKey));
    setRules(rules);
    RVHistoryPopoverController popover(document);
    // The rules name the hand mode and the test switches to no other, so it relies on the fixture
    // starting there. The level begins at 2, which differs from both targets, 4 and 0, so either
    // jump would be noticed.
    popover.didSelectCellWithLevel(4);
    EXPECT_EQ(history->currentLevel, 2);
    popover.btnRefreshPressed();
    EXPECT_EQ(history->currentLevel, 2);
}

TEST_F(HistoryPopover, TheHistoryButtonNeedsASecondLevel)
{
    topbar.validateHistoryButtons();
    EXPECT_TRUE(button("historyButton")->isEnabled());
    // Level 0 alone leaves nothing to jump to. Changing the number sends no notice, so the buttons
    // are validated again.
    history->levels = 1;
    topbar.validateHistoryButtons();
    EXPECT_FALSE(button("historyButton")->isEnabled());
}

} // namespace
