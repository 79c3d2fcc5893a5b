// Document windows on an X display: closing them one by one, quitting with several, and what a
// refused file leaves behind.
#include "EditorProcess.h"
#include "Screenshots.h"
#include "TestPaths.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using namespace screenshots;

// Runs the editor as a separate process under the xcb platform and follows it through its log
// lines, its visible windows and screenshots. EditorWindows holds the shared steps: startEditing
// brings up one window per path, closeOneByOne takes them away through closeUntilGone, and
// windowsNow supplies the text for a failed close. RefusedOpen builds on that fixture and runs one
// scenario for several files and both ways of opening them. The steps depend on their order: an
// action follows a log line or window count that shows the editor is ready for it, usually with a
// short settle between.
const QString kShown = QStringLiteral("full preview shown");

class EditorWindows : public testing::Test {
protected:
    void SetUp() override
    {
        if (!hasDisplay())
            GTEST_SKIP() << "no display (the _X11 run has one)";
    }
    QString makeImage(const QString& name, const QString& size, const QString& colour)
    {
        // Pictures go into the fixture's scoped home, the same folder that RefusedOpen puts its
        // files in.
        const QString path = home.path() + QLatin1Char('/') + name;
        // EXPECT and not ASSERT, because a fatal assertion needs a function returning void and
        // this one returns the path.
        EXPECT_EQ(QProcess::execute(QStringLiteral("convert"),
                                    {QStringLiteral("-size"), size, QStringLiteral("xc:") + colour, path}), 0);
        return path;
    }
    // Starts the editor on `paths` and waits until each window shows its picture.
    void startEditing(EditorProcess& editor, const QStringList& paths)
    {
        editor.start(paths, QStringLiteral("xcb"), QStringLiteral("debug"));
        // The count has to match the number of paths: with two photos, one shown picture would
        // satisfy a plain wait for the text while the second window is still loading.
        ASSERT_TRUE(editor.waitForLogCount(kShown, int(paths.size()), 60)) << editor.log().toStdString();
        ASSERT_TRUE(editor.waitForWindowCount(int(paths.size())));
        editor.settle(1.0);
    }
    // Closes the windows one at a time as their close buttons do; the editor ends with the last.
    void closeOneByOne(EditorProcess& editor, const QString& shotPrefix)
    {
        // The list is taken once, and takeFirst shortens it before the close is judged, so it is
        // empty as soon as the last window is being handled. Two windows give one pass with the
        // running check and shot 1, then a pass that breaks out; three windows give shots 1 and 2.
        QStringList windows = editor.visibleWindows();
        int shot = 0;
        while (!windows.isEmpty()) {
            ASSERT_TRUE(closeUntilGone(editor, windows.takeFirst())) << windowsNow(editor, shotPrefix)
                                                                      << editor.log().toStdString();
            // After the last window the editor is expected to end, so the check that it still runs
            // must not be reached.
            if (windows.isEmpty())
                break;
            editor.settle(1.0);
            ASSERT_TRUE(editor.isRunning()) << "closing one window must not end the editor (exit "
                                             << editor.waitForExit(1) << ")\n" << editor.log().toStdString();
            EXPECT_FALSE(editor.screenshot(shotPrefix + QString::number(++shot) + QStringLiteral(".png")).isEmpty());
        }
        EXPECT_EQ(editor.waitForExit(15), 0) << windowsNow(editor, shotPrefix) << editor.log().toStdString();
    }
    // The close button's message first; when the window is still there after a while (under Xvfb
    // the message is at times not delivered), File > Close by its key, as a user would go on.
    static bool closeUntilGone(EditorProcess& editor, const QString& window)
    {
        // Up to four tries of five seconds each: the first sends the close message, the other
        // three press the key. When closeWindow itself reports failure, the function gives up at
        // once without trying the key.
        for (int attempt = 0; attempt < 4; ++attempt) {
            if (attempt == 0) {
                if (!editor.closeWindow(window))
                    return false;
            } else {
                std::fprintf(stderr, "window %s still there: closed by its key\n", qPrintable(window));
                // The key goes to whichever window has the focus, so the focus is moved first;
                // otherwise ctrl+w could close another document.
                editor.xdotool({QStringLiteral("windowfocus"), window});
                editor.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+w")});
            }
            QDeadlineTimer deadline(5000);
            while (!deadline.hasExpired()) {
                // An editor that has ended counts as gone too, and is asked about first.
                // closeOneByOne then decides whether ending was right at that point.
                if (!editor.isRunning() || !editor.visibleWindows().contains(window))
                    return true;
                editor.settle(0.2);
            }
        }
        return false;
    }
    // What is on the screen when a close did not take: the windows by name, and a screenshot.
    static std::string windowsNow(EditorProcess& editor, const QString& shotPrefix)
    {
        // Callers stream this into an assertion, and GoogleTest evaluates streamed values only
        // when the assertion fails, so a passing run takes no such screenshot.
        QStringList names;
        for (const QString& window : editor.visibleWindows())
            names << window + QStringLiteral(" \"") + editor.windowName(window) + QLatin1Char('"');
        if (editor.isRunning())
            editor.screenshot(shotPrefix + QStringLiteral("failed.png"));
        return (QStringLiteral("windows now: ") + names.join(QStringLiteral(", ")) + QLatin1Char('\n')).toStdString();
    }

