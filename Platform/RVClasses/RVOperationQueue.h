#pragma once
// Runs operations on background threads, at most maxConcurrentOperationCount at a time, in the
// order they were added. A serial queue has a count of 1. Destroying the queue cancels what has not
// started and waits for what is running.
#include "RVClasses/RVOperation.h"

#include <QString>

#include <functional>
#include <memory>

class RVOperationQueue {
public:
    static constexpr int kDefaultMaxConcurrentOperationCount = -1;   // the number of processor cores

    explicit RVOperationQueue(const QString& name = {}, int maxConcurrentOperationCount = kDefaultMaxConcurrentOperationCount);
    ~RVOperationQueue();
    RVOperationQueue(const RVOperationQueue&) = delete;
    RVOperationQueue& operator=(const RVOperationQueue&) = delete;

    void addOperation(std::shared_ptr<RVOperation> operation);
    void addOperation(std::function<void()> block);
    // Cancels every operation not yet finished; queued ones finish without running.
    void cancelAllOperations();
    void waitUntilAllOperationsAreFinished();
    // Operations added and not yet finished.
    int operationCount() const;

    QString name() const;
    int maxConcurrentOperationCount() const;
    void setMaxConcurrentOperationCount(int count);

    struct State;
private:
    std::shared_ptr<State> d;
};
