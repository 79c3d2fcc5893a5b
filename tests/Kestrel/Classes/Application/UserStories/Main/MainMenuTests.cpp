/*
 * Checks the main menu by building it on a bare menu bar and then asking the controller what it
 * would show, enable or do. Which menus exist is settled when the controller is built, so the
 * plugin mode and the command rules are set before that. Afterwards the tests change the shared
 * state, such as the mode or the visible panels, and let the controller update a menu or validate
 * an item before they read it. Commands are run through the controller, with a hook in place of
 * the file panel.
 */
#include "CommandFixture.h"

#include "Application/UserStories/Main/MainMenu/RVMainMenuController.h"

#include "Common/Progress/RVProgress.h"
#include "RVFoundation/RVScheduler.h"
#include "RVFoundation/RVUserDefaults.h"
#include "RVServices/RVSBundleAdditions.h"
#include "RVServices/RVSLocalization.h"
#include "RVServices/RVSPluginModeManager.h"

#include <QMenu>
#include <QMenuBar>

namespace {

using namespace RVMainMenuTag;

// Looks through the direct items of the bar's menus and not into submenus. The first match wins,
// and null means there is none.
QAction* itemWithAction(const QMenuBar& bar, RVMenuAction action)
{
    for (QAction* menu : bar.actions())
        if (menu->menu())
            for (QAction* item : menu->menu()->actions())
                if (RVMainMenuItem::action(item) == action)
                    return item;
    return nullptr;
}

class MainMenu : public rvtest::CommandTest {
protected:
    // The plugin mode manager is shared by the whole process, so a plain launch is restored here.
    // Otherwise a host launch set up by one test would carry over into the next.
    ~MainMenu() override { RVSPluginModeManager::sharedManager().configureWithArguments({QStringLiteral("app")}); }
    // Call this after the launch arguments and rules are set. The provider keeps its own reference
    // to the document, and null stands for no open document.
    void build(std::shared_ptr<RVDocument> current)
    {
        controller = std::make_unique<RVMainMenuController>([current] { return current; });
        controller->setHooks({});
        controller->awakeFromNib(&bar);
    }
    // Asks the controller's validation and not the action's enabled flag. Validating can change
    // state, as the look pack import does. A missing item is reported as a failure, so it does not
    // pass for a disabled one.
    bool enabled(RVMenuAction action)
    {
        QAction* item = itemWithAction(bar, action);
        EXPECT_TRUE(item) << int(action);
        return item && controller->validateMenuItem(item);
    }
    // Lists the top level of one menu in order, with "-" for a separator; the content of a submenu
    // does not appear.
    QStringList titles(qint64 menuTag)
    {
        QStringList result;
        for (QAction* item : controller->menuWithTag(menuTag)->actions())
            result << (item->isSeparator() ? QStringLiteral("-") : item->text());
        return result;
    }

