#pragma once
// Helpers of the command layer's rows (RVCommandRows): handlers that need the window's application
// state, and the reaction that dispatches them.
#include "RVCommandTable.h"
#include "RVUIReaction.h"

#include "Service/Protocols/RVAppStateProtocol.h"

namespace RVCommandRowHelpers {

// The dispatching reaction; the table runs only under RVUIReaction.
inline RVUIReaction* reactionOf(const RVCommandContext& c) { return dynamic_cast<RVUIReaction*>(c.reaction); }

// A handler that needs the application state and has no answer of its own: false without a state.
template <typename F>
RVCommand::Rule act(F body)
{
    return [body](const RVCommandContext& c) {
        if (!c.state)
            return false;
        body(c, *c.state);
        return true;
    };
}

// The same for a handler of the reaction.
template <typename F>
RVCommand::Rule react(F body)
{
    return [body](const RVCommandContext& c) {
        RVUIReaction* reaction = reactionOf(c);
        if (!c.state || !reaction)
            return false;
        body(c, *reaction);
        return true;
    };
}

// A rule on the application state: false without one.
template <typename F>
RVCommand::Rule whenState(F rule)
{
    return [rule](const RVCommandContext& c) { return c.state && rule(*c.state); };
}

inline RVCommand transitCommand(RVUIMark mark, std::uint64_t mode, RVCommand::Rule enabled = {})
{
    return {.mark = mark,
            .run = react([mode](const RVCommandContext&, RVUIReaction& r) { r.transitTo(mode); }),
            .enabled = std::move(enabled)};
}

inline std::function<QString(const RVCommandContext&)> titled(const char* title)
{
    return [title](const RVCommandContext&) { return QString::fromUtf8(title); };
}

} // namespace RVCommandRowHelpers
