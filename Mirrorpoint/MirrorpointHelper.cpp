/*
 * Shows a small ring and cross that follows the mouse pointer, or rests at a frozen point, as told
 * by one-line text requests over a local socket. Requests pass from acceptConnections() through
 * serve() to handle(), whose setters store a value and then re-place, show or hide the window.
 * Nothing is shown until setParentPid() has named a running process, and the helper quits once
 * that process is gone.
 */
#include "MirrorpointHelper.h"

#include "MirrorpointLink.h"

#include <QCoreApplication>
#include <QCursor>
#include <QLocalSocket>
#include <QPainter>
#include <QRegion>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <unistd.h>

namespace {
// Odd, so that there is a middle pixel: 33 / 2 = 16 leaves 16 pixels on either side of it.
constexpr int kWindowSide = 33;

// Signal 0 delivers nothing and only tests for the process; EPERM means it exists but may not be
// signalled. Zero and negative numbers are refused first because kill() takes them for process
// groups.
bool processExists(qint64 pid)
{
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}
} // namespace

MirrorpointCursorWindow::MirrorpointCursorWindow()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput
                           | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("MirrorpointCursorWindow"));
    setWindowTitle(QStringLiteral("Mirrorpoint"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(kWindowSide, kWindowSide);
    // Without a compositor the translucent background is black: the window keeps only the
    // ring and the cross.
    const int c = kWindowSide / 2;
    // With c = 16 the outer ellipse covers pixels 4 to 28 and the hole 8 to 24, a band around the
    // radius of 10 that paintEvent() draws.
    QRegion shape = QRegion(c - 12, c - 12, 25, 25, QRegion::Ellipse).subtracted(QRegion(c - 8, c - 8, 17, 17, QRegion::Ellipse));
    shape += QRegion(c - 16, c - 1, 11, 3) + QRegion(c + 6, c - 1, 11, 3) + QRegion(c - 1, c - 16, 3, 11) + QRegion(c - 1, c + 6, 3, 11);
    setMask(shape);
}

void MirrorpointCursorWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF c(width() / 2.0, height() / 2.0);
    // The wide dark pen goes first and the narrow one over it, which leaves a dark edge of (3 -
    // 1.5) / 2 = 0.75 pixels on each side.
    for (const auto& [colour, pen] : {std::pair{QColor(0, 0, 0, 160), 3.0}, std::pair{QColor(253, 184, 65), 1.5}}) {
        painter.setPen(QPen(colour, pen));
        painter.drawEllipse(c, 10, 10);
        painter.drawLine(QPointF(c.x() - 15, c.y()), QPointF(c.x() - 5, c.y()));
        painter.drawLine(QPointF(c.x() + 5, c.y()), QPointF(c.x() + 15, c.y()));
        painter.drawLine(QPointF(c.x(), c.y() - 15), QPointF(c.x(), c.y() - 5));
        painter.drawLine(QPointF(c.x(), c.y() + 5), QPointF(c.x(), c.y() + 15));
    }
}

MirrorpointHelper::MirrorpointHelper(QObject* parent) : QObject(parent), m_window(new MirrorpointCursorWindow), m_uid(::getuid())
{
    m_follow.setInterval(15);
    connect(&m_follow, &QTimer::timeout, this, [this] { adjustWindowPosition(); });
    m_parentWatch.setInterval(200);
    connect(&m_parentWatch, &QTimer::timeout, this, [this] { checkParent(); });
    connect(&m_server, &QLocalServer::newConnection, this, [this] { acceptConnections(); });
}

MirrorpointHelper::~MirrorpointHelper()
{
    m_server.close();
    // The window was made without a parent, so no other object deletes it.
    delete m_window.data();
}

bool MirrorpointHelper::listen()
{
    // Must be set before listen(). An abstract name leaves no socket file behind, but has no file
    // permissions either, hence the user check in acceptConnections().
    m_server.setSocketOptions(QLocalServer::AbstractNamespaceOption);
    return m_server.listen(MirrorpointLink::serverName(QCoreApplication::applicationPid()));
}

