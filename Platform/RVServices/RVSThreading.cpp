/*
 * Adapters that send a block to the main thread through RVScheduler, to Qt's global thread pool,
 * or to one shared operation queue. The forms for the main thread differ in whether the caller
 * waits and whether a call made there runs at once. Empty blocks are skipped, so callers may pass
 * one.
 */
#include "RVServices/RVSThreading.h"

#include "RVClasses/RVOperationQueue.h"
#include "RVFoundation/RVNotificationCenter.h"
#include "RVFoundation/RVScheduler.h"

#include <QThreadPool>

#include <future>

void performMainThreadBlock(std::function<void()> block)
{
    if (block)
        RVScheduler::main().performOnMain(std::move(block));
}

void syncPerformMainThreadBlock(std::function<void()> block)
{
    if (!block)
        return;
    RVScheduler& scheduler = RVScheduler::main();
    // A block queued here could not start while this same thread waited for it, so on the main
    // thread it runs in place.
    if (scheduler.isMainThread()) {
        block();
        return;
    }
    // Shared because a promise can only be moved, while a callable held in std::function must be
    // copyable.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    scheduler.async([block = std::move(block), done] {
        block();
        done->set_value();
    });
    finished.wait();
}

void asyncPerformMainThreadBlock(std::function<void()> block)
{
    if (block)
        RVScheduler::main().async(std::move(block));
}

void performBackgroundBlock(std::function<void()> background, std::function<void()> mainThreadCompletion)
{
    // The completion is queued only after the background block returns, so it can use that block's
    // results.
    QThreadPool::globalInstance()->start([background = std::move(background), completion = std::move(mainThreadCompletion)]() mutable {
        if (background)
            background();
        if (completion)
            RVScheduler::main().async(std::move(completion));
    });
}

void mainThredPostNotificationName(const QString& name, const void* object, const QVariantMap& userInfo)
{
    RVNotificationCenter::defaultCenter().postOnMainThread(name, object, userInfo);
}

RVOperationQueue& RVSSharedOperationQueue()
{
    // Never destroyed: operations may still finish while the process exits.
    static RVOperationQueue* queue = new RVOperationQueue(QStringLiteral("RVServicesSharedQueue"));
    return *queue;
}

void performQueuedOperation(std::shared_ptr<RVOperation> operation)
{
    RVSSharedOperationQueue().addOperation(std::move(operation));
}
