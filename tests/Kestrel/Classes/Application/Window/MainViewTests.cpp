/*
 * Drives the main view controller through its mode changes, using a fake document around a real
 * state service, and checks the panels, containers and window marks that result. The MainView
 * fixture puts the main scheduler on a manual clock, so delayed work such as a fade-out waits
 * until settle() runs it. The usual path is to prepare the environment and document, call
 * setMainModel, settle, then request transitions on the document's state and inspect the
 * controller. Since setMainModel leads to the first mode, whatever influences that choice must be
 * set before it. Notifications are posted with a chosen sender, because the controller reacts to
 * its own document's objects.
 */
#include "Main/RVMainViewController.h"

#include "SettingsOnboardingFlag.h"
#include "WindowTestSupport.h"

#include "Application/Protocols/RVDocumentNotification.h"
#include "RVFoundation/RVPropertyList.h"
#include "RVFoundation/RVScheduler.h"
#include "Service/Protocols/RVAppStateNotifications.h"
#include "Support/RVPlaceholderController.h"
#include "TestPaths.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using rvtest::FakeDocument;
using rvtest::ScopedEnvironment;

// An onboarding class whose flag never sticks (a container that cannot be written).
struct UnwritableOnboarding : RVOnboardingViewControllerProtocol {
    bool onboardingAlreadyShown() override { return false; }
    // Counts the attempt but leaves the getter at false, so a caller that reads the flag back
    // after writing it finds that nothing was stored.
    void setOnboardingAlreadyShown() override { ++writes; }
    int writes = 0;
};

// The member order matters: home and environment are built before the document and controller and
// destroyed after them, so the controller has its environment for its whole life.
struct MainView : ::testing::Test {
    MainView() { RVScheduler::main().setManualClock(true); }
    ~MainView() override
    {
        // Pending work runs here while the controller and document still exist, as members are
        // destroyed after this body. The clock then goes back to normal for tests that do not use
        // this fixture.
        RVScheduler::main().runUntilIdle();
        RVScheduler::main().setManualClock(false);
    }
    // Runs what the transitions left for later (the open-image screen's fade-out).
    void settle() { RVScheduler::main().runUntilIdle(); }

    rvtest::ScopedHome home;
    ScopedEnvironment environment;
    std::shared_ptr<FakeDocument> document = std::make_shared<FakeDocument>();
    RVMainViewController controller;
};

QString settingsPath()
{
    return rvtest::SettingsOnboardingFlag::settingsPath();
}

TEST_F(MainView, AFirstLaunchStoresTheOnboardingFlagAndOpensTheOpenImageScreen)
{
    environment->onboarding = std::make_shared<rvtest::SettingsOnboardingFlag>();
    // Shows that the new home starts without a settings file, so the flag found below was written
    // by this launch.
    ASSERT_FALSE(QFile::exists(settingsPath()));

    controller.setMainModel(document);
    settle();

    // The flag could be stored, so onboarding counts as done: the user level becomes 3, the
    // onboarding mode is not among the service's modes, and the launch ends in load mode with its
    // screen placed in the controller's view.
    EXPECT_TRUE(RVPropertyList::readDictionary(settingsPath()).value("onboardingAlreadyShown").toBool());
    EXPECT_EQ(document->state->userLevel(), 3u);
    EXPECT_EQ(document->state->currentMode(), RVModeLoad);
    EXPECT_TRUE(document->state->modeService().modes().contains(RVModeLoad));
    EXPECT_FALSE(document->state->modeService().modes().contains(RVModeOnboarding));
    ASSERT_NE(controller.openImageHandler(), nullptr);
    EXPECT_EQ(controller.openImageHandler()->contentView()->parentWidget(), controller.view());
    EXPECT_EQ(controller.onboardingController(), nullptr);
}

TEST_F(MainView, ALaterLaunchLeavesTheUserLevelAndGoesStraightToTheOpenImageScreen)
{
    environment->onboarding = std::make_shared<rvtest::SettingsOnboardingFlag>();
    // Stored before setMainModel, so the launch finds onboarding already shown. The level is read
    // beforehand as well, which ties the check to the service's own starting value and not to a
    // fixed number.
    environment->onboarding->setOnboardingAlreadyShown();
    const std::uint64_t level = document->state->userLevel();

    controller.setMainModel(document);
    settle();

    EXPECT_EQ(document->state->userLevel(), level);
    EXPECT_EQ(document->state->currentMode(), RVModeLoad);
    EXPECT_EQ(controller.onboardingController(), nullptr);
}

