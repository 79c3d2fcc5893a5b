/*
 * Schedules operations onto Qt's global thread pool while keeping its own limit on how many count
 * as running. An added operation goes into a waiting deque, and dispatch() moves as many as the
 * limit allows to the running list and starts them. A finish handler on each started operation
 * removes it from that list and dispatches again, so one completion pulls in the next. The mutex
 * guards the shared State, and it is released before operations are started or cancelled.
 */
#include "RVClasses/RVOperationQueue.h"

#include <QThread>
#include <QThreadPool>

#include <condition_variable>
#include <deque>
#include <mutex>

// Shared with the finish handlers, so an operation finishing after the queue is gone is harmless.
struct RVOperationQueue::State : std::enable_shared_from_this<RVOperationQueue::State> {
    mutable std::mutex mutex;
    std::condition_variable idle;
    std::deque<std::shared_ptr<RVOperation>> waiting;
    std::vector<std::shared_ptr<RVOperation>> running;
    QString name;
    int maxConcurrent = kDefaultMaxConcurrentOperationCount;

    // Zero and negative limits mean one operation per core: -1 on an 8-core machine gives 8. The
    // floor of 1 keeps the queue moving if Qt reports fewer.
    int limit() const { return maxConcurrent > 0 ? maxConcurrent : std::max(1, QThread::idealThreadCount()); }

    // Moves what the limit allows from waiting to running; called with the mutex held.
    std::vector<std::shared_ptr<RVOperation>> takeStartable()
    {
        std::vector<std::shared_ptr<RVOperation>> ready;
        while (!waiting.empty() && int(running.size()) < limit()) {
            ready.push_back(waiting.front());
            running.push_back(waiting.front());
            waiting.pop_front();
        }
        // The last finished() call gets here through dispatch(), which is what wakes
        // waitUntilAllOperationsAreFinished().
        if (waiting.empty() && running.empty())
            idle.notify_all();
        return ready;
    }

    // Called without the mutex: a finish handler may run at once and take it.
    void launch(const std::vector<std::shared_ptr<RVOperation>>& ready)
    {
        for (const std::shared_ptr<RVOperation>& op : ready) {
            std::weak_ptr<State> weak = weak_from_this();
            // The handler holds a raw pointer used only for comparison; a shared one would make
            // the operation own itself through its handler. It is attached before the start so
            // that a quick finish is not missed.
            op->addFinishHandler([weak, raw = op.get()] {
                if (auto self = weak.lock())
                    self->finished(raw);
            });
            // An asynchronous operation gives its thread back when main() returns, while it still
            // counts as running until complete(); so the shared pool never starves.
            QThreadPool::globalInstance()->start([op] { op->start(); });
        }
    }

    void dispatch()
    {
        std::vector<std::shared_ptr<RVOperation>> ready;
        {
            std::lock_guard lock(mutex);
            ready = takeStartable();
        }
        launch(ready);
    }

    void finished(RVOperation* op)
    {
        {
            std::lock_guard lock(mutex);
            std::erase_if(running, [op](const std::shared_ptr<RVOperation>& r) { return r.get() == op; });
        }
        dispatch();
    }
};

RVOperationQueue::RVOperationQueue(const QString& name, int maxConcurrentOperationCount) : d(std::make_shared<State>())
{
    d->name = name;
    d->maxConcurrent = maxConcurrentOperationCount;
}

RVOperationQueue::~RVOperationQueue()
{
    cancelAllOperations();
    waitUntilAllOperationsAreFinished();
}

void RVOperationQueue::addOperation(std::shared_ptr<RVOperation> operation)
{
    if (!operation || operation->isFinished())
        return;
    {
        std::lock_guard lock(d->mutex);
        d->waiting.push_back(std::move(operation));
    }
    // Dispatching must follow the unlock, because dispatch() locks the same non-recursive mutex.
    d->dispatch();
}

void RVOperationQueue::addOperation(std::function<void()> block)
{
    addOperation(std::make_shared<RVBlockOperation>(std::move(block)));
}

void RVOperationQueue::cancelAllOperations()
{
    // Works on a copy, since an operation that finishes inside cancel() would re-enter through
    // finished() and need the mutex. Waiting operations are not removed here; they leave through
    // the normal dispatch.
    std::vector<std::shared_ptr<RVOperation>> all;
    {
        std::lock_guard lock(d->mutex);
        all.assign(d->waiting.begin(), d->waiting.end());
        all.insert(all.end(), d->running.begin(), d->running.end());
    }
    for (auto& op : all)
        op->cancel();
}

void RVOperationQueue::waitUntilAllOperationsAreFinished()
{
    std::unique_lock lock(d->mutex);
    // Must not be called from an operation of this queue, which stays in the running list until it
    // finishes and so would wait for itself.
    d->idle.wait(lock, [this] { return d->waiting.empty() && d->running.empty(); });
}

int RVOperationQueue::operationCount() const
{
    std::lock_guard lock(d->mutex);
    return int(d->waiting.size() + d->running.size());
}

QString RVOperationQueue::name() const
{
    std::lock_guard lock(d->mutex);
    return d->name;
}

int RVOperationQueue::maxConcurrentOperationCount() const
{
    std::lock_guard lock(d->mutex);
    return d->maxConcurrent;
}

void RVOperationQueue::setMaxConcurrentOperationCount(int count)
{
    {
        std::lock_guard lock(d->mutex);
        d->maxConcurrent = count;
    }
    // A raised limit starts waiting operations at once. A lowered one stops nothing: going from 4
    // to 2 with four running, three must finish before another starts.
    d->dispatch();
}
