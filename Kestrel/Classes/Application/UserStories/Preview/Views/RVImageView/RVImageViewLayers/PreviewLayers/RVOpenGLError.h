#pragma once
// OpenGL error reporting of the preview layers: errors in the domain "RVOpenGLDomain".
#include <QString>

#include <optional>

inline constexpr const char* kRVOpenGLDomain = "RVOpenGLDomain";

struct RVOpenGLError {
    QString domain;
    unsigned code = 0;
    QString localizedDescription;
};

// The error for a code read from the error query: 1280, 1281, 1282 and 1285 keep their value and
// description; any other code becomes 1286, described as "OpenGL code <read code>".
RVOpenGLError RVOpenGLErrorForCode(unsigned readCode);

// Reads the pending error of the current context; nothing when none is pending (or no context).
std::optional<RVOpenGLError> rv_getGLError();
// Reads the pending error and drops it.
void RVAssertOnGLError();
