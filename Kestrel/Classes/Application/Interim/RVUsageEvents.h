#pragma once
// Usage events of the launch: which way the editor was started, and the hardware report, sent
// through the services framework's analytics. The usage-events issue brings the full set.
#include "RVServices/RVAnalytics.h"

#include <QString>

class RVUsageEvent : public RVUserTracking {
public:
    RVUsageEvent() = default;
    RVUsageEvent(QString key, QString label) : m_key(std::move(key)), m_label(std::move(label)) {}
    QString displayName() const override { return m_key; }
    QString screen() const override { return {}; }
    QString category() const override { return {}; }
    QString action() const override { return m_key; }
    QString label() const override { return m_label; }
    void fire() const;
private:
    QString m_key;
    QString m_label;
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
