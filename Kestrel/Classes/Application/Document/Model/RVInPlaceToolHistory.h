#pragma once
// The history of a tool that edits the document's own processor (free transform): while it runs,
// a manager of its own, starting at `firstStepName`, keeps the processor's steps and is the one
// the History panel and Undo show; the document's history holds an open session that becomes
// the one step `applyStepName` when the tool is applied, or is taken back when it is cancelled.
#include <QString>

class RVDocumentProtocol;

namespace RVInPlaceToolHistory {

// False without a processor or when a tool's history is open already.
bool open(RVDocumentProtocol& document, const QString& firstStepName, const QString& applyStepName);
// Back to the document's history, with the tool's work as one step or without it; false when no
// tool's history was open.
bool close(RVDocumentProtocol& document, bool apply);

} // namespace RVInPlaceToolHistory