TEST_F(MainView, AFlagThatDoesNotStickEntersTheOnboardingScreen)
{
    // Kept under its concrete type, since the environment holds it as the protocol, which does not
    // offer the counter.
    auto onboarding = std::make_shared<UnwritableOnboarding>();
    environment->onboarding = onboarding;

    controller.setMainModel(document);
    settle();

    // One attempt and no retry. The flag still reads false afterwards, so the window enters
    // onboarding mode and creates no open-image screen.
    EXPECT_EQ(onboarding->writes, 1);
    EXPECT_EQ(document->state->currentMode(), RVModeOnboarding);
    ASSERT_NE(controller.onboardingController(), nullptr);
    EXPECT_EQ(controller.openImageHandler(), nullptr);
}

TEST(MainViewFirstMode, FollowsTheLaunchModeTheImagePathAndDrags)
{
    struct Case {
        const char* name;
        std::uint64_t launchMode;
        const char* imagePath;
        bool openByDrag;
        bool transitionStartedBefore;
        std::uint64_t expected;
    };
    // Launch mode 0 without an image goes to the load screen, unless the application was opened by
    // a drag, in which case the mode stays unknown. An image path leads to hand mode in launch
    // modes 0 and 1. Modes 1 and 2 without an image stay unknown.
    const Case cases[] = {
        {"standalone", 0, "", false, false, RVModeLoad},
        {"standalone, opened by drag", 0, "", true, false, RVModeUnknown},
        {"standalone with an image", 0, "/p/a.jpg", false, false, RVModeHand},
        {"plug-in without an image", 1, "", false, false, RVModeUnknown},
        {"plug-in with an image", 1, "/p/a.jpg", false, false, RVModeHand},
        {"image after a started transition", 1, "/p/a.jpg", false, true, RVModeCrop},
        {"photos extension", 2, "", false, false, RVModeUnknown},
    };
    // A plain TEST has no fixture to set the clock, so it is switched here and back after the
    // loop.
    RVScheduler::main().setManualClock(true);
    for (const Case& c : cases) {
        // Built anew for each row, so that no mode, flag or setting carries over from the row
        // before.
        rvtest::ScopedHome home;
        ScopedEnvironment environment;
        environment->mode = c.launchMode;
        environment->openByDrag = c.openByDrag;
        auto document = std::make_shared<FakeDocument>();
        document->imagePath = c.imagePath;
        // Puts the state in crop mode before the controller sees the document. The controller must
        // keep that mode instead of choosing hand mode for the image.
        if (c.transitionStartedBefore)
            document->state->transitStartWithRelease(RVModeCrop);
        RVMainViewController controller;
        controller.setMainModel(document);
        RVScheduler::main().runUntilIdle();
        EXPECT_EQ(document->state->currentMode(), c.expected) << c.name;
    }
    RVScheduler::main().setManualClock(false);
}

TEST_F(MainView, LeavingTheOpenImageScreenWaitsForItsFadeOutAndRefillsTheContainers)
{
    controller.setMainModel(document);
    settle();
    ASSERT_EQ(document->state->currentMode(), RVModeLoad);
    ASSERT_NE(controller.openImageHandler(), nullptr);
    EXPECT_EQ(controller.previewHandler(), nullptr);

    document->imagePath = "/p/a.jpg";
    // The request is accepted at once, but the leaving screen holds the transition until its
    // fade-out has run. Only after settle() does the mode move from transit to hand, with the
    // open-image handler gone and the preview in its container.
    ASSERT_TRUE(document->state->transitStartWithRelease(RVModeHand));
    EXPECT_EQ(document->state->currentMode(), RVModeTransit);   // held by the fade-out
    settle();
    EXPECT_EQ(document->state->currentMode(), RVModeHand);
    EXPECT_EQ(controller.openImageHandler(), nullptr);
    ASSERT_NE(controller.previewHandler(), nullptr);
    EXPECT_EQ(controller.previewHandler()->contentView()->parentWidget(), controller.previewContainer());
}

