/*
 * Runs the editor as a separate process and works it from outside, with xdotool for mouse and
 * keyboard and screenshots of the whole screen for the results. What the editor writes to standard
 * error is gathered in one growing log, the shared state behind nearly every method: the waits
 * poll it, and the box and point readers take control positions from its latest matching lines.
 * For an event that can repeat, callers count its lines before acting and then wait for one more.
 * Free functions draw the test photos with ImageMagick, and the fixtures at the end skip without a
 * display and prepare homes and photos.
 */
#include "EditorProcess.h"

#include "TestPaths.h"

#include "RVFoundation/RVUserDefaults.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <algorithm>
#include <csignal>

#ifdef RV_TESTS_HAVE_XFIXES
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#endif

EditorProcess::EditorProcess() = default;

// A failed assertion can leave a test while the editor is still running. It is killed and waited
// for here, so it does not stay on the display and disturb the next test.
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

// Nothing is returned when the program cannot start: the next wait finds the process not running
// and gives false.
void EditorProcess::startProgram(const QString& program, const QStringList& arguments, const QString& platform,
                                 const QString& logLevel)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("RV_LOG_LEVEL"), logLevel);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    env.insert(QStringLiteral("RV_STRICT_PANELS"), QStringLiteral("1"));   // a panel without its controller ends the run
    // Without a session bus, libdbus forks to launch one from Qt's D-Bus thread and reads a folder
    // in the child before exec: under AddressSanitizer that child can hang on the allocator's lock
    // and the editor with it. An address that refuses at once launches nothing.
    if (!env.contains(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")))
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/bus"));
    m_process.setProcessEnvironment(env);   // the homes point where the test's ScopedHome put them
    const QString executable = qEnvironmentVariable("RV_BUNDLE_DIR") + QLatin1Char('/') + program;
    // A launcher's own arguments go before the executable: {"wrap", "-q"} runs wrap -q, then the
    // program's path and its arguments. The process id used by the other methods is then that of
    // the launcher.
    if (m_launcher.isEmpty())
        m_process.start(executable, arguments);
    else
        m_process.start(m_launcher.first(), m_launcher.mid(1) + QStringList{executable} + arguments);
    m_process.waitForStarted(10000);
}

// Takes over only what QProcess has already received. With no event loop running, the waitFor
// calls are what fetch the data, so a loop on the log needs both.
void EditorProcess::readAvailable()
{
    m_log += QString::fromLocal8Bit(m_process.readAllStandardError());
    m_out += QString::fromLocal8Bit(m_process.readAllStandardOutput());
}

// Searches the whole log since the start, so text from an earlier event gives true at once;
// waitForLogCount is for events that repeat. The log is read before the deadline and the process
// state are checked, so the last words of an editor that has ended are still found.
bool EditorProcess::waitForLog(const QString& text, double seconds)
{
    QDeadlineTimer deadline(qint64(seconds * 1000));
    for (;;) {
        readAvailable();
        if (m_log.contains(text))
            return true;
        if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
            return false;
        // The cap of 200 ms has the log looked at again regularly even if new text does not end
        // the wait; the floor of 1 ms keeps the wait from being zero.
        m_process.waitForReadyRead(int(std::min<qint64>(200, std::max<qint64>(1, deadline.remainingTime()))));
    }
}

// Waiting through the process rather than sleeping keeps its pipes drained, so a talkative editor
// does not block on a full one. New output ends a single wait early, hence the loop; an editor
// that has ended cuts the whole wait short.
void EditorProcess::settle(double seconds)
{
    QDeadlineTimer deadline(qint64(seconds * 1000));
    while (!deadline.hasExpired() && m_process.state() != QProcess::NotRunning)
        m_process.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
    readAvailable();
}

// The root window is taken, so pixel positions in the image are the screen positions that clicks
// and logged boxes use, and menus and alerts are in it too. A failure gives an empty path, which
// loads as a null image.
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
    // The parameter hides the method of the same name, hence this->.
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

// The pointer rests on the spot before the press, so the editor can handle the hover first.
// Modifiers are released again after the click; left down, they would change all later input.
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

// Each point is worked out from the start, so rounding does not add up and the last one is exactly
// the target: 0,0 to 100,0 in 4 steps goes through 25, 50, 75 and 100.
void EditorProcess::drag(QPoint from, QPoint to, int steps, double stepSettle)
{
    moveTo(from, stepSettle);
    xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    for (int i = 1; i <= steps; ++i)
        moveTo(from + (to - from) * i / steps, stepSettle);
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
}

// Gives the exit code, or -1 for a crash or a timeout. An editor that had ended before the call is
// reported the same way; one that outlasts the timeout is left to the destructor.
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

// Returns at once; waitForExit collects the result. The state check matters because without a
// process the id is 0, and kill with 0 signals the caller's whole process group.
void EditorProcess::requestTermination()
{
    if (m_process.state() == QProcess::Running)
        ::kill(pid_t(m_process.processId()), SIGTERM);
}

// Sends no signal itself, so it suits an editor that was asked to end or ends by its own means.
int EditorProcess::waitForExit(double seconds)
{
    if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(int(seconds * 1000)))
        return -1;
    readAvailable();
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

// The count covers the whole log, not just new lines. Callers take logCount before the action and
// pass one more: 3 lines before a click means waiting for 4. Counting after the action could
// include its line already and wait for one that does not come.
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
// A failing or missing xdotool gives empty output, which callers see as no windows or an empty
// rectangle.
QString xdotoolOutput(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    tool.waitForFinished(10000);
    return QString::fromLocal8Bit(tool.readAllStandardOutput());
}
} // namespace

