/*
 * Holds listeners it does not own and calls them in turn, while callbacks may add or remove
 * listeners. Removal only blanks a slot, so the indexes of a running loop stay right. The blanks
 * are erased when the outermost notification ends.
 */
#include "RVServices/Views/RVAbstractViewModel.h"

#include <algorithm>

RVAbstractViewModel::RVAbstractViewModel(QObject* parent) : QObject(parent) {}
RVAbstractViewModel::~RVAbstractViewModel() = default;

void RVAbstractViewModel::addListener(RVAbstractModelObservingProtocol* listener)
{
    if (listener && std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void RVAbstractViewModel::removeListener(RVAbstractModelObservingProtocol* listener)
{
    std::replace(m_listeners.begin(), m_listeners.end(), listener, static_cast<RVAbstractModelObservingProtocol*>(nullptr));
}

void RVAbstractViewModel::notifyObserversWithSelector(const QString& change, const QVariantMap& info)
{
    ++m_notifying;
    // The count is taken up front, so a listener added during a callback is first called by the
    // next notification.
    const size_t count = m_listeners.size();
    for (size_t i = 0; i < count && i < m_listeners.size(); ++i)
        if (RVAbstractModelObservingProtocol* listener = m_listeners[i])
            listener->modelDidChange(change, info);
    // Departed listeners are compacted once no notification is running.
    if (--m_notifying == 0)
        std::erase(m_listeners, nullptr);
}
