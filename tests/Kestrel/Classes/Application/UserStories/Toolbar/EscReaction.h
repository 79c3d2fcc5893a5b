#pragma once
// The document's command path, reduced to the Esc command (mark 193) the segment-mode editors
// send to end their tuning mode; it records every mark it is given.
#include "Service/Protocols/RVUIReactionProtocol.h"
#include "Service/Services/RVAppStateService.h"

#include <QList>

#include <memory>

class EscReaction : public RVUIReactionProtocol {
public:
    explicit EscReaction(std::weak_ptr<RVAppStateService> state) : m_state(std::move(state)) {}
    std::uint64_t currentMode() const override { return 0; }
    bool reactionMarkForMode(std::int64_t mark, std::uint64_t, bool, const QVariant&) override
    {
        marks << mark;
        if (const auto state = m_state.lock(); state && mark == 193)
            state->reactionRVUIIdEscReaction();
        return true;
    }
    bool reactionIdentifierForMode(const QString&, std::uint64_t, bool, const QVariant&) override { return false; }
    bool reactionEffectIdentifier(const QString&, const QString&, double) override { return false; }
    bool reactionResetParameter(const QString&, const QString&) override { return false; }
    QList<std::int64_t> marks;

private:
    std::weak_ptr<RVAppStateService> m_state;
};
