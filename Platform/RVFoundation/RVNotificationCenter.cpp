/*
 * Keeps a list of observers and calls the matching ones in turn when a notification is posted.
 * Each observer is known by a token, which removal, delivery and RVObserverRegistration all use
 * instead of pointers or positions. The list has no lock, so posts from other threads are handed
 * to the main thread's scheduler.
 */
#include "RVNotificationCenter.h"

#include "RVScheduler.h"

#include <QObject>
#include <QPointer>

#include <algorithm>
#include <vector>

namespace {
// The block is held by shared pointer so that delivery can keep it alive after its entry is
// erased.
struct Observer {
    RVObserverToken token;
    QString name;
    const void* sender;
    std::shared_ptr<RVNotificationBlock> block;
    // Tells an observer that never had a context from one whose QPointer has since become null.
    bool hasContext;
    QPointer<QObject> context;
    QMetaObject::Connection contextConnection;   // ended with the observer, so a gone centre is never called
};
} // namespace

struct RVNotificationCenter::Impl {
    std::vector<Observer> observers;   // registration order
    // Starts at 1 because a registration uses 0 for "holds nothing".
    RVObserverToken nextToken = 1;
};

RVObserverRegistration& RVObserverRegistration::operator=(RVObserverRegistration&& o) noexcept
{
    if (this != &o) {
        // Ends the observation held so far before taking the other's token. Zeroing the source
        // leaves one owner, so the observer is not removed when the source is destroyed.
        reset();
        m_token = o.m_token;
        o.m_token = 0;
    }
    return *this;
}

void RVObserverRegistration::reset()
{
    if (m_token) {
        RVNotificationCenter::defaultCenter().removeObserver(m_token);
        m_token = 0;
    }
}

RVNotificationCenter::RVNotificationCenter() : d(std::make_unique<Impl>()) {}
RVNotificationCenter::~RVNotificationCenter()
{
    // The connected lambdas capture this centre, and their contexts may outlive it.
    for (const Observer& o : d->observers)
        QObject::disconnect(o.contextConnection);
}

RVNotificationCenter& RVNotificationCenter::defaultCenter()
{
    static RVNotificationCenter center;
    return center;
}

RVObserverToken RVNotificationCenter::addObserver(const QString& name, const void* sender, RVNotificationBlock block)
{
    const RVObserverToken token = d->nextToken++;
    d->observers.push_back({token, name, sender, std::make_shared<RVNotificationBlock>(std::move(block)), false, {}, {}});
    return token;
}

RVObserverToken RVNotificationCenter::addObserver(QObject* context, const QString& name, const void* sender,
                                                  RVNotificationBlock block)
{
    const RVObserverToken token = d->nextToken++;
    d->observers.push_back({token, name, sender, std::make_shared<RVNotificationBlock>(std::move(block)), true, context, {}});
    if (context)
        d->observers.back().contextConnection =
            QObject::connect(context, &QObject::destroyed, [this, token] { removeObserver(token); });
    return token;
}

void RVNotificationCenter::removeObserver(RVObserverToken token)
{
    auto it = std::find_if(d->observers.begin(), d->observers.end(), [token](const Observer& o) { return o.token == token; });
    if (it != d->observers.end()) {
        // Cuts the link to the context first, so its later destruction does not call back for an
        // erased entry.
        QObject::disconnect(it->contextConnection);
        d->observers.erase(it);
    }
}

int RVNotificationCenter::observerCount() const
{
    return int(d->observers.size());
}

void RVNotificationCenter::post(const QString& name, const void* sender, const QVariantMap& userInfo)
{
    const RVNotification note{name, sender, userInfo};
    // Snapshot the tokens: observers may add or remove observers (themselves included) while we deliver.
    std::vector<RVObserverToken> tokens;
    tokens.reserve(d->observers.size());
    for (const Observer& o : d->observers)
        if ((o.name.isEmpty() || o.name == name) && (!o.sender || o.sender == sender))
            tokens.push_back(o.token);
    for (RVObserverToken token : tokens) {
        // Looked up afresh for each token because a block may have grown or shrunk the vector,
        // invalidating iterators and references.
        auto it = std::find_if(d->observers.begin(), d->observers.end(), [token](const Observer& o) { return o.token == token; });
        if (it == d->observers.end())
            continue;   // removed by an earlier observer of this post
        if (it->hasContext && !it->context)
            continue;   // its context is being destroyed
        std::shared_ptr<RVNotificationBlock> block = it->block;   // keeps the block alive if it removes itself
        (*block)(note);
    }
}

void RVNotificationCenter::postOnMainThread(const QString& name, const void* sender, const QVariantMap& userInfo)
{
    // The lambda carries its own copies of the name and user info, since the caller's references
    // may be gone when it runs; the sender travels as a bare address.
    RVScheduler& scheduler = RVScheduler::main();
    if (scheduler.isMainThread())
        post(name, sender, userInfo);
    else
        scheduler.async([this, name, sender, userInfo] { post(name, sender, userInfo); });
}
