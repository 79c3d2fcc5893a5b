#pragma once
// The user's configuration and data folders, read from the environment on every call so that a
// test pointing them elsewhere sees the change at once.
#include <QString>

namespace RVStandardPaths {

// $RV_CONFIG_HOME, else $XDG_CONFIG_HOME/CorvaneVarion, else ~/.config/CorvaneVarion.
QString configDirectory();
// $RV_DATA_HOME, else $XDG_DATA_HOME/CorvaneVarion, else ~/.local/share/CorvaneVarion.
QString dataDirectory();
// $XDG_DATA_HOME, else ~/.local/share: the root of the shared container unless $RV_CONTAINER_ROOT says otherwise.
QString xdgDataHome();

// True when `name` is a single, harmless path component (no separators, not "." or "..").
bool isSafeFileName(const QString& name);

} // namespace RVStandardPaths