void MirrorpointHelper::acceptConnections()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        // Another user's process gets nothing, not even an answer.
        if (!MirrorpointLink::peerIsUser(int(socket->socketDescriptor()), m_uid)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { serve(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Bytes that came before readyRead was connected would raise no signal here, so they are
        // served at once.
        serve(socket);
    }
}

void MirrorpointHelper::serve(QLocalSocket* socket)
{
    // Only whole lines are taken; an unfinished one stays buffered until more data arrives.
    while (socket->canReadLine()) {
        const QString line = QString::fromUtf8(socket->readLine(4096));
        socket->write((handle(line) + QLatin1Char('\n')).toUtf8());
    }
    // A line longer than any request: the peer is not our editor.
    if (socket->bytesAvailable() > 4096)
        socket->abort();
}

// Getters answer with the value, setters with "ok"; an unknown name or an argument that doesn't
// parse gets "error" and changes nothing.
QString MirrorpointHelper::handle(const QString& line)
{
    using namespace MirrorpointLink;
    const Request r = parseRequest(line);
    const QString ok = QStringLiteral("ok"), error = QStringLiteral("error");
    if (r.name == QLatin1String("terminate")) {
        terminate();
        return ok;
    }
    if (r.name == QLatin1String("isHidden"))
        return boolText(m_hidden);
    if (r.name == QLatin1String("isFrozen"))
        return boolText(m_frozen);
    if (r.name == QLatin1String("parentPid"))
        return QString::number(m_parentPid);
    if (r.name == QLatin1String("offset"))
        return pointText(m_offset);
    if (r.name == QLatin1String("frozenPosition"))
        return pointText(m_frozenPosition);
    if (r.name == QLatin1String("setHidden") || r.name == QLatin1String("setFrozen")) {
        const std::optional<bool> value = parseBool(r.argument);
        if (!value)
            return error;
        r.name == QLatin1String("setHidden") ? setHidden(*value) : setFrozen(*value);
        return ok;
    }
    if (r.name == QLatin1String("setOffset") || r.name == QLatin1String("setFrozenPosition")) {
        const std::optional<QPointF> value = parsePoint(r.argument);
        if (!value)
            return error;
        r.name == QLatin1String("setOffset") ? setOffset(*value) : setFrozenPosition(*value);
        return ok;
    }
    if (r.name == QLatin1String("setParentPid")) {
        bool number = false;
        const qint64 pid = r.argument.toLongLong(&number);
        // Checked before the cast to pid_t in processExists(): with 32 bits, 4294967301 would turn
        // into process 5.
        if (!number || pid <= 0 || pid > std::numeric_limits<pid_t>::max())
            return error;
        setParentPid(pid);
        return ok;
    }
    return error;
}

void MirrorpointHelper::setHidden(bool hidden)
{
    if (hidden == m_hidden)
        return;
    m_hidden = hidden;
    adjustVisibility();
}

void MirrorpointHelper::setParentPid(qint64 pid)
{
    if (pid == m_parentPid)
        return;
    m_parentPid = pid;
    m_hasParent = processExists(pid);
    if (!m_hasParent) {
        // The editor has already gone.
        QCoreApplication::exit(0);
        return;
    }
    // The watch starts only after the process was found running; adjustVisibility() may now show
    // the window, unless it is hidden by request.
    m_parentWatch.start();
    adjustVisibility();
}

void MirrorpointHelper::setFrozen(bool frozen)
{
    if (frozen == m_frozen)
        return;
    m_frozen = frozen;
    // Moves the window even when it is hidden; adjustVisibility() then stops or restarts the
    // follow timer to suit the new state.
    adjustWindowPosition();
    adjustVisibility();
}

void MirrorpointHelper::setOffset(QPointF offset)
{
    if (offset == m_offset)
        return;
    m_offset = offset;
    adjustWindowPosition();
}

void MirrorpointHelper::setFrozenPosition(QPointF position)
{
    if (position == m_frozenPosition)
        return;
    m_frozenPosition = position;
    // While not frozen the point is only stored, and the next setFrozen(true) uses it.
    if (m_frozen)
        adjustWindowPosition();
}

void MirrorpointHelper::terminate()
{
    if (m_terminating)
        return;
    m_terminating = true;
    // Exit is delayed because serve() writes the "ok" only after handle() returns.
    QTimer::singleShot(kTerminateDelayMilliseconds, qApp, [] { QCoreApplication::exit(0); });
}

// Centres the window on its target; the offset counts only while following. For a pointer at (100,
// 200) and an offset of (3, -2), x is 100 - 16.5 + 3 = 86.5, rounded to 87, and y is 181.5,
// rounded to 182.
void MirrorpointHelper::adjustWindowPosition()
{
    if (!m_window)
        return;
    QPointF p = m_frozen ? m_frozenPosition : QPointF(QCursor::pos());
    p -= QPointF(m_window->width() / 2.0, m_window->height() / 2.0);
    if (!m_frozen)
        p = QPointF(std::round(p.x() + m_offset.x()), std::round(p.y() + m_offset.y()));
    m_window->move(p.toPoint());
}

void MirrorpointHelper::adjustVisibility()
{
    if (!m_window)
        return;
    const bool shown = m_hasParent && !m_hidden;
    if (shown) {
        // Placed before show(), so that it doesn't appear at an old position first.
        adjustWindowPosition();
        m_window->show();
        m_window->raise();
    } else {
        m_window->hide();
    }
    // The follow timer runs only while the window is shown and not frozen, as otherwise there is
    // no pointer to track.
    if (shown && !m_frozen)
        m_follow.start();
    else
        m_follow.stop();
}

void MirrorpointHelper::checkParent()
{
    if (m_hasParent && !processExists(m_parentPid))
        QCoreApplication::exit(0);
}
