#pragma once
// Matrix/curve ICC profiles of the working spaces an export can target, written once to a cache file.
#include <QString>
#include <QtGlobal>

namespace vesk {

// The largest ICC profile file read (the largest LUT-based profiles hold a few megabytes).
inline constexpr qint64 kMaxIccProfileBytes = qint64(32) << 20;

// The profile file for "adobergb" or "prophoto"; empty when the name is unknown or writing failed.
QString builtInProfilePath(const QString& name);

} // namespace vesk
