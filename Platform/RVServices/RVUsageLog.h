#pragma once
// Where usage events go: one JSON object a line appended to "Usage/events.log" in the shared
// container. Nothing leaves the machine.
#include <QString>
#include <QVariantMap>

namespace RVUsageLog {

QString filePath();
// Adds "time" and "kind" to `fields` and appends the line. False when the file cannot be written.
bool append(const QString& kind, const QVariantMap& fields);

} // namespace RVUsageLog
