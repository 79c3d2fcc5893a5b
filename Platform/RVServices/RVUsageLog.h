#pragma once
// Where usage events go: one JSON object a line appended to "Usage/events.log" in the shared
// container. Nothing leaves the machine.
#include <QString>
#include <QVariantMap>

namespace RVUsageLog {

QString filePath();
// The user's consent: the user default "RVUsageStatisticsAllowed" (registered YES by the bundle's
// defaults). Without it nothing is written.
inline const QString kConsentKey = QStringLiteral("RVUsageStatisticsAllowed");
bool isAllowed();
// Adds "time" and "kind" to `fields` and appends the line. False when the file cannot be written or
// the user has not consented.
bool append(const QString& kind, const QVariantMap& fields);

} // namespace RVUsageLog
