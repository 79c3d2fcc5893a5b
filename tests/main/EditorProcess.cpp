#include "EditorProcess.h"

#include "TestPaths.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <csignal>

EditorProcess::EditorProcess() = default;

EditorProcess::~EditorProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

void EditorProcess::start(const QStringList& arguments, const QString& platform, const QString& logLevel)
{
    startProgram(QStringLiteral("CorvaneVarion"), arguments, platform, logLevel);
}

void EditorProcess::startProgram(const QString& program, const QStringList& arguments, const QString& platform,
                                 const QString& logLevel)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("RV_LOG_LEVEL"), logLevel);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    m_process.setProcessEnvironment(env);   // the homes point where the test's ScopedHome put them
    m_process.start(qEnvironmentVariable("RV_BUNDLE_DIR") + QLatin1Char('/') + program, arguments);
    m_process.waitForStarted(10000);
}

void EditorProcess::readAvailable()
{
    m_log += QString::fromLocal8Bit(m_process.readAllStandardError());
    m_out += QString::fromLocal8Bit(m_process.readAllStandardOutput());
}

bool EditorProcess::waitForLog(const QString& text, double seconds)
{
    QDeadlineTimer deadline(qint64(seconds * 1000));
    for (;;) {
        readAvailable();
        if (m_log.contains(text))
            return true;
        if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
            return false;
        m_process.waitForReadyRead(int(std::min<qint64>(200, std::max<qint64>(1, deadline.remainingTime()))));
    }
}

void EditorProcess::settle(double seconds)
{
    QDeadlineTimer deadline(qint64(seconds * 1000));
    while (!deadline.hasExpired() && m_process.state() != QProcess::NotRunning)
        m_process.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
    readAvailable();
}

QString EditorProcess::screenshot(const QString& name)
{
    const QString path = rvtest::outputPath(name);
    const int status = QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path});
    return status == 0 ? path : QString();
}

bool EditorProcess::xdotool(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

void EditorProcess::key(const QString& keys, double settle)
{
    xdotool({QStringLiteral("key"), keys});
    this->settle(settle);
}

void EditorProcess::type(const QString& text, int delayMs, double settle)
{
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QString::number(delayMs), text});
    this->settle(settle);
}

void EditorProcess::moveTo(QPoint p, double settle)
{
    xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
    this->settle(settle);
}

void EditorProcess::clickAt(QPoint p, const QStringList& modifiers, double settle)
{
    moveTo(p, 0.3);
    for (const QString& m : modifiers)
        xdotool({QStringLiteral("keydown"), m});
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    for (const QString& m : modifiers)
        xdotool({QStringLiteral("keyup"), m});
    this->settle(settle);
}

void EditorProcess::drag(QPoint from, QPoint to, int steps, double stepSettle)
{
    moveTo(from, stepSettle);
    xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    for (int i = 1; i <= steps; ++i)
        moveTo(from + (to - from) * i / steps, stepSettle);
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
}

int EditorProcess::terminate(double seconds)
{
    if (m_process.state() == QProcess::NotRunning)
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    requestTermination();
    if (!m_process.waitForFinished(int(seconds * 1000)))
        return -1;
    readAvailable();
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY");
}

void EditorProcess::requestTermination()
{
    if (m_process.state() == QProcess::Running)
        ::kill(pid_t(m_process.processId()), SIGTERM);
}

int EditorProcess::waitForExit(double seconds)
{
    if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(int(seconds * 1000)))
        return -1;
    readAvailable();
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

bool EditorProcess::waitForLogCount(const QString& text, int count, double seconds)
{
    QDeadlineTimer deadline(qint64(seconds * 1000));
    for (;;) {
        readAvailable();
        if (logCount(text) >= count)
            return true;
        if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
            return false;
        m_process.waitForReadyRead(int(std::min<qint64>(200, std::max<qint64>(1, deadline.remainingTime()))));
    }
}

namespace {
QString xdotoolOutput(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    tool.waitForFinished(10000);
    return QString::fromLocal8Bit(tool.readAllStandardOutput());
}
} // namespace