    // Declared before the controller, so the controller is destroyed while the bar still exists.
    QMenuBar bar;
    std::unique_ptr<RVMainMenuController> controller;
};

TEST_F(MainMenu, AHostLaunchByPhotoshopKeepsSaveAndCloseAndDropsPluginsAndCrop)
{
    // The mode has to be set before build, which leaves out the menus a host launch does not
    // offer.
    RVSPluginModeManager::sharedManager().configureWithArguments(
        {QStringLiteral("app"), QStringLiteral("-RVPluginMode"), QStringLiteral("-RVPhotoshopPluginOwner"), QStringLiteral("img.tif")});
    build(document);
    EXPECT_EQ(titles(kFile), (QStringList{"Save", "Close"}));
    EXPECT_EQ(controller->menuWithTag(kFile)->actions().first()->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_EQ(controller->menuWithTag(kPlugins), nullptr);
    QMenu* tools = controller->menuWithTag(kTools);
    // The menu is brought up to date first, so a missing tag means the item was left out and not
    // that the menu was still unfilled.
    controller->menuNeedsUpdate(tools);
    EXPECT_EQ(RVMainMenuController::itemWithTag(tools, 607), nullptr);
    QMenu* lens = controller->menuWithTag(kLens);
    controller->menuNeedsUpdate(lens);
    EXPECT_EQ(RVMainMenuController::itemWithTag(lens, kLensFilter), nullptr);
    EXPECT_EQ(RVMainMenuController::itemWithTag(lens, kTransformFilter), nullptr);
}

TEST_F(MainMenu, AStandaloneLaunchHasEveryMenuAndTheCropTool)
{
    build(document);
    EXPECT_NE(controller->menuWithTag(kPlugins), nullptr);
    QMenu* tools = controller->menuWithTag(kTools);
    controller->menuNeedsUpdate(tools);
    // The same tag is absent in a host launch, so this shows that the launch mode decides about
    // it.
    EXPECT_NE(RVMainMenuController::itemWithTag(tools, 607), nullptr);
    EXPECT_GT(controller->menuWithTag(kFile)->actions().size(), 2);
}

TEST_F(MainMenu, WithNoDocumentOnlyAboutTheLinksAndTheAccountItemsAreEnabled)
{
    build(nullptr);
    // ImportLookPack is off here although it is on in RVModeHand and RVModeLoad once there is a
    // document.
    const std::pair<RVMenuAction, bool> cases[] = {
        {RVMenuAction::About, true}, {RVMenuAction::UserGuide, true}, {RVMenuAction::VideoTutorials, true}, {RVMenuAction::Blog, true},
        {RVMenuAction::Account, true}, {RVMenuAction::Save, false}, {RVMenuAction::RotateLeft, false},
        {RVMenuAction::BatchProcessing, false}, {RVMenuAction::ImportLookPack, false}, {RVMenuAction::Histogram, false}};
    for (const auto& [action, on] : cases)
        EXPECT_EQ(enabled(action), on) << int(action);
}

// A progress sheet reduces the menu: About and Batch wait for it in editing; the open-image screen
// still offers Batch and the look packs.
TEST_F(MainMenu, AProgressSheetLeavesBatchOnlyOnTheOpenImageScreen)
{
    build(document);
    QWidget window;
    window.resize(400, 300);
    window.show();
    // The progress belongs to a window, so that window has to be the current one for the menu to
    // take notice of it.
    state->setCurrentWindow(&window);
    RVProgress::beginProgressForWindow(&window, QStringLiteral("Loading..."));
    // Runs the pending work so that the progress is really active before the menu is asked.
    RVScheduler::main().runUntilIdle();
    ASSERT_TRUE(RVProgress::isProgressActive(&window));
    struct Case {
        RVMode mode;
        RVMenuAction action;
        bool on;
    };
    const Case cases[] = {{RVModeHand, RVMenuAction::About, false}, {RVModeHand, RVMenuAction::BatchProcessing, false},
                          {RVModeLoad, RVMenuAction::BatchProcessing, true}, {RVModeLoad, RVMenuAction::ImportLookPack, true}};
    for (const Case& c : cases) {
        state->forceTransit(c.mode);
        EXPECT_EQ(enabled(c.action), c.on) << int(c.action) << " in mode " << c.mode;
    }
    // Progress and state outlive this body while the window does not, so both are cleared before
    // it goes out of scope.
    RVProgress::resetForTesting();
    RVScheduler::main().runUntilIdle();
    state->setCurrentWindow(nullptr);
}

TEST_F(MainMenu, ItemsFollowTheMode)
{
    build(document);
    // The document stays the same throughout, so differences such as RotateLeft being on in crop
    // but off in clone come from the mode alone.
    struct Case {
        RVMode mode;
        RVMenuAction action;
        bool on;
    };
    const Case cases[] = {
        {RVModeCrop, RVMenuAction::RotateLeft, true},         {RVModeCrop, RVMenuAction::FlipHorizontal, true},
        {RVModeCrop, RVMenuAction::RasterizeLayer, false},      {RVModeDenoise, RVMenuAction::Compare, true},
        {RVModeDenoise, RVMenuAction::FullScreenPreview, false}, {RVModeHand, RVMenuAction::FullScreenPreview, true},
        {RVModeClone, RVMenuAction::RotateLeft, false},       {RVModeLoad, RVMenuAction::RotateLeft, false},
        {RVModeHand, RVMenuAction::Histogram, true},    {RVModeCrop, RVMenuAction::Histogram, false},
        // Live commands, each by its own rule: the look-pack import also on the open-image screen,
        // the lens switches in any editing mode, a look only from filters.
        {RVModeLoad, RVMenuAction::ImportLookPack, true}, {RVModeHand, RVMenuAction::ImportLookPack, true},
        {RVModeOnboarding, RVMenuAction::ImportLookPack, false}, {RVModeHand, RVMenuAction::Defringe, true},
        {RVModeHand, RVMenuAction::FixLensDistortion, true},  {RVModeHand, RVMenuAction::SaveAsLook, false},
        // Rasterize has its own rule in the layers menu: the photo's own layer has nothing to bake.
        {RVModeHand, RVMenuAction::RasterizeLayer, false},
    };
    for (const Case& c : cases) {
        state->forceTransit(c.mode);
        EXPECT_EQ(enabled(c.action), c.on) << int(c.action) << " in mode " << c.mode;
    }
}

TEST_F(MainMenu, ShowAllTogglesBothPanelsAndItsTitleFollowsThem)
{
    build(document);
    // One visible panel is enough for the title to say hide. The first run then hides both and
    // does not flip them one by one, which would have shown the adjusters; the second run shows
    // both.
    state->setAdjustersVisible(false);
    state->setPresetsVisible(true);
    QMenu* view = controller->menuWithTag(kView);
    controller->menuNeedsUpdate(view);
    QAction* all = RVMainMenuController::itemWithTag(view, kShowAllToolbars);
    EXPECT_EQ(all->text(), RVSLocalization::localizedStringForKey(QStringLiteral("RVCustKeyHideAllToolbars")));
    controller->perform(all);
    EXPECT_FALSE(state->isAdjustersVisible());
    EXPECT_FALSE(state->isPresetsVisible());
    controller->perform(all);
    EXPECT_TRUE(state->isAdjustersVisible());
    EXPECT_TRUE(state->isPresetsVisible());
}

TEST_F(MainMenu, ValidatingTheLookPackImportTwiceRestoresTheFileMenuFlag)
{
    build(document);
    const bool before = state->fileMenuValidationFlag();
    // Called for its side effect: validating this item flips the flag, so after two calls it is
    // back at its first value.
    enabled(RVMenuAction::ImportLookPack);
    EXPECT_NE(state->fileMenuValidationFlag(), before);
    enabled(RVMenuAction::ImportLookPack);
    EXPECT_EQ(state->fileMenuValidationFlag(), before);
}

TEST_F(MainMenu, TheLookPackPanelOpensInTheFolderLastUsedForPacksAndLeavesTheSystemFolder)
{
    build(document);
    RVUserDefaults& defaults = RVUserDefaults::standard();
    // The two keys hold different folders, so the folder handed to the panel tells which key was
    // read.
    defaults.setValue(QStringLiteral("RVOpenCustomPresetPackPanelRecentDirectoryURLKey"), QStringLiteral("/packs"));
    defaults.setValue(RVSystemDefaultKeyFroRecentlyOpenedDirectory, QStringLiteral("/system"));
    QString shownFolder;
    RVMainMenuController::Hooks hooks;
    hooks.chooseLookPack = [&](QWidget*, const QString& folder) {
        shownFolder = folder;
        return QString();   // cancelled
    };
    // The hooks go in after build, because build installs an empty set.
    controller->setHooks(hooks);
    state->forceTransit(RVModeLoad);
    QAction* import = itemWithAction(bar, RVMenuAction::ImportLookPack);
    ASSERT_TRUE(import);
    controller->perform(import);
    EXPECT_EQ(shownFolder, "/packs");
    EXPECT_EQ(defaults.stringForKey(RVSystemDefaultKeyFroRecentlyOpenedDirectory), "/system");
    // A cancelled panel leaves both remembered folders as they were.
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("RVOpenCustomPresetPackPanelRecentDirectoryURLKey")), "/packs");
}