    rvtest::ScopedHome home;
};

TEST_F(EditorWindows, TwoPhotosCloseOneAtATimeAndTheEditorEndsWithTheLast)
{
    // Needed here because closing starts with closeWindow; the quitting test below sends no close
    // message and has no such condition.
    if (!canCloseWindows())
        GTEST_SKIP() << "built without the X protocol library";
    const QStringList photos = {makeImage(QStringLiteral("red.jpg"), QStringLiteral("1200x800"), QStringLiteral("#d02020")),
                                makeImage(QStringLiteral("blue.jpg"), QStringLiteral("900x700"), QStringLiteral("#2040d0"))};
    EditorProcess editor;
    startEditing(editor, photos);
    closeOneByOne(editor, QStringLiteral("editor-two-photos-closed-"));
}

TEST_F(EditorWindows, ThreeSampleImagesCloseOneAtATime)
{
    if (!canCloseWindows())
        GTEST_SKIP() << "built without the X protocol library";
    const QDir samples(qEnvironmentVariable("RV_BUNDLE_DIR") + QStringLiteral("/Resources/Sample Image"));
    QStringList paths;
    // Sorting by name gives the same opening order on every run.
    for (const QString& name : samples.entryList(QDir::Files, QDir::Name))
        paths << samples.filePath(name);
    // Checked before the start, since startEditing takes its expected window count from this list;
    // the message shows which folder was searched.
    ASSERT_EQ(paths.size(), 3) << samples.path().toStdString();
    EditorProcess editor;
    startEditing(editor, paths);
    EXPECT_FALSE(editor.screenshot(QStringLiteral("editor-three-samples.png")).isEmpty());
    closeOneByOne(editor, QStringLiteral("editor-three-samples-closed-"));
}

TEST_F(EditorWindows, QuittingWithSeveralWindowsEndsCleanly)
{
    const QStringList photos = {makeImage(QStringLiteral("red.jpg"), QStringLiteral("1200x800"), QStringLiteral("#d02020")),
                                makeImage(QStringLiteral("blue.jpg"), QStringLiteral("900x700"), QStringLiteral("#2040d0"))};
    EditorProcess editor;
    startEditing(editor, photos);
    // The two document windows stay open while the question is up, which makes the three windows
    // awaited next.
    editor.requestTermination();
    // With more than one window the editor asks whether to review them first; No quits.
    ASSERT_TRUE(editor.waitForWindowCount(3)) << editor.log().toStdString();
    editor.settle(0.5);
    EXPECT_FALSE(editor.screenshot(QStringLiteral("editor-quit-question.png")).isEmpty());
    // Escape answers the question, and an exit status of 0 within the time limit shows that the
    // answer led to a normal end.
    editor.xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    EXPECT_EQ(editor.waitForExit(15), 0) << editor.log().toStdString();
}

