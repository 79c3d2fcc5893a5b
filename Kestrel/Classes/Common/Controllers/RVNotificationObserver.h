#pragma once
// One registration a controller wants while bound to a main model: a target, the handler called on
// it, the notification name and the sender (null: every sender). The record keeps nothing alive:
// the target is watched, the sender is an identity only.
#include "RVFoundation/RVNotificationCenter.h"

#include <QObject>
#include <QPointer>

class RVNotificationObserver {
public:
    using Selector = std::function<void(const RVNotification&)>;

    static RVNotificationObserver instanceWithTarget(QObject* target, Selector selector, const QString& notificationKey,
                                                     const void* notificationObject)
    {
        RVNotificationObserver record;
        record.m_target = target;
        record.m_selector = std::move(selector);
        record.m_notificationKey = notificationKey;
        record.m_notificationObject = notificationObject;
        return record;
    }

    QObject* target() const { return m_target; }
    void setTarget(QObject* target) { m_target = target; }
    const Selector& selector() const { return m_selector; }
    void setSelector(Selector selector) { m_selector = std::move(selector); }
    QString notificationKey() const { return m_notificationKey; }
    void setNotificationKey(const QString& key) { m_notificationKey = key; }
    // Spelled as the panels' records name it.
    const void* notificaitonObject() const { return m_notificationObject; }
    void setNotificaitonObject(const void* object) { m_notificationObject = object; }

    // Registers at the default centre; the registration ends by itself with the target.
    RVObserverToken registerAtDefaultCenter() const;

private:
    QPointer<QObject> m_target;
    Selector m_selector;
    QString m_notificationKey;
    const void* m_notificationObject = nullptr;
};

using RVNotificationObserverList = QList<RVNotificationObserver>;
