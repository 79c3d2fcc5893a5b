/*
 * Answers an update check with a log line from one updater made on first request; the
 * automatic-check flag is kept in memory only and is false at each launch.
 */
#include "RVUpdaterUtils.h"

#include "RVFoundation/RVLog.h"

void RVUpdater::checkForUpdates()
{
    RV_LOG_INFO(QStringLiteral("updates of Corvane Varion come with the system's packages"));
}

QObject* RVUpdaterUtils::sharedUpdater()
{
    static RVUpdater* updater = new RVUpdater;   // lives for the process, as the menu item's target
    return updater;
}

namespace {
bool g_automaticChecks = false;
}

void RVUpdaterUtils::setAutomaticallyChecksForUpdates(bool checks)
{
    g_automaticChecks = checks;
}

bool RVUpdaterUtils::automaticallyChecksForUpdates()
{
    return g_automaticChecks;
}
