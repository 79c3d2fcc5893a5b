/*
 * Exercises the document window and its controller against a fake document: key routing, frame
 * storage, tabs, full screen, sheets and popovers. User defaults, the main scheduler and the
 * presentation options are shared across the process, so the fixtures reload the defaults on both
 * sides of a test and work in a scoped home and environment. Tests drive the window by direct
 * calls or synthetic Qt events, then read the outcome from the window or from the fake, which
 * records the keys and reactions it received. Deferred work needs the scheduler on a manual clock,
 * and the test has to run or advance it before looking at the result.
 */
#include "Main/RVMainViewController.h"
#include "Window/RVWindow.h"
#include "Window/RVWindowController.h"
#include "Window/RVWindowParamsSyncer.h"

#include "WindowTestSupport.h"

#include "Common/Progress/RVProgress.h"
#include "RVFoundation/RVScheduler.h"
#include "RVFoundation/RVUserDefaults.h"
#include "RVServices/Views/RVSuperPopoverController.h"
#include "RVScreenshot.h"
#include "TestPaths.h"

#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using rvtest::FakeDocument;
using rvtest::ScopedEnvironment;

// Makes an event that can be handed straight to the window's handlers, without Qt's delivery
// through the focused widget.
QKeyEvent key(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {},
              QEvent::Type type = QEvent::KeyPress)
{
    return QKeyEvent(type, code, modifiers, text);
}

// Member order is setup order: the home and the environment are in place before the window is
// constructed, and the window is destroyed first.
struct DocumentWindow : ::testing::Test {
    DocumentWindow()
    {
        // The members, the window included, exist by now. Reading the defaults again under the
        // scoped home keeps values held in memory by an earlier test out of this one.
        RVUserDefaults::standard().reload();
        window.setMainModel(document);
    }
    ~DocumentWindow() override { RVUserDefaults::standard().reload(); }

    rvtest::ScopedHome home;
    ScopedEnvironment environment;
    std::shared_ptr<FakeDocument> document = std::make_shared<FakeDocument>();
    RVWindow window;
};

// An allowed key, 'f' here, comes back unhandled (false) and leaves the state alone. Tab is not
// allowed, so it is consumed (true), and leaving full screen is its sole effect.
TEST_F(DocumentWindow, InImageFullScreenADisallowedKeyOnlyLeavesFullScreen)
{
    document->state->setImageFullScreen(true);
    document->allowedFullScreenKey = 'f';

    EXPECT_FALSE(window.performKeyEquivalent(key(Qt::Key_F, Qt::NoModifier, "f")));
    EXPECT_TRUE(document->state->isImageFullScreen());

    EXPECT_TRUE(window.performKeyEquivalent(key(Qt::Key_Tab, Qt::NoModifier, "\t")));
    EXPECT_FALSE(document->state->isImageFullScreen());
    EXPECT_TRUE(document->executedKeys.empty());   // the key itself did nothing
}

TEST_F(DocumentWindow, WhileAProgressIsShownNoKeyEquivalentOrTabWorks)
{
    // On the manual clock, scheduled work runs when the test asks for it, so the progress starts
    // and ends at known points.
    RVScheduler::main().setManualClock(true);
    window.show();
    const auto request = RVProgress::beginProgressForWindow(&window, "Working");
    RVScheduler::main().runUntilIdle();
    ASSERT_TRUE(RVProgress::isProgressActive(&window));
    // True here means swallowed, not executed: the document's list stays empty. After the progress
    // has ended, the answer for Tab follows executeHandles.
    EXPECT_TRUE(window.performKeyEquivalent(key(Qt::Key_Tab, Qt::NoModifier, "\t")));
    EXPECT_TRUE(document->executedKeys.empty());
    RVProgress::endProgress(request, false);
    RVScheduler::main().runUntilIdle();
    RVScheduler::main().setManualClock(false);
    ASSERT_FALSE(RVProgress::isProgressActive(&window));

    EXPECT_TRUE(window.performKeyEquivalent(key(Qt::Key_Tab, Qt::NoModifier, "\t")));
    // 9 is the character code of Tab. It stands alone in the list, so the Tab pressed during the
    // progress was dropped and not kept for later.
    EXPECT_EQ(document->executedKeys, (std::vector<std::uint16_t>{9}));
    document->executeHandles = false;
    EXPECT_FALSE(window.performKeyEquivalent(key(Qt::Key_Tab, Qt::NoModifier, "\t")));
    EXPECT_FALSE(window.performKeyEquivalent(key(Qt::Key_A, Qt::NoModifier, "a")));
}

