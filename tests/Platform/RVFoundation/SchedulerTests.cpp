/*
 * Tests the shared main-thread scheduler in two modes. The first tests put it on a manual clock
 * and step time with advance, so delays are exact and take no real waiting. The last two leave the
 * real clock on and pump Qt's event loop themselves until a flag is set.
 */
#include "RVFoundation/RVScheduler.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QThread>

#include <atomic>

namespace {

class ManualClock : public ::testing::Test {
protected:
    void SetUp() override { RVScheduler::main().setManualClock(true); }
    void TearDown() override
    {
        // Drains queued tasks while the clock is still manual, before the shared scheduler goes
        // back to real time for the next test.
        RVScheduler::main().runUntilIdle();
        RVScheduler::main().setManualClock(false);
    }
    RVScheduler& s = RVScheduler::main();
};

TEST_F(ManualClock, OneShotReArmedFiresOnceAfterTheLastArm)
{
    RVOneShotTimer timer;
    int fired = 0;
    double firedAt = -1;
    const double start = s.now();
    // Arms at 0, 0.3, 0.6 and 0.9, each before the previous 0.5 delay has run out. Only the last
    // arm counts, so the timer is due at 1.4; the clock stands at 1.2 after the loop, then at 1.39
    // and 1.41.
    for (int i = 0; i < 4; ++i) {
        timer.arm(0.5, [&] { ++fired; firedAt = s.now() - start; });
        s.advance(0.3);
    }
    EXPECT_EQ(fired, 0);
    s.advance(0.19);
    EXPECT_EQ(fired, 0);
    s.advance(0.02);
    EXPECT_EQ(fired, 1);
    // The advance ended at 1.41, yet the callback must read 1.4: during a task the clock shows
    // that task's due time.
    EXPECT_NEAR(firedAt, 0.9 + 0.5, 1e-9);
    s.advance(5);
    EXPECT_EQ(fired, 1);
}

TEST_F(ManualClock, TasksRunInDueOrderThenCallOrder)
{
    QStringList order;
    s.after(1.0, [&] { order << "1.0"; });
    s.async([&] { order << "now-a"; });
    // The inner delay counts from 0.1, so it is due at 0.2 and must still run within the same
    // advance, ahead of the task at 1.0.
    s.after(0.1, [&] { order << "0.1"; s.after(0.1, [&] { order << "0.2"; }); });
    s.async([&] { order << "now-b"; });
    const RVTaskToken cancelled = s.after(0.5, [&] { order << "cancelled"; });
    EXPECT_TRUE(s.cancel(cancelled));
    EXPECT_FALSE(s.cancel(cancelled));
    s.advance(2.0);
    EXPECT_EQ(order, QStringList({"now-a", "now-b", "0.1", "0.2", "1.0"}));
}

TEST_F(ManualClock, DestroyedTimerNeverFires)
{
    int fired = 0;
    {
        RVOneShotTimer timer;
        timer.arm(0.1, [&] { ++fired; });
    }
    s.advance(1);
    EXPECT_EQ(fired, 0);
}

TEST(RealClock, WorkerThreadTaskRunsOnMainThread)
{
    RVScheduler& s = RVScheduler::main();
    std::atomic<bool> ranOnMain{false}, done{false};
    QThread* worker = QThread::create([&] {
        s.async([&] { ranOnMain = s.isMainThread(); done = true; });
    });
    worker->start();
    QElapsedTimer t;
    t.start();
    // The 5 second limit turns a lost task into a failed check instead of a hang. The task sets
    // done last, so ranOnMain is already final when the loop ends.
    while (!done && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker->wait();
    delete worker;
    EXPECT_TRUE(done);
    EXPECT_TRUE(ranOnMain);
}

TEST(RealClock, DelayedCallWaitsItsTime)
{
    RVScheduler& s = RVScheduler::main();
    bool fired = false;
    QElapsedTimer t;
    t.start();
    s.after(0.05, [&] { fired = true; });
    while (!fired && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_TRUE(fired);
    // Allows the timer to fire up to 5 ms early against the 50 ms asked for.
    EXPECT_GE(t.elapsed(), 45);
}

} // namespace
