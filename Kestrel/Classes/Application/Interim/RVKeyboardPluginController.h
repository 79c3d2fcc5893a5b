#pragma once
// The hardware-console link: a TCP service the console's software connects to. Enabled only when
// the bundle's "TCPKeyboardPluginConfiguration" names a non-zero "kServicePort". It listens on the
// loopback interface only: the console's software runs on the same machine, and nothing from the
// network may drive the editor. A stand-in: it has no mode table and sends the console nothing.
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <memory>

class QTcpServer;
class QTcpSocket;

class RVKeyboardPluginControllerDelegate {
public:
    virtual ~RVKeyboardPluginControllerDelegate() = default;
    virtual std::uint64_t currentModeForPluginController() = 0;
};

class RVKeyboardPluginController : public QObject {
    Q_OBJECT
public:
    // The one controller of the process; null for the whole run when the link is not enabled.
    static RVKeyboardPluginController* sharedKeyboardPluginController();
    // Made from a configuration dictionary; null when it does not enable the link or the port is taken.
    static std::unique_ptr<RVKeyboardPluginController> makeWithConfiguration(const QVariantMap& configuration);
    ~RVKeyboardPluginController() override;

    void setDelegate(RVKeyboardPluginControllerDelegate* delegate) { m_delegate = delegate; }
    RVKeyboardPluginControllerDelegate* delegate() const { return m_delegate; }
    void updateMode(std::uint64_t mode);
    QTcpServer* tcpServer() const { return m_server; }

private:
    RVKeyboardPluginController();
    bool start(quint16 port);

    QTcpServer* m_server = nullptr;
    QPointer<QTcpSocket> m_connection;
    RVKeyboardPluginControllerDelegate* m_delegate = nullptr;
};
