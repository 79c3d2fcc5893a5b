/*
 * Covers the first-run screens: the saved flag that onboarding was shown, the user level screen
 * with its hover panels and sample images, and the tour screen. The static helpers for scale,
 * sample paths and panel frame are tested alone with plain values; the screens run on a document
 * whose state is first forced into onboarding. A choice on a screen stores the flag and moves the
 * state on, partly through the main scheduler, so tests drain it before they read the final mode.
 * Hover colours and sizes run on real time and are polled.
 */
#include "CommandFixture.h"
#include "WindowTestSupport.h"

#include "Application/UserStories/Onboarding/RVCATextLabel.h"
#include "Application/UserStories/Onboarding/RVOnboardTourViewController.h"
#include "Application/UserStories/Onboarding/RVUserLevelViewController.h"
#include "Application/Protocols/RVDocumentNotification.h"
#include "Application/Document/Package/RVDocumentPackageFormat.h"

#include "RVFoundation/RVPropertyList.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QFile>
#include <QPushButton>
#include <QTest>

namespace {

using rvtest::CommandTest;

TEST(OnboardingFlag, ReadsTheFileEachTimeAndKeepsItsOtherKeys)
{
    rvtest::ScopedHome home;
    EXPECT_FALSE(RVOnboardingViewController::isOnboardingAlreadyShown());   // no file
    // The flag is present but false, which must read the same as no file at all. The second key is
    // there to show that storing the flag rewrites one entry and not the whole file.
    RVOnboardingViewController::setSavedSettings({{QStringLiteral("onboardingAlreadyShown"), false},
                                                  {QStringLiteral("other"), QStringLiteral("kept")}});
    EXPECT_FALSE(RVOnboardingViewController::isOnboardingAlreadyShown());
    RVOnboardingViewController::storeOnboardingAlreadyShown();
    EXPECT_TRUE(RVOnboardingViewController::isOnboardingAlreadyShown());
    EXPECT_EQ(RVOnboardingViewController::savedSettings().value(QStringLiteral("other")).toString(), QStringLiteral("kept"));
}

TEST(OnboardingScale, ShrinksToFitAndNeverGrows)
{
    // The smaller ratio wins: 390 / 780 = 0.5 against 420 / 420 = 1.
    EXPECT_DOUBLE_EQ(RVUserLevelViewController::onboardingScale({390, 420}, {780, 420}), 0.5);
    // Both ratios are above 2, so the result is capped at 1.
    EXPECT_DOUBLE_EQ(RVUserLevelViewController::onboardingScale({2000, 1500}, {780, 420}), 1.0);
    // An empty content size gives 1 instead of a division by zero.
    EXPECT_DOUBLE_EQ(RVUserLevelViewController::onboardingScale({100, 100}, {0, 0}), 1.0);
}

TEST(OnboardingSamples, OnlyImageFilesOfTheFolder)
{
    QTemporaryDir folder;
    // Created out of order and with one upper-case extension: the result must be sorted, and the
    // extension matched without regard to case.
    for (const char* name : {"b.jpg", "a.TIF", ".hidden.jpg", "notes.txt"}) {
        QFile file(QDir(folder.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // A folder with an image's name must not be taken for a file.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("folder.jpg")));
    QStringList names;
    for (const QString& path : RVUserLevelViewController::sampleImagePaths(folder.path()))
        names << QFileInfo(path).fileName();
    EXPECT_EQ(names, (QStringList{QStringLiteral("a.TIF"), QStringLiteral("b.jpg")}));
}

TEST(OnboardingLabel, AppliesAValueOnceAndTheFontOnceBothPartsAreSet)
{
    RVCATextLabel label;
    label.setTitle(QStringLiteral("Pro"));
    // Counted relative to this point, so the number of refreshes needed by the first title does
    // not matter.
    const int afterTitle = label.refreshCount();
    label.setTitle(QStringLiteral("Pro"));
    EXPECT_EQ(label.refreshCount(), afterTitle);
    EXPECT_EQ(label.shownText(), QStringLiteral("Pro"));

    // Size 0 counts as not set, so the name given next is kept but not yet applied.
    label.setFontSize(0);
    label.setFontName(QStringLiteral("Sans"));   // no size: the font waits
    EXPECT_NE(label.textFont().family(), QStringLiteral("Sans"));
    label.setFontSize(18);
    EXPECT_EQ(label.textFont().family(), QStringLiteral("Sans"));
    EXPECT_DOUBLE_EQ(label.textFont().pointSizeF(), 18);
    EXPECT_GT(label.intrinsicContentSize().width(), 20);
}

class UserLevelScreen : public CommandTest {
protected:
    UserLevelScreen()
    {
        // The state enters onboarding before the screen gets its model, and the view is shown so
        // that a later check can tell that the choice hid it.
        state->forceTransit(RVModeOnboarding);
        screen.setMainModel(document);
        screen.view()->resize(1000, 600);
        screen.view()->show();
    }
    // Sends a left-button event to a level's panel, a release unless another type is given. It is
    // delivered synchronously, so the outcome can be read right after the call.
    void release(unsigned level, QEvent::Type type = QEvent::MouseButtonRelease)
    {
        QWidget* panel = screen.levelView(level);
        // For a release, the buttons still held exclude the one just let go, hence no button there
        // and the left one for a press.
        QMouseEvent event(type, QPointF(10, 10), panel->mapToGlobal(QPointF(10, 10)), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(panel, &event);
    }

    rvtest::ScopedEnvironment environment;
    RVUserLevelViewController screen;
};

TEST_F(UserLevelScreen, APressAloneChoosesNothing)
{
    release(2, QEvent::MouseButtonPress);
    // Level 0 stands for no choice; the choice is made on release.
    EXPECT_EQ(screen.selectedUserLevel(), 0u);
    EXPECT_FALSE(RVOnboardingViewController::isOnboardingAlreadyShown());
}

// A new user without an image: the level is applied, the sample images open, and the start's hold
// goes with them, so the window leaves the transition when the opening lets it go.
TEST_F(UserLevelScreen, ChoosingProAppliesTheLevelAndOpensTheSamplesWithTheHold)
{
    release(2);
    EXPECT_EQ(screen.selectedUserLevel(), 2u);
    EXPECT_TRUE(RVOnboardingViewController::isOnboardingAlreadyShown());
    EXPECT_EQ(state->userLevel(), 2u);
    EXPECT_FALSE(screen.view()->isVisible());
    // One open request carrying the list of samples, not one request per image.
    ASSERT_EQ(environment->openedPaths.size(), 1u);
    EXPECT_FALSE(environment->openedPaths.front().isEmpty());
    for (const QString& path : environment->openedPaths.front())
        EXPECT_FALSE(QFileInfo(path).fileName().startsWith(QLatin1Char('.')));
    EXPECT_TRUE(environment->heldHandOver);
    EXPECT_EQ(state->currentMode(), RVModeTransit);
    // Dropping the holds is not enough by itself: the mode changes when the scheduler has run.
    environment->holds.clear();   // the opening lets go
    RVScheduler::main().runUntilIdle();
    EXPECT_NE(state->currentMode(), RVModeTransit);
}

TEST_F(UserLevelScreen, OpeningADocumentPackageCompletesWithoutChangingTheLevel)
{
    // Set to 0 so that a change would show: the screen selects 3, but the state must keep 0 when
    // the opened type is a document package.
    state->setUserLevel(0);
    RVNotificationCenter::defaultCenter().post(kRVOnboardingAutoCompleteNotification, state.get(),
                                               {{QStringLiteral("typeName"), kDocumentType}});
    EXPECT_EQ(screen.selectedUserLevel(), 3u);
    EXPECT_TRUE(screen.documentFormat());
    EXPECT_EQ(state->userLevel(), 0u);
}

TEST_F(UserLevelScreen, OpeningAPlainImageSetsSuperPro)
{
    // Without a type name the opening counts as a plain image, and level 3 does reach the state.
    RVNotificationCenter::defaultCenter().post(kRVOnboardingAutoCompleteNotification, state.get(), {});
    EXPECT_EQ(state->userLevel(), 3u);
    EXPECT_FALSE(screen.documentFormat());
}

TEST_F(UserLevelScreen, HoverMovesFromPanelToPanel)
{
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    QApplication::sendEvent(screen.levelView(1), &enter);
    EXPECT_TRUE(screen.isHovered(screen.levelView(1)));
    // The leave is sent before the next enter, as when the pointer crosses from one panel to the
    // other.
    QApplication::sendEvent(screen.levelView(1), &leave);
    QApplication::sendEvent(screen.levelView(2), &enter);
    EXPECT_FALSE(screen.isHovered(screen.levelView(1)));
    EXPECT_TRUE(screen.isHovered(screen.levelView(2)));
    EXPECT_EQ(screen.hoveredView(), screen.levelView(2));
    QApplication::sendEvent(screen.levelView(2), &leave);
    EXPECT_EQ(screen.hoveredView(), nullptr);
}

TEST(UserLevelPanelFrame, RestsShrunkByTheHoverScaleAndFillsItsSlotWhenHovered)
{
    struct Case {
        double progress;
        QRect frame;
    } cases[] = {{0, QRect(6, 3, 400, 200)}, {1, QRect(0, 0, 412, 206)}};
    // At rest the slot is divided by 1.03: 412 / 1.03 = 400 and 206 / 1.03 = 200. Centring leaves
    // (412 - 400) / 2 = 6 at the left and (206 - 200) / 2 = 3 at the top. At progress 1 the frame
    // is the slot itself.
    for (const auto& c : cases)
        EXPECT_EQ(RVUserLevelViewController::panelFrame({412, 206}, c.progress), c.frame) << c.progress;
}

// The hover grows the panel and turns its colour within 0.1 s; leaving turns it back from where it is.
TEST_F(UserLevelScreen, HoverAnimatesThePanelToItsHoveredSizeAndColourAndBack)
{
    QWidget* panel = screen.levelView(1);
    // Taken from the laid-out parent, since the slot's size depends on the size of the window.
    const QSize slot = panel->parentWidget()->size();
    EXPECT_EQ(panel->geometry(), RVUserLevelViewController::panelFrame(slot, 0));
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    QApplication::sendEvent(panel, &enter);
    EXPECT_LT(screen.hoverProgress(1), 1.0);   // not at once
    // Polls while events are processed; the 2 s limit leaves slow machines room and is not the
    // expected duration.
    QTRY_COMPARE_WITH_TIMEOUT(screen.hoverProgress(1), 1.0, 2000);
    EXPECT_EQ(panel->geometry(), QRect(QPoint(0, 0), slot));
    EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(66, 65, 104));
    QApplication::sendEvent(panel, &leave);
    QTRY_COMPARE_WITH_TIMEOUT(screen.hoverProgress(1), 0.0, 2000);
    EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(40, 40, 54));
    // The neighbour has to stay at rest throughout: progress is kept per panel.
    EXPECT_EQ(screen.hoverProgress(2), 0.0);
}

class TourScreen : public CommandTest {
protected:
    TourScreen()
    {
        state->forceTransit(RVModeOnboarding);
        screen.setMainModel(document);
    }
    rvtest::ScopedEnvironment environment;
    RVOnboardTourViewController screen;
};

// The tour is an https page of ours; the way on marks onboarding as shown and leaves for the
// open-image screen with the hold released, so the window never stays in transit.
TEST_F(TourScreen, OpensOnlyAnHttpsTourAndTheWayOnLeavesOnboarding)
{
    EXPECT_TRUE(RVOnboardTourViewController::tourLink().startsWith(QLatin1String("https://")));
    EXPECT_TRUE(screen.openTourButton()->isEnabled());
    // Images cannot be dropped on this screen.
    EXPECT_FALSE(screen.view()->acceptDrops());
    screen.skipButton()->click();
    EXPECT_TRUE(RVOnboardingViewController::isOnboardingAlreadyShown());
    // The click alone stores the flag, but the mode is read after the scheduler has finished the
    // transition.
    RVScheduler::main().runUntilIdle();
    EXPECT_EQ(state->currentMode(), RVModeLoad);
}

} // namespace
