/*
 * Appends usage events to a log file as compact JSON, one object per line. Each append checks
 * consent first, then builds the record, and only then takes the lock and touches the disk. The
 * file is opened and closed for each event, so no handle is kept.
 */
#include "RVServices/RVUsageLog.h"

#include "RVFoundation/RVUserDefaults.h"

#include "RVFoundation/RVSharedContainer.h"
#include "RVFoundation/RVLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <mutex>

namespace RVUsageLog {

QString filePath()
{
    return RVSharedContainer::containerDirectory() + QStringLiteral("/Usage/events.log");
}

bool isAllowed()
{
    const QVariant consent = RVUserDefaults::standard().value(kConsentKey);
    // A consent value that was never set counts as a yes; only a stored value that converts to
    // false refuses.
    return !consent.isValid() || consent.toBool();
}

bool append(const QString& kind, const QVariantMap& fields)
{
    if (!isAllowed())
        return false;
    QVariantMap record = fields;
    // Inserted after the caller's fields, so these two replace any of the same name.
    record.insert(QStringLiteral("kind"), kind);
    record.insert(QStringLiteral("time"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    const QByteArray line = QJsonDocument(QJsonObject::fromVariantMap(record)).toJson(QJsonDocument::Compact) + '\n';

    // Shared by all callers in this process, so lines from different threads cannot mix.
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    const QString path = filePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::Append) || file.write(line) != line.size()) {
        RV_LOG_WARNING(QStringLiteral("cannot record a usage event in %1: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

} // namespace RVUsageLog
