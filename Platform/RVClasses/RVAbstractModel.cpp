/*
 * Keeps the listener registrations and delivers notifications from a copy of them, so a listener
 * may add or remove listeners while it is being called. Each registration pairs a raw pointer with
 * a weak lifetime token, which must be checked before the pointer is used.
 */
#include "RVClasses/RVAbstractModel.h"

#include <algorithm>

void RVAbstractModel::addListener(RVAbstractModelObservingProtocol* listener)
{
    if (!listener || hasListener(listener))
        return;
    // The id is never reused: a listener removed and added again during a notification is a new
    // registration and waits for the next one.
    m_entries.push_back({m_nextId++, listener, listener->m_lifetime});
}

void RVAbstractModel::removeListener(RVAbstractModelObservingProtocol* listener)
{
    // Also drops entries of destroyed listeners.
    std::erase_if(m_entries, [listener](const Entry& e) { return e.listener == listener || e.lifetime.expired(); });
}

void RVAbstractModel::removeAllListeners()
{
    m_entries.clear();
}

bool RVAbstractModel::hasListener(const RVAbstractModelObservingProtocol* listener) const
{
    // A new object may reuse a destroyed listener's address; the lifetime tells them apart.
    return std::any_of(m_entries.begin(), m_entries.end(), [listener](const Entry& e) {
        return e.listener == listener && !e.lifetime.expired();
    });
}

bool RVAbstractModel::isLive(std::uint64_t id) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [id](const Entry& e) { return e.id == id && !e.lifetime.expired(); });
}

std::vector<RVAbstractModelObservingProtocol*> RVAbstractModel::listeners() const
{
    std::vector<RVAbstractModelObservingProtocol*> out;
    for (const Entry& e : m_entries)
        if (!e.lifetime.expired())
            out.push_back(e.listener);
    return out;
}

std::vector<RVAbstractModel::Entry> RVAbstractModel::snapshot()
{
    std::erase_if(m_entries, [](const Entry& e) { return e.lifetime.expired(); });
    return m_entries;
}

void RVAbstractModel::notifyAboutChanges()
{
    // Asked again before each call, since an earlier listener may have removed or destroyed this
    // one.
    for (const Entry& entry : snapshot())
        if (isLive(entry.id))
            entry.listener->handleChangesWith(this);
}
