#pragma once
// Named notifications with a sender and user info, delivered synchronously in registration order.
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <memory>

class QObject;

struct RVNotification {
    QString name;
    const void* sender = nullptr;   // identity only; never dereferenced by the centre
    QVariantMap userInfo;
};

using RVNotificationBlock = std::function<void(const RVNotification&)>;
using RVObserverToken = std::uint64_t;

// Removes its observer when destroyed; move-only. Holding one in an object ties the observation
// to that object's lifetime without the centre keeping anything alive.
class RVObserverRegistration {
public:
    RVObserverRegistration() = default;
    explicit RVObserverRegistration(RVObserverToken token) : m_token(token) {}
    RVObserverRegistration(RVObserverRegistration&& o) noexcept : m_token(o.m_token) { o.m_token = 0; }
    RVObserverRegistration& operator=(RVObserverRegistration&& o) noexcept;
    RVObserverRegistration(const RVObserverRegistration&) = delete;
    RVObserverRegistration& operator=(const RVObserverRegistration&) = delete;
    ~RVObserverRegistration() { reset(); }
    void reset();
    RVObserverToken token() const { return m_token; }
    explicit operator bool() const { return m_token != 0; }
private:
    RVObserverToken m_token = 0;
};

class RVNotificationCenter {
public:
    static RVNotificationCenter& defaultCenter();

    // An empty name observes every notification; a null sender accepts every sender.
    RVObserverToken addObserver(const QString& name, const void* sender, RVNotificationBlock block);
    // The observation ends by itself when `context` is destroyed.
    RVObserverToken addObserver(QObject* context, const QString& name, const void* sender, RVNotificationBlock block);
    [[nodiscard]] RVObserverRegistration observe(const QString& name, const void* sender, RVNotificationBlock block)
    {
        return RVObserverRegistration(addObserver(name, sender, std::move(block)));
    }
    void removeObserver(RVObserverToken token);

    // Main thread only: observers run before post returns. Observers added during a post are not
    // called for it; observers removed during a post are not called after their removal.
    void post(const QString& name, const void* sender = nullptr, const QVariantMap& userInfo = {});
    // From any thread: posted on the main thread on its next turn (immediately when already there).
    void postOnMainThread(const QString& name, const void* sender = nullptr, const QVariantMap& userInfo = {});

    int observerCount() const;

    RVNotificationCenter();
    ~RVNotificationCenter();
    RVNotificationCenter(const RVNotificationCenter&) = delete;
    RVNotificationCenter& operator=(const RVNotificationCenter&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
