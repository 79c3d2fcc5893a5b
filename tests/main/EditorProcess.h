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

#include "TestPaths.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>

class EditorProcess {
public:
    EditorProcess();
    ~EditorProcess();

    // `platform`: "offscreen", or "xcb" for the display the test runs under.
    void start(const QStringList& arguments, const QString& platform = QStringLiteral("offscreen"),
               const QString& logLevel = QStringLiteral("info"));
    // A program the executable is started through, with its arguments (such as "setpriv ... --");
    // none by default.
    void setLauncher(const QStringList& launcher) { m_launcher = launcher; }
    // The folder the executable starts in (relative paths on its command line name files there).
    void setWorkingDirectory(const QString& folder) { m_process.setWorkingDirectory(folder); }
    // Another executable of the bundle (such as the extension's harness) in the same way.
    void startProgram(const QString& program, const QStringList& arguments,
                      const QString& platform = QStringLiteral("offscreen"), const QString& logLevel = QStringLiteral("info"));
    // Waits until the log has a line containing `text`; false after `seconds`.
    bool waitForLog(const QString& text, double seconds = 30);
    // Starts the editor on screen with debug logging on `files`, and waits for its first window's
    // full preview and then for each of `lines` (20 s each), then turns the first launch's
    // side-by-side compare off; false (the log says why) when a step does not come.
    bool openOnScreen(const QStringList& files, const QStringList& lines = {});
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
    qint64 processId() const { return m_process.processId(); }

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
    // The last logged box `name` under `prefix`, waiting up to `seconds` for it.
    std::optional<QRect> waitForBox(const QString& prefix, const QString& name, double seconds = 10);
    // The last point logged as "<prefix>X,Y"; empty when none is.
    std::optional<QPoint> lastLoggedPoint(const QString& prefix) const;
    // Where the editor last said its control `name` is ("control <name> at x,y").
    std::optional<QPoint> controlAt(const QString& name) const
    {
        return lastLoggedPoint(QStringLiteral("control %1 at ").arg(name));
    }
    // `item` of the main menu `title`, each clicked where the menu logs it; false when either is
    // not shown. Without a logged title, the File menu is looked for at its place in the window.
    bool chooseFromMainMenu(const QString& title, const QString& item);
    // Lets the editor run until `done` holds; false when it does not within `seconds`.
    bool waitUntil(const std::function<bool()>& done, double seconds);

    // The pointer's cursor as the display shows it, with its hot spot; a null image without the
    // means to read it (see canReadCursor()).
    QImage cursorImage(QPoint* hotSpot = nullptr);
    // The frame of the editor's first visible window on the screen; empty when none shows.
    QRect mainFrame();
    // A slow drag with the button held, as a hand drags: a rest before the press, after each step
    // and before the release, so that the editor sees every move.
    void dragThrough(const QList<QPoint>& points);
    void handDrag(QPoint from, QPoint to, int steps = 16);
    // A click on `picture` gives the window the keyboard (and zooms in), Ctrl+0 fits the picture
    // again, then `keys` enter mode `mode`; false when the mode has not begun within 20 s.
    bool enterMode(QPoint picture, const QString& keys, int mode);
    // The crop tool entered from the picture at `picture` (as enterMode does), its crop turned by
    // `degrees` (a whole number up to 45) with a drag on the angle label (the screenshot
    // `turnedShot` then) and applied; false when a step does not come.
    bool applyCropTurnedBy(QPoint picture, int degrees, const QString& turnedShot);
    bool applyCropTurnedByTenDegrees(QPoint picture, const QString& turnedShot)
    {
        return applyCropTurnedBy(picture, 10, turnedShot);
    }
    // An image layer from the second item of the layers header's add menu, `file` typed into the
    // open panel; false when the header logs no add button.
    bool addImageLayer(const QString& file);
    // File > Export... with `target` typed over the panel's proposed name and confirmed (after a
    // screenshot `panelShot` of the panel, when given); false when the panel does not open.
    bool startExport(const QString& target, const QString& panelShot = {});
    // File > Export... to `target`, with the screenshot `shot` once the file is written; the
    // written picture, null when none came within 60 s.
    QImage exportTo(const QString& target, const QString& shot);
    // Side-by-side compare (on at some user levels) shows a Before half: the top bar's Compare
    // turns it off. False when compare is on and it cannot be turned off.
    bool turnCompareOff();
    // Points of the looks strip along the window's bottom, from the window's left edge and the
    // strip's top; a look of the strip by its place, and the strip's settings button.
    QPoint looksStripPoint(int dx, int dy);
    QPoint lookPoint(int index) { return looksStripPoint(129 + 85 + 175 * index, 40); }
    QPoint looksSettingsPoint() { return looksStripPoint(65, 49); }
    // The middle of the canvas where a 3:2 picture shows, fitted between the bars, the panel and the
    // looks strip of a window of the default size.
    QRect canvasArea();
    // The part of the window left of the filter panel (the canvas and the tools beside it); empty
    // without a window or a logged filter row.
    QRect leftOfPanel();
    // A look from the strip on the photo, a new layer above it from the strip's settings menu and
    // another look on that layer; false when a look is not installed within 10 s.
    bool lookOnANewLayer();
    // `filter` from the catalogue: "+ Add Filters", `search` typed, its row clicked; false when a
    // step does not come.
    bool addFilter(const QString& search, const QString& filter);
    // Scrolls the filter panel down by `clicks` wheel steps and answers the boxes logged under
    // `prefix` whose names start with `namePrefix` (the controls of an editor scrolled into view).
    QList<std::pair<QString, QRect>> scrollToControls(const QString& prefix, const QString& namePrefix, int clicks = 40);

private:
    void readAvailable();

