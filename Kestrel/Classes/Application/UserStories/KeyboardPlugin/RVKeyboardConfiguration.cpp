/*
 * Turns the link's property list into a checked set of values. fromDictionary reads the keys and
 * bounds the numbers; bundleConfiguration runs it once on the bundle's file, lets the environment
 * move the port, and keeps the result for the whole run.
 */
#include "RVKeyboardConfiguration.h"

#include "RVFoundation/RVBundle.h"
#include "RVFoundation/RVPropertyList.h"

#include <QtGlobal>

#include <algorithm>

RVKeyboardConfiguration RVKeyboardConfiguration::fromDictionary(const QVariantMap& d)
{
    RVKeyboardConfiguration c;
    c.serviceType = d.value(QStringLiteral("kServiceType")).toString();
    c.serviceName = d.value(QStringLiteral("kServiceName")).toString();
    c.serviceDomain = d.value(QStringLiteral("kServiceDomain")).toString();
    const qint64 port = d.value(QStringLiteral("kServicePort")).toLongLong();
    // A missing, unreadable or negative port becomes 0, which isPluginEnable reads as off. One
    // above 65535, say 70000, is kept here and refused there.
    c.servicePort = port > 0 ? std::uint64_t(port) : 0;
    c.token = d.value(QStringLiteral("kServiceToken")).toString();
    c.advertise = d.value(QStringLiteral("kServiceAdvertise")).toBool();
    const qint64 cap = d.value(QStringLiteral("kMaximumMessageSize")).toLongLong();
    // Without a positive value the 64 KiB default stays. Larger requests stop at 1 MiB: 5000000
    // becomes 1048576.
    if (cap > 0)
        c.maximumMessageSize = std::min<qint64>(cap, 1024 * 1024);
    return c;
}

const RVKeyboardConfiguration& RVKeyboardConfiguration::bundleConfiguration()
{
    static const RVKeyboardConfiguration configuration = [] {
        const QString path = RVBundle::pathForResource(QStringLiteral("TCPKeyboardPluginConfiguration"), QStringLiteral("plist"));
        RVKeyboardConfiguration c = fromDictionary(path.isEmpty() ? QVariantMap() : RVPropertyList::readDictionary(path));
        // Another port for this run (a second editor, a test); only a port number is taken.
        if (c.isPluginEnable() && qEnvironmentVariableIsSet("RV_KEYBOARD_PLUGIN_PORT")) {
            bool ok = false;
            const uint port = qEnvironmentVariable("RV_KEYBOARD_PLUGIN_PORT").toUInt(&ok);
            if (ok && port > 0 && port <= 65535)
                c.servicePort = port;
        }
        return c;
    }();
    return configuration;
}
