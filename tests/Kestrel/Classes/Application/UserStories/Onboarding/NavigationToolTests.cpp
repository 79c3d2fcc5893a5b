/*
 * Drives the tool palette against a real app state and checks that pushed buttons, the current
 * mode and the launch type agree. A click goes through the palette's action to a mode change that
 * finishes on the main scheduler, so the helper drains the scheduler before anything is read. The
 * launch test builds its palettes without the fixture, because the launch arguments have to be set
 * before a palette exists.
 */
#include "CommandFixture.h"
#include "WindowTestSupport.h"

#include "Application/UserStories/NavigationTool/RVNavigationToolViewController.h"
#include "Common/Menus/RVASuperMenu.h"
#include "Service/Protocols/RVAppStateNotifications.h"

#include "RVServices/RVSPluginModeManager.h"
#include "RVServices/Views/RVAbstractButton.h"

namespace {

using rvtest::CommandTest;

class NavigationTool : public CommandTest {
protected:
    NavigationTool()
    {
        palette.setMainModel(document);
        palette.view();
    }
    void click(std::uint64_t mode)
    {
        palette.changeModeAction(palette.buttonForMode(mode));
        RVScheduler::main().runUntilIdle();
    }
    // Gives the mode of the single pushed button, 0 when none is pushed and 999 when several are.
    // With hand and erase both pushed, the second hit turns the result into 999, so a comparison
    // with one mode also proves that no other listed button is down.
    std::uint64_t pushedMode() const
    {
        std::uint64_t pushed = 0;
        for (std::uint64_t mode : {2, 1, 9, 10, 3, 4, 5, 6, 7})
            if (palette.buttonForMode(mode)->pushed())
                pushed = pushed ? 999 : mode;
        return pushed;
    }

    // Declared before the palette and so destroyed after it.
    rvtest::ScopedEnvironment environment;
    RVNavigationToolViewController palette;
};

TEST_F(NavigationTool, AToolButtonEntersItsModeAndIsTheOnlyOnePushed)
{
    EXPECT_EQ(pushedMode(), RVModeHand);
    click(RVModeErase);
    EXPECT_EQ(state->currentMode(), RVModeErase);
    EXPECT_EQ(pushedMode(), RVModeErase);
    click(RVModeErase);   // the current mode again: stays
    EXPECT_EQ(state->currentMode(), RVModeErase);
    EXPECT_EQ(pushedMode(), RVModeErase);
}

TEST_F(NavigationTool, ClicksOutsideTheEditingModesOnlyRevalidate)
{
    for (std::uint64_t mode : {std::uint64_t(RVModeLoad), std::uint64_t(RVModeTransit)}) {
        // The state is put into the mode directly, as the palette is not the way into loading or
        // transit.
        state->forceTransit(mode);
        click(RVModeCrop);
        EXPECT_EQ(state->currentMode(), mode);
    }
}

TEST_F(NavigationTool, KeepsItsButtonsWhileAFilterIsTuned)
{
    ASSERT_TRUE(state->transitStartWithRelease(RVModeDodgeBurn));
    RVScheduler::main().runUntilIdle();
    ASSERT_EQ(state->currentMode(), RVModeDodgeBurn);
    // The pushed button and the current mode differ here: the filter runs while the hand button
    // stays down.
    EXPECT_EQ(pushedMode(), RVModeHand);
}

TEST_F(NavigationTool, PluginsMenuClosedWithoutAChoiceUnpushesItsButton)
{
    palette.pluginsButtonDidPress(palette.pluginsButton());
    ASSERT_NE(palette.pluginsMenu(), nullptr);
    EXPECT_TRUE(palette.pluginsButton()->pushed());
    palette.pluginsMenu()->close();
    EXPECT_FALSE(palette.pluginsButton()->pushed());
}

TEST(NavigationToolLaunch, CropAndPluginsFollowTheLaunch)
{
    struct Case {
        QStringList arguments;
        bool crop;
        bool plugins;
    };
    // The owner argument decides: Photoshop and Elements hide crop and plugins, Lightroom hides
    // plugins alone.
    const QString app = QStringLiteral("app"), plugin = QStringLiteral("-RVPluginMode"), image = QStringLiteral("a.tif");
    const Case cases[] = {{{app}, true, true},
                          {{app, plugin, QStringLiteral("-RVPhotoshopPluginOwner"), image}, false, false},
                          {{app, plugin, QStringLiteral("-RVElementsPluginOwner"), image}, false, false},
                          {{app, plugin, QStringLiteral("-RVLightroomPluginOwner"), image}, true, false}};
    for (const Case& c : cases) {
        RVSPluginModeManager::sharedManager().configureWithArguments(c.arguments);
        RVNavigationToolViewController palette;
        palette.view();
        // The palette is never shown, so isVisible() would be false for its buttons; isHidden()
        // tells whether a button was hidden explicitly.
        EXPECT_EQ(!palette.buttonForMode(RVModeCrop)->isHidden(), c.crop) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(!palette.pluginsButton()->isHidden(), c.plugins) << c.arguments.join(' ').toStdString();
    }
    // Puts the shared manager back to a plain launch for the tests that follow.
    RVSPluginModeManager::sharedManager().configureWithArguments({app});
}

} // namespace
