#include "RVObserverSet.h"

#include <algorithm>

void RVObserverSet::add(const QString& name, const void* sender, RVNotificationBlock block)
{
    m_entries.push_back({name, sender, RVNotificationCenter::defaultCenter().observe(name, sender, std::move(block))});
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
