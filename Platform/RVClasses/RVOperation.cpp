#include "RVClasses/RVOperation.h"

void RVOperation::start()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_state != State::Ready)
            return;
        m_state = State::Executing;
    }
    if (isCancelled()) {
        finish();
        return;
    }
    main();
    if (!isAsynchronous())
        finish();
}

void RVOperation::cancel()
{
    m_cancelled = true;
}

bool RVOperation::isExecuting() const
{
    std::lock_guard lock(m_mutex);
    return m_state == State::Executing;
}

bool RVOperation::isFinished() const
{
    std::lock_guard lock(m_mutex);
    return m_state == State::Finished;
}

void RVOperation::setCompletionBlock(std::function<void()> block)
{
    std::lock_guard lock(m_mutex);
    m_completion = std::move(block);
}

void RVOperation::waitUntilFinished()
{
    std::unique_lock lock(m_mutex);
    m_finishedCondition.wait(lock, [this] { return m_state == State::Finished; });
}

QString RVOperation::name() const
{
    std::lock_guard lock(m_mutex);
    return m_name;
}

void RVOperation::setName(const QString& name)
{
    std::lock_guard lock(m_mutex);
    m_name = name;
}

void RVOperation::addFinishHandler(std::function<void()> handler)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_state != State::Finished) {
            m_finishHandlers.push_back(std::move(handler));
            return;
        }
    }
    handler();
}

void RVOperation::finish()
{
    std::function<void()> completion;
    std::vector<std::function<void()>> handlers;
    // Keep the operation alive while its callbacks run, if someone owns it through a shared_ptr.
    std::shared_ptr<RVOperation> self = weak_from_this().lock();
    {
        std::lock_guard lock(m_mutex);
        if (m_state == State::Finished)
            return;   // an operation finishes once, whoever calls finish() again
        // An asynchronous operation cancelled while still queued may finish before start().
        m_state = State::Finished;
        completion = std::move(m_completion);
        handlers.swap(m_finishHandlers);
        // Under the lock: a waiter may destroy the operation as soon as it sees it finished, so
        // nothing below touches the operation's members.
        m_finishedCondition.notify_all();
    }
    if (completion)
        completion();
    for (auto& handler : handlers)
        handler();
}
