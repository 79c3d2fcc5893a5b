/*
 * Tests the local usage log and the helpers that move work between threads. Usage tests send
 * events through RVAnalytics and RVStatistics inside a temporary home, then read the log file back
 * as JSON. Threading tests start work on other threads and pump the main event loop until it
 * reports back, since blocks meant for the main thread run only when that loop turns.
 */
#include "RVServices/RVAnalytics.h"
#include "RVServices/RVSThreading.h"
#include "RVServices/RVStatistics.h"
#include "RVServices/RVUsageLog.h"

#include "RVClasses/RVOperation.h"
#include "RVFoundation/RVSharedContainer.h"
#include "RVFoundation/RVNotificationCenter.h"
#include "RVFoundation/RVScheduler.h"
#include "RVFoundation/RVUserDefaults.h"

#include "TestPaths.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <atomic>
#include <thread>

namespace {

// Reads the log as one JSON object per line. A missing file gives an empty list, and the empty
// piece after the final newline is skipped. A line that does not parse still counts, as an empty
// object, so the size checks notice it.
QList<QJsonObject> usageLines()
{
    QFile f(RVUsageLog::filePath());
    QList<QJsonObject> lines;
    if (!f.open(QIODevice::ReadOnly))
        return lines;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (!line.isEmpty())
            lines.append(QJsonDocument::fromJson(line).object());
    return lines;
}

class Event : public RVUserTracking {
public:
    QString displayName() const override { return "OpenImage"; }
    QString screen() const override { return "Start"; }
    QString category() const override { return "File"; }
    QString action() const override { return "Open"; }
    // The quotes and the line break must be escaped in the log; a raw line break would split the
    // event in two and upset the line count.
    QString label() const override { return "Dialog \"quoted\"\nline"; }
};

TEST(Usage, EventsAreAppendedToALocalLogInTheContainer)
{
    rvtest::ScopedHome home;
    RVSharedContainer::configureWithContainerIdentifier("group.test.usage");
    RVAnalytics::loadConfiguration();
    RVAnalytics::send(Event());
    RVStatistics::presetAppliedWithName("Warm", "Portrait");
    RVStatistics::presetAmoundChanged(0.75, "Warm", "Portrait");
    RVStatistics::emailSubscribed();

    EXPECT_TRUE(RVUsageLog::filePath().startsWith(home.path()));
    const QList<QJsonObject> lines = usageLines();
    // Stops here on a wrong count, because the checks below index into the list.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0]["kind"].toString(), "event");
    EXPECT_EQ(lines[0]["label"].toString(), "Dialog \"quoted\"\nline") << "texts survive quoting";
    EXPECT_EQ(lines[1]["preset"].toString(), "Warm");
    EXPECT_DOUBLE_EQ(lines[2]["amount"].toDouble(), 0.75);
    EXPECT_EQ(lines[3]["kind"].toString(), "emailSubscribed");
}

TEST(Usage, HardwareReportCallsBackOnceOnTheMainThread)
{
    rvtest::ScopedHome home;
    // With the manual clock on, the completion stays queued until runUntilIdle, which makes the
    // zero count below certain rather than a matter of timing.
    RVScheduler::main().setManualClock(true);
    int calls = 0;
    bool success = false;
    RVAnalytics::sendHardwareWithCompletionHandler([&](bool ok) { ++calls; success = ok; });
    EXPECT_EQ(calls, 0) << "the completion waits for the main thread's turn";
    RVScheduler::main().runUntilIdle();
    RVScheduler::main().setManualClock(false);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(success);
    ASSERT_FALSE(usageLines().isEmpty());
    EXPECT_GT(usageLines().last()["cores"].toInt(), 0);
}

TEST(Usage, WithoutTheUsersConsentNothingIsWritten)
{
    rvtest::ScopedHome home;
    RVSharedContainer::configureWithContainerIdentifier("group.test.consent");
    RVUserDefaults::standard().setValue(RVUsageLog::kConsentKey, false);
    RVAnalytics::send(Event());
    RVStatistics::emailSubscribed();
    // Starts as true, so a false afterwards proves that the completion was called even without
    // consent.
    bool reported = true;
    RVAnalytics::sendHardwareWithCompletionHandler([&](bool ok) { reported = ok; });
    RVScheduler::main().runUntilIdle();
    EXPECT_FALSE(QFile::exists(RVUsageLog::filePath()));
    EXPECT_FALSE(reported) << "the hardware report is tried again once the user allows it";
    RVUserDefaults::standard().setValue(RVUsageLog::kConsentKey, true);
    RVAnalytics::send(Event());
    // A single line shows that the events sent without consent were dropped, not kept back and
    // written once consent came.
    EXPECT_EQ(usageLines().size(), 1);
    RVUserDefaults::standard().remove(RVUsageLog::kConsentKey);
}

// Spins the real event loop until `done` or a generous limit; nothing here waits on a fixed delay.
template <class F>
void pumpUntil(F done)
{
    // The limit counts turns, not time. When it runs out the function returns without an error, so
    // callers check their flags afterwards.
    for (int i = 0; i < 100000 && !done(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::yield();
    }
}

TEST(Threading, BackgroundThenMainAndPostsFromWorkers)
{
    QThread* mainThread = QThread::currentThread();
    // Written on the background thread, hence atomic. The completion's flags can be plain bools,
    // as it is expected on the main thread, inside pumpUntil.
    std::atomic<bool> backgroundOffMain{false};
    bool completionOnMain = false, completed = false;
    performBackgroundBlock([&] { backgroundOffMain = QThread::currentThread() != mainThread; },
                           [&] { completionOnMain = QThread::currentThread() == mainThread; completed = true; });
    pumpUntil([&] { return completed; });
    EXPECT_TRUE(backgroundOffMain);
    EXPECT_TRUE(completionOnMain);

    int received = 0;
    bool postedOnMain = false;
    RVObserverRegistration reg = RVNotificationCenter::defaultCenter().observe("kThreadingTestNote", nullptr, [&](const RVNotification& n) {
        ++received;
        postedOnMain = QThread::currentThread() == mainThread && n.userInfo.value("flag").toBool();
    });
    std::thread worker([] { mainThredPostNotificationName("kThreadingTestNote", nullptr, {{"flag", true}}); });
    // Joining before pumping works only because the post does not wait for delivery; the observer
    // runs later, when the main loop turns.
    worker.join();
    pumpUntil([&] { return received > 0; });
    EXPECT_EQ(received, 1);
    EXPECT_TRUE(postedOnMain);
}

TEST(Threading, SyncMainThreadBlockReturnsAfterItRan)
{
    QThread* mainThread = QThread::currentThread();
    std::atomic<bool> ranOnMain{false}, workerDone{false};
    std::thread worker([&] {
        syncPerformMainThreadBlock([&] { ranOnMain = QThread::currentThread() == mainThread; });
        // Copies the flag the moment the call returns. Had the call come back early, this would
        // store false and the check after the pump would fail.
        workerDone = ranOnMain.load();   // already true when the call returns
    });
    // Pump first, then join: the worker is blocked until the main thread runs its block, so
    // joining first would leave both waiting for each other.
    pumpUntil([&] { return workerDone.load(); });
    worker.join();
    EXPECT_TRUE(workerDone);

    bool immediate = false;
    // Has to run inline, since a main thread waiting for its own queue would never get to it.
    syncPerformMainThreadBlock([&] { immediate = true; });   // on the main thread: at once
    EXPECT_TRUE(immediate);
}

TEST(Threading, QueuedOperationsRunOnTheSharedQueue)
{
    auto op = std::make_shared<RVBlockOperation>([] {});
    performQueuedOperation(op);
    // Blocks the main thread without pumping events, so the operation must be able to finish
    // without the main loop.
    op->waitUntilFinished();
    EXPECT_TRUE(op->isFinished());
}

} // namespace
