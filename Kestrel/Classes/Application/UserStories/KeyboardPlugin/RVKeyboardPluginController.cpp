#include "RVKeyboardPluginController.h"

#include "RVLoopbackPeer.h"
#include "RVPluginCommand.h"
#include "RVPluginModeModel.h"

#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVScheduler.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

// Compares in time that does not depend on where the texts differ.
bool sameSecret(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    // Gathers the differing bits of every byte pair without leaving the loop early; the result is
    // zero only when all bytes match.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace

const QByteArray RVKeyboardPluginController::RVTCPDefaultMessageTerminator = QByteArrayLiteral("\r\n");

// The server is a child of this object, so Qt deletes it along with the controller.
RVKeyboardPluginController::RVKeyboardPluginController(RVKeyboardConfiguration configuration)
    : m_configuration(std::move(configuration)), m_server(new QTcpServer(this))
{
}

RVKeyboardPluginController::~RVKeyboardPluginController() = default;

RVKeyboardPluginController* RVKeyboardPluginController::sharedKeyboardPluginController()
{
    // release() gives up ownership on purpose: the controller lives until the process ends and no
    // destructor runs during static teardown. A null result is kept too, so a port that was taken
    // is not tried again.
    static RVKeyboardPluginController* shared =
        makeWithKeyboardConfiguration(RVKeyboardConfiguration::bundleConfiguration()).release();
    return shared;
}

std::unique_ptr<RVKeyboardPluginController> RVKeyboardPluginController::makeWithConfiguration(const QVariantMap& configuration)
{
    return makeWithKeyboardConfiguration(RVKeyboardConfiguration::fromDictionary(configuration));
}

std::unique_ptr<RVKeyboardPluginController>
RVKeyboardPluginController::makeWithKeyboardConfiguration(const RVKeyboardConfiguration& configuration)
{
    if (!configuration.isPluginEnable())
        return nullptr;
    // The constructor is private, which rules out std::make_unique here.
    std::unique_ptr<RVKeyboardPluginController> controller(new RVKeyboardPluginController(configuration));
    if (!controller->start())
        return nullptr;
    return controller;
}

bool RVKeyboardPluginController::start()
{
    // The cast loses nothing: the factory has already limited the port to 1..65535 through
    // isPluginEnable.
    const auto port = quint16(m_configuration.servicePort);
    if (!m_server->listen(QHostAddress::LocalHost, port)) {
        RV_LOG_ERROR(QStringLiteral("Server didFailWithError : %1").arg(m_server->errorString()));
        return false;
    }
    RV_LOG_INFO(QStringLiteral("console link listening on 127.0.0.1:%1").arg(m_server->serverPort()));
    if (m_configuration.advertise)
        RV_LOG_WARNING(QStringLiteral("the console link is not advertised: no service discovery is built in"));
    // One signal may stand for several waiting clients, so the queue is emptied each time.
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server->nextPendingConnection())
            accept(socket);
    });
    return true;
}

void RVKeyboardPluginController::accept(QTcpSocket* socket)
{
    // Only the user running the editor may drive it, as a local socket's peer check allows.
    if (!RVLoopbackPeer::isThisUser(*socket)) {
        RV_LOG_WARNING(QStringLiteral("console connection from port %1 refused: not this user's").arg(socket->peerPort()));
        socket->abort();
        socket->deleteLater();
        return;
    }
    if (m_connections.size() >= kMaximumConnections) {
        // The longest-silent client makes room: a new console is never locked out.
        QTcpSocket* quietest = nullptr;
        // Finds the smallest lastHeard by a linear scan, which is cheap with at most
        // kMaximumConnections entries. With times 40, 12 and 30 the client heard at 12 is dropped.
        for (auto it = m_connections.cbegin(); it != m_connections.cend(); ++it)
            if (!quietest || it.value().lastHeard < m_connections.value(quietest).lastHeard)
                quietest = it.key();
        drop(quietest, QStringLiteral("to make room for a new one"));
    }
    Connection connection;
    // With no token configured a client counts as authorized at once; otherwise acceptsMessage
    // sets this when the first valid token arrives.
    connection.authorized = m_configuration.token.isEmpty();
    connection.idle = std::make_shared<RVOneShotTimer>();
    // The entry must exist before heard and serverDidConnect run: heard returns without starting
    // the idle timer for a socket it cannot find.
    m_connections.insert(socket, std::move(connection));
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        m_connections.remove(socket);
        // The socket is still emitting its signal here, so its deletion waits for the event loop.
        socket->deleteLater();
    });
    RV_LOG_DEBUG(QStringLiteral("console connected from port %1").arg(socket->peerPort()));
    heard(socket);
    serverDidConnect(socket);
}

// Notes the time for the choice of the longest-silent client and starts the idle countdown again.
// It runs on connecting and on every read, even when the bytes do not yet make a whole message.
void RVKeyboardPluginController::heard(QTcpSocket* socket)
{
    auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    it->lastHeard = RVScheduler::main().now();
    // The guard turns null when the socket is deleted, so a late timer call finds nothing to drop.
    QPointer<QTcpSocket> guard(socket);
    it->idle->arm(m_idleTimeout, [this, guard] {
        if (guard)
            drop(guard.data(), QStringLiteral("after %1 s of silence").arg(m_idleTimeout));
    });
}

