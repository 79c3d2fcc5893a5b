/*
 * Measures time since the process started by subtracting the kernel's record of the start from the
 * boot-time clock, and logs each named step the first time it is reached.
 */
#include "RVStartupTrace.h"

#include "RVFoundation/RVLog.h"

#include <QSet>

#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>

#include <unistd.h>

namespace RVStartupTrace {

namespace {

// The process's start in CLOCK_BOOTTIME milliseconds, from /proc/self/stat (field 22, in ticks).
double processStartMs()
{
    std::FILE* stat = std::fopen("/proc/self/stat", "r");
    if (!stat)
        return -1;
    char buffer[1024];
    const size_t length = std::fread(buffer, 1, sizeof buffer - 1, stat);
    std::fclose(stat);
    buffer[length] = '\0';
    // The command name may hold spaces: fields are counted after its closing parenthesis.
    const std::string line(buffer);
    const size_t close = line.rfind(')');
    if (close == std::string::npos)
        return -1;
    size_t at = close + 2;
    // Begins at field 3, just after ") "; 19 passes, each stepping over one space, reach field 22.
    for (int field = 3; field < 22 && at < line.size(); ++field)
        at = line.find(' ', at) + 1;
    const double ticks = std::strtod(line.c_str() + at, nullptr);
    // At 100 ticks a second, 12345 ticks are 123450 ms.
    return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

} // namespace

double sinceProcessStart()
{
    static const double start = processStartMs();
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    // An unreadable start time gives 0 rather than the time since boot.
    return start < 0 ? 0 : double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6 - start;
}

void mark(const QString& step)
{
    static std::mutex lock;
    static QSet<QString> seen;
    {
        // Held only for the check and insert, so logging happens outside the lock.
        std::lock_guard guard(lock);
        if (seen.contains(step))
            return;
        seen.insert(step);
    }
    RV_LOG_DEBUG(QStringLiteral("start-up: %1 at %2 ms").arg(step).arg(sinceProcessStart(), 0, 'f', 0));
}

} // namespace RVStartupTrace
