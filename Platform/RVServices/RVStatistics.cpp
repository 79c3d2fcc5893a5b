/*
 * Turns application events into records of the local usage log, one RVUsageLog::append for each
 * call. The log decides whether a record may be written; its answer is dropped here, so a refused
 * or failed write never reaches the caller.
 */
#include "RVServices/RVStatistics.h"

#include "RVServices/RVUsageLog.h"

#include <atomic>

namespace {
std::atomic<bool> g_started{false};
}

void RVStatistics::start()
{
    // The exchange sets and tests the flag in one step, so even simultaneous calls record one
    // session.
    if (g_started.exchange(true))
        return;
    RVUsageLog::append(QStringLiteral("session"), {});
}

bool RVStatistics::isStarted()
{
    return g_started.load();
}

void RVStatistics::presetAppliedWithName(const QString& presetName, const QString& categoryName)
{
    RVUsageLog::append(QStringLiteral("presetApplied"), {{QStringLiteral("preset"), presetName}, {QStringLiteral("category"), categoryName}});
}

void RVStatistics::presetAmoundChanged(double amount, const QString& presetName, const QString& categoryName)
{
    RVUsageLog::append(QStringLiteral("presetAmountChanged"),
                       {{QStringLiteral("amount"), amount}, {QStringLiteral("preset"), presetName}, {QStringLiteral("category"), categoryName}});
}

void RVStatistics::emailSubscribed()
{
    RVUsageLog::append(QStringLiteral("emailSubscribed"), {});
}

void RVStatistics::exportedToImage()
{
    RVUsageLog::append(QStringLiteral("exportedToImage"), {});
}
