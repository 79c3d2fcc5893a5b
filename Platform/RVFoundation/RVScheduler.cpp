/*
 * Keeps delayed calls in a map ordered by due time and runs those that have fallen due, either
 * from a Qt timer on the application's thread or through explicit calls when the clock is manual.
 * A new task gets a token, enters the map under the mutex and wakes the pump, which arms its timer
 * for the earliest entry. When the timer fires, due tasks are taken out one by one and run after
 * the mutex is released, then the timer is armed again. The one-shot timer at the end builds on
 * the shared scheduler.
 */
#include "RVScheduler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QThread>
#include <QTimer>

#include <map>
#include <mutex>
#include <utility>

namespace {

// Lives on the main thread and wakes the scheduler when its earliest task falls due.
class Pump : public QObject {
public:
    explicit Pump(RVScheduler::Impl* owner) : m_owner(owner)
    {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { fire(); });
    }
    void reschedule();
    void fire();
private:
    RVScheduler::Impl* m_owner;
    QTimer m_timer{this};
};

} // namespace

// `tasks` and `keys` mirror each other and change together under the mutex: `keys` lets a token
// find its entry without a scan. The sequence in the key keeps equal due times apart and in call
// order.
struct RVScheduler::Impl {
    using Key = std::pair<double, std::uint64_t>;   // due time, sequence
    mutable std::recursive_mutex mutex;
    std::map<Key, std::pair<RVTaskToken, std::function<void()>>> tasks;
    std::map<RVTaskToken, Key> keys;
    std::uint64_t sequence = 0;
    // Starts at 1, since RVOneShotTimer uses 0 for "not armed".
    RVTaskToken nextToken = 1;
    bool manual = false;
    double manualNow = 0;
    QElapsedTimer clock;
    QThread* mainThread = nullptr;
    Pump* pump = nullptr;

    double now() const { return manual ? manualNow : clock.nsecsElapsed() / 1e9; }

    RVTaskToken insert(double due, std::function<void()> task)
    {
        RVTaskToken token;
        {
            std::lock_guard lock(mutex);
            token = nextToken++;
            const Key key{due, sequence++};
            tasks.emplace(key, std::make_pair(token, std::move(task)));
            keys.emplace(token, key);
        }
        wake();
        return token;
    }

    // Takes the earliest task due at or before `limit`, if any.
    bool takeDue(double limit, std::function<void()>& task, double& due)
    {
        std::lock_guard lock(mutex);
        if (tasks.empty() || tasks.begin()->first.first > limit)
            return false;
        auto it = tasks.begin();
        due = it->first.first;
        task = std::move(it->second.second);
        keys.erase(it->second.first);
        tasks.erase(it);
        return true;
    }

    // Looks at the map afresh after each task, so a task queued by another one still runs here if
    // it is due by `limit`.
    void runDue(double limit)
    {
        std::function<void()> task;
        double due = 0;
        while (takeDue(limit, task, due)) {
            // A manual clock steps to each task's own due time, so delays the task asks for count
            // from there.
            if (manual && due > manualNow)
                manualNow = due;
            task();
        }
    }

    void ensurePump()
    {
        // Without an application object there is no event loop to use: tasks stay in the map, and
        // a later wake tries again.
        if (pump || !QCoreApplication::instance())
            return;
        mainThread = QCoreApplication::instance()->thread();
        pump = new Pump(this);
        pump->moveToThread(mainThread);
        // The pump goes with the application object, on the thread both live on.
        QObject::connect(QCoreApplication::instance(), &QObject::destroyed, [this] {
            delete pump;
            pump = nullptr;
        });
    }

    void wake()
    {
        if (manual)
            return;
        ensurePump();
        // Queued, because a QTimer must be started on the thread it lives on, whatever thread
        // added the task.
        if (pump)
            QMetaObject::invokeMethod(pump, [p = pump] { p->reschedule(); }, Qt::QueuedConnection);
    }
};

