#pragma once
// One command of a document window as one object: its mark, the rule that narrows the UI rules'
// enabled answer with the document's state, its check mark and title where it has them, and its
// handler. The command layer keeps every command in one table (`RVCommandTable`); the document's
// own commands (`RVDocumentReactions`) are rows of it that the layers below it run directly.
#include "Service/Services/RVUIConst.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>

class RVAppStateProtocol;
class RVDocument;
class RVUIReactionProtocol;

// What a rule or a handler is asked about.
struct RVCommandContext {
    RVDocument& document;
    RVAppStateProtocol* state;   // the document's application state, null when it has none
    std::uint64_t mode;         // the mode asked about, or the one the command runs in
    const QVariant& object;     // what the command acts on; a wrong kind gives its default
    RVUIReactionProtocol* reaction = nullptr;   // the dispatching reaction; null outside a dispatch
    bool force = false;         // the dispatch skips validation
};

struct RVCommand {
    using Rule = std::function<bool(const RVCommandContext&)>;
    RVUIMark mark = RVUIIdNotFound;
    // Carries the command out; false when it cannot run here (the dispatch answers false).
    Rule run = {};
    // Empty: enabled unless the object is a dodge-and-burn layer.
    Rule enabled = {};
    // Empty: the command's items carry no check mark.
    Rule checked = {};
    // Empty, or an empty answer: the item keeps its own title (English; the item localizes it).
    std::function<QString(const RVCommandContext&)> title = {};
};

namespace RVCommandRules {
inline bool always(const RVCommandContext&) { return true; }
} // namespace RVCommandRules