TEST_F(MainView, ReturningFromAToolModeKeepsThePanels)
{
    document->imagePath = "/p/a.jpg";
    // The option panel is built only for a document with an image processor; without this,
    // optionHandler() would be null below.
    document->processor = true;
    controller.setMainModel(document);
    settle();
    ASSERT_EQ(document->state->currentMode(), RVModeHand);
    // Kept to compare identity later: an equal pointer shows that the panel was reused.
    RVViewController* preview = controller.previewHandler();
    RVViewController* options = controller.optionHandler();
    ASSERT_NE(preview, nullptr);
    ASSERT_NE(options, nullptr);

    // The fill shows the containers again; a return from a tool mode does not fill them.
    ASSERT_TRUE(document->state->transitStartWithRelease(RVModeBrush));
    // Hiding by hand serves as a marker. A fill would show the containers again, so finding the
    // preview container still hidden after the return from brush mode proves that no fill took
    // place.
    controller.setContainersHidden(true);
    ASSERT_TRUE(document->state->transitStartWithRelease(RVModeHand));
    settle();
    EXPECT_TRUE(controller.previewContainer()->isHidden());
    EXPECT_EQ(controller.previewHandler(), preview);

    // Coming back from clone mode does show the containers again, yet the panels must be the same
    // objects as before.
    ASSERT_TRUE(document->state->transitStartWithRelease(RVModeClone));
    ASSERT_TRUE(document->state->transitStartWithRelease(RVModeHand));
    settle();
    EXPECT_FALSE(controller.previewContainer()->isHidden());
    EXPECT_EQ(controller.previewHandler(), preview);   // still inside its container: reused
    EXPECT_EQ(controller.optionHandler(), options);

    // Into the open-image screen and back: the cleared containers get fresh panels.
    ASSERT_TRUE(document->state->transitStartWithRelease(RVModeLoad));
    settle();
    EXPECT_TRUE(controller.previewContainer()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty());
    ASSERT_TRUE(document->state->transitStartWithRelease(RVModeHand));
    settle();
    // The earlier pointers are not compared here, as a new panel could be allocated at the address
    // of a deleted one. The parent check shows that the panel really sits in the container.
    EXPECT_NE(controller.previewHandler(), nullptr);
    EXPECT_EQ(controller.previewHandler()->contentView()->parentWidget(), controller.previewContainer());
}

TEST_F(MainView, WithoutAnImageProcessorTheOptionBarAndCatalogueAreLeftAlone)
{
    document->imagePath = "/p/a.jpg";
    controller.setMainModel(document);
    settle();
    // FakeDocument reports no image processor by default. A further explicit configuration must
    // not create the option bar either, while the preview is still present.
    controller.configContainer();
    EXPECT_EQ(controller.optionHandler(), nullptr);
    EXPECT_TRUE(controller.optionContainer()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty());
    EXPECT_NE(controller.previewHandler(), nullptr);
}

TEST_F(MainView, HidingTheAdjustmentsHidesTheCatalogueAndAlwaysAnnouncesIt)
{
    controller.setMainModel(document);
    settle();
    int posts = 0;
    auto observer = RVNotificationCenter::defaultCenter().observe(
        kRVAdjustPanelDidChangeVisibilityNotification, document.get(), [&](const RVNotification&) { ++posts; });
    // The view is sized and shown because the checks below compare real positions and widths.
    controller.view()->resize(1200, 800);
    controller.view()->show();

    // The second call changes nothing on screen but must still post, so two calls give two
    // notifications.
    controller.adjustAdjustersVisibility(false);
    controller.adjustAdjustersVisibility(false);
    EXPECT_EQ(posts, 2);
    EXPECT_TRUE(controller.filtersCatalogContainer()->isHidden());
    // A negative space pushes the tool container out to the right. With a width of 280 the space
    // would be -280, and the container's left edge would lie at or beyond the view's right edge of
    // 1200.
    EXPECT_EQ(controller.adjustersContainerRightSpace(), -controller.toolContainer()->width());
    EXPECT_EQ(controller.presetContainerRight(), 0);
    EXPECT_GE(controller.toolContainer()->x(), controller.view()->width());

    controller.adjustAdjustersVisibility(true);
    EXPECT_EQ(controller.adjustersContainerRightSpace(), 0);
    // Once the adjusters are back, the presets give up that width: 280 taken from 1200 would leave
    // 920.
    EXPECT_EQ(controller.presetContainerRight(), controller.toolContainer()->width());
    EXPECT_EQ(controller.presetContainer()->width(), controller.view()->width() - controller.toolContainer()->width());
}

