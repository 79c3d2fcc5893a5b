/*
 * Tests the progress sheets of windows, the background bars fed by a global counter, and the views
 * that draw progress. Calls that begin, end or update a sheet are queued on the main scheduler, so
 * the tests let it run before they look at the result, and they advance a manual clock to get past
 * fades. A begin call returns a request identifier, and an end may name either that request or the
 * window. Start and end notifications carry the window as sender, which lets the tests count them.
 * Progress state is global, so the fixture resets it around each of its tests.
 */
#include "Common/Progress/RVLineProgressView.h"
#include "Common/Progress/RVProgress.h"
#include "Common/Progress/RVProgressWithCounterWindow.h"
#include "Common/Progress/RVProgressWithPercentsWindow.h"

#include "RVFoundation/RVNotificationCenter.h"
#include "RVFoundation/RVScheduler.h"
#include "RVServices/RVSApplication.h"

#include <QApplication>
#include <QLabel>

#include "RVServices/Views/RVAbstractButton.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Holds one visible window and records the sender of each start and end notification.
class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock is made manual first, so that nothing begun in a test moves on by itself.
        RVScheduler::main().setManualClock(true);
        RVProgress::resetForTesting();
        window.resize(600, 400);
        window.show();
        // Registered after the reset, so notifications caused by clearing old state are not
        // counted.
        starts = RVNotificationCenter::defaultCenter().observe(kRVProgressStartProgressForWindow, nullptr,
            [this](const RVNotification& n) { startSenders << n.sender; });
        ends = RVNotificationCenter::defaultCenter().observe(kRVProgressEndProgressForWindow, nullptr,
            [this](const RVNotification& n) { endSenders << n.sender; });
    }
    void TearDown() override
    {
        RVProgress::resetForTesting();
        // Work still queued by the reset runs here, while the window member exists and the clock
        // is manual.
        RVScheduler::main().runUntilIdle();
        RVScheduler::main().setManualClock(false);
    }
    // One second is longer than the fade of a closing sheet, so afterwards its end notification
    // has been posted.
    void settle() { RVScheduler::main().advance(1.0); }

    QWidget window;
    // Bare addresses, meant only for comparison; a recorded window may already be deleted.
    QList<const void*> startSenders, endSenders;
    // Declared last and therefore destroyed first, before the lists that the callbacks write to.
    RVObserverRegistration starts, ends;
};

TEST_F(ProgressTest, TwoBeginsForOneWindowGiveOneSheetAndOneStart)
{
    RVProgress::beginProgressForWindow(&window, QStringLiteral("Loading..."));
    EXPECT_FALSE(RVProgress::isProgressActive(&window));   // not before the main queue has run
    // Both requests are waiting before either has run. The first one wins: its title is shown, and
    // the second adds neither a sheet nor a start notification.
    RVProgress::beginProgressForWindow(&window, QStringLiteral("Again"));
    RVScheduler::main().runUntilIdle();
    EXPECT_TRUE(RVProgress::isProgressActive(&window));
    EXPECT_EQ(startSenders, QList<const void*>{&window});
    EXPECT_EQ(window.findChildren<RVProgressWindow*>().size(), 1);
    EXPECT_EQ(RVProgress::progressWindowForWindow(&window)->displayedTitle(), QStringLiteral("Loading..."));
}

TEST_F(ProgressTest, AnEndForAWindowWithoutProgressGivesExactlyOneEnd)
{
    // An end is announced even though nothing began, so an observer must not assume that each end
    // has a matching start.
    RVProgress::endProgressForWindow(&window);
    settle();
    EXPECT_EQ(endSenders, QList<const void*>{&window});
}

TEST_F(ProgressTest, ARefusedRequestIsCancelledAndItsEndLeavesTheFirstSheet)
{
    const RVProgressRequestID loading = RVProgress::beginProgressForWindow(&window, QStringLiteral("Loading..."));
    int cancelled = 0;
    // The window is already taken by the first request, so this one is refused when the queue
    // runs, and its cancel block is called once to tell the caller.
    const RVProgressRequestID exporting =
        RVProgress::beginProgressWithPercentsForWindow(&window, QStringLiteral("Export"), [&] { ++cancelled; });
    RVScheduler::main().runUntilIdle();
    EXPECT_EQ(cancelled, 1);

    // The identifier names the refused request only. Ending by window here would be ambiguous,
    // since the first sheet is still up.
    RVProgress::endProgress(exporting);
    settle();
    EXPECT_TRUE(RVProgress::isProgressActive(&window));
    EXPECT_EQ(endSenders, QList<const void*>{&window});     // the refused request's own end

    RVProgress::endProgress(loading);
    RVScheduler::main().runUntilIdle();
    // The window stops counting as busy as soon as the end has run, while the notification waits
    // for the fade.
    EXPECT_FALSE(RVProgress::isProgressActive(&window));
    EXPECT_EQ(endSenders.size(), 1);                        // the fade is still running
    settle();
    EXPECT_EQ(endSenders.size(), 2);
}

