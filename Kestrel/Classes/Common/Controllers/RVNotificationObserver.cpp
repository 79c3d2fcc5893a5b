/*
 * Turns a record into a live registration; a destroyed target or an empty handler gives token 0,
 * which RVViewController skips.
 */
#include "Common/Controllers/RVNotificationObserver.h"

RVObserverToken RVNotificationObserver::registerAtDefaultCenter() const
{
    if (!m_target || !m_selector)
        return 0;
    return RVNotificationCenter::defaultCenter().addObserver(m_target.data(), m_notificationKey, m_notificationObject,
                                                             m_selector);
}
