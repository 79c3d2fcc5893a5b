/*
 * Counts pending work under one mutex and keeps blocks until the count reaches zero, then hands
 * them to the main scheduler.
 */
#include "RVCore/RVDodgeBurnDispatchGroup.h"

#include "RVFoundation/RVScheduler.h"

RVDodgeBurnDispatchGroup& RVDodgeBurnDispatchGroup::shared()
{
    static RVDodgeBurnDispatchGroup group;
    return group;
}

void RVDodgeBurnDispatchGroup::enter()
{
    std::lock_guard lock(m_mutex);
    ++m_pending;
}

void RVDodgeBurnDispatchGroup::leave()
{
    std::vector<std::function<void()>> ready;
    {
        std::lock_guard lock(m_mutex);
        if (m_pending > 0)
            --m_pending;
        // The swap empties the waiting list under the lock, so each block is posted once. Posting
        // happens after the unlock because the mutex is not recursive.
        if (m_pending == 0)
            ready.swap(m_waiting);
    }
    for (auto& block : ready)
        RVScheduler::main().async(std::move(block));
}

bool RVDodgeBurnDispatchGroup::isIdle() const
{
    std::lock_guard lock(m_mutex);
    return m_pending == 0;
}

void RVDodgeBurnDispatchGroup::notifyOnQueue(std::function<void()> block)
{
    if (!block)
        return;
    {
        // Testing and queuing share one lock, so the last leave() cannot slip in between and
        // strand the block.
        std::lock_guard lock(m_mutex);
        if (m_pending > 0) {
            m_waiting.push_back(std::move(block));
            return;
        }
    }
    RVScheduler::main().async(std::move(block));
}
