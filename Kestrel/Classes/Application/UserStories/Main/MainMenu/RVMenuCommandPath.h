#pragma once
// How the window chrome (menu bar, top bar, pop-ups, history popover, Touch Bar) runs commands of a
// document: identifiers become marks through the UI rules, the reaction runs them, and replayed
// keys go to the key handling as if typed. Whether a command is hidden, enabled, checked or titled
// is the validator's answer alone: controls ask it through RVControlValidation, menu items ask the
// document's validator.
#include <QKeySequence>
#include <QString>
#include <QVariant>

#include <cstdint>

class RVDocument;

namespace RVMenuCommandPath {

// -1 for an identifier the rules do not know.
std::int64_t markForIdentifier(const QString& identifier);
QString identifierForMark(std::int64_t mark);

// Runs the command; true when the reaction took it.
bool reactionMark(RVDocument& document, std::int64_t mark, const QVariant& object = {});
bool reactionIdentifier(RVDocument& document, const QString& identifier, const QVariant& object = {});

// Types the key into the document's key handling.
bool replayKey(RVDocument& document, const QKeySequence& key);

} // namespace RVMenuCommandPath
