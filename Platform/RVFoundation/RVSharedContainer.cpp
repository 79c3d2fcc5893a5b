/*
 * Resolves the shared folder from a root taken from the environment and an identifier held under a
 * mutex. The identifier set at start-up wins; until one is accepted, the bundle's own or a fixed
 * name stands in.
 */
#include "RVSharedContainer.h"

#include "RVBundle.h"
#include "RVLog.h"
#include "RVStandardPaths.h"

#include <QDir>

#include <mutex>

namespace {

std::mutex g_mutex;
QString g_identifier;

QString fallbackIdentifier()
{
    const QString bundleId = RVBundle::bundleIdentifier();
    return bundleId.isEmpty() ? QStringLiteral("com.corvane.varion") : bundleId;
}

} // namespace

namespace RVSharedContainer {

// A refused identifier leaves the earlier choice in place.
void configureWithContainerIdentifier(const QString& identifier)
{
    // The identifier names a folder: anything that could leave the container root is refused.
    if (!RVStandardPaths::isSafeFileName(identifier)) {
        RV_LOG_ERROR(QStringLiteral("refused container identifier \"%1\"").arg(identifier));
        return;
    }
    std::lock_guard lock(g_mutex);
    g_identifier = identifier;
}

QString containerIdentifier()
{
    {
        std::lock_guard lock(g_mutex);
        if (!g_identifier.isEmpty())
            return g_identifier;
    }
    return fallbackIdentifier();
}

QString containerDirectory()
{
    const QString root = qEnvironmentVariableIsEmpty("RV_CONTAINER_ROOT") ? RVStandardPaths::xdgDataHome()
                                                                         : QDir::cleanPath(qEnvironmentVariable("RV_CONTAINER_ROOT"));
    // With the root set to /tmp/c/ and the identifier "a.b" this is /tmp/c/a.b. The path is
    // returned even if the folder could not be made, so callers must still handle failing file
    // access.
    const QString dir = root + QLatin1Char('/') + containerIdentifier();
    if (!QDir().mkpath(dir))
        RV_LOG_ERROR(QStringLiteral("cannot make the container folder %1").arg(dir));
    return dir;
}

} // namespace RVSharedContainer