TEST_F(MainView, PresetsFollowTheirVisibilityNotification)
{
    controller.setMainModel(document);
    settle();
    controller.view()->resize(1200, 800);
    // The order covers hiding at the start, showing, and hiding again. The sender is the
    // document's state, not the document. Hidden means a bottom space of minus the container's own
    // height, which slides it out below the edge.
    for (bool visible : {false, true, false}) {
        RVNotificationCenter::defaultCenter().post(kRVTopbarPresetsVisibleChangeStateNotification, document->state.get(),
                                                   {{kRVStatusKey, visible}});
        EXPECT_EQ(controller.presetsContainerBottomSpace(), visible ? 0 : -controller.presetContainer()->height());
    }
}

TEST_F(MainView, TheMaskShowsOnlyInTheMaskModesWhenTheBrushWantsIt)
{
    // The address of brush serves as the notification sender; its value is not used. shown keeps
    // the last order given to the processor.
    struct MaskDocument : FakeDocument {
        const void* brushSettingsSender() const override { return &brush; }
        bool brushSettingsShowMask() const override { return wantsMask; }
        void setProcessorShowMask(bool show) override { shown = show; }
        int brush = 0;
        bool wantsMask = true;
        bool shown = false;
    };
    auto maskDocument = std::make_shared<MaskDocument>();
    maskDocument->imagePath = "/p/a.jpg";
    controller.setMainModel(maskDocument);
    settle();
    struct Case {
        std::uint64_t mode;
        bool wantsMask, shown;
    };
    // The mask needs both a mask mode and the brush's wish: clone mode refuses it despite the
    // wish, and radial mode lacks the wish. The expected results alternate and shown starts at
    // false, so a value left over from the row before cannot satisfy the next check.
    for (const Case& c : {Case{RVModeGradient, true, true}, Case{RVModeClone, true, false},
                          Case{RVModeBrush, true, true}, Case{RVModeRadial, false, false}}) {
        maskDocument->wantsMask = c.wantsMask;
        ASSERT_TRUE(maskDocument->state->transitStartWithRelease(c.mode));
        settle();
        EXPECT_EQ(maskDocument->shown, c.shown) << c.mode;
    }
    maskDocument->wantsMask = true;   // the brush settings change while in a mask mode
    // The loop ended in radial mode with the mask off. The notification alone must bring it up,
    // with no mode change.
    RVNotificationCenter::defaultCenter().post(kRVBrushSettingsShowMaskDidChangeNotification, &maskDocument->brush);
    EXPECT_TRUE(maskDocument->shown);
}

TEST_F(MainView, TheHistoryStateBecomesTheWindowsEditedMark)
{
    // As with the brush above, the address of history identifies the sender the controller must
    // listen to.
    struct HistoryDocument : FakeDocument {
        const void* historyManagerSender() const override { return &history; }
        int history = 0;
    };
    auto historyDocument = std::make_shared<HistoryDocument>();
    controller.setMainModel(historyDocument);
    settle();
    QWidget* window = controller.view()->window();

    // Set before posting, because the notification carries no state of its own; the controller has
    // to ask the document. Both the current-level and the last-saved notification must lead to
    // that question.
    historyDocument->edited = true;
    RVNotificationCenter::defaultCenter().post(kRVHistoryCurrentLevelDidChangeNotification, &historyDocument->history);
    EXPECT_TRUE(window->isWindowModified());
    historyDocument->edited = false;
    RVNotificationCenter::defaultCenter().post(kRVHistoryLastSavedLevelDidChangeNotification, &historyDocument->history);
    EXPECT_FALSE(window->isWindowModified());

    // Another object's history notifications are not this window's.
    int replacement = 0;
    // The document is edited again, but the news comes from a foreign sender, so the mark keeps
    // its earlier false. A controller listening to any sender would turn it on here.
    historyDocument->edited = true;
    RVNotificationCenter::defaultCenter().post(kRVHistoryCurrentLevelDidChangeNotification, &replacement);
    EXPECT_FALSE(window->isWindowModified());
}

} // namespace