TEST_F(MainMenu, ThePluginsMenuOffersTheMakersProductThenOpenPluginUnderOther)
{
    build(document);
    QMenu* plugins = controller->menuWithTag(kPlugins);
    controller->menuNeedsUpdate(plugins);
    EXPECT_EQ(titles(kPlugins), (QStringList{"Quenta HDR", "-", "Other"}));
    EXPECT_EQ(RVMainMenuItem::tag(plugins->actions().first()), 1301);
    // The titles above do not include this item, yet itemWithTag finds it: it searches submenus
    // too, unlike itemWithAction.
    QAction* open = RVMainMenuController::itemWithTag(plugins, 1309);
    ASSERT_TRUE(open);
    EXPECT_EQ(open->text(), "Open Plugin...");
}

TEST_F(MainMenu, TheBackgroundItemGoesBeforeTheItemAheadOfItsAnchor)
{
    build(document);
    QMenu* view = controller->menuWithTag(kView);
    controller->menuNeedsUpdate(view);
    controller->menuNeedsUpdate(view);   // never twice
    const QList<QAction*> items = view->actions();
    int background = -1, anchor = -1, count = 0;
    for (int i = 0; i < items.size(); ++i) {
        if (RVMainMenuItem::tag(items[i]) == kBackground) {
            background = i;
            ++count;
        }
        if (RVMainMenuItem::tag(items[i]) == kBackgroundAnchor)
            anchor = i;
    }
    EXPECT_EQ(count, 1);
    // One item stands between the background item and its anchor. With the separator at 4, the
    // background item is at 5, another item at 6 and the anchor at 7.
    EXPECT_EQ(background, anchor - 2);
    EXPECT_EQ(RVMainMenuItem::tag(items[background - 1]), kBackgroundSeparator);
    // The item depends on the mode, so the next update has to take it out again.
    state->forceTransit(RVModeLoad);
    controller->menuNeedsUpdate(view);
    EXPECT_EQ(RVMainMenuController::itemWithTag(view, kBackground), nullptr);
}

