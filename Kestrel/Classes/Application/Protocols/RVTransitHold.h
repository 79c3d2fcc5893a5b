#pragma once
// One hold on a running mode transition, owned by whoever has to let it go. Moving it hands it
// over; a hold dropped without an explicit release lets go of itself, so a lost hand-over can
// never leave a window stuck in the transition.
#include "Service/Protocols/RVAppStateProtocol.h"

#include <QString>

#include <memory>

class RVTransitHold {
public:
    RVTransitHold() = default;
    // Adopts the hold an accepted transitStart gave the caller (or one taken with transitRetain).
    RVTransitHold(const std::shared_ptr<RVAppStateProtocol>& appState, QString tag)
        : m_appState(appState), m_tag(std::move(tag)), m_held(appState != nullptr) {}
    RVTransitHold(RVTransitHold&& other) noexcept { *this = std::move(other); }
    RVTransitHold& operator=(RVTransitHold&& other) noexcept
    {
        if (this != &other) {
            release();
            m_appState = std::move(other.m_appState);
            m_tag = std::move(other.m_tag);
            m_held = std::exchange(other.m_held, false);
        }
        return *this;
    }
    RVTransitHold(const RVTransitHold&) = delete;
    RVTransitHold& operator=(const RVTransitHold&) = delete;
    ~RVTransitHold() { release(); }

    bool isHeld() const { return m_held; }
    std::shared_ptr<RVAppStateProtocol> appState() const { return m_appState.lock(); }

    void release()
    {
        if (!std::exchange(m_held, false))
            return;
        if (auto state = m_appState.lock())
            state->transitRelease(m_tag);
    }

private:
    std::weak_ptr<RVAppStateProtocol> m_appState;
    QString m_tag;
    bool m_held = false;
};