void RVKeyboardPluginController::drop(QTcpSocket* socket, const QString& why)
{
    // A socket already removed from the table is left alone, which makes a repeated call harmless.
    if (!socket || !m_connections.contains(socket))
        return;
    RV_LOG_INFO(QStringLiteral("console connection from port %1 closed %2").arg(socket->peerPort()).arg(why));
    // Its idle timer goes with it (also when that timer is the caller: the call is the scheduler's).
    m_connections.remove(socket);
    // Must come before abort(): that emits disconnected, whose handler would otherwise repeat the
    // clean-up done here.
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void RVKeyboardPluginController::readFrom(QTcpSocket* socket)
{
    auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    heard(socket);
    QByteArray& buffer = it->pending;
    buffer.append(socket->readAll());
    // Whole messages go on; what follows the last terminator waits for the rest.
    const qsizetype end = buffer.lastIndexOf(RVTCPDefaultMessageTerminator);
    QByteArray complete;
    if (end >= 0) {
        // The cut includes the terminator. For AB\r\nCD, end is 2, so four bytes go to complete
        // and CD stays in the buffer.
        complete = buffer.left(end + RVTCPDefaultMessageTerminator.size());
        buffer.remove(0, end + RVTCPDefaultMessageTerminator.size());
    }
    // Only the unfinished text is measured here; finished messages are measured one by one in
    // acceptsMessage.
    if (buffer.size() > m_configuration.maximumMessageSize) {
        RV_LOG_WARNING(QStringLiteral("console message longer than %1 bytes dropped").arg(m_configuration.maximumMessageSize));
        buffer.clear();
    }
    // Text is decoded only after the cut, so a UTF-8 character split between two reads is joined
    // again first. complete is a separate copy, and the buffer inside the table is not touched
    // once commands run.
    if (!complete.isEmpty())
        serverDidReceiveString(QString::fromUtf8(complete), socket);
}

// Decides whether one message may be executed. When a token is set each message is checked for it,
// also on a connection that is already authorized.
bool RVKeyboardPluginController::acceptsMessage(const QString& piece, QTcpSocket* connection)
{
    if (piece.toUtf8().size() > m_configuration.maximumMessageSize)
        return false;
    if (m_configuration.token.isEmpty())
        return true;
    // Text that is not a JSON object gives an empty object here, hence an empty token, which
    // cannot equal the configured one.
    const QJsonObject object = QJsonDocument::fromJson(piece.toUtf8()).object();
    if (!sameSecret(object.value(QStringLiteral("token")).toString().toUtf8(), m_configuration.token.toUtf8()))
        return false;
    // The first valid token opens the connection for mode messages. The current mode is sent right
    // away, because the greeting in serverDidConnect skips clients not yet authorized; updateMode
    // sends it to the other authorized clients as well.
    if (connection && m_connections.contains(connection) && !m_connections.value(connection).authorized) {
        m_connections[connection].authorized = true;
        if (m_delegate)
            updateMode(m_delegate->currentModeForPluginController());
    }
    return true;
}

void RVKeyboardPluginController::serverDidReceiveString(const QString& text, QTcpSocket* connection)
{
    if (!m_delegate)
        return;
    const QString terminator = QString::fromUtf8(RVTCPDefaultMessageTerminator);
    // Trim the terminator's characters from both ends, then split at the whole terminator.
    qsizetype from = 0, to = text.size();
    while (from < to && terminator.contains(text[from]))
        ++from;
    while (to > from && terminator.contains(text[to - 1]))
        --to;
    // For \r\nA\r\nB\r\n the trimmed text is A\r\nB, giving the pieces A and B. A doubled
    // terminator in the middle leaves an empty piece, which the loop skips.
    const QStringList pieces = text.mid(from, to - from).split(terminator);
    for (const QString& piece : pieces) {
        if (piece.trimmed().isEmpty() || !acceptsMessage(piece, connection))
            continue;
        // The reaction is asked for again with each message, since the command before it may have
        // changed what the delegate returns.
        if (auto command = RVPluginCommand::commandFromJSON(piece, m_delegate->currentReactionForPluginController())) {
            RV_LOG_DEBUG(QStringLiteral("console message %1 %2").arg(command->type(), command->name()));
            command->executeCommand();
        }
        // Executing a command can clear the delegate, and the next round would call through it.
        if (!m_delegate)
            return;
    }
}

void RVKeyboardPluginController::serverDidConnect(QTcpSocket* connection)
{
    if (!m_delegate)
        return;
    // The mode of the moment of connecting, told a little later.
    const std::uint64_t mode = m_delegate->currentModeForPluginController();
    QPointer<QTcpSocket> socket(connection);
    QPointer<RVKeyboardPluginController> self(this);
    RVScheduler::main().after(0.1, [self, socket, mode] {
        // The client may have gone during the delay. value() then returns a default Connection,
        // whose authorized is false, so nothing is written.
        if (!self || !socket || !self->m_connections.value(socket.data()).authorized)
            return;
        if (auto message = RVPluginModeModel::pluginModeFromModeType(mode))
            socket->write(message->jsonData() + RVTCPDefaultMessageTerminator);
    });
}

void RVKeyboardPluginController::updateMode(std::uint64_t mode)
{
    if (auto message = RVPluginModeModel::pluginModeFromModeType(mode)) {
        RV_LOG_DEBUG(QStringLiteral("console mode message %1").arg(message->json()));
        sendData(message->jsonData() + RVTCPDefaultMessageTerminator);
    }
}

void RVKeyboardPluginController::sendData(const QByteArray& data)
{
    // Clients that have not shown the token are passed over, so they do not learn the mode.
    for (auto it = m_connections.cbegin(); it != m_connections.cend(); ++it)
        if (it.value().authorized)
            it.key()->write(data);
}