TEST_F(ProgressTest, AnEndedRequestCannotCloseALaterRequestsSheet)
{
    const RVProgressRequestID first = RVProgress::beginProgressForWindow(&window);
    RVProgress::endProgress(first, false);
    RVProgress::beginProgressForWindow(&window, QStringLiteral("Second"));
    // The identifier belongs to a request, not to the window, so the sheet titled Second stays.
    // The repeat still posts an end notification, which makes the total two.
    RVProgress::endProgress(first, false);     // a late repeat of the first end
    settle();
    EXPECT_TRUE(RVProgress::isProgressActive(&window));
    EXPECT_EQ(endSenders.size(), 2);
}

TEST_F(ProgressTest, AWindowClosedWhileBusyEndsItsProgress)
{
    auto* document = new QWidget;
    document->show();
    // Saved before the delete because the end notification must still carry this address; it is
    // compared, never dereferenced.
    const void* identity = document;
    RVProgress::beginProgressForWindow(document, QStringLiteral("Loading..."));
    RVScheduler::main().runUntilIdle();
    ASSERT_TRUE(RVProgress::isProgressActive(document));
    delete document;
    settle();
    EXPECT_EQ(endSenders, QList<const void*>{identity});
    QWidget next;     // may reuse the address: it must not read as busy
    EXPECT_FALSE(RVProgress::isProgressActive(&next));
}

TEST_F(ProgressTest, ACounterSheetEndsAfterItsLastItem)
{
    RVProgress::beginProgressWithItemsCount(3, &window, QStringLiteral("Processing"));
    RVScheduler::main().runUntilIdle();
    auto* sheet = qobject_cast<RVProgressWithCounterWindow*>(RVProgress::progressWindowForWindow(&window));
    ASSERT_NE(sheet, nullptr);
    // Two of three steps leave the sheet open at "2 of 3". The third, below, closes it without any
    // call to end the progress.
    for (int i = 0; i < 2; ++i)
        RVProgress::incrementCounterForWindow(&window);
    RVScheduler::main().runUntilIdle();
    EXPECT_EQ(sheet->percentTextField()->text(), QStringLiteral("2 of 3"));
    EXPECT_TRUE(RVProgress::isProgressActive(&window));
    RVProgress::incrementCounterForWindow(&window);
    settle();
    EXPECT_FALSE(RVProgress::isProgressActive(&window));
    EXPECT_EQ(endSenders, QList<const void*>{&window});
}