TEST_F(DocumentWindow, BackslashAloneTogglesImageFullScreenThroughTheCommandLayer)
{
    struct Case {
        Qt::KeyboardModifiers modifiers;
        bool reacts;
    };
    for (const Case& c : {Case{Qt::NoModifier, true}, Case{Qt::ShiftModifier, false}, Case{Qt::ControlModifier, false}}) {
        // The fake collects reactions across calls. Without the clearing, the 131 of the first
        // round would still be there in the two rounds that expect an empty list.
        document->reactions.clear();
        const bool handled = window.keyUp(key(Qt::Key_Backslash, c.modifiers, "\\", QEvent::KeyRelease));
        EXPECT_EQ(handled, c.reacts) << int(c.modifiers);
        EXPECT_EQ(document->reactions, c.reacts ? std::vector<std::int64_t>{131} : std::vector<std::int64_t>{});
    }
}

// The line edit has the focus, yet Tab is executed by the document and backslash reacts on its
// release. Escape comes last in the chain: it gets to the window because the field leaves it
// unanswered.
TEST_F(DocumentWindow, KeysOfAnyWidgetInTheWindowAreRoutedFirst)
{
    auto* field = new QLineEdit(&window);
    window.setCentralWidget(field);
    window.show();
    field->setFocus();
    // A value other than 131 keeps the Escape reaction apart from the backslash one in the
    // recorded list.
    document->escapeMark = 77;

    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_EQ(document->executedKeys, (std::vector<std::uint16_t>{9}));
    QTest::keyRelease(field, Qt::Key_Backslash);
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(document->reactions, (std::vector<std::int64_t>{131, 77})) << "Escape the field leaves reaches the window";
}

// A field that answers Escape itself (the filter catalogue's search closes the catalogue) keeps it.
class EscapeTaker : public QObject {
public:
    int taken = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The type check leaves out the key release and Qt's ShortcutOverride event, so one
        // keyClick adds exactly one to the count.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            ++taken;
            return true;
        }
        return false;
    }
};

TEST_F(DocumentWindow, AFieldAnswersEscapeBeforeTheWindow)
{
    auto* field = new QLineEdit(&window);
    window.setCentralWidget(field);
    window.show();
    window.activateWindow();
    // A widget becomes the application's focus widget only in the active window, so the focus is
    // set after the activation has arrived.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), field);
    document->escapeMark = 77;
    EscapeTaker taker;
    // Qt forgets a filter when the filter object is destroyed, so the local taker may go before
    // the field, which lives as long as the window.
    field->installEventFilter(&taker);
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(taker.taken, 1);
    EXPECT_TRUE(document->reactions.empty()) << "the window ran its Escape mark as well";
}

// The first zoom caches the current frame and fills the visible one. The second starts from the
// full frame and therefore goes back to the cached one.
TEST_F(DocumentWindow, ZoomTogglesBetweenTheVisibleFrameAndTheRememberedOne)
{
    window.setMinimumSize(300, 200);
    const QRect visible = window.visibleScreenFrame();
    ASSERT_FALSE(visible.isEmpty());
    // Half the visible size has to stay above the 300 × 200 minimum, because Qt enlarges a smaller
    // geometry to the minimum and the comparisons with start would fail. An 800 × 800 screen gives
    // 400 × 400.
    const QRect start(visible.x() + 10, visible.y() + 10, visible.width() / 2, visible.height() / 2);
    window.setGeometry(start);

    window.zoom();
    EXPECT_EQ(window.geometry(), visible);
    EXPECT_EQ(RVWindow::cachedFrame(), start);

    window.zoom();
    EXPECT_EQ(window.geometry(), start);
}

