#pragma once
// The hardware-console link: a TCP service the console's software connects to, on the loopback
// interface only (the console's software runs on this machine; nothing from the network may drive
// the editor). Received text is cut into messages at the terminator, each executed through the
// current document's reaction in order; the console is told the current mode when it connects and
// whenever it changes. Every connection's unterminated text is capped, a message longer than the
// cap is dropped, and when the configuration sets a token a message must carry it as "token".
// A connection silent for longer than the idle time is closed, and when every slot is taken the
// longest-silent one makes room for a new client, so idle clients never lock the console out.
#include "RVKeyboardConfiguration.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <memory>

class RVOneShotTimer;

class QTcpServer;
class QTcpSocket;
class RVUIReactionProtocol;

class RVKeyboardPluginControllerDelegate {
public:
    virtual ~RVKeyboardPluginControllerDelegate() = default;
    virtual std::shared_ptr<RVUIReactionProtocol> currentReactionForPluginController() = 0;
    virtual std::uint64_t currentModeForPluginController() = 0;
};

class RVKeyboardPluginController : public QObject {
    Q_OBJECT
public:
    // Separates messages in the received text.
    static const QByteArray RVTCPDefaultMessageTerminator;
    // At most this many connections at once.
    static constexpr int kMaximumConnections = 16;
    // A connection that sends nothing for this long is closed: a console's software that stopped
    // without closing holds no slot for ever, and one that is merely idle connects again.
    static constexpr double kIdleTimeoutSeconds = 5 * 60;
    // The one controller of the process; null for the whole run when the link is not enabled.
    static RVKeyboardPluginController* sharedKeyboardPluginController();
    // Null when the configuration does not enable the link or the port cannot be taken.
    static std::unique_ptr<RVKeyboardPluginController> makeWithKeyboardConfiguration(const RVKeyboardConfiguration& configuration);
    static std::unique_ptr<RVKeyboardPluginController> makeWithConfiguration(const QVariantMap& configuration);
    ~RVKeyboardPluginController() override;

    void setDelegate(RVKeyboardPluginControllerDelegate* delegate) { m_delegate = delegate; }
    RVKeyboardPluginControllerDelegate* delegate() const { return m_delegate; }
    // Sends the mode's message to every connected console; nothing for a mode without one.
    void updateMode(std::uint64_t mode);
    QTcpServer* tcpServer() const { return m_server; }
    // Seconds of silence after which a connection is closed (shorter in tests).
    void setIdleTimeout(double seconds) { m_idleTimeout = seconds; }
    double idleTimeout() const { return m_idleTimeout; }
    int connectionCount() const { return int(m_connections.size()); }

    // Server callbacks (public for tests).
    void serverDidReceiveString(const QString& text, QTcpSocket* connection);
    void serverDidConnect(QTcpSocket* connection);

private:
    // One client: its unterminated text, whether it showed the token, when it was last heard.
    struct Connection {
        QByteArray pending;
        bool authorized = false;
        double lastHeard = 0;
        std::shared_ptr<RVOneShotTimer> idle;
    };

    explicit RVKeyboardPluginController(RVKeyboardConfiguration configuration);
    bool start();
    void accept(QTcpSocket* socket);
    void heard(QTcpSocket* socket);
    // Forgets and closes the connection.
    void drop(QTcpSocket* socket, const QString& why);
    void readFrom(QTcpSocket* socket);
    bool acceptsMessage(const QString& piece, QTcpSocket* connection);
    void sendData(const QByteArray& data);

    RVKeyboardConfiguration m_configuration;
    QTcpServer* m_server = nullptr;
    QHash<QTcpSocket*, Connection> m_connections;
    double m_idleTimeout = kIdleTimeoutSeconds;
    RVKeyboardPluginControllerDelegate* m_delegate = nullptr;
};
