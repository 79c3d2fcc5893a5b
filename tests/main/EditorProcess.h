#pragma once
// The editor's executable run as a user would start it: its log is watched for the lines a step
// ends with, its screen can be photographed (under a virtual display), and it is asked to quit as
// the session would.
#include <QList>
#include <QPoint>
#include <QImage>
#include <QProcess>
#include <QSize>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

class EditorProcess {
public:
    EditorProcess();
    ~EditorProcess();

    // `platform`: "offscreen", or "xcb" for the display the test runs under.
    void start(const QStringList& arguments, const QString& platform = QStringLiteral("offscreen"),
               const QString& logLevel = QStringLiteral("info"));
    // Another executable of the bundle (such as the extension's harness) in the same way.
    void startProgram(const QString& program, const QStringList& arguments,
                      const QString& platform = QStringLiteral("offscreen"), const QString& logLevel = QStringLiteral("info"));
    // Waits until the log has a line containing `text`; false after `seconds`.
    bool waitForLog(const QString& text, double seconds = 30);
    // Starts the editor on screen with debug logging on `files`, and waits for its first window's
    // full preview; false (the log says why) when it does not come within 60 s.
    bool openOnScreen(const QStringList& files);
    // Lets the event loop of the editor run for `seconds` of real time (for painting).
    void settle(double seconds);
    // The whole screen as a PNG in the test output folder; its path, empty on failure.
    QString screenshot(const QString& name);
    // Runs xdotool with `arguments` against the display (pointer and keys as a user gives them).
    bool xdotool(const QStringList& arguments);
    // What a user does, each followed by `settle` seconds for the editor to answer.
    void key(const QString& keys, double settle = 0.3);
    void type(const QString& text, int delayMs = 80, double settle = 0.5);
    void moveTo(QPoint p, double settle = 0.2);
    // A left click, with `modifiers` (such as "shift") held down.
    void clickAt(QPoint p, const QStringList& modifiers = {}, double settle = 0.5);
    // Button 1 down at `from`, `steps` moves to `to`, then up; `stepSettle` after each move.
    void drag(QPoint from, QPoint to, int steps = 12, double stepSettle = 0);
    // The termination request of the session; the exit status, -1 when it did not end normally.
    int terminate(double seconds = 10);
    void requestTermination();
    // Waits for the editor to end by itself; its exit status, -1 when it did not end normally in time.
    int waitForExit(double seconds = 10);
    bool isRunning() const { return m_process.state() == QProcess::Running; }

    // How often the log has `text`; waits until it has it `count` times (false after `seconds`).
    int logCount(const QString& text) const { return int(m_log.count(text)); }
    bool waitForLogCount(const QString& text, int count, double seconds = 30);
    // A screenshot once a full preview beyond the first `rendersBefore` has shown and `settle`
    // seconds have passed (a failed expectation when none comes within 30 s).
    QImage shotAfterRender(const QString& name, int rendersBefore, double settle = 1.0);
    // The editor's mapped top-level windows on the display (X window ids), and their titles.
    QStringList visibleWindows();
    QString windowName(const QString& window);
    bool waitForWindowCount(int count, double seconds = 10);
    // Asks a window to close as its title bar's close button does; false without the means to ask.
    bool closeWindow(const QString& window);
    // The window's frame on the screen.
    QRect windowGeometry(const QString& window);

    QString log() const { return m_log; }
    // The "name [x,y wxh]" entries ("; " apart) of the last log line that holds `prefix`: the
    // screen boxes the editor logs of its rows and controls at debug level.
    QList<std::pair<QString, QRect>> lastLoggedBoxes(const QString& prefix) const;
    // The rest of the last log line that holds `prefix`, after it; empty when none does.
    QString lastLoggedLine(const QString& prefix) const;
    QString output() const { return m_out; }

private:
    void readAvailable();

    QProcess m_process;
    QString m_log;
    QString m_out;
};

// The box of the last of `boxes` named `name`.
inline std::optional<QRect> lastNamed(const QList<std::pair<QString, QRect>>& boxes, const QString& name)
{
    std::optional<QRect> found;
    for (const auto& [n, box] : boxes)
        if (n == name)
            found = box;
    return found;
}

// The names of `boxes`, in order.
inline QStringList namesOf(const QList<std::pair<QString, QRect>>& boxes)
{
    QStringList names;
    for (const auto& entry : boxes)
        names << entry.first;
    return names;
}

// The first "[x,y wxh]" box in `text`; empty when there is none.
QRect loggedBox(const QString& text);

// Writes a `size` JPEG of one colour ("#606060") at `path`; false when it cannot.
bool writeFlatPhoto(const QString& path, const QString& colour = QStringLiteral("#606060"), QSize size = QSize(1200, 800));

// The panel header's "+ Add Filters": at the right end of the strip above the workspace row, or
// above the first filter row `firstRow` when no workspace row is logged.
inline QPoint addFiltersPoint(const EditorProcess& editor, const QRect& firstRow)
{
    const auto workspace = lastNamed(editor.lastLoggedBoxes(QStringLiteral("workspace selector: ")), QStringLiteral("workspaceButton"));
    return {firstRow.right() - 50, (workspace ? workspace->top() - 4 : firstRow.top()) - 15};
}

// Whether the test runs with an X display (under xvfb-run).
bool hasDisplay();
// Whether windows can be asked to close (built with the X protocol library).
bool canCloseWindows();
