#pragma once
// Running blocks on the main thread or in the background, and posting notifications from any thread.
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class RVOperation;
class RVOperationQueue;

// Now when called on the main thread, else on the main thread's next turn.
void performMainThreadBlock(std::function<void()> block);
// On the main thread, and returns only after it ran. Never call it from a thread the main thread
// is waiting for.
void syncPerformMainThreadBlock(std::function<void()> block);
// Always on the main thread's next turn, even when called there.
void asyncPerformMainThreadBlock(std::function<void()> block);
// `background` on a worker thread, then `mainThreadCompletion` (when given) on the main thread.
void performBackgroundBlock(std::function<void()> background, std::function<void()> mainThreadCompletion);
// Posts on the main thread (at once when already there).
void mainThredPostNotificationName(const QString& name, const void* object = nullptr, const QVariantMap& userInfo = {});

// The services framework's shared background queue.
RVOperationQueue& RVSSharedOperationQueue();
void performQueuedOperation(std::shared_ptr<RVOperation> operation);
