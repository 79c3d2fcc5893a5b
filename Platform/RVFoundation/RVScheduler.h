#pragma once
// The one main-queue mechanism: calls on the main thread soon, after a delay, or cancelled before
// they run. Its clock is either real (the Qt event loop drives it) or manual (tests drive it with
// advance(), so delays such as 0.5 s or 10 s are tested without sleeping).
#include <cstdint>
#include <functional>
#include <memory>

using RVTaskToken = std::uint64_t;

class RVScheduler {
public:
    static RVScheduler& main();

    bool isMainThread() const;
    double now() const;   // seconds on the scheduler's clock

    // From any thread. Tasks run on the main thread in due order; equal due times run in call order.
    RVTaskToken async(std::function<void()> task);
    RVTaskToken after(double seconds, std::function<void()> task);
    // True when the task had not started yet and now never will.
    bool cancel(RVTaskToken token);

    // Runs `task` on the main thread now when already there, otherwise asynchronously.
    void performOnMain(std::function<void()> task);

    // Test clock. With it on, nothing runs until advance() or runUntilIdle() is called.
    void setManualClock(bool manual);
    bool isManualClock() const;
    void advance(double seconds);    // runs every task that falls due on the way, at its own time
    void runUntilIdle();             // runs what is due now, including what that schedules for now
    int pendingCount() const;

    RVScheduler();
    ~RVScheduler();
    RVScheduler(const RVScheduler&) = delete;
    RVScheduler& operator=(const RVScheduler&) = delete;

    struct Impl;
private:
    std::unique_ptr<Impl> d;
};

// A re-armable one-shot: arming again replaces the pending call, so a burst of arms fires once,
// `seconds` after the last arm. Cancelled when destroyed. Main thread only.
class RVOneShotTimer {
public:
    RVOneShotTimer() = default;
    ~RVOneShotTimer() { cancel(); }
    RVOneShotTimer(const RVOneShotTimer&) = delete;
    RVOneShotTimer& operator=(const RVOneShotTimer&) = delete;

    void arm(double seconds, std::function<void()> task);
    void cancel();
    bool isArmed() const { return m_token != 0; }
private:
    RVTaskToken m_token = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
