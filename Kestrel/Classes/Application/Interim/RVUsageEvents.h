#pragma once
// Usage events of the launch: which way the editor was started, and the hardware report, sent
// through the services framework's analytics; a stand-in for the full set of events.
#include "RVServices/RVAnalytics.h"

#include <QString>

class RVUsageEvent : public RVNamedUserTracking {
public:
    using RVNamedUserTracking::RVNamedUserTracking;
    void fire() const;
};

namespace RVTrackedAppLaunchMode {
QString asStandalone();
QString asPluginLightroom();
QString asPluginPhotoshop();
QString asPluginAperture();
QString asPluginPhotoshopElements();
} // namespace RVTrackedAppLaunchMode

namespace RVAppLaunchAction {
RVUsageEvent standaloneExecution();
RVUsageEvent executedAsPluginNamed(const QString& label);
} // namespace RVAppLaunchAction

namespace RVHardwareAction {
// Sends the machine's description, unless the user default "AnalyticsHardware" is on.
void fireHardware();
} // namespace RVHardwareAction

// The statistics number of a launch by a host (92 to 95).
namespace RVLaunchStatistics {
void openedAsPlugin(int number);
} // namespace RVLaunchStatistics
