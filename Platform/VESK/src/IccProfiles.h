#pragma once
// Matrix/curve ICC profiles of the working spaces an export can target, written once to a cache file.
#include <QString>

namespace vesk {

// The profile file for "adobergb" or "prophoto"; empty when the name is unknown or writing failed.
QString builtInProfilePath(const QString& name);

} // namespace vesk
