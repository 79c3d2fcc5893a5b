#pragma once
// Observable models: listeners are called by method ("selector"); a listener that does not adopt
// the method's protocol is skipped, as an optional method it does not implement would be.
//
// Observing protocols derive *virtually* from RVAbstractModelObservingProtocol, so that one class can
// adopt several of them. The model never keeps a listener alive: a destroyed listener is skipped and
// forgotten. Main thread only.
#include <QString>

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

class RVAbstractModel;

class RVAbstractModelObservingProtocol {
public:
    RVAbstractModelObservingProtocol() = default;
    // A copy is a different listener; it is not registered where the original is.
    RVAbstractModelObservingProtocol(const RVAbstractModelObservingProtocol&) {}
    RVAbstractModelObservingProtocol& operator=(const RVAbstractModelObservingProtocol&) { return *this; }
    virtual ~RVAbstractModelObservingProtocol() = default;

    // Called by notifyAboutChanges().
    virtual void handleChangesWith(RVAbstractModel* model) {}

private:
    friend class RVAbstractModel;
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
};

class RVAbstractModel {
public:
    RVAbstractModel() = default;
    RVAbstractModel(const RVAbstractModel&) = delete;
    RVAbstractModel& operator=(const RVAbstractModel&) = delete;
    virtual ~RVAbstractModel() = default;

    // Adding a listener twice keeps one registration; null is ignored.
    void addListener(RVAbstractModelObservingProtocol* listener);
    void removeListener(RVAbstractModelObservingProtocol* listener);
    void removeAllListeners();
    bool hasListener(const RVAbstractModelObservingProtocol* listener) const;
    // Listeners still alive, in registration order.
    std::vector<RVAbstractModelObservingProtocol*> listeners() const;

    // listener->selector(model) on each listener adopting P.
    template <class P, class M>
    void notifyObserversWithSelector(void (P::*selector)(M*))
    {
        M* model = modelAs<M>();
        forEachListener<P>([&](P* p) { (p->*selector)(model); });
    }
    // listener->selector(model, info) on each listener adopting P.
    template <class P, class M, class Arg, class Info>
    void notifyObserversWithSelector(void (P::*selector)(M*, Arg), const Info& info)
    {
        M* model = modelAs<M>();
        forEachListener<P>([&](P* p) { (p->*selector)(model, info); });
    }
    // listener->selector() on each listener adopting P.
    template <class P>
    void notifyObserversWithSelector(void (P::*selector)())
    {
        forEachListener<P>([&](P* p) { (p->*selector)(); });
    }
    // handleChangesWith(this) on every listener.
    void notifyAboutChanges();

private:
    struct Entry {
        std::uint64_t id;
        RVAbstractModelObservingProtocol* listener;
        std::weak_ptr<int> lifetime;
    };

    template <class M>
    M* modelAs()
    {
        static_assert(std::is_base_of_v<RVAbstractModel, M>, "the selector's first argument must be a model");
        return dynamic_cast<M*>(this);
    }

    template <class P, class F>
    void forEachListener(F&& call)
    {
        for (const Entry& entry : snapshot()) {
            if (!isLive(entry.id))
                continue;   // removed or destroyed by an earlier listener of this notification
            if (P* p = dynamic_cast<P*>(entry.listener))
                call(p);
        }
    }

    std::vector<Entry> snapshot();
    bool isLive(std::uint64_t id) const;

    std::vector<Entry> m_entries;
    std::uint64_t m_nextId = 1;
};

// Moves `listener` from the model `current` holds to `next` and stores `next`; false (and nothing
// changed) when `next` is already the model.
template <class Model>
bool rebindModelListener(std::shared_ptr<Model>& current, const std::shared_ptr<Model>& next,
                         RVAbstractModelObservingProtocol* listener)
{
    if (next == current)
        return false;
    if (current)
        current->removeListener(listener);
    current = next;
    if (current)
        current->addListener(listener);
    return true;
}