// The ids come back as decimal text, one per window, and are passed on in that form. An editor
// that is not running has no windows.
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

// With --shell the tool prints lines such as "X=40" and "WIDTH=1280". Values that are not found
// stay 0, so an unknown window gives an empty rectangle.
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

// The count has to match exactly, so this serves for windows that close as well as for ones that
// open. An editor that has ended counts as 0 windows.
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
// The 0 lets the server create the name if it does not exist yet. The reply is allocated by xcb
// and released with free, which accepts null.
xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}
} // namespace

// Asks the window to close and leaves the decision to the editor, which can still put up a
// question. True means that the message was sent, not that the window has gone.
bool EditorProcess::closeWindow(const QString& window)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    // The message a window manager sends when the title bar's close button is pressed.
    xcb_client_message_event_t message;
    // The unused data words go over the wire too, so they are zeroed.
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window.toULong());
    message.type = internAtom(connection, "WM_PROTOCOLS");
    message.data.data32[0] = internAtom(connection, "WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers the message to the client that created the
    // window.
    xcb_send_event(connection, 0, message.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    // xcb buffers requests; without the flush the message could be lost with the connection.
    xcb_flush(connection);
    xcb_disconnect(connection);
    return true;
}

// Tells a test which of the two builds of closeWindow it has, since a false from closeWindow alone
// can also mean a failed connection.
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

// Gives what follows the prefix up to the line's end: "compare mode 1" asked for "compare mode "
// gives "1". A prefix that was not logged gives an empty string.
QString EditorProcess::lastLoggedLine(const QString& prefix) const
{
    const qsizetype at = m_log.lastIndexOf(prefix);
    return at < 0 ? QString() : m_log.mid(at + prefix.size()).section(QLatin1Char('\n'), 0, 0);
}

// Reads lists such as "Mono [900,120 280x32]; Warm [900,152 280x32]" into names and rectangles, in
// logged order. Parts that do not fit are left out. The pattern is tied to the end of the part, so
// a name may itself hold spaces or brackets.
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

// Unlike lastLoggedBoxes, this takes the first box anywhere in the text and ignores what surrounds
// it; a null rectangle means there was none.
QRect loggedBox(const QString& text)
{
    static const QRegularExpression box(QStringLiteral(R"(\[(-?\d+),(-?\d+) (\d+)x(\d+)\])"));
    const auto m = box.match(text);
    return m.hasMatch() ? QRect(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt())
                        : QRect();
}

// The steps build on each other: the preview and the single window come first, then any lines the
// caller needs, and compare is switched last because its button's position is read from the log.
// The first step that fails gives false.
bool EditorProcess::openOnScreen(const QStringList& files, const QStringList& lines)
{
    start(files, QStringLiteral("xcb"), QStringLiteral("debug"));
    if (!waitForLog(QStringLiteral("full preview shown"), 60) || !waitForWindowCount(1))
        return false;
    for (const QString& line : lines)
        if (!waitForLog(line, 20))
            return false;
    settle(1.5);
    // A first launch turns side-by-side compare on, whose Before half shows the unedited picture:
    // the cases start from the whole edited picture.
    return turnCompareOff();
}

// The size has to come before the drawing, since ImageMagick applies it to the images that follow.
// The path's extension decides the file format.
bool writePhoto(const QString& path, const QStringList& drawing, QSize size)
{
    return QProcess::execute(QStringLiteral("convert"), QStringList{QStringLiteral("-size"),
                                                                    QStringLiteral("%1x%2").arg(size.width()).arg(size.height())}
                                                            + drawing + QStringList{path}) == 0;
}

bool writeFlatPhoto(const QString& path, const QString& colour, QSize size)
{
    return writePhoto(path, {QStringLiteral("xc:%1").arg(colour)}, size);
}

// Blue above, red below. For 1200x800 the rectangle is 0,400 to 1199,799, so the edge lies between
// rows 399 and 400.
bool writeHorizonPhoto(const QString& path, QSize size)
{
    return writePhoto(path,
                      {QStringLiteral("xc:#2040d0"), QStringLiteral("-fill"), QStringLiteral("#d02020"), QStringLiteral("-draw"),
                       QStringLiteral("rectangle 0,%1 %2,%3").arg(size.height() / 2).arg(size.width() - 1).arg(size.height() - 1)},
                      size);
}

bool writeMeadowPhoto(const QString& path)
{
    return writePhoto(path, {QStringLiteral("gradient:#102080-#f0d040")});
}

// The rectangle is in fixed pixels and ends at 1199,799, so a change of writePhoto's default size
// has to be matched here.
bool writeHarbourPhoto(const QString& path)
{
    return writePhoto(path, {QStringLiteral("gradient:#2060c0-#f0a050"), QStringLiteral("-fill"), QStringLiteral("#406030"),
                             QStringLiteral("-draw"), QStringLiteral("rectangle 0,560 1199,799")});
}

// The caller counts the renders before its action, otherwise a quick render is missed. A render
// that does not come is recorded as a failure, and the screenshot is still taken to show what was
// there.
QImage EditorProcess::shotAfterRender(const QString& name, int rendersBefore, double settleSeconds)
{
    EXPECT_TRUE(waitForLogCount(QStringLiteral("full preview shown"), rendersBefore + 1, 30)) << name.toStdString();
    settle(settleSeconds);
    return QImage(screenshot(name));
}

// A box logged before the call is returned at once, so where the layout is about to change,
// callers first wait for a new line.
std::optional<QRect> EditorProcess::waitForBox(const QString& prefix, const QString& name, double seconds)
{
    std::optional<QRect> box;
    waitUntil([&] { return bool(box = lastNamed(lastLoggedBoxes(prefix), name)); }, seconds);
    return box;
}

// The last match wins, as controls are logged again when shown again. The prefix is escaped
// because names such as "Export..." hold pattern characters.
std::optional<QPoint> EditorProcess::lastLoggedPoint(const QString& prefix) const
{
    const QRegularExpression pattern(QRegularExpression::escape(prefix) + QStringLiteral("(-?\\d+),(-?\\d+)"));
    std::optional<QPoint> point;
    for (auto it = pattern.globalMatch(m_log); it.hasNext();) {
        const auto m = it.next();
        point = QPoint(m.captured(1).toInt(), m.captured(2).toInt());
    }
    return point;
}

// The title's place comes from the log, with a fixed offset in the window as a fallback for File
// alone. The item's lines are counted before the click, so the position used afterwards belongs to
// this opening of the menu.
bool EditorProcess::chooseFromMainMenu(const QString& title, const QString& item)
{
    std::optional<QPoint> titleAt = lastLoggedPoint(QStringLiteral("control menu title %1 at ").arg(title));
    if (!titleAt && title == QStringLiteral("File") && !mainFrame().isEmpty())
        titleAt = mainFrame().topLeft() + QPoint(126, 9);
    if (!titleAt)
        return false;
    const QString itemLine = QStringLiteral("control menu item %1 at ").arg(item);
    const int shown = logCount(itemLine);
    clickAt(*titleAt, {}, 0);
    if (!waitForLogCount(itemLine, shown + 1, 10))
        return false;
    settle(0.3);
    clickAt(*lastLoggedPoint(itemLine), {}, 0.3);
    return true;
}

// The log is read before each check, so a condition may look at it directly. The condition is
// tried at least once, and an editor that has ended stops the wait.
bool EditorProcess::waitUntil(const std::function<bool()>& done, double seconds)
{
    QDeadlineTimer deadline(qint64(seconds * 1000));
    for (;;) {
        readAvailable();
        if (done())
            return true;
        if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
            return false;
        settle(0.25);
    }
}

// Takes the first window that xdotool lists, and gives a null rectangle when there is none.
QRect EditorProcess::mainFrame()
{
    const QStringList windows = visibleWindows();
    return windows.isEmpty() ? QRect() : windowGeometry(windows.first());
}

// Pauses after the press and before the release, which drag does not, keep both apart from the
// movement. A single point is a press and release in place.
void EditorProcess::dragThrough(const QList<QPoint>& points)
{
    if (points.isEmpty())
        return;
    moveTo(points.front(), 0.5);
    xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    settle(0.3);
    for (qsizetype i = 1; i < points.size(); ++i)
        moveTo(points[i], 0.05);
    settle(0.3);
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
}

// Both ends are among the points, so 4 steps make 5. The number of steps is a divisor and has to
// be at least 1.
void EditorProcess::handDrag(QPoint from, QPoint to, int steps)
{
    QList<QPoint> points;
    for (int i = 0; i <= steps; ++i)
        points << from + (to - from) * i / steps;
    dragThrough(points);
}

// xdotool sends keys to the window with the keyboard, so the click on the picture comes before the
// shortcuts. The count is taken first, because the same mode may have been entered earlier.
bool EditorProcess::enterMode(QPoint picture, const QString& keys, int mode)
{
    const QString entered = QStringLiteral("to mode %1 ended").arg(mode);
    const int before = logCount(entered);
    clickAt(picture, {}, 0.6);
    key(QStringLiteral("ctrl+0"), 1.0);
    key(keys, 0.5);
    return waitForLogCount(entered, before + 1, 20);
}

// The menu entry is reached by two presses of Down, so this depends on the order of the menu. True
// means that the keys were sent; whether the layer appeared is for the caller to check.
bool EditorProcess::addImageLayer(const QString& file)
{
    const auto add = waitForBox(QStringLiteral("layers header: "), QStringLiteral("add"));
    if (!add)
        return false;
    clickAt(add->center(), {}, 0.6);
    key(QStringLiteral("Down"), 0.4);
    key(QStringLiteral("Down"), 0.4);
    key(QStringLiteral("Return"), 0.4);
    settle(1.5);
    type(file, 15);
    key(QStringLiteral("Return"), 1.0);
    settle(2.0);
    return true;
}

// Waits for exactly two windows, the editor's and the panel, so no other window may be open at the
// call. The optional screenshot is taken before Return, while the panel is still up.
bool EditorProcess::startExport(const QString& target, const QString& panelShot)
{
    if (!chooseFromMainMenu(QStringLiteral("File"), QStringLiteral("Export...")) || !waitForWindowCount(2, 10))
        return false;
    settle(1.0);
    // The name field has the keyboard: the whole path replaces the proposed name.
    key(QStringLiteral("ctrl+a"));
    type(target, 20);
    if (!panelShot.isEmpty()) {
        settle(0.5);
        screenshot(panelShot);
    }
    key(QStringLiteral("Return"));
    return true;
}

// The target must not exist beforehand, or the wait ends at once and the old file is read. The
// extra second gives the editor time to finish writing. An export that did not happen gives a null
// image.
QImage EditorProcess::exportTo(const QString& target, const QString& shot)
{
    if (!startExport(target))
        return {};
    waitUntil([&] { return QFileInfo::exists(target); }, 60);
    settle(1.0);
    screenshot(shot);
    return QImage(target);
}

bool canReadCursor()
{
#ifdef RV_TESTS_HAVE_XFIXES
    return true;
#else
    return false;
#endif
}

QImage EditorProcess::cursorImage(QPoint* hotSpot)
{
#ifdef RV_TESTS_HAVE_XFIXES
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return {};
    QImage image;
    if (XFixesCursorImage* cursor = XFixesGetCursorImage(display)) {
        image = QImage(cursor->width, cursor->height, QImage::Format_ARGB32_Premultiplied);
        // Xlib hands each pixel over in an unsigned long, 8 bytes wide on 64-bit Linux, with the
        // colour in the low 32 bits. The rows therefore cannot be copied as a block.
        for (int y = 0; y < cursor->height; ++y)
            for (int x = 0; x < cursor->width; ++x)
                image.setPixel(x, y, QRgb(cursor->pixels[y * cursor->width + x] & 0xffffffffu));
        if (hotSpot)
            *hotSpot = QPoint(cursor->xhot, cursor->yhot);
        XFree(cursor);
    }
    XCloseDisplay(display);
    return image;
#else
    (void)hotSpot;
    return {};
#endif
}

// True means that compare is off at the end. A log with no compare line counts as off, and the
// button is then left alone.
bool EditorProcess::turnCompareOff()
{
    if (!lastLoggedLine(QStringLiteral("compare mode ")).endsWith(QLatin1Char('1')))
        return true;
    const QStringList at = lastLoggedLine(QStringLiteral("control toggleCompareButton at ")).trimmed().split(QLatin1Char(','));
    if (at.size() != 2)
        return false;
    // A window without the keyboard may take the first click for itself.
    const QString off = QStringLiteral("compare mode 0");
    const int offs = logCount(off);
    // The button toggles, so a second click is sent only while no new "compare mode 0" line has
    // come; after a first click that worked it would turn compare on again.
    for (int attempt = 0; attempt < 2 && logCount(off) == offs; ++attempt) {
        clickAt(QPoint(at[0].toInt(), at[1].toInt()), {}, 1.0);
        waitForLogCount(off, offs + 1, 3);
    }
    settle(1.5);
    return logCount(off) > offs;
}

// Each step waits for a list that is logged anew: the catalogue after it opens, the filter rows
// after the choice. The catalogue is not closed here, so callers that go on to the controls send
// Escape first.
bool EditorProcess::addFilter(const QString& search, const QString& filter)
{
    const QString catalogue = QStringLiteral("catalogue rows: ");
    const QString filterRows = QStringLiteral("filter rows: ");
    const auto rows = lastLoggedBoxes(filterRows);
    if (rows.isEmpty())
        return false;
    const int catalogueLines = logCount(catalogue);
    clickAt(addFiltersPoint(*this, rows.first().second));
    if (!waitForLogCount(catalogue, catalogueLines + 1, 10))
        return false;
    type(search, 60);
    const auto row = waitForBox(catalogue, filter);
    if (!row)
        return false;
    const int rowLines = logCount(filterRows);
    clickAt(row->center());
    if (!waitForLogCount(filterRows, rowLines + 1, 15))
        return false;
    settle(1.0);
    return true;
}

// The wheel acts on what is under the pointer, so it first moves into the column of the filter
// rows, 60% down the window: row 540 of 900. Button 5 scrolls down. The boxes are read after the
// scrolling, since it moves the controls.
QList<std::pair<QString, QRect>> EditorProcess::scrollToControls(const QString& prefix, const QString& namePrefix, int clicks)
{
    const auto rows = lastLoggedBoxes(QStringLiteral("filter rows: "));
    const QRect frame = mainFrame();
    if (rows.isEmpty() || frame.isEmpty())
        return {};
    moveTo(QPoint(rows.first().second.center().x(), frame.y() + frame.height() * 6 / 10));
    for (int i = 0; i < clicks; ++i)
        xdotool({QStringLiteral("click"), QStringLiteral("5")});
    settle(1.5);
    QList<std::pair<QString, QRect>> controls;
    waitUntil([&] { return !(controls = startingWith(lastLoggedBoxes(prefix), namePrefix)).isEmpty(); }, 10);
    return controls;
}

void rememberFullSizePngExport()
{
    auto& defaults = RVUserDefaults::standard();
    defaults.reload();
    defaults.setValue(QStringLiteral("PreviousExportImageTypeKey"), QStringLiteral("public.png"));
    defaults.setValue(QStringLiteral("kPreviousExportDimensionTypeKey"), 0);
    defaults.synchronize();
}

// Escape closes the catalogue before the scrolling, and the bar's own log line confirms that the
// click on the control opened it.
bool openDodgeAndBurnBar(EditorProcess& editor)
{
    if (!editor.addFilter(QStringLiteral("dodge"), QStringLiteral("Dodge & Burn")))
        return false;
    editor.key(QStringLiteral("Escape"), 1.4);
    const auto paint = lastNamed(editor.scrollToControls(QStringLiteral("toning controls: "), QStringLiteral("DodgeBurn/"), 25),
                                 QStringLiteral("DodgeBurn/operation"));
    if (!paint)
        return false;
    const QString bar = QStringLiteral("dodge and burn bar: ");
    const int bars = editor.logCount(bar);
    editor.clickAt(paint->center());
    if (!editor.waitForLogCount(bar, bars + 1, 10))
        return false;
    editor.settle(1.0);
    return true;
}

// QRect's bottom() is one less than top plus height, hence the + 1: in a window of height 900 at
// the top of the screen, dy 0 is row 790.
QPoint EditorProcess::looksStripPoint(int dx, int dy)
{
    const QRect frame = mainFrame();
    return {frame.left() + dx, frame.bottom() + 1 - 110 + dy};
}

// Ends one pixel before the first filter row: rows starting at x 1000 give a right edge of 999.
QRect EditorProcess::leftOfPanel()
{
    const auto rows = lastLoggedBoxes(QStringLiteral("filter rows: "));
    const QRect frame = mainFrame();
    if (rows.isEmpty() || frame.isEmpty())
        return {};
    return QRect(frame.topLeft(), QPoint(rows.first().second.left() - 1, frame.bottom()));
}

QRect EditorProcess::canvasArea()
{
    return QRect(mainFrame().topLeft() + QPoint(110, 160), QSize(560, 360));
}

// Three presses of Down pick the entry, so this depends on the order of the settings menu. Both
// looks are counted from the same start, so the last wait asks for two more lines.
bool EditorProcess::lookOnANewLayer()
{
    const QString installed = QStringLiteral("installed with");
    const int looks = logCount(installed);
    clickAt(lookPoint(1), {}, 0.8);
    if (!waitForLogCount(installed, looks + 1, 10))
        return false;
    clickAt(looksSettingsPoint(), {}, 0.8);
    key(QStringLiteral("Down"));
    key(QStringLiteral("Down"));
    key(QStringLiteral("Down"));
    key(QStringLiteral("Return"));
    settle(1);
    clickAt(lookPoint(3), {}, 0.8);
    return waitForLogCount(installed, looks + 2, 10);
}

void EditorOnScreenTest::SetUp()
{
    if (!hasDisplay())
        GTEST_SKIP() << "no display (the _X11 run has one)";
}

void EditorExportOnScreenTest::SetUp()
{
    EditorOnScreenTest::SetUp();
    // The skip in the base class returns only from its own SetUp, so each derived one has to check
    // before it goes on.
    if (!IsSkipped())
        rememberFullSizePngExport();
}

void EditorExportOnScreenTest::TearDown()
{
    RVUserDefaults::standard().reload();
}

void HarbourOnScreenTest::SetUp()
{
    EditorOnScreenTest::SetUp();
    if (IsSkipped())
        return;
    photo = home.path() + QStringLiteral("/harbour.jpg");
    ASSERT_TRUE(writeHarbourPhoto(photo));
}

void HarbourOnScreenTest::start()
{
    ASSERT_TRUE(editor.openOnScreen({photo}, {QStringLiteral("look thumbnails:")})) << editor.log().toStdString();
}

void MeadowOnScreenTest::SetUp()
{
    EditorOnScreenTest::SetUp();
    if (IsSkipped())
        return;
    photo = home.path() + QStringLiteral("/meadow.jpg");
    ASSERT_TRUE(writeMeadowPhoto(photo));
}

// The chain stops at the first failure, so the editor is not started unless both files were
// written.
bool openBlueWithRedLayer(EditorProcess& editor, const QString& folder)
{
    const QString photo = folder + QStringLiteral("/blue.png");
    const QString layerFile = folder + QStringLiteral("/red.png");
    return writeFlatPhoto(photo, QStringLiteral("#2040d0")) && writeFlatPhoto(layerFile, QStringLiteral("#d02020")) &&
           editor.openOnScreen({photo}) && editor.addImageLayer(layerFile);
}

// A tile of two pixels, the first colour at column 0 and the second at column 1, is repeated over
// the photo, giving 1200 pairs of one-pixel columns. PNG keeps them exact, where JPEG would blur
// them together.
bool openColumnsAtActualSize(EditorProcess& editor, const QString& folder, const QString& first, const QString& second)
{
    const QString tile = folder + QStringLiteral("/column-pair.png");
    const QString photo = folder + QStringLiteral("/columns.png");
    if (!writePhoto(tile, {QStringLiteral("xc:") + first, QStringLiteral("-fill"), second, QStringLiteral("-draw"), QStringLiteral("point 1,0")},
                    QSize(2, 1))
        || !writePhoto(photo, {QStringLiteral("tile:") + tile}, QSize(2400, 1600)) || !editor.openOnScreen({photo}))
        return false;
    const QString shown = QStringLiteral("full preview shown");
    const QRect canvas = editor.canvasArea();
    const int renders = editor.logCount(shown);
    editor.clickAt(canvas.center(), {}, 0.5);
    editor.key(QStringLiteral("ctrl+1"), 0.5);
    if (!editor.waitForLogCount(shown, renders + 1, 20))
        return false;
    editor.settle(1.5);
    return true;
}

bool EditorProcess::applyCropTurnedBy(QPoint picture, int degrees, const QString& turnedShot)
{
    const QString bar = QStringLiteral("crop bar controls: ");
    if (!enterMode(picture, QStringLiteral("c"), 7))
        return false;
    // Half a degree per point dragged on the angle label: 20 points, 10°.
    const auto angle = waitForBox(bar, QStringLiteral("angleFineTuneTextField"));
    if (!angle)
        return false;
    // For 10° this drags 20 points in 10 steps of 2. A negative angle drags to the left, and the
    // lower bound then makes it a single step.
    drag(angle->center(), angle->center() + QPoint(2 * degrees, 0), std::max(1, degrees), 0.03);
    settle(1.5);
    screenshot(turnedShot);
    const auto apply = waitForBox(bar, QStringLiteral("applyButton"));
    if (!apply)
        return false;
    // Counted before the click, so a crop applied earlier in the same run is not taken for this
    // one.
    const int applied = logCount(QStringLiteral("from mode 7 to mode 2 ended"));
    clickAt(apply->center(), {}, 0.6);
    if (!waitForLogCount(QStringLiteral("from mode 7 to mode 2 ended"), applied + 1, 20))
        return false;
    settle(2.0);
    return true;
}