TEST_F(ProgressTest, InvalidProgressValuesChangeNothing)
{
    RVProgress::beginProgressWithPercentsForWindow(&window, QStringLiteral("Export"));
    RVScheduler::main().runUntilIdle();
    auto* sheet = qobject_cast<RVProgressWithPercentsWindow*>(RVProgress::progressWindowForWindow(&window));
    ASSERT_NE(sheet, nullptr);
    RVProgress::setProgress(0.5, &window);
    // Invalid values are ignored, not clamped: after 0.5, a negative number, infinity and NaN all
    // leave 0.5 in place.
    for (double bad : {-0.5, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
        RVProgress::setProgress(bad, &window);
    RVScheduler::main().runUntilIdle();
    EXPECT_DOUBLE_EQ(sheet->progress(), 0.5);
    EXPECT_EQ(sheet->percentTextField()->text(), QStringLiteral("50%"));
}

TEST_F(ProgressTest, ADeferredRequestShowsWhenTheMainWindowBecomesActive)
{
    QWidget other;
    other.show();
    other.activateWindow();
    // With another window active, a request that names no window has to wait for the main window.
    QApplication::setActiveWindow(&other);
    RVProgress::setMainWindow(&window);
    RVProgress::beginProgressWithPercentsWithTitle(QStringLiteral("Export"));
    // Set before any sheet exists, so the value has to be kept with the waiting request and
    // applied once the sheet opens at 0.25.
    RVProgress::setProgress(0.25);
    RVScheduler::main().runUntilIdle();
    EXPECT_FALSE(RVProgress::isProgressActive(&window));
    QApplication::setActiveWindow(&window);
    RVScheduler::main().runUntilIdle();
    ASSERT_TRUE(RVProgress::isProgressActive(&window));
    auto* sheet = qobject_cast<RVProgressWithPercentsWindow*>(RVProgress::progressWindowForWindow(&window));
    EXPECT_DOUBLE_EQ(sheet->progress(), 0.25);
}

TEST_F(ProgressTest, InsideThePhotoLibraryTheProgressCoversTheWindow)
{
    // A process-wide switch, put back at the end; left on, it would give later tests an overlay in
    // place of a sheet.
    RVSApplication::setRunningAsPhotosExtension(true);
    RVProgress::beginProgressForWindow(&window, QStringLiteral("Loading..."));
    RVScheduler::main().runUntilIdle();
    RVProgressWindow* overlay = RVProgress::progressWindowForWindow(&window);
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->isPresentedInside());
    // An overlay inside the window uses the window's own coordinates, hence rect() and not its
    // place on the screen.
    EXPECT_EQ(overlay->geometry(), window.rect());
    EXPECT_TRUE(overlay->showDisabledBackground());      // the window's clicks stop here
    EXPECT_DOUBLE_EQ(overlay->progressViewTopConstraint(), 32);
    RVProgress::endProgressForWindow(&window);
    RVScheduler::main().runUntilIdle();                  // no fade: the notice comes at once
    EXPECT_EQ(endSenders, QList<const void*>{&window});
    RVSApplication::setRunningAsPhotosExtension(false);
}

// Counts refreshes of a background bar.
class CountingBar : public QObject, public RVProgressBarProtocol {
public:
    // Counts calls to setProgress, not changes of value, so a repeated value would count as well.
    int refreshes = 0;
    double value = 0;
    void startProgress() override {}
    void stopProgress() override {}
    double progress() const override { return value; }
    void setProgress(double progress) override
    {
        ++refreshes;
        value = progress;
        // Checked at each call, so every test that uses this bar also fails if a refresh arrives
        // on another thread.
        EXPECT_TRUE(RVScheduler::main().isMainThread());
    }
};

TEST_F(ProgressTest, CounterRefreshesTheBarsOncePerPercent)
{
    CountingBar bar;
    RVProgress::registerBackgroundProgressBar(&bar);
    RVProgressReset();
    RVProgressSetMax(1000);
    QList<int> refreshedAfter;
    for (int call = 1; call <= 9; ++call) {
        // The queue is run in each round, so a refresh can be matched to the update that caused
        // it.
        const int before = bar.refreshes;
        RVProgressUpdate(5);
        RVScheduler::main().runUntilIdle();
        if (bar.refreshes > before)
            refreshedAfter << call;
    }
    // Each update adds 5 of 1000, half a percent. A refresh needs more than one percent since the
    // last: 10 is exactly one percent and gives none, 15 gives the first, then 30 and 45. The last
    // refresh shows 45 / 1000 = 0.045.
    EXPECT_EQ(refreshedAfter, (QList<int>{3, 6, 9}));
    EXPECT_DOUBLE_EQ(bar.value, 0.045);
}

TEST_F(ProgressTest, CounterWithoutAMaximumCountsButNeverDivides)
{
    CountingBar bar;
    RVProgress::registerBackgroundProgressBar(&bar);
    RVProgressReset();
    RVProgressSetMax(0);
    RVProgressUpdate(7);
    // Neither the update nor the timer may refresh the bars, since a maximum of 0 gives no
    // fraction to show. The count itself still reaches 7.
    RVProgress::timerFired();
    RVScheduler::main().runUntilIdle();
    EXPECT_EQ(RVProgressGet(), 7);
    EXPECT_EQ(bar.refreshes, 0);
}

TEST_F(ProgressTest, ReportsFromAWorkerReachTheBarsOnTheMainThread)
{
    CountingBar bar;
    RVProgress::registerBackgroundProgressBar(&bar);
    RVProgressReset();
    RVProgressSetMax(100);
    std::thread worker([] { RVProgressUpdate(50); });
    worker.join();
    // The worker has finished, yet the bar is untouched: its report waits in the main queue until
    // the next line runs it.
    EXPECT_EQ(bar.refreshes, 0);
    RVScheduler::main().runUntilIdle();
    EXPECT_EQ(bar.refreshes, 1);    // and on the main thread, checked by the bar
}

TEST(LineProgressView, DrawsTheClampedFractionOfItsWidth)
{
    RVLineProgressView bar;
    bar.resize(200, 4);
    // At a width of 200, 0.5 fills 100 and 1.5 is cut to the full 200. NaN draws nothing; it needs
    // care because ordering comparisons with it are false.
    const struct { double progress; double width; } cases[] = {
        {0.5, 100}, {1.5, 200}, {-0.2, 0}, {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const auto& c : cases) {
        bar.setProgress(c.progress);
        EXPECT_DOUBLE_EQ(bar.filledWidth(), c.width) << c.progress;
    }
}

TEST(LineProgressView, TheSameValueNeitherRedrawsNorRestartsTheFlare)
{
    RVScheduler::main().setManualClock(true);
    RVLineProgressView bar;
    bar.setProgress(0.3);
    const int redraws = bar.redrawCount();
    EXPECT_TRUE(bar.isHangAnimationScheduled());
    RVScheduler::main().advance(1.0);
    // One second in, the same value is set again. If that restarted the two-second wait, the flare
    // would start only at 3 s and the check at 2.05 s would fail.
    bar.setProgress(0.3);
    EXPECT_EQ(bar.redrawCount(), redraws);
    RVScheduler::main().advance(1.05);      // still the first schedule: 2 s after the first change
    EXPECT_TRUE(bar.isHangAnimationRunning());
    // Ends the running flare before the clock is handed back and the view is destroyed.
    bar.stopHangAnimation();
    RVScheduler::main().setManualClock(false);
}

TEST(LineProgressView, AFlareRestartAskedFromAWorkerRunsOnTheMainThread)
{
    RVScheduler::main().setManualClock(true);
    RVLineProgressView bar;
    std::thread worker([&] { bar.updateHangAnimationLayerAfterDelay(0.5); });
    // The lambda uses bar by reference, so the worker is joined before this thread touches the
    // view.
    worker.join();
    EXPECT_FALSE(bar.isHangAnimationScheduled());    // nothing touched off the main thread
    RVScheduler::main().runUntilIdle();
    EXPECT_TRUE(bar.isHangAnimationScheduled());
    // The 0.5 s delay starts when the main queue takes up the request, so 0.6 s is enough to reach
    // the flare.
    RVScheduler::main().advance(0.6);
    EXPECT_TRUE(bar.isHangAnimationRunning());
    bar.stopHangAnimation();
    RVScheduler::main().setManualClock(false);
}

TEST(ProgressWindows, CounterAndPercentTexts)
{
    RVScheduler::main().setManualClock(false);
    RVProgressWithCounterWindow counter;
    counter.setCounterMaxValue(4);
    EXPECT_EQ(counter.percentTextField()->text(), QStringLiteral("0 of 4"));
    for (int i = 0; i < 4; ++i) {
        // Checked before each step, so the maximum counts as reached only after the fourth of four
        // increments.
        EXPECT_FALSE(counter.didReachCountMaxValue());
        counter.incrementCounter();
    }
    EXPECT_TRUE(counter.didReachCountMaxValue());
    EXPECT_EQ(counter.percentTextField()->text(), QStringLiteral("4 of 4"));
    EXPECT_DOUBLE_EQ(counter.lineProgressView()->progress(), 1.0);

    RVProgressWithCounterWindow empty;      // no maximum: an empty bar, not NaN
    empty.incrementCounter();
    EXPECT_DOUBLE_EQ(empty.lineProgressView()->progress(), 0.0);

    RVProgressWithPercentsWindow percents;
    EXPECT_EQ(percents.percentTextField()->text(), QStringLiteral("0%"));
    EXPECT_EQ(percents.displayedTitle(), QStringLiteral("Loading..."));
    // The cancel button is hidden until setShowCancel(true), so a sheet without a way to cancel
    // offers none.
    EXPECT_TRUE(percents.cancelButton()->isHidden());
    int cancels = 0;
    percents.setShowCancel(true);
    percents.setCancelBlock([&] { ++cancels; });
    percents.cancelButton()->click();
    EXPECT_EQ(cancels, 1);
}

} // namespace
