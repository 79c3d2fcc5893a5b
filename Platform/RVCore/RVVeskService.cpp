/*
 * Wraps the engine's start, its thread setting and two unit conversions for the panel; the one
 * piece of state is a process-wide flag set after a successful start, so a failed start can be
 * tried again.
 */
#include "RVCore/RVVeskService.h"

#include "RVFoundation/RVLog.h"

#include "RVCore/RVVeskIncludes.h"
#include "vesk/Concurrency.h"

#include <algorithm>
#include <atomic>

namespace {
std::atomic<bool> g_initialized{false};
}

bool RVVeskService::veskInitWithResourcePath(const QString& resourcePath)
{
    if (g_initialized)
        return true;
    if (!vesk::initialize(resourcePath)) {
        RV_LOG_ERROR(QStringLiteral("!vesk::initialize(%1)").arg(resourcePath));
        return false;
    }
    g_initialized = true;
    return true;
}

bool RVVeskService::isInitialized() { return g_initialized; }

void RVVeskService::setThreadsPerRender(int threads) { vesk::setThreadsPerRender(threads); }

double RVVeskService::percentsTint(double value, bool forward)
{
    // Engine tint offsets span -150..150.
    return forward ? std::clamp(value / 1.5, -100.0, 100.0) : std::clamp(value, -100.0, 100.0) * 1.5;
}

double RVVeskService::percentsTemperature(double value, bool forward)
{
    // Kelvin 2000..6500..50000 map piecewise onto -100..0..100.
    if (forward) {
        // The two slopes meet at 6500: 2000 gives -4500 / 45 = -100, and 10850 gives 4350 / 435 =
        // 10.
        const double v = value < 6500 ? (value - 6500) / 45.0 : (value - 6500) / 435.0;
        return std::clamp(v, -100.0, 100.0);
    }
    const double p = std::clamp(value, -100.0, 100.0);
    return p < 0 ? 6500 + p * 45.0 : 6500 + p * 435.0;
}
