#pragma once
// Names the user types (looks, workspaces, groups) become file names only through here.
#include <QString>

namespace RVFileNameValidator {

inline constexpr int kMaxNameLength = 120;

// True for a name that is safe as one file name: not empty after trimming, no path separators,
// no control characters, no leading dot, at most kMaxNameLength characters.
bool isValidName(const QString& name);
// The trimmed name when valid, else empty.
QString validatedName(const QString& name);
// True when `path` (resolved, links followed) lies inside `folder`.
bool isInsideFolder(const QString& path, const QString& folder);

} // namespace RVFileNameValidator