    QProcess m_process;
    QStringList m_launcher;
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

// The boxes whose names start with `prefix`, in order.
inline QList<std::pair<QString, QRect>> startingWith(const QList<std::pair<QString, QRect>>& boxes, const QString& prefix)
{
    QList<std::pair<QString, QRect>> found;
    for (const auto& entry : boxes)
        if (entry.first.startsWith(prefix))
            found << entry;
    return found;
}

// The first "[x,y wxh]" box in `text`; empty when there is none.
QRect loggedBox(const QString& text);

// Writes a `size` picture at `path` (its type by its suffix), drawn by ImageMagick's `drawing`
// arguments ("xc:#606060", "gradient:#102080-#f0d040", "-draw" ...); false when it cannot.
bool writePhoto(const QString& path, const QStringList& drawing, QSize size = QSize(1200, 800));
// Writes a `size` picture of one colour ("#606060") at `path`; false when it cannot.
bool writeFlatPhoto(const QString& path, const QString& colour = QStringLiteral("#606060"), QSize size = QSize(1200, 800));
// Blue sky over red ground, meeting halfway down: a turn tilts the horizon.
bool writeHorizonPhoto(const QString& path, QSize size = QSize(1200, 800));
// A 1200x800 meadow: colourful and dark at the top, bright at the bottom.
bool writeMeadowPhoto(const QString& path);
// A 1200x800 harbour: a sky gradient over a green shore across the bottom 30 %.
bool writeHarbourPhoto(const QString& path);

// The panel header's "+ Add Filters": at the right end of the strip above the workspace row, or
// above the first filter row `firstRow` when no workspace row is logged.
inline QPoint addFiltersPoint(const EditorProcess& editor, const QRect& firstRow)
{
    const auto workspace = lastNamed(editor.lastLoggedBoxes(QStringLiteral("workspace selector: ")), QStringLiteral("workspaceButton"));
    return {firstRow.right() - 50, (workspace ? workspace->top() - 4 : firstRow.top()) - 15};
}

// A flat blue photo in `folder` opened on screen, with a flat red image layer of its size above it;
// false (the log says why) when a step fails.
bool openBlueWithRedLayer(EditorProcess& editor, const QString& folder);

// A 2400x1600 photo of one-pixel columns in `first` and `second` ("#d02020") written in `folder`,
// opened on screen and shown at 100 % with its sharp render; false (the log says why) when a step
// fails.
bool openColumnsAtActualSize(EditorProcess& editor, const QString& folder, const QString& first, const QString& second);

// Dodge & Burn from the catalogue, then its Paint button: false when its bar does not show.
bool openDodgeAndBurnBar(EditorProcess& editor);
// The dodge and burn bar's values as it last logged them ("size 100, strength 50%, softness 100%,
// dodgeButton").
inline QString dodgeAndBurnValues(const EditorProcess& editor)
{
    return editor.lastLoggedLine(QStringLiteral("dodge and burn values: ")).trimmed();
}

// The export panel's remembered choice, in the test's home: a full-size PNG.
void rememberFullSizePngExport();

// Whether the test runs with an X display (under xvfb-run).
bool hasDisplay();
// Whether windows can be asked to close (built with the X protocol library).
bool canCloseWindows();
// Whether the pointer's cursor can be read (built with the X fixes library).
bool canReadCursor();

// A case of the editor on screen: it skips without a display and runs in a home of its own.
class EditorOnScreenTest : public testing::Test {
protected:
    void SetUp() override;

    rvtest::ScopedHome home;
    EditorProcess editor;
};

// One whose File > Export writes a full-size PNG (the case may choose otherwise).
class EditorExportOnScreenTest : public EditorOnScreenTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

// One on the harbour photo (writeHarbourPhoto), which start() opens and waits for the looks
// strip's thumbnails.
class HarbourOnScreenTest : public EditorOnScreenTest {
protected:
    void SetUp() override;
    void start();

    QString photo;
};

// One on the meadow photo (writeMeadowPhoto), written but not opened.
class MeadowOnScreenTest : public EditorOnScreenTest {
protected:
    void SetUp() override;

    QString photo;
};
