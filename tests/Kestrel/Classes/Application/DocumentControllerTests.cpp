/*
 * Checks how the application controller launches, quits and enables its menu items in the
 * different launch modes. A subclass answers the controller's questions about the process and its
 * documents from public fields and counts the actions it is told to take, so a test sets fields,
 * calls one entry point and compares the counters. The Launch fixture adds a home, an instance
 * lock and a menu with the updater item. Fixtures derived from it bring tables of cases or a
 * bundle folder named by an environment variable.
 */
#include "Application/UserStories/KeyboardPlugin/RVKeyboardPluginController.h"
#include "Application/UserStories/Main/RVCorDocumentController.h"
#include "Application/UserStories/Main/RVInstanceLock.h"
#include "Service/Services/RVAppStateService.h"
#include "TestPaths.h"

#include "RVFoundation/RVSharedContainer.h"
#include "RVFoundation/RVNotificationCenter.h"
#include "RVFoundation/RVScheduler.h"
#include "RVFoundation/RVUserDefaults.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QMenu>
#include <QTcpServer>

#include <gtest/gtest.h>

namespace {

// The controller with the process and the documents replaced by what each test sets.
class TestController : public RVCorDocumentController {
public:
    // Read anew at each query, so a test may change it between two calls. The tables below use 1
    // for plugin mode.
    std::uint64_t mode = 0;
    std::uint64_t owner = 0;
    int documents = 0;
    bool answerYes = false;
    int questions = 0;
    int cancelledQueues = 0;
    int clearedHistories = 0;
    int terminations = 0;
    // Not owned. The test that sets it keeps the service in a local, which must live as long as
    // the controller is still being asked.
    RVAppStateProtocol* appState = nullptr;

protected:
    std::uint64_t launchMode() const override { return mode; }
    std::uint64_t pluginOwner() const override { return owner; }
    int documentCount() const override { return documents; }
    RVAppStateProtocol* currentAppState() const override { return appState; }
    // True means that the windows are to be reviewed, which calls the quit off; false means quit
    // without a review.
    bool askToReviewWindowsBeforeQuit() override
    {
        ++questions;
        return answerYes;
    }
    void cancelProcessingQueueOfCurrentDocument() override { ++cancelledQueues; }
    void clearStoredHistories() override { ++clearedHistories; }
    RVKeyboardPluginController* sharedKeyboardPluginController() override { return nullptr; }
    // Only counted, so the test process goes on and can check what happened before it.
    void terminate() override { ++terminations; }
};

class Launch : public testing::Test {
protected:
    Launch()
    {
        RVUserDefaults::standard().reload();
        // This is the directory on which the test of two instances takes its second lock. Without
        // a lock the controller clears no history at all, so the fixture has to supply one.
        controller.setInstanceLock(std::make_shared<RVInstanceLock>(RVSharedContainer::containerDirectory()));
        checkForUpdates = menu.addAction(QStringLiteral("Check for Updates..."));
        controller.setCheckForUpdatesMenuItem(checkForUpdates);
    }
    ~Launch() override { RVUserDefaults::standard().reload(); }

