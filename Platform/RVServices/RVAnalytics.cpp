/*
 * Appends usage events and a machine description to the local usage log, tagged "event" or
 * "hardware". Neither sender consults the configured flag, so an event sent before
 * loadConfiguration takes the same path as one sent after it.
 */
#include "RVServices/RVAnalytics.h"

#include "RVFoundation/RVScheduler.h"
#include "RVServices/RVUsageLog.h"

#include <QSysInfo>
#include <QThread>

#include <unistd.h>

#include <atomic>

namespace {
std::atomic<bool> g_configured{false};

qint64 physicalMemoryBytes()
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    // sysconf answers -1 for a value it cannot tell, so 0 means unknown. The widening matters
    // where long has 32 bits: 1048576 pages of 4096 bytes already pass its range.
    return pages > 0 && pageSize > 0 ? qint64(pages) * pageSize : 0;
}
} // namespace

void RVAnalytics::loadConfiguration()
{
    g_configured = true;
}

bool RVAnalytics::isConfigured()
{
    return g_configured.load();
}

void RVAnalytics::send(const RVUserTracking& event)
{
    RVUsageLog::append(QStringLiteral("event"), {
        {QStringLiteral("name"), event.displayName()},
        {QStringLiteral("screen"), event.screen()},
        {QStringLiteral("category"), event.category()},
        {QStringLiteral("action"), event.action()},
        {QStringLiteral("label"), event.label()},
    });
}

void RVAnalytics::sendHardwareWithCompletionHandler(std::function<void(bool)> completion)
{
    const bool ok = RVUsageLog::append(QStringLiteral("hardware"), {
        {QStringLiteral("system"), QSysInfo::prettyProductName()},
        {QStringLiteral("kernel"), QSysInfo::kernelVersion()},
        {QStringLiteral("cpu"), QSysInfo::currentCpuArchitecture()},
        {QStringLiteral("cores"), QThread::idealThreadCount()},
        {QStringLiteral("memory"), physicalMemoryBytes()},
    });
    // The result is captured by value, as the queued block may run after this function has
    // returned.
    if (completion)
        RVScheduler::main().async([completion = std::move(completion), ok] { completion(ok); });
}
