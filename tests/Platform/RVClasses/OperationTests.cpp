/*
 * Checks the life of an operation, alone and in a queue of width one: start, cancel, finish, and
 * the completion block that runs once. A counting operation is finished when its main returns,
 * while a manual one stays executing until the test completes it. That lets a test hold the
 * queue's only slot for as long as it needs.
 */
#include "RVClasses/RVOperationQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {

class CountingOperation : public RVOperation {
public:
    // Atomic because a queue may run main on another thread while the test reads the count.
    std::atomic<int> ran{0};
protected:
    void main() override { ++ran; }
};

// Finishes only when the test says so, from another thread.
class ManualAsyncOperation : public RVAsyncOperation {
public:
    std::atomic<bool> started{false};
    void finishNow() { complete(); }
protected:
    // Returning from here does not finish the operation; it only tells the test that main was
    // reached.
    void main() override { started = true; }
};

TEST(Operation, CancelledBeforeStartStillFinishesWithoutRunning)
{
    for (bool async : {false, true}) {
        SCOPED_TRACE(async ? "async" : "sync");
        std::shared_ptr<RVOperation> op;
        // These point into the operation that op keeps alive. Just one is set on each pass, and
        // the checks below skip the null one.
        std::atomic<bool>* started = nullptr;
        std::atomic<int>* ran = nullptr;
        if (async) {
            auto a = std::make_shared<ManualAsyncOperation>();
            started = &a->started;
            op = a;
        } else {
            auto c = std::make_shared<CountingOperation>();
            ran = &c->ran;
            op = c;
        }
        int completions = 0;
        op->setCompletionBlock([&] { ++completions; });
        op->cancel();
        op->start();
        // The second start must change nothing: the completion count below would become 2 if the
        // operation finished again.
        op->start();
        EXPECT_TRUE(op->isFinished());
        EXPECT_FALSE(op->isExecuting());
        EXPECT_EQ(completions, 1);
        if (started) {
            EXPECT_FALSE(*started);
        }
        if (ran) {
            EXPECT_EQ(*ran, 0);
        }
        op->waitUntilFinished();   // returns at once
    }
}

TEST(Operation, AsyncOperationFinishesOnlyWhenItCompletes)
{
    auto op = std::make_shared<ManualAsyncOperation>();
    int completions = 0;
    op->setCompletionBlock([&] { ++completions; });
    op->start();
    EXPECT_TRUE(op->started);
    EXPECT_TRUE(op->isExecuting());
    EXPECT_FALSE(op->isFinished());
    // Completing twice must still run the completion block once. The lambda holds its own shared
    // pointer to the operation.
    std::thread worker([op] { op->finishNow(); op->finishNow(); });
    op->waitUntilFinished();
    // The block may run on the worker, and completions is a plain int, so the thread is joined
    // before the count is read.
    worker.join();
    EXPECT_TRUE(op->isFinished());
    EXPECT_EQ(completions, 1);
}

TEST(OperationQueue, SerialQueueRunsInOrderOneAtATime)
{
    RVOperationQueue queue("serial", 1);
    std::mutex mutex;
    std::vector<int> order;
    std::atomic<int> inFlight{0}, maxInFlight{0};
    for (int i = 0; i < 20; ++i) {
        // The index is captured by value because the loop moves on before the operation runs. The
        // rest is captured by reference and stays valid because the test waits for the queue
        // before leaving.
        queue.addOperation([&, i] {
            const int now = ++inFlight;
            maxInFlight = std::max(maxInFlight.load(), now);
            {
                std::lock_guard lock(mutex);
                order.push_back(i);
            }
            --inFlight;
        });
    }
    queue.waitUntilAllOperationsAreFinished();
    // The counter rises on entry and falls on exit, so two overlapping operations could push the
    // maximum to 2.
    EXPECT_EQ(maxInFlight.load(), 1);
    ASSERT_EQ(order.size(), 20u);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(order[size_t(i)], i);
    EXPECT_EQ(queue.operationCount(), 0);
}

TEST(OperationQueue, AsyncOperationHoldsItsSlotUntilComplete)
{
    RVOperationQueue queue("serial", 1);
    auto first = std::make_shared<ManualAsyncOperation>();
    auto second = std::make_shared<CountingOperation>();
    queue.addOperation(first);
    queue.addOperation(second);
    // Waits until main of the first operation has run, so the checks below see it holding the slot
    // rather than still waiting for it.
    while (!first->started)
        std::this_thread::yield();
    EXPECT_EQ(second->ran, 0);
    // Both count: the first has returned from main but is not complete, and the second is queued
    // behind it.
    EXPECT_EQ(queue.operationCount(), 2);
    first->finishNow();
    second->waitUntilFinished();
    EXPECT_EQ(second->ran, 1);
}

TEST(OperationQueue, CancelAllFinishesQueuedOperationsWithoutRunningThem)
{
    RVOperationQueue queue("serial", 1);
    auto blocker = std::make_shared<ManualAsyncOperation>();
    auto queued = std::make_shared<CountingOperation>();
    std::atomic<int> completions{0};
    queued->setCompletionBlock([&] { ++completions; });
    queue.addOperation(blocker);
    queue.addOperation(queued);
    queue.cancelAllOperations();
    EXPECT_TRUE(blocker->isCancelled());
    blocker->finishNow();   // a cancelled asynchronous operation still has to complete
    queue.waitUntilAllOperationsAreFinished();
    // The blocker came first and held the only slot, so the queued operation had no chance to run
    // before the cancel. It still finishes, and its completion block runs once.
    EXPECT_EQ(queued->ran, 0);
    EXPECT_EQ(completions, 1);
}

} // namespace