    rvtest::ScopedHome home;
    TestController controller;
    QMenu menu;
    // The menu owns the action. Taking an action out of a menu does not delete it, so a test can
    // still ask for its visibility afterwards.
    QAction* checkForUpdates = nullptr;
};

struct ModeCase {
    std::uint64_t mode;
    bool itemInMenu;
    bool itemVisible;
    bool notificationDelegate;
    int historiesCleared;
};

// Launch already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class LaunchInMode : public Launch, public testing::WithParamInterface<ModeCase> {};

TEST_P(LaunchInMode, BindsOrDropsTheUpdaterItemAndClearsHistoriesOutsidePluginMode)
{
    controller.mode = GetParam().mode;
    controller.applicationWillFinishLaunching();
    EXPECT_EQ(menu.actions().contains(checkForUpdates), GetParam().itemInMenu);
    EXPECT_EQ(checkForUpdates->isVisible(), GetParam().itemVisible);
    EXPECT_EQ(controller.isUserNotificationDelegate(), GetParam().notificationDelegate);
    EXPECT_EQ(controller.clearedHistories, GetParam().historiesCleared);
}

// Mode 1 takes the item out of the menu without hiding it and keeps the histories. Mode 2 leaves
// the item in the menu but hides it, and sets no notification delegate. Mode 0 leaves the item
// visible and clears the histories once.
INSTANTIATE_TEST_SUITE_P(Modes, LaunchInMode,
                         testing::Values(ModeCase{0, true, true, true, 1}, ModeCase{1, false, true, true, 0},
                                         ModeCase{2, true, false, false, 1}));

TEST_F(Launch, HistoriesStayWhileAnotherInstanceUsesTheSameContainer)
{
    {
        // The block ends the life of the second lock, so the next call finds the container free.
        // Both locks live in this one process, so one lock object has to notice another and not
        // just another process.
        RVInstanceLock other(RVSharedContainer::containerDirectory());
        controller.clearHistoryIfCan();
        EXPECT_EQ(controller.clearedHistories, 0);
    }
    controller.clearHistoryIfCan();
    EXPECT_EQ(controller.clearedHistories, 1);

    // An instance on another container is no reason to keep them.
    QDir(home.path()).mkpath(QStringLiteral("other"));
    RVInstanceLock elsewhere(home.path() + QStringLiteral("/other"));
    controller.clearHistoryIfCan();
    EXPECT_EQ(controller.clearedHistories, 2);
}

TEST_F(Launch, WithoutAnInstanceLockNoHistoryIsCleared)
{
    // With no lock nothing shows that the container is unshared, so the histories have to stay.
    controller.setInstanceLock(nullptr);
    controller.clearHistoryIfCan();
    EXPECT_EQ(controller.clearedHistories, 0);
}

// proceeds is the expected result of applicationShouldTerminate(); questions and cancelledQueues
// are expected numbers of calls.
struct QuitCase {
    const char* name;
    std::uint64_t mode;
    int documents;
    bool answerYes;
    bool proceeds;
    int questions;
    int cancelledQueues;
};

class QuitConfirmation : public Launch, public testing::WithParamInterface<QuitCase> {};

TEST_P(QuitConfirmation, AsksWithTwoWindowsAndStopsTheEngineOnlyWhenQuitting)
{
    const QuitCase& c = GetParam();
    controller.mode = c.mode;
    controller.documents = c.documents;
    controller.answerYes = c.answerYes;
    EXPECT_EQ(controller.applicationShouldTerminate(), c.proceeds);
    EXPECT_EQ(controller.questions, c.questions);
    EXPECT_EQ(controller.cancelledQueues, c.cancelledQueues);
}

// With one window nobody is asked, so answerYes in the first row has no effect. From two windows
// on, a yes returns false and stops nothing. The queue is cancelled in mode 1 only, and only if
// the quit goes ahead: pluginQuit, with three windows, asks once and cancels once.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuitConfirmation,
    testing::Values(QuitCase{"oneWindow", 0, 1, true, true, 0, 0}, QuitCase{"twoWindowsReview", 0, 2, true, false, 1, 0},
                    QuitCase{"twoWindowsQuit", 0, 2, false, true, 1, 0}, QuitCase{"pluginOneWindow", 1, 1, false, true, 0, 1},
                    QuitCase{"pluginReviewKeepsEngine", 1, 2, true, false, 1, 0},
                    QuitCase{"pluginQuit", 1, 3, false, true, 1, 1}),
    [](const testing::TestParamInfo<QuitCase>& info) { return std::string(info.param.name); });

TEST_F(Launch, LastWindowClosedQuitsOnlyInPluginMode)
{
    controller.setIsOpenByDrag(true);
    EXPECT_FALSE(controller.applicationShouldTerminateAfterLastWindowClosed());
    // The question also resets the open-by-drag mark, here in the mode where the application keeps
    // running.
    EXPECT_FALSE(controller.isOpenByDrag());
    controller.mode = 1;
    EXPECT_TRUE(controller.applicationShouldTerminateAfterLastWindowClosed());
}

