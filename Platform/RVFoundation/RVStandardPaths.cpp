/*
 * Builds folder paths from environment variables, falling back to the home folder, and checks
 * names meant to be a single path component.
 */
#include "RVStandardPaths.h"

#include <QDir>

namespace {

const QString kAppFolder = QStringLiteral("CorvaneVarion");

QString env(const char* name)
{
    return QDir::cleanPath(qEnvironmentVariable(name));
}

// An empty variable counts as unset; otherwise its empty path would put the application's folder
// directly under the file system's root.
bool isSet(const char* name)
{
    return !qEnvironmentVariableIsEmpty(name);
}

} // namespace

namespace RVStandardPaths {

QString configDirectory()
{
    if (isSet("RV_CONFIG_HOME"))
        return env("RV_CONFIG_HOME");
    const QString base = isSet("XDG_CONFIG_HOME") ? env("XDG_CONFIG_HOME") : QDir::homePath() + QStringLiteral("/.config");
    return base + QLatin1Char('/') + kAppFolder;
}

QString xdgDataHome()
{
    return isSet("XDG_DATA_HOME") ? env("XDG_DATA_HOME") : QDir::homePath() + QStringLiteral("/.local/share");
}

QString dataDirectory()
{
    if (isSet("RV_DATA_HOME"))
        return env("RV_DATA_HOME");
    return xdgDataHome() + QLatin1Char('/') + kAppFolder;
}

// Dots inside a name are fine: "a..b" passes, while ".." does not.
bool isSafeFileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(QLatin1Char('/'))
           && !name.contains(QChar(0));
}

} // namespace RVStandardPaths