TEST(DocumentWindowFrame, IsSavedUnlessUnchangedOrSmallerThanTheMinimumInBothDirections)
{
    struct Case {
        QSize minimum;
        QSize frame;
        bool saved;
    };
    // One side above the minimum is enough: 800 × 700 passes against 900 × 600 by its height,
    // while 800 × 500 falls short on both sides. A 0 × 0 minimum turns down even 1000 × 700, so a
    // window needs its minimum set before its frame counts.
    const Case cases[] = {
        {{900, 600}, {1000, 700}, true},
        {{900, 600}, {800, 700}, true},    // narrower but taller
        {{900, 600}, {1000, 500}, true},   // wider but lower
        {{900, 600}, {800, 500}, false},
        {{0, 0}, {1000, 700}, false},
    };
    // Differs from the frames in the table in position and size, so a refusal there comes from the
    // size rule and not from an unchanged frame.
    const QRect stored(0, 0, 640, 480);
    for (const Case& c : cases)
        EXPECT_EQ(RVWindow::shouldSaveFrame(QRect(QPoint(20, 30), c.frame), c.minimum, stored), c.saved)
            << c.frame.width() << "x" << c.frame.height();
    // 640 × 480 is above the 300 × 200 minimum, which leaves equality with the stored frame as the
    // ground for refusing.
    EXPECT_FALSE(RVWindow::shouldSaveFrame(stored, {300, 200}, stored));
}

TEST_F(DocumentWindow, SaveInfoWritesTheFrameOut)
{
    window.setMinimumSize(300, 200);
    window.setGeometry(40, 50, 700, 500);
    window.saveInfo();
    RVUserDefaults::standard().reload();   // read back from the file
    EXPECT_EQ(RVWindow::cachedFrame(), QRect(40, 50, 700, 500));
}

// The text form is {{x, y}, {width, height}}, and negative positions are valid. Text that cannot
// be parsed gives an empty rectangle, so emptiness is the sign of failure.
TEST(DocumentWindowFrameText, RoundTripsAndRejectsJunk)
{
    const QRect frame(12, -40, 1280, 800);
    EXPECT_EQ(RVWindow::stringFromRect(frame), "{{12, -40}, {1280, 800}}");
    EXPECT_EQ(RVWindow::rectFromString(RVWindow::stringFromRect(frame)), frame);
    // Fractions are rounded, not cut off: 0.5 becomes 1, where truncation would give 0.
    EXPECT_EQ(RVWindow::rectFromString("{{0.5, 1}, {100.0, 50}}"), QRect(1, 1, 100, 50));
    for (const char* junk : {"", "1280x800", "{{1, 2}, {3}}", "{{a, b}, {c, d}}"})
        EXPECT_TRUE(RVWindow::rectFromString(junk).isEmpty()) << junk;
}

// The default size is the minimum times 1.2: 500 × 400 becomes 600 × 480. This needs a screen with
// that much room; the table for defaultFrame covers smaller ones.
TEST_F(DocumentWindow, LocateDefaultCentresATwentyPercentLargerFrameAndRemembersIt)
{
    window.setMinimumSize(500, 400);
    window.locateDefault();
    EXPECT_EQ(window.geometry().size(), QSize(600, 480));
    EXPECT_EQ(window.geometry().center(), window.visibleScreenFrame().center());
    EXPECT_EQ(RVWindow::cachedFrame(), window.geometry());
}

