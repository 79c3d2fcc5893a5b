/*
 * Opens a TCP listener on the loopback interface when the configuration names a usable port, and
 * keeps the connection accepted last. The shared accessor loads the bundle's property list and
 * passes it to makeWithConfiguration, which hands out a controller only after start has succeeded.
 */
#include "RVKeyboardPluginController.h"

#include "RVFoundation/RVBundle.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVPropertyList.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

RVKeyboardPluginController::RVKeyboardPluginController() : m_server(new QTcpServer(this)) {}

RVKeyboardPluginController::~RVKeyboardPluginController() = default;

RVKeyboardPluginController* RVKeyboardPluginController::sharedKeyboardPluginController()
{
    // The initializer runs at the first call only, so a null result is kept too; release() gives
    // up ownership, and the controller stays until the process ends.
    static RVKeyboardPluginController* shared = [] {
        const QString path = RVBundle::pathForResource(QStringLiteral("TCPKeyboardPluginConfiguration"), QStringLiteral("plist"));
        return makeWithConfiguration(path.isEmpty() ? QVariantMap() : RVPropertyList::readDictionary(path)).release();
    }();
    return shared;
}

std::unique_ptr<RVKeyboardPluginController> RVKeyboardPluginController::makeWithConfiguration(const QVariantMap& configuration)
{
    // A missing or non-numeric value converts to 0 and is refused. The range is checked before the
    // cast, as quint16 would turn 65537 into port 1.
    const qint64 port = configuration.value(QStringLiteral("kServicePort")).toLongLong();
    if (port <= 0 || port > 65535)
        return nullptr;
    std::unique_ptr<RVKeyboardPluginController> controller(new RVKeyboardPluginController);
    if (!controller->start(quint16(port)))
        return nullptr;
    return controller;
}

bool RVKeyboardPluginController::start(quint16 port)
{
    if (!m_server->listen(QHostAddress::LocalHost, port)) {
        RV_LOG_ERROR(QStringLiteral("the console link cannot listen on port %1: %2").arg(port).arg(m_server->errorString()));
        return false;
    }
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            // One console at a time: a newer connection replaces the older one.
            if (m_connection)
                m_connection->deleteLater();
            // A QPointer, so it reads null again once a disconnected socket has been deleted.
            m_connection = socket;
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    return true;
}

void RVKeyboardPluginController::updateMode(std::uint64_t mode)
{
    // Without a command table there is no mode message to send.
    Q_UNUSED(mode);
}
