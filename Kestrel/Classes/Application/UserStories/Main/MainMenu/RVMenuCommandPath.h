#pragma once
// How the window chrome (menu bar, top bar, pop-ups, history popover) reaches the command layer of
// a document: identifiers become marks through the UI rules, the validator decides them, the
// reaction runs them, and replayed keys go to the key handling as if typed.
#include <QKeySequence>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>

class RVDocument;

namespace RVMenuCommandPath {

// -1 for an identifier the rules do not know.
std::int64_t markForIdentifier(const QString& identifier);
QString identifierForMark(std::int64_t mark);

bool hiddenMark(RVDocument& document, std::int64_t mark);
bool enabledMark(RVDocument& document, std::int64_t mark);
// The check mark of the command's items; none for a command without one.
std::optional<bool> checkedMark(RVDocument& document, std::int64_t mark);
// The localized title or key equivalent the rules give the mark in the current mode; none keeps
// the control's own.
std::optional<QString> titleMark(RVDocument& document, std::int64_t mark);
std::optional<QString> keyEquivalentMark(RVDocument& document, std::int64_t mark);

// Runs the command; true when the reaction took it.
bool reactionMark(RVDocument& document, std::int64_t mark, const QVariant& object = {});
bool reactionIdentifier(RVDocument& document, const QString& identifier, const QVariant& object = {});

// Types the key into the document's key handling.
bool replayKey(RVDocument& document, const QKeySequence& key);

} // namespace RVMenuCommandPath
