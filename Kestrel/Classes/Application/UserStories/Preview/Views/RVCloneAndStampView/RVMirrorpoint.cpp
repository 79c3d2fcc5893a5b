/*
 * Runs the helper as a child process and talks to it over a local socket, one text line per
 * request and one per answer, blocking the caller meanwhile. start() launches the process, and its
 * announcement on standard output leads to connectToHelper(), which replays the stored values.
 * After that each setter stores a changed value and passes it on through request(). A failed
 * request or the end of the process leads to dropConnection(), which tells the handler; the stored
 * values stay.
 */
#include "RVMirrorpoint.h"

#include "MirrorpointLink.h"

#include "RVFoundation/RVLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QLocalSocket>
#include <QPointer>
#include <QProcess>

QString RVMirrorpoint::defaultExecutable()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Mirrorpoint"));
}

RVMirrorpoint::RVMirrorpoint(const QString& executable) { start(executable); }

namespace {
// Helpers whose clients went: each is freed when it ends, or with the application at the latest
// (the helper ends with the editor anyway).
QList<QPointer<QProcess>>& releasedHelpers()
{
    static QList<QPointer<QProcess>> helpers;
    return helpers;
}

void freeReleasedHelpers()
{
    // An entry whose process has already deleted itself reads as null, and deleting null does
    // nothing.
    for (const QPointer<QProcess>& helper : std::as_const(releasedHelpers()))
        delete helper.data();
    releasedHelpers().clear();
}
} // namespace

RVMirrorpoint::~RVMirrorpoint()
{
    // Has to come before the socket is deleted, and blocks until the answer or a timeout. On a
    // timeout the connection handler is still called, with false, from inside this destructor.
    if (isConnected())
        request(QStringLiteral("terminate"));
    delete m_socket.data();
    if (m_process) {
        // The helper ends by itself (2 s after terminate, or with this process): let it go.
        m_process->disconnect();
        m_process->closeReadChannel(QProcess::StandardOutput);
        m_process->setParent(nullptr);
        QProcess* process = m_process;
        // The handlers set in start() capture this and are disconnected by now, so the process
        // gets its own way to free itself.
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        // An ended process sends no further finished signal, so nothing would trigger the deletion
        // connected above.
        if (process->state() == QProcess::NotRunning) {
            process->deleteLater();
        } else {
            static const bool freedAtExit = [] {
                qAddPostRoutine(&freeReleasedHelpers);
                return true;
            }();
            (void)freedAtExit;
            releasedHelpers().append(process);
        }
    }
}