QStringList EditorProcess::visibleWindows()
{
    readAvailable();
    if (m_process.state() != QProcess::Running)
        return {};
    return xdotoolOutput({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                          QString::number(m_process.processId())})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString EditorProcess::windowName(const QString& window)
{
    return xdotoolOutput({QStringLiteral("getwindowname"), window}).trimmed();
}

QRect EditorProcess::windowGeometry(const QString& window)
{
    int x = 0, y = 0, width = 0, height = 0;
    for (const QString& line : xdotoolOutput({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window})
                                   .split(QLatin1Char('\n'))) {
        const QString value = line.section(QLatin1Char('='), 1);
        if (line.startsWith(QLatin1String("X=")))
            x = value.toInt();
        else if (line.startsWith(QLatin1String("Y=")))
            y = value.toInt();
        else if (line.startsWith(QLatin1String("WIDTH=")))
            width = value.toInt();
        else if (line.startsWith(QLatin1String("HEIGHT=")))
            height = value.toInt();
    }
    return QRect(x, y, width, height);
}

bool EditorProcess::waitForWindowCount(int count, double seconds)
{
    QDeadlineTimer deadline(qint64(seconds * 1000));
    for (;;) {
        if (visibleWindows().size() == count)
            return true;
        if (deadline.hasExpired())
            return false;
        settle(0.2);
    }
}

#ifdef RV_TESTS_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {
xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}
} // namespace

bool EditorProcess::closeWindow(const QString& window)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    // The message a window manager sends when the title bar's close button is pressed.
    xcb_client_message_event_t message;
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window.toULong());
    message.type = internAtom(connection, "WM_PROTOCOLS");
    message.data.data32[0] = internAtom(connection, "WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, message.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    xcb_disconnect(connection);
    return true;
}

bool canCloseWindows()
{
    return true;
}
#else
bool EditorProcess::closeWindow(const QString&)
{
    return false;
}

bool canCloseWindows()
{
    return false;
}
#endif

QString EditorProcess::lastLoggedLine(const QString& prefix) const
{
    const qsizetype at = m_log.lastIndexOf(prefix);
    return at < 0 ? QString() : m_log.mid(at + prefix.size()).section(QLatin1Char('\n'), 0, 0);
}

QList<std::pair<QString, QRect>> EditorProcess::lastLoggedBoxes(const QString& prefix) const
{
    QList<std::pair<QString, QRect>> entries;
    static const QRegularExpression entry(QStringLiteral(R"(^(.+) \[(-?\d+),(-?\d+) (\d+)x(\d+)\]$)"));
    for (const QString& part : lastLoggedLine(prefix).split(QStringLiteral("; "), Qt::SkipEmptyParts)) {
        const auto m = entry.match(part.trimmed());
        if (m.hasMatch())
            entries.append({m.captured(1), QRect(m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt(),
                                                 m.captured(5).toInt())});
    }
    return entries;
}

QRect loggedBox(const QString& text)
{
    static const QRegularExpression box(QStringLiteral(R"(\[(-?\d+),(-?\d+) (\d+)x(\d+)\])"));
    const auto m = box.match(text);
    return m.hasMatch() ? QRect(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt())
                        : QRect();
}

bool EditorProcess::openOnScreen(const QStringList& files)
{
    start(files, QStringLiteral("xcb"), QStringLiteral("debug"));
    if (!waitForLog(QStringLiteral("full preview shown"), 60) || !waitForWindowCount(1))
        return false;
    settle(1.5);
    return true;
}

bool writeFlatPhoto(const QString& path, const QString& colour, QSize size)
{
    return QProcess::execute(QStringLiteral("convert"), {QStringLiteral("-size"),
                                                         QStringLiteral("%1x%2").arg(size.width()).arg(size.height()),
                                                         QStringLiteral("xc:%1").arg(colour), path}) == 0;
}

QImage EditorProcess::shotAfterRender(const QString& name, int rendersBefore, double settleSeconds)
{
    EXPECT_TRUE(waitForLogCount(QStringLiteral("full preview shown"), rendersBefore + 1, 30)) << name.toStdString();
    settle(settleSeconds);
    return QImage(screenshot(name));
}