TEST(DocumentWindowFrame, TheDefaultFrameFitsTheScreen)
{
    struct Case { QSize minimum; QRect visible; QRect frame; };
    // 900 × 600 grows to 1080 × 720. On 1600 × 1000 the rest is split evenly: (1600 − 1080) / 2 =
    // 260 and (1000 − 720) / 2 = 140. On 1024 × 700 neither side fits, and the result keeps the
    // visible frame's y of 24.
    const Case cases[] = {
        {{900, 600}, {0, 0, 1600, 1000}, {260, 140, 1080, 720}},
        {{900, 600}, {0, 24, 1024, 700}, {0, 24, 1024, 700}},      // a small screen: the whole visible frame
        {{900, 600}, {0, 0, 800, 600}, {0, 0, 800, 600}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RVWindow::defaultFrame(c.minimum, c.visible), c.frame) << c.visible.width() << "x" << c.visible.height();
}

TEST_F(DocumentWindow, AWindowLargerThanItsScreenIsFittedIntoIt)
{
    // The minimum itself exceeds the screen by 200 × 100. Qt would hold a geometry at that
    // minimum, so the fitting has to get past this limit as well.
    window.setMinimumSize(window.visibleScreenFrame().size() + QSize(200, 100));
    window.locateDefault();
    EXPECT_TRUE(window.visibleScreenFrame().contains(window.geometry())) << window.geometry().width() << "x" << window.geometry().height();
}

// The first window of an installation takes its default place; a later one takes the frame of the
// window that closed last, unless that frame lies on no screen there is now.
TEST_F(DocumentWindow, TheNextWindowTakesTheFrameOfTheLastClosedOneWhileItIsOnAScreen)
{
    window.setMinimumSize(500, 400);
    // Constructing the syncer is what places the window. The minimum has to be set before it,
    // since the default size is derived from it.
    RVWindowParamsSyncer first(&window);
    EXPECT_EQ(window.geometry().size(), QSize(600, 480));
    EXPECT_TRUE(RVUserDefaults::standard().boolForKey(kRVFirstLaunchKey));

    const QRect screen = window.visibleScreenFrame();
    const QRect closed(screen.topLeft() + QPoint(20, 30), QSize(640, 500));
    // 640 × 500 is not the default 600 × 480, so a match in the next window can only come from the
    // stored frame.
    window.setGeometry(closed);
    // The frame is stored on this signal, so emitting it is enough and the window need not close.
    // The geometry has to be final by then.
    emit window.willClose();
    RVWindow next;
    next.setMinimumSize(500, 400);
    RVWindowParamsSyncer second(&next);
    EXPECT_EQ(next.geometry(), closed);

    // Puts a readable frame far to the right of the screen into the defaults; the third window
    // then falls back to the default size.
    RVUserDefaults::standard().setValue(kRVWindowSizeBeforeCloseKey, RVWindow::stringFromRect(QRect(screen.right() + 5000, 0, 640, 500)));
    RVWindow away;
    away.setMinimumSize(500, 400);
    RVWindowParamsSyncer third(&away);
    EXPECT_EQ(away.geometry().size(), QSize(600, 480));
}

// The second screen begins at x = 1920 and ends at 3200, so a frame at 2000 is on it and one at
// 3300 is beyond both. At x = −700 a width of 800 reaches to x = 100, which is still enough to
// count.
TEST(WindowParamsSyncer, AFrameMustShowItsTitleStripOnAScreen)
{
    const QList<QRect> screens{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    EXPECT_TRUE(RVWindowParamsSyncer::isOnScreens(QRect(2000, 100, 800, 600), screens));
    EXPECT_TRUE(RVWindowParamsSyncer::isOnScreens(QRect(-700, 50, 800, 600), screens));   // 100 points still on screen
    EXPECT_FALSE(RVWindowParamsSyncer::isOnScreens(QRect(3300, 100, 800, 600), screens));
    EXPECT_FALSE(RVWindowParamsSyncer::isOnScreens(QRect(100, -800, 800, 600), screens));  // title bar above the screens
    // An empty rectangle, which is also what rectFromString gives for unreadable text, counts as
    // on no screen.
    EXPECT_FALSE(RVWindowParamsSyncer::isOnScreens(QRect(), screens));
}

// Disabling is counted, and the rects are enabled only at zero. Because the counter stops there, a
// surplus enable earns no credit and the next single disable takes effect.
TEST_F(DocumentWindow, NestedCursorDisablingNeedsAsManyEnables)
{
    window.disableCursorRects();
    window.disableCursorRects();
    window.enableCursorRects();
    EXPECT_FALSE(window.areCursorRectsEnabled());
    window.enableCursorRects();
    EXPECT_TRUE(window.areCursorRectsEnabled());
    window.enableCursorRects();   // an extra enable does not go below zero
    EXPECT_EQ(window.disableCursorCounter(), 0);
    window.disableCursorRects();
    EXPECT_FALSE(window.areCursorRectsEnabled());
}

// The mode is chosen when the window is constructed, so the document count is set before that, and
// each round gets a new environment and window.
TEST(DocumentWindowTabs, StartDisallowedWithOneDocumentAndPreferredWithTwo)
{
    rvtest::ScopedHome home;
    for (int documents : {1, 2}) {
        ScopedEnvironment environment;
        environment->documents = documents;
        RVWindow window;
        EXPECT_EQ(window.tabbingMode(), documents < 2 ? RVWindowTabbingMode::Disallowed : RVWindowTabbingMode::Preferred);
    }
}

TEST_F(DocumentWindow, TabsFollowTheModesAndTheRememberedTabBar)
{
    ASSERT_TRUE(document->state->transitStartWithRelease(RVModeLoad));
    EXPECT_EQ(window.tabbingMode(), RVWindowTabbingMode::Disallowed);
    EXPECT_FALSE(window.validateToggleTabBar());

    // Has to be stored before the transition: the remembered bar is applied as the mode changes,
    // with no further call from the test.
    RVUserDefaults::standard().setValue(kRVTabbarStateKey, true);
    ASSERT_TRUE(document->state->transitStartWithRelease(RVModeHand));
    EXPECT_EQ(window.tabbingMode(), RVWindowTabbingMode::Preferred);
    EXPECT_TRUE(window.isTabBarShown());
    EXPECT_TRUE(window.validateToggleTabBar());

    // Flips the bar from shown to hidden. The new state also replaces the stored one, so the key
    // set to true above reads false afterwards.
    window.toggleTabBar(true);   // from the menu: remembered
    EXPECT_FALSE(window.isTabBarShown());
    EXPECT_FALSE(RVUserDefaults::standard().boolForKey(kRVTabbarStateKey));
}

// Each member stays a window of its own with a bar listing the whole group. Adding a window shows
// it and hides the others; closing or destroying one takes it out of the group.
TEST(DocumentWindowTabs, DocumentsOfOneGroupShareOneFrameAndShowOneAtATime)
{
    rvtest::ScopedHome home;
    ScopedEnvironment environment;
    RVWindow first, second;
    // On the heap because it is deleted midway, while the other two live to the end of the test.
    auto* third = new RVWindow;
    first.setWindowTitle("a.jpg");
    second.setWindowTitle("b.jpg");
    third->setWindowTitle("c.jpg");
    first.setGeometry(30, 40, 1000, 700);
    first.show();

    first.addTabbedWindow(&second);
    first.addTabbedWindow(third);
    for (RVWindow* window : {&first, &second, third}) {
        EXPECT_EQ(window->tabbedWindowCount(), 3);
        EXPECT_EQ(window->tabBar()->count(), 3);
    }
    EXPECT_TRUE(third->isVisible());
    EXPECT_FALSE(first.isVisible());
    EXPECT_FALSE(second.isVisible());
    // No geometry was set on third: it takes over the one given to first before the tabs were
    // added.
    EXPECT_EQ(third->geometry(), QRect(30, 40, 1000, 700));
    EXPECT_EQ(third->tabBar()->currentIndex(), 2);

    emit third->tabBar()->tabBarClicked(1);   // the user picks the second tab
    EXPECT_TRUE(second.isVisible());
    EXPECT_FALSE(third->isVisible());
    EXPECT_EQ(second.tabBar()->tabText(1), "b.jpg");

    // Several tabs keep their bar; its background loses the separator in image full screen.
    second.toggleTabBar(false);
    EXPECT_TRUE(second.tabBar()->isVisibleTo(&second));
    second.tabBarVisibility(false);
    EXPECT_EQ(second.patternImageName(), "toolbar_top_back_without_separator");

    second.close();   // the next tab shows in its place
    EXPECT_TRUE(first.isVisible());
    EXPECT_EQ(first.tabbedWindowCount(), 2);
    // Deleting without closing has to unregister the window too. With one member left there is no
    // group any more: the list still names the window itself, but the count is 0, not 1.
    delete third;
    EXPECT_EQ(first.tabbedWindows(), QList<RVWindow*>{&first});
    EXPECT_EQ(first.tabbedWindowCount(), 0);
}

TEST_F(DocumentWindow, ImageFullScreenInsideSystemFullScreenOnlyHidesTheBars)
{
    // A local child is destroyed before the fixture's window and detaches itself from it, so it is
    // not deleted twice.
    QWidget toolbar(&window);
    window.setToolbarView(&toolbar);
    window.toggleTabBar(false);   // a single window's tab bar is shown
    window.showFullScreen();
    ASSERT_TRUE(window.isSystemFullScreen());

    // switchImageFullScreen takes no argument and reads its direction from the document's state,
    // so the state is set before the call, here and on the way back.
    document->state->setImageFullScreen(true);
    window.switchImageFullScreen();
    EXPECT_TRUE(window.isSystemFullScreen());
    // Remembers that system full screen was on before. Leaving image full screen then brings back
    // the bars and clears the flag, but does not end system full screen.
    EXPECT_TRUE(window.cameFromFullScreen());
    EXPECT_TRUE(toolbar.isHidden());
    EXPECT_FALSE(window.isTabBarShown());
    EXPECT_EQ(RVWindow::presentationOptions(), RVPresentationHideBars);

    document->state->setImageFullScreen(false);
    window.switchImageFullScreen();
    EXPECT_TRUE(window.isSystemFullScreen());
    EXPECT_FALSE(window.cameFromFullScreen());
    EXPECT_FALSE(toolbar.isHidden());
    EXPECT_TRUE(window.isTabBarShown());
    EXPECT_EQ(RVWindow::presentationOptions(), RVPresentationAutoHideBars);
}

// Starting from a normal window, the switch enters system full screen itself and therefore leaves
// it again on the way back.
TEST_F(DocumentWindow, ImageFullScreenFromANormalWindowEntersSystemFullScreen)
{
    window.show();
    document->state->setImageFullScreen(true);
    window.switchImageFullScreen();
    EXPECT_TRUE(window.isSystemFullScreen());
    document->state->setImageFullScreen(false);
    window.switchImageFullScreen();
    EXPECT_FALSE(window.isSystemFullScreen());
}

// The flag belongs to the document's state, which outlives the closing, so the window has to reset
// it there.
TEST_F(DocumentWindow, ClosingLeavesImageFullScreen)
{
    document->state->setImageFullScreen(true);
    window.show();
    window.close();
    EXPECT_FALSE(document->state->isImageFullScreen());
}

struct WindowController : ::testing::Test {
    WindowController() { RVUserDefaults::standard().reload(); RVScheduler::main().setManualClock(true); }
    ~WindowController() override
    {
        // Drains what is still queued while the home and the document exist. The controller, a
        // local of the test body, is already gone, so queued work must not depend on it.
        RVScheduler::main().runUntilIdle();
        RVScheduler::main().setManualClock(false);
        RVUserDefaults::standard().reload();
    }
    rvtest::ScopedHome home;
    ScopedEnvironment environment;
    std::shared_ptr<FakeDocument> document = std::make_shared<FakeDocument>();
};

// The proposed y of 500 normally becomes 499, with a height of 74. While a progress is shown, y is
// halved to 250 and the height stays 0.
TEST_F(WindowController, SheetsHangLowerAndHalfwayWhileAProgressIsShown)
{
    RVCorWindowController controller;
    controller.awakeFromNib();
    const QRectF proposed(10, 500, 400, 0);
    EXPECT_EQ(controller.willPositionSheet(proposed), QRectF(10, 499, 400, 74));

    controller.window()->show();
    const auto request = RVProgress::beginProgressForWindow(controller.window(), "Working");
    RVScheduler::main().runUntilIdle();
    EXPECT_EQ(controller.willPositionSheet(proposed), QRectF(10, 250, 400, 0));
    RVProgress::endProgress(request, false);
}

// awakeFromNib builds the content and places the window before a document is known; the mode and
// the open-image screen follow from setMainModel once the scheduler has run. No image path is set,
// hence RVModeLoad.
TEST_F(WindowController, FillsTheWindowAndOpensTheOpenImageScreenForANewDocument)
{
    RVCorWindowController controller;
    controller.awakeFromNib();
    auto* main = qobject_cast<RVMainViewController*>(controller.contentViewController());
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(RVWindow::cachedFrame().isEmpty());   // first launch: the default frame is remembered

    controller.setMainModel(document);
    RVScheduler::main().runUntilIdle();
    ASSERT_NE(controller.topbarController(), nullptr);
    EXPECT_EQ(controller.topbarController()->contentView()->parentWidget(), controller.topbarContainer());
    EXPECT_EQ(controller.window()->mainModel(), document);
    EXPECT_EQ(document->state->currentMode(), RVModeLoad);
    ASSERT_NE(main->openImageHandler(), nullptr);

    controller.window()->resize(1100, 720);
    QString path;
    EXPECT_FALSE(rvtest::renderWidget(controller.window(), "document-window-open-image", &path).isNull());
    EXPECT_TRUE(QFile::exists(path));
}

// The bar comes back at the end of a mode transition, so the window has to be listening before the
// first one runs. Attached later, it would miss that end and stay without its bar.
TEST_F(WindowController, TheWindowSeesTheEndOfTheFirstTransitionAndBringsBackTheTabBar)
{
    // An image is there: the main view's first transition into editing runs to its end at once.
    RVUserDefaults::standard().setValue(kRVTabbarStateKey, true);
    document->imagePath = QStringLiteral("/photos/harbour.jpg");
    RVCorWindowController controller;
    controller.awakeFromNib();
    controller.setMainModel(document);
    RVScheduler::main().runUntilIdle();
    ASSERT_EQ(document->state->currentMode(), RVModeHand);
    EXPECT_GT(controller.window()->tabbedWindowCount(), 0) << "the remembered tab bar waits for a later transition";
}

// The popover belongs to an unrelated top-level widget, so its closing shows that minimizing is
// not limited to the popovers of the controller's own window.
TEST_F(WindowController, MinimizingAWindowClosesThePopoversOfEveryWindow)
{
    RVCorWindowController controller;
    controller.awakeFromNib();
    controller.window()->show();
    QWidget other;
    other.resize(200, 100);
    other.show();
    auto* content = new QWidget;
    content->resize(80, 40);
    RVSuperPopoverController popover(content, &other);
    popover.presentPopover(QRectF(10, 10, 20, 20), &other, RVPopoverArrowUp, false);
    ASSERT_TRUE(popover.isShown());
    controller.window()->showMinimized();
    QCoreApplication::processEvents();
    EXPECT_FALSE(popover.isShown());
}

// The delay is 0.2 s: still pending at 0.19, done at 0.19 + 0.02 = 0.21.
TEST_F(WindowController, AContentUpdateWaitsAFifthOfASecondUnlessImmediate)
{
    RVCorWindowController controller;
    controller.awakeFromNib();
    controller.updateContentControllerImmediately(false);
    EXPECT_TRUE(controller.isContentUpdatePending());
    RVScheduler::main().advance(0.19);
    EXPECT_TRUE(controller.isContentUpdatePending());
    RVScheduler::main().advance(0.02);
    EXPECT_FALSE(controller.isContentUpdatePending());

    controller.updateContentControllerImmediately(false);
    // The immediate update also settles the one queued just before; nothing may stay pending.
    controller.updateContentControllerImmediately(true);
    EXPECT_FALSE(controller.isContentUpdatePending());
}

TEST_F(WindowController, PopoversStopPressureEventsAndAFailedFullScreenResetsTheFlag)
{
    RVCorWindowController controller;
    controller.awakeFromNib();
    controller.setMainModel(document);
    // The controller learns of popovers by notification name, so posting the two names stands in
    // for a real popover opening and closing.
    RVNotificationCenter::defaultCenter().post("kRVSuperPopoverDidShow");
    EXPECT_TRUE(controller.window()->interceptPressureEvents());
    RVNotificationCenter::defaultCenter().post("kRVSuperPopoverDidClose");
    EXPECT_FALSE(controller.window()->interceptPressureEvents());

    // In image full screen the proposed value 1 is replaced; otherwise it is returned as it came.
    // A failed entry has to clear the state, or later calls would go on answering for a full
    // screen that never began.
    document->state->setImageFullScreen(true);
    EXPECT_EQ(controller.willUseFullScreenPresentationOptions(1), RVPresentationImageFullScreen);
    controller.windowDidFailToEnterFullScreen();
    EXPECT_FALSE(document->state->isImageFullScreen());
    EXPECT_EQ(controller.willUseFullScreenPresentationOptions(1), 1);
}

} // namespace
