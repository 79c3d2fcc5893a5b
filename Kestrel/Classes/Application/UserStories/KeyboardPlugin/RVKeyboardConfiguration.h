#pragma once
// The settings of the hardware console link, from the bundle's "TCPKeyboardPluginConfiguration":
// the service type, name and domain, the port (0 or missing: no link), and the safety settings: a
// token the console must send with every message when one is set, whether the service is
// advertised on the local network, and the largest message accepted.
#include <QString>
#include <QVariantMap>

#include <cstdint>

struct RVKeyboardConfiguration {
    QString serviceType;
    QString serviceName;
    QString serviceDomain;
    std::uint64_t servicePort = 0;
    QString token;                       // empty: no token is asked
    bool advertise = false;              // never unless the file asks for it
    qint64 maximumMessageSize = 64 * 1024;

    bool isPluginEnable() const { return servicePort > 0 && servicePort <= 65535; }
    static RVKeyboardConfiguration fromDictionary(const QVariantMap& dictionary);
    // Read once from the bundle; the link is off when the file is missing. $RV_KEYBOARD_PLUGIN_PORT
    // moves an enabled link to another port.
    static const RVKeyboardConfiguration& bundleConfiguration();
};
