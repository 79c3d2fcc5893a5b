#pragma once
// Operations: units of work that can be cancelled, waited for and run on an RVOperationQueue.
// RVOperation is finished when main() returns; RVAsyncOperation only when it calls complete().
// Every operation finishes exactly once, also when cancelled before it started (main() then never
// runs), so whoever waits for it is always released.
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class RVOperation : public std::enable_shared_from_this<RVOperation> {
public:
    RVOperation() = default;
    RVOperation(const RVOperation&) = delete;
    RVOperation& operator=(const RVOperation&) = delete;
    virtual ~RVOperation() = default;

    // Runs the operation on the calling thread. Calling it again, or after it finished, does nothing.
    void start();
    // Marks the operation cancelled; main() checks isCancelled() to stop early.
    virtual void cancel();

    bool isCancelled() const { return m_cancelled.load(); }
    bool isExecuting() const;
    bool isFinished() const;
    virtual bool isAsynchronous() const { return false; }

    // Called once, on the thread that finishes the operation (waiters may already be released).
    void setCompletionBlock(std::function<void()> block);
    void waitUntilFinished();

    QString name() const;
    void setName(const QString& name);

    // For queues: called once when the operation finishes (at once when it already has).
    void addFinishHandler(std::function<void()> handler);

protected:
    virtual void main() = 0;
    // Ends the operation; the completion block and finish handlers run.
    void finish();

private:
    enum class State { Ready, Executing, Finished };
    mutable std::mutex m_mutex;
    std::condition_variable m_finishedCondition;
    State m_state = State::Ready;
    std::atomic<bool> m_cancelled{false};
    std::function<void()> m_completion;
    std::vector<std::function<void()>> m_finishHandlers;
    QString m_name;
};

// Finished when the subclass calls complete(), which may happen on any thread and after main() returned.
class RVAsyncOperation : public RVOperation {
public:
    bool isAsynchronous() const override { return true; }
protected:
    void complete() { finish(); }
};

// An operation that runs one block.
class RVBlockOperation : public RVOperation {
public:
    explicit RVBlockOperation(std::function<void()> block) : m_block(std::move(block)) {}
protected:
    void main() override
    {
        if (m_block)
            m_block();
    }
private:
    std::function<void()> m_block;
};
