/*
 * Builds the launch events and passes usage data to RVAnalytics. The events from RVAppLaunchAction
 * are only returned, and go out when the caller fires them; the hardware report and the plug-in
 * statistics are sent by the call itself.
 */
#include "RVUsageEvents.h"

#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVUserDefaults.h"

void RVUsageEvent::fire() const
{
    // An event with an empty action is dropped without a log entry.
    if (!action().isEmpty())
        RVAnalytics::send(*this);
}

namespace RVTrackedAppLaunchMode {
QString asStandalone() { return QStringLiteral("as Standalone"); }
QString asPluginLightroom() { return QStringLiteral("as Plugin - Lightroom"); }
QString asPluginPhotoshop() { return QStringLiteral("as Plugin - Photoshop"); }
QString asPluginAperture() { return QStringLiteral("as Plugin - Aperture"); }
QString asPluginPhotoshopElements() { return QStringLiteral("PSElementsPlugin"); }
} // namespace RVTrackedAppLaunchMode

namespace RVAppLaunchAction {
static const QString kLaunchKey = QStringLiteral("Load IS_At Launch_App Launched");
RVUsageEvent standaloneExecution() { return {kLaunchKey, RVTrackedAppLaunchMode::asStandalone()}; }
RVUsageEvent executedAsPluginNamed(const QString& label) { return {kLaunchKey, label}; }
} // namespace RVAppLaunchAction

namespace RVHardwareAction {
void fireHardware()
{
    if (RVUserDefaults::standard().boolForKey(QStringLiteral("AnalyticsHardware")))
        return;
    // The handler ignores its result, so nothing here logs or repeats a report that did not go
    // through.
    RVAnalytics::sendHardwareWithCompletionHandler([](bool) {});
}
} // namespace RVHardwareAction

namespace RVLaunchStatistics {
void openedAsPlugin(int number)
{
    // Sent directly rather than through fire(): the number always gives a non-empty text, 92
    // becoming "92".
    RVAnalytics::send(RVUsageEvent(QStringLiteral("Opened As Plugin"), QString::number(number)));
}
} // namespace RVLaunchStatistics
