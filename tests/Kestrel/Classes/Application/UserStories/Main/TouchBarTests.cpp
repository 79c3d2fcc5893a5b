/*
 * Checks that the touch bar offers the items of the current mode and stays in step with the app
 * state in both directions. A static lookup gives the item names for a mode, the controller builds
 * a bar from them, and the bar makes the items whose buttons and sliders the tests work directly.
 * Presses and slides come out as notifications or changed settings; changed settings and announced
 * presets come back in by notification. The plugin launch mode is shared by the whole process, so
 * the fixture puts it back after a test.
 */
#include "CommandFixture.h"

#include "Application/UserStories/Main/TouchBar/RVTouchBarController.h"

#include "RVServices/RVSPluginModeManager.h"
#include "Service/Protocols/RVAppStateNotifications.h"
#include "Service/Settings/RVEraseSettings.h"
#include "Service/Settings/RVToolSettings.h"

namespace {

TEST(TouchBarItems, EachModeHasItsItemsAndTheProxyLast)
{
    const QString space = RVSTouchBarItemIdentifierFixedSpaceSmall;
    // The names are bare, without the identifier prefix step or the proxy item. An empty list is a
    // valid answer: those modes add nothing of their own.
    const std::pair<RVMode, QStringList> cases[] = {
        {RVModeBrush, {"BrushGroupCor"}}, {RVModeHand, {"HandGroupCor"}},
        {RVModeClone, {"SliderLabel", "CloneSlider", space, "CloneGroupCor"}}, {RVModeTransform, {"TransformGroupCor"}},
        {RVModeErase, {"SliderLabel", "EraseSlider", space, "EraseGroupCor"}},
        {RVModeDenoise, {"DenoiseScrubber", space, "DenoiseApply"}}, {RVModeCrop, {"CropGroupCor"}},
        {RVModeGradient, {"GradientGroupCor"}}, {RVModeRadial, {"RadialGroupCor"}}, {RVModeBiColor, {"BiColor"}},
        {RVModeDodgeBurn, {"DodgeBurn"}}, {RVModeAdjGradient, {"AdjGradient"}},
        {RVModeFilterLensCorrection, {"FilterLensCorrection"}}, {RVModeFilterTransform, {"FilterTransform"}},
        {RVModePipette, {}}, {RVModeSunLightRays, {}}, {RVModeLoad, {}}, {RVModeTransit, {}}, {RVModeUnknown, {}}};
    for (const auto& [mode, names] : cases)
        EXPECT_EQ(RVTouchBarController::itemNamesForMode(mode), names) << mode;
}

class TouchBar : public rvtest::CommandTest {
protected:
    // The manager is a process-wide singleton, so a plugin launch set by one test would otherwise
    // still hold in the next.
    ~TouchBar() override { RVSPluginModeManager::sharedManager().configureWithArguments({QStringLiteral("app")}); }
    // Returns a pointer into items, so it is valid until items is assigned again; null means no
    // item was made or the first one is not a custom item.
    RVSCustomTouchBarItem* handBar(RVTouchBarController& controller)
    {
        auto bar = controller.makeTouchBar();
        EXPECT_EQ(bar->defaultItemIdentifiers,
                  (QStringList{RVTouchBarController::identifier(QStringLiteral("HandGroupCor")), RVSTouchBarItemIdentifierOtherItemsProxy}));
        items = bar->makeItems();
        return items.empty() ? nullptr : dynamic_cast<RVSCustomTouchBarItem*>(items.front().get());
    }
    std::vector<std::unique_ptr<RVSTouchBarItem>> items;
};

TEST_F(TouchBar, TheHandBarHasCropExceptInAPhotoshopLaunch)
{
    {
        // This controller ends with its block, so the plugin launch below is met by a freshly made
        // one.
        RVTouchBarController controller(document);
        ASSERT_TRUE(handBar(controller));
        EXPECT_EQ(static_cast<RVSCustomTouchBarItem*>(items.front().get())->buttons.size(), 9u);
    }
    RVSPluginModeManager::sharedManager().configureWithArguments(
        {QStringLiteral("app"), QStringLiteral("-RVPluginMode"), QStringLiteral("-RVPhotoshopPluginOwner"), QStringLiteral("a.tif")});
    RVTouchBarController controller(document);
    RVSCustomTouchBarItem* hand = handBar(controller);
    ASSERT_TRUE(hand);
    // One button fewer than the 9 of the plain launch; the layout then joins the neighbours with a
    // single gap of 2.
    EXPECT_EQ(hand->buttons.size(), 8u);
    EXPECT_TRUE(hand->layout.contains(QStringLiteral("[adjustersButton]-2-[transButton]")));
}

TEST_F(TouchBar, TheLooksButtonPostsItsNewState)
{
    RVTouchBarController controller(document);
    handBar(controller);
    // Starting from hidden, the first press must carry 1 and the second 0: the flag is the state
    // after the press.
    state->setPresetsVisible(false);
    rvtest::PostCounter posts(kRVTouchBarShowPresetsNotification);
    controller.button(QStringLiteral("presetsButton"))->press();
    EXPECT_EQ(posts.userInfo.value(kRVFlagKey).toInt(), 1);
    controller.button(QStringLiteral("presetsButton"))->press();
    EXPECT_EQ(posts.userInfo.value(kRVFlagKey).toInt(), 0);
    EXPECT_EQ(posts.count, 2);
}

TEST_F(TouchBar, SlidersShowTheDiameterAndWriteTheRadius)
{
    state->forceTransit(RVModeErase);
    RVTouchBarController controller(document);
    auto bar = controller.makeTouchBar();
    items = bar->makeItems();
    ASSERT_TRUE(controller.eraseSlider());
    controller.eraseSlider()->slide(25);
    EXPECT_EQ(state->eraseSettings().brushRadius(), 13) << "12.5 rounds away from zero";
    // The diameter is 2 × 37.3 = 74.6, which the slider shows as 75 once the cursor change is
    // posted for these settings.
    state->eraseSettings().setBrushRadius(37.3);
    RVNotificationCenter::defaultCenter().post(RVCursorDidChangeNotification, &state->eraseSettings());
    EXPECT_EQ(controller.eraseSlider()->value, 75);

    state->forceTransit(RVModeClone);
    // The bar is made again after the switch, since the erase bar has no clone slider.
    bar = controller.makeTouchBar();
    items = bar->makeItems();
    ASSERT_TRUE(controller.cloneSlider());
    EXPECT_EQ(controller.cloneSlider()->minimum, 5);
    EXPECT_EQ(controller.cloneSlider()->maximum, 200);
    EXPECT_EQ(controller.cloneSlider()->value, RVTouchBarController::sliderFromRadius(state->cloneAndStampSettings().brushRadius()));
}

TEST_F(TouchBar, ADenoisePresetIsPostedByIndexAndAnnouncedOnesAreSelected)
{
    RVTouchBarController controller(document);
    rvtest::PostCounter posts(kRVTouchBarDenoisePresetSelectedNotification);
    controller.selectDenoisePreset(2);
    EXPECT_EQ(posts.userInfo.value(QStringLiteral("index")).toInt(), 2);
    // The other direction: a preset announced elsewhere moves the selection, here to 4.
    RVNotificationCenter::defaultCenter().post(QStringLiteral("kRVDenoisePresetChangedNotification"), state.get(),
                                               {{QStringLiteral("index"), 4}});
    EXPECT_EQ(controller.denoiseSelectedIndex(), 4);
}

} // namespace