TEST_F(MainMenu, CommandItemsAskTheRules)
{
    // The rule hides the command in RVModeHand, and the first check counts on the fixture starting
    // in that mode.
    setRules(rvtest::rule(QStringLiteral("RVUIIdUndo"), QStringLiteral("RVModeHand"), RVUserInterfaceService::kHiddenKey));
    build(document);
    QAction* undo = nullptr;
    for (QAction* item : bar.actions().value(2)->menu()->actions())
        if (RVMainMenuItem::identifier(item) == QLatin1String("RVUIIdUndo"))
            undo = item;
    ASSERT_TRUE(undo);
    // The rule takes effect on the item when it is validated, so this has to run again after the
    // mode changes.
    controller->validateMenuItem(undo);
    EXPECT_FALSE(undo->isVisible());
    state->forceTransit(RVModeCrop);
    controller->validateMenuItem(undo);
    EXPECT_TRUE(undo->isVisible());
}

// The item's check mark is the command's own rule, read each time the menu opens.
TEST_F(MainMenu, SingleViewModeIsCheckedWhileTheWindowShowsOneView)
{
    build(document);
    QAction* single = nullptr;
    for (QAction* item : controller->menuWithTag(kView)->actions())
        if (RVMainMenuItem::identifier(item) == QLatin1String("RVUIIdSingleViewMode"))
            single = item;
    ASSERT_TRUE(single);
    // Going on, off and on again shows that validation both sets and clears the check mark.
    for (const bool on : {true, false, true}) {
        state->setSingleViewMode(on);
        controller->validateMenuItem(single);
        EXPECT_EQ(single->isChecked(), on);
    }
}

} // namespace
