#pragma once
// The batch's existing-file question: Replace, Stop and Keep both, in that order on every
// desktop, with an "Apply to all" box.
#include <QString>

#include <cstdint>

class RVBatchOverwritePrompt {
public:
    // Shown modally on the active window; answers one of RVBatchOverwriteAnswer (Stop when the
    // window is closed) and sets `applyToAll` from the box.
    static std::int64_t ask(const QString& name, bool* applyToAll);
};
