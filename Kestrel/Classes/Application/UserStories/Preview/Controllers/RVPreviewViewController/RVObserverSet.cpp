/*
 * Stores each registration next to a shared flag, so erasing an entry ends both the observation
 * and any block still queued for the main thread.
 */
#include "RVObserverSet.h"

#include "RVFoundation/RVScheduler.h"

#include <algorithm>

void RVObserverSet::add(const QString& name, const void* sender, RVNotificationBlock block)
{
    // A post from another thread reaches the canvas on the main thread, later, and only while the
    // registration still stands.
    auto alive = std::make_shared<bool>(true);
    std::weak_ptr<bool> weak = alive;
    auto onMain = [weak, block = std::move(block)](const RVNotification& notification) {
        // A post on the main thread runs the block before the post returns; one from another
        // thread is queued with its own copies of block and notification. The queued task holds
        // the flag weakly, so it cannot keep a removed entry alive.
        if (RVScheduler::main().isMainThread()) {
            block(notification);
            return;
        }
        RVScheduler::main().async([weak, block, notification] {
            if (!weak.expired())
                block(notification);
        });
    };
    m_entries.push_back({name, sender, RVNotificationCenter::defaultCenter().observe(name, sender, std::move(onMain)), alive});
}

void RVObserverSet::remove(const QString& name, const void* sender)
{
    std::erase_if(m_entries, [&](const Entry& e) { return e.name == name && (!sender || e.sender == sender); });
}

int RVObserverSet::count(const QString& name, const void* sender) const
{
    return int(std::count_if(m_entries.begin(), m_entries.end(),
                             [&](const Entry& e) { return e.name == name && (!sender || e.sender == sender); }));
}