void Pump::reschedule()
{
    double wait = -1;
    {
        std::lock_guard lock(m_owner->mutex);
        if (m_owner->manual || m_owner->tasks.empty())
            return;
        wait = m_owner->tasks.begin()->first.first - m_owner->now();
    }
    // Rounded up to whole milliseconds: 0.0102 s gives 11, not 10, so the timer does not fire just
    // before the task is due.
    const int ms = wait <= 0 ? 0 : int(wait * 1000.0 + 0.999);
    // A timer already set to fire sooner is left alone; if it finds nothing due, it is simply
    // armed again.
    if (!m_timer.isActive() || m_timer.remainingTime() > ms)
        m_timer.start(ms);
}

void Pump::fire()
{
    if (m_owner->manual)
        return;
    m_owner->runDue(m_owner->now());
    reschedule();
}

RVScheduler::RVScheduler() : d(std::make_unique<Impl>())
{
    d->clock.start();
}

RVScheduler::~RVScheduler() = default;

RVScheduler& RVScheduler::main()
{
    static RVScheduler scheduler;
    return scheduler;
}

bool RVScheduler::isMainThread() const
{
    if (QCoreApplication* app = QCoreApplication::instance())
        return QThread::currentThread() == app->thread();
    return true;
}

double RVScheduler::now() const
{
    std::lock_guard lock(d->mutex);
    return d->now();
}

RVTaskToken RVScheduler::async(std::function<void()> task)
{
    return d->insert(now(), std::move(task));
}

RVTaskToken RVScheduler::after(double seconds, std::function<void()> task)
{
    return d->insert(now() + (seconds > 0 ? seconds : 0), std::move(task));
}

// Fails once the task has been taken out to run, so a task cannot cancel itself.
bool RVScheduler::cancel(RVTaskToken token)
{
    std::lock_guard lock(d->mutex);
    auto it = d->keys.find(token);
    if (it == d->keys.end())
        return false;
    d->tasks.erase(it->second);
    d->keys.erase(it);
    return true;
}

void RVScheduler::performOnMain(std::function<void()> task)
{
    if (isMainThread())
        task();
    else
        async(std::move(task));
}

void RVScheduler::setManualClock(bool manual)
{
    {
        std::lock_guard lock(d->mutex);
        if (d->manual == manual)
            return;
        // Keep pending tasks at the same distance from "now" across the switch.
        const double before = d->now();
        d->manual = manual;
        if (manual)
            d->manualNow = before;
        // Zero when going manual. Going back, with the manual clock at 10 and the real one at 3,
        // the shift is -7 and a task due at 10.5 moves to 3.5.
        const double shift = d->now() - before;
        if (shift != 0) {
            decltype(d->tasks) moved;
            for (auto& [key, value] : d->tasks) {
                const Impl::Key k{key.first + shift, key.second};
                d->keys[value.first] = k;
                moved.emplace(k, std::move(value));
            }
            d->tasks.swap(moved);
        }
    }
    d->wake();
}

bool RVScheduler::isManualClock() const
{
    std::lock_guard lock(d->mutex);
    return d->manual;
}

// From 0, advance(1) runs a task due at 0.4 and also the one it queues 0.5 s later, at 0.9, then
// leaves the manual clock at 1.
void RVScheduler::advance(double seconds)
{
    const double target = now() + seconds;
    d->runDue(target);
    std::lock_guard lock(d->mutex);
    if (d->manual && d->manualNow < target)
        d->manualNow = target;
}

void RVScheduler::runUntilIdle()
{
    d->runDue(now());
}

int RVScheduler::pendingCount() const
{
    std::lock_guard lock(d->mutex);
    return int(d->tasks.size());
}

void RVOneShotTimer::arm(double seconds, std::function<void()> task)
{
    cancel();
    std::weak_ptr<bool> alive = m_alive;
    m_token = RVScheduler::main().after(seconds, [this, alive, task = std::move(task)] {
        if (alive.expired())
            return;
        // Cleared before the call, so that the task may arm this timer again without its new token
        // being wiped.
        m_token = 0;
        task();
    });
}

void RVOneShotTimer::cancel()
{
    if (m_token) {
        RVScheduler::main().cancel(m_token);
        m_token = 0;
    }
}