TEST_F(Launch, QuitRequestLeavesTheModalAlertAndTerminatesHalfASecondLater)
{
    // The manual clock must be on before the quit is requested, so that the delay is counted on
    // it.
    RVScheduler::main().setManualClock(true);
    QDialog alert;
    alert.setWindowModality(Qt::ApplicationModal);
    alert.show();
    // The alert has to be the active modal widget first, or its disappearance below would prove
    // nothing.
    ASSERT_EQ(QApplication::activeModalWidget(), &alert);
    int willTerminate = 0;
    auto observer = RVNotificationCenter::defaultCenter().observe(kRVApplicationWillTerminateNotification, nullptr,
                                                                  [&](const RVNotification&) { ++willTerminate; });

    controller.handleQuitEvent();
    EXPECT_FALSE(alert.isVisible());
    // The steps 0.4 and 0.1 add up to the half second: nothing may happen after the first, and
    // both the notification and the termination must come with the second.
    RVScheduler::main().advance(0.4);
    EXPECT_EQ(willTerminate, 0);
    EXPECT_EQ(controller.terminations, 0);
    RVScheduler::main().advance(0.1);
    EXPECT_EQ(willTerminate, 1);
    EXPECT_EQ(controller.terminations, 1);
    RVScheduler::main().setManualClock(false);
}

class BundleDefaults : public Launch {
protected:
    // The old value is read here, before the body overwrites it, and put back by the destructor,
    // as the environment belongs to the whole process. The base class is complete by now, so home
    // can be used.
    BundleDefaults() : m_saved(qgetenv("RV_BUNDLE_DIR"))
    {
        QDir(home.path()).mkpath(QStringLiteral("bundle/Resources"));
        qputenv("RV_BUNDLE_DIR", (home.path() + QStringLiteral("/bundle")).toLocal8Bit());
    }
    ~BundleDefaults() override { qputenv("RV_BUNDLE_DIR", m_saved); }
    void writeDefaults(const QByteArray& content)
    {
        // Opening with WriteOnly truncates the file, so a second call replaces the earlier
        // content.
        QFile file(home.path() + QStringLiteral("/bundle/Resources/UserDefaults.plist"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
private:
    QByteArray m_saved;
};

TEST_F(BundleDefaults, RegisteredAfterLaunchWhenTheyReadAsADictionary)
{
    writeDefaults("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>RVLaunchTestKey</key><true/></dict></plist>");
    controller.applicationDidFinishLaunching();
    EXPECT_TRUE(RVUserDefaults::standard().boolForKey(QStringLiteral("RVLaunchTestKey")));
}

TEST_F(BundleDefaults, AMissingOrUnreadableFileRegistersNothing)
{
    // Three launches follow: one with no file, one with an array at the root, and one with a
    // dictionary cut off before its closing tags. The key of the last stands before the cut, so
    // its absence shows that a half-read dictionary is not registered in part.
    controller.applicationDidFinishLaunching();
    writeDefaults("<plist><array><string>no dictionary</string></array></plist>");
    controller.applicationDidFinishLaunching();
    writeDefaults("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>RVLaunchBrokenKey</key><true/>");
    controller.applicationDidFinishLaunching();
    EXPECT_FALSE(RVUserDefaults::standard().contains(QStringLiteral("RVLaunchBrokenKey")));
}

TEST_F(Launch, QuitItemNamesTheApplication)
{
    QAction* quit = menu.addAction(QStringLiteral("Quit <AppName>"));
    controller.setQuitMenuItem(quit);
    // Validation does more than answer whether the item is enabled: it also writes the
    // application's name in place of the placeholder.
    EXPECT_TRUE(controller.validateMenuItem(quit));
    EXPECT_EQ(quit->text(), QStringLiteral("Quit ") + QCoreApplication::applicationName());
}

TEST_F(Launch, OpenItemsAreOffOnTheOnboardingAndHdrScreens)
{
    QAction* open = menu.addAction(QStringLiteral("Open..."));
    controller.setOpenMenuItem(open);
    QMenu recent(QStringLiteral("Open Recent"));
    // The tag sits on the action of the submenu, not on the entry in it, so the controller has to
    // recognise a recent file by the menu that holds it.
    recent.menuAction()->setData(RVDocumentController::kOpenRelatedMenuTag);
    QAction* recentItem = recent.addAction(QStringLiteral("photo.jpg"));

    RVAppStateService state;
    controller.appState = &state;
    for (std::uint64_t mode : {99u, 200u}) {
        state.forceTransit(mode);
        EXPECT_FALSE(controller.validateMenuItem(open)) << mode;
        EXPECT_FALSE(controller.validateMenuItem(recentItem)) << mode;
    }
    state.forceTransit(RVModeLoad);
    EXPECT_TRUE(controller.validateMenuItem(open));
    EXPECT_TRUE(controller.validateMenuItem(recentItem));
}

} // namespace