void RVMirrorpoint::start(const QString& executable)
{
    const QFileInfo file(executable);
    if (executable.isEmpty() || !file.isFile() || !file.isExecutable()) {
        RV_LOG_INFO(QStringLiteral("Mirrorpoint: no helper at %1; the canvas draws the twin cursor").arg(executable));
        return;
    }
    auto* process = new QProcess;
    process->setProgram(file.absoluteFilePath());
    process->setArguments({MirrorpointLink::kParentPidOption, QString::number(QCoreApplication::applicationPid())});
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(process, &QProcess::readyReadStandardOutput, process, [this, process] {
        // One signal can bring several lines, and a half-received line waits for the next signal.
        while (process->canReadLine())
            announcementReceived(QString::fromUtf8(process->readLine(256)));
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [this, process](QProcess::ProcessError error) {
        // Other errors pass here; a crash also ends the process, which the finished handler below
        // deals with.
        if (error != QProcess::FailedToStart)
            return;
        // Counts as missing: no helper, no connection.
        RV_LOG_INFO(QStringLiteral("Mirrorpoint: the helper cannot be started: %1").arg(process->errorString()));
        dropConnection();
        // The process is still emitting this signal, so it must not be deleted on the spot.
        process->deleteLater();
        m_process = nullptr;
    });
    QObject::connect(process, &QProcess::finished, process, [this] { dropConnection(); });
    m_process = process;
    process->start(QIODevice::ReadOnly);
    // A helper that cannot be launched counts as missing. Its error handler may already have let
    // it go while it was waited for.
    if (m_process && !m_process->waitForStarted(kMessageTimeoutMs) && m_process) {
        RV_LOG_INFO(QStringLiteral("Mirrorpoint: the helper cannot be started: %1").arg(process->errorString()));
        // Without this, deleting a process that is still starting could call back into the
        // handlers above.
        m_process->disconnect();
        delete m_process.data();
    }
}

bool RVMirrorpoint::isConnected() const { return m_socket && m_socket->state() == QLocalSocket::ConnectedState; }

qint64 RVMirrorpoint::helperPid() const { return m_process ? m_process->processId() : 0; }

void RVMirrorpoint::announcementReceived(const QString& line)
{
    const MirrorpointLink::Request r = MirrorpointLink::parseRequest(line);
    // Another helper's announcement (another window's) names another process.
    if (r.name != MirrorpointLink::kAnnouncement || !m_process || r.argument != QString::number(m_process->processId()))
        return;
    if (!isConnected())
        connectToHelper();
}

void RVMirrorpoint::connectToHelper()
{
    auto* socket = new QLocalSocket;
    socket->setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    socket->connectToServer(MirrorpointLink::serverName(helperPid()));
    if (!socket->waitForConnected(kMessageTimeoutMs)) {
        RV_LOG_INFO(QStringLiteral("Mirrorpoint: cannot connect to the helper: %1").arg(socket->errorString()));
        delete socket;
        return;
    }
    // Set before the sends, as request() works on m_socket. If one send fails, m_socket is cleared
    // and the rest return at once.
    m_socket = socket;
    // What was set before the link existed takes effect now, in this order.
    send(QStringLiteral("setParentPid %1").arg(QCoreApplication::applicationPid()));
    send(QStringLiteral("setHidden ") + MirrorpointLink::boolText(m_hidden));
    send(QStringLiteral("setOffset ") + MirrorpointLink::pointText(m_offset));
    send(QStringLiteral("setFrozen ") + MirrorpointLink::boolText(m_frozen));
    send(QStringLiteral("setFrozenPosition ") + MirrorpointLink::pointText(m_frozenPosition));
    // A failed send has already called the handler with false, so it can hear false without an
    // earlier true.
    if (!isConnected())
        return;
    RV_LOG_INFO(QStringLiteral("Mirrorpoint: connected to the helper %1").arg(helperPid()));
    if (m_connectionHandler)
        m_connectionHandler(true);
}

// The line must hold no newline, since that ends a request. An empty answer comes back as an empty
// string, which is not the same as no value.
std::optional<QString> RVMirrorpoint::request(const QString& line)
{
    if (!isConnected())
        return std::nullopt;
    m_socket->write((line + QLatin1Char('\n')).toUtf8());
    if (!m_socket->waitForBytesWritten(kMessageTimeoutMs)) {
        dropConnection();
        return std::nullopt;
    }
    while (m_socket && !m_socket->canReadLine()) {
        if (!m_socket->waitForReadyRead(kMessageTimeoutMs)) {
            RV_LOG_INFO(QStringLiteral("Mirrorpoint: no answer to \"%1\"; the canvas draws the twin cursor").arg(line));
            // Answers carry no mark of their request, so a late one would be taken for the answer
            // to the next line. Dropping the link rules that out.
            dropConnection();
            return std::nullopt;
        }
    }
    if (!m_socket)
        return std::nullopt;
    return QString::fromUtf8(m_socket->readLine(256)).trimmed();
}

void RVMirrorpoint::send(const QString& line) { request(line); }

void RVMirrorpoint::dropConnection()
{
    if (!m_socket)
        return;
    QLocalSocket* socket = m_socket;
    // Cleared first, so isConnected() is already false while abort() and the handler run, and a
    // nested call returns at the test above.
    m_socket = nullptr;
    socket->abort();
    socket->deleteLater();
    if (m_connectionHandler)
        m_connectionHandler(false);
}

void RVMirrorpoint::setHidden(bool hidden)
{
    if (hidden == m_hidden)
        return;
    // Stored before sending, so the value survives a missing or failing link and connectToHelper()
    // can replay it.
    m_hidden = hidden;
    send(QStringLiteral("setHidden ") + MirrorpointLink::boolText(hidden));
}

void RVMirrorpoint::setOffset(QPointF offset)
{
    // QPointF compares approximately, so a tiny change is neither stored nor sent.
    if (offset == m_offset)
        return;
    m_offset = offset;
    send(QStringLiteral("setOffset ") + MirrorpointLink::pointText(offset));
}

void RVMirrorpoint::setFrozen(bool frozen)
{
    if (frozen == m_frozen)
        return;
    m_frozen = frozen;
    send(QStringLiteral("setFrozen ") + MirrorpointLink::boolText(frozen));
}

void RVMirrorpoint::setFrozenPosition(QPointF position)
{
    if (position == m_frozenPosition)
        return;
    m_frozenPosition = position;
    send(QStringLiteral("setFrozenPosition ") + MirrorpointLink::pointText(position));
}