// A file the editor refuses, opened from the command line or through the open panel.
struct RefusedFile {
    // Serves as the file's name on disk, as the key by which makeRefusedFile chooses the contents,
    // and, up to the dot, as part of the screenshot and test names.
    const char* name;
    enum Way { CommandLine, OpenPanel } way;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RefusedFile.
void PrintTo(const RefusedFile& c, std::ostream* os)
{
    *os << c.name << (c.way == RefusedFile::CommandLine ? " from the command line" : " through the open panel");
}

// WithParamInterface adds GetParam without a second testing::Test base, which EditorWindows
// already brings.
class RefusedOpen : public EditorWindows, public testing::WithParamInterface<RefusedFile> {
protected:
    // Names other than the two tested for take the camera file branch. An empty result means that
    // fixture is absent, and the test then skips.
    QString makeRefusedFile(const QString& name)
    {
        const QString path = home.path() + QLatin1Char('/') + name;
        if (name == QLatin1String("random.jpg")) {
            QByteArray bytes(20000, '\0');
            // The fixed seed gives the same 20000 bytes on every run, so a failure can be
            // repeated.
            QRandomGenerator generator(16);
            for (char& byte : bytes)
                byte = char(generator.bounded(256));
            // The file object is local to this branch, so it is flushed and closed before the path
            // is returned.
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        } else if (name == QLatin1String("small.png")) {
            // Red, so a refused picture left on screen shows.
            makeImage(name, QStringLiteral("40x40"), QStringLiteral("#d02020"));
        } else {
            const QString camera = rvtest::sharedFixturePath(QStringLiteral("exif/Nikon.nef"));
            if (!QFile::exists(camera))
                return {};
            EXPECT_TRUE(QFile::copy(camera, path));
        }
        return path;
    }
};

TEST_P(RefusedOpen, LeavesOnlyTheOpenImageScreen)
{
    const RefusedFile& c = GetParam();
    const QString path = makeRefusedFile(QString::fromLatin1(c.name));
    if (path.isEmpty())
        GTEST_SKIP() << "the trimmed camera file comes from ../shared/fixtures";
    // For example, random.jpg from the command line gives "random-command-line", so the shots of
    // the six cases do not overwrite one another.
    const QString tag = QString::fromLatin1(c.name).section(QLatin1Char('.'), 0, 0)
                        + (c.way == RefusedFile::CommandLine ? QStringLiteral("-command-line") : QStringLiteral("-panel"));
    const QString openImageScreen = QStringLiteral("to mode 100 ended");

    EditorProcess editor;
    if (c.way == RefusedFile::CommandLine) {
        editor.start({path}, QStringLiteral("xcb"));
    } else {
        editor.start({}, QStringLiteral("xcb"));
        // Without a file the editor comes up on the open-image screen, and its button must be
        // there before a screenshot can locate it.
        ASSERT_TRUE(editor.waitForLog(openImageScreen)) << editor.log().toStdString();
        editor.settle(1.0);
        // The button is found by its colour; its position in the screenshot is used directly as
        // the mouse position on the screen.
        const QRect button = boxOf(QImage(editor.screenshot(QStringLiteral("editor-refused-") + tag + QStringLiteral("-start.png"))), isTeal);
        ASSERT_FALSE(button.isEmpty());
        editor.xdotool({QStringLiteral("mousemove"), QString::number(button.center().x()), QString::number(button.center().y())});
        editor.xdotool({QStringLiteral("click"), QStringLiteral("1")});
        ASSERT_TRUE(editor.waitForWindowCount(2)) << "the open panel";
        editor.settle(1.0);
        // Types the full path into the panel, 20 milliseconds between keys, and Return accepts it.
        // From here both ways of opening share the same checks.
        editor.xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), path});
        editor.xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    }
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("not opened: ") + path, 60)) << editor.log().toStdString();
    editor.settle(1.0);
    const QImage alert(editor.screenshot(QStringLiteral("editor-refused-") + tag + QStringLiteral("-alert.png")));
    EXPECT_LT(shareOf(alert, isRed), 0.001) << "the refused picture shows behind the alert";
    ASSERT_EQ(editor.visibleWindows().size(), 1) << "the alert alone";

    // Counted before the alert is dismissed, because the panel route has logged this line already.
    // With one line so far the wait is for a second, where a plain wait would succeed at once on
    // the old one.
    const int screensBefore = editor.logCount(openImageScreen);
    editor.xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    ASSERT_TRUE(editor.waitForLogCount(openImageScreen, screensBefore + 1)) << editor.log().toStdString();
    editor.settle(1.5);
    const QStringList windows = editor.visibleWindows();
    EXPECT_EQ(windows.size(), 1);
    const QImage after(editor.screenshot(QStringLiteral("editor-refused-") + tag + QStringLiteral("-after.png")));
    // Teal present and red absent together show that the button's screen is back and that nothing
    // of small.png was left behind.
    EXPECT_GT(shareOf(after, isTeal), 0.002) << "the open-image screen";
    EXPECT_LT(shareOf(after, isRed), 0.001) << "no picture of the refused file";
    EXPECT_EQ(editor.terminate(), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedOpen,
                         testing::Values(RefusedFile{"random.jpg", RefusedFile::CommandLine},
                                         RefusedFile{"random.jpg", RefusedFile::OpenPanel},
                                         RefusedFile{"small.png", RefusedFile::CommandLine},
                                         RefusedFile{"small.png", RefusedFile::OpenPanel},
                                         RefusedFile{"trimmed.nef", RefusedFile::CommandLine},
                                         RefusedFile{"trimmed.nef", RefusedFile::OpenPanel}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so the extension goes with its dot: random.jpg becomes
                             // random_CommandLine or random_OpenPanel. The suffix keeps the two
                             // cases of one file distinct.
                             std::string name = info.param.name;
                             name = name.substr(0, name.find('.'));
                             return name + (info.param.way == RefusedFile::CommandLine ? "_CommandLine" : "_OpenPanel");
                         });

} // namespace
