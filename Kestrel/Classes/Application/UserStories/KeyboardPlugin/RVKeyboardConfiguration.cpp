#include "RVKeyboardConfiguration.h"

#include "RVFoundation/RVBundle.h"
#include "RVFoundation/RVPropertyList.h"

#include <algorithm>

RVKeyboardConfiguration RVKeyboardConfiguration::fromDictionary(const QVariantMap& d)
{
    RVKeyboardConfiguration c;
    c.serviceType = d.value(QStringLiteral("kServiceType")).toString();
    c.serviceName = d.value(QStringLiteral("kServiceName")).toString();
    c.serviceDomain = d.value(QStringLiteral("kServiceDomain")).toString();
    const qint64 port = d.value(QStringLiteral("kServicePort")).toLongLong();
    c.servicePort = port > 0 ? std::uint64_t(port) : 0;
    c.token = d.value(QStringLiteral("kServiceToken")).toString();
    c.advertise = d.value(QStringLiteral("kServiceAdvertise")).toBool();
    const qint64 cap = d.value(QStringLiteral("kMaximumMessageSize")).toLongLong();
    if (cap > 0)
        c.maximumMessageSize = std::min<qint64>(cap, 1024 * 1024);
    return c;
}

const RVKeyboardConfiguration& RVKeyboardConfiguration::bundleConfiguration()
{
    static const RVKeyboardConfiguration configuration = [] {
        const QString path = RVBundle::pathForResource(QStringLiteral("TCPKeyboardPluginConfiguration"), QStringLiteral("plist"));
        return fromDictionary(path.isEmpty() ? QVariantMap() : RVPropertyList::readDictionary(path));
    }();
    return configuration;
}
