// Batch processing in the running editor, as a user does it: from the open-image screen or the
// File menu, a folder of three 6000×4000 photos (one of them cut short), long edge 2000, JPEG, a
// look, into out/; Continue or Stop at the failure. The sources are never changed.
#include "EditorProcess.h"
#include "Screenshots.h"
#include "TestPaths.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>
#include "ToolOutput.h"

namespace {

using namespace screenshots;
using tooloutput::run;



// SHA-256 over the whole file. One that can't be opened gives an empty array, so a source that has
// vanished since SetUp compares unequal to its stored hash.
QByteArray checksum(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

// Fixture for both tests: SetUp makes and hashes the sources, pickAndStart drives the window up to
// the failure alert, and each test then answers that alert its own way and checks the output
// folder and the sources.
class EditorBatch : public testing::Test {
protected:
    void SetUp() override
    {
        // The skip comes before any photo is made, so a machine without a display spends no time
        // on convert and exiv2.
        if (!hasDisplay())
            GTEST_SKIP() << "no display (the _X11 run has one)";
        photos = home.path() + QStringLiteral("/photos");
        out = home.path() + QStringLiteral("/out");
        QDir().mkpath(photos);
        int n = 0;
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
            const QString path = photos + QLatin1Char('/') + QLatin1String(name);
            // The colour follows n, so each photo gets its own gradient. A failed ASSERT in SetUp
            // keeps the test body from running on incomplete sources.
            ASSERT_EQ(QProcess::execute(QStringLiteral("convert"), {QStringLiteral("-size"), QStringLiteral("6000x4000"),
                                                                     QStringLiteral("gradient:#%1-#2040d0").arg(n == 0 ? "d02020" : n == 1 ? "20d020" : "d0d020"),
                                                                     QStringLiteral("-quality"), QStringLiteral("90"), path}), 0);
            // Orientation 3 means turned by 180 degrees, which keeps width and height as they are.
            // Both tags go in while the file is still whole; the first test looks for them in the
            // results.
            ASSERT_EQ(QProcess::execute(QStringLiteral("exiv2"), {QStringLiteral("-M"), QStringLiteral("set Exif.Photo.DateTimeOriginal 2024:05:06 07:08:09"),
                                                                   QStringLiteral("-M"), QStringLiteral("set Exif.Image.Orientation Short 3"), path}), 0);
            ++n;
        }
        // The items run in the order of their names, whatever order the folder lists them in: the
        // one cut short is the middle one.
        cutName = QStringLiteral("b.jpg");
        QFile cut(photos + QLatin1Char('/') + cutName);
        // ReadWrite keeps the content on opening; WriteOnly alone would empty the file, and there
        // would be no first half left to keep.
        ASSERT_TRUE(cut.open(QIODevice::ReadWrite));
        cut.resize(cut.size() / 2);
        cut.close();
        // Hashed after the cut, so the reference for b.jpg is its shortened form and the later
        // comparison holds for all three.
        for (const QString& name : QDir(photos).entryList(QDir::Files))
            before[name] = checksum(photos + QLatin1Char('/') + name);
    }

    // From the open batch window: the folder, the options, Start.
    void pickAndStart(EditorProcess& editor, const QString& tag)
    {
        // The ASSERTs here only leave this helper, not the test that called it, which is why
        // callers check HasFatalFailure() right afterwards.
        ASSERT_TRUE(editor.waitForLog(QStringLiteral("batch: page picking"), 20)) << editor.log().toStdString();
        editor.settle(1.0);
        editor.screenshot(QStringLiteral("editor-batch-") + tag + QStringLiteral("-picking.png"));
        editor.key(QStringLiteral("alt+l"), 1.5);   // Load Images...
        // Selects whatever the panel's field already holds, so that the typed path replaces it
        // instead of being added to it.
        editor.key(QStringLiteral("ctrl+a"), 0.4);
        editor.type(photos, 20, 0.4);
        editor.key(QStringLiteral("Return"), 0.4);
        // The count includes the cut file: it is listed like the others and fails only once the
        // run reaches it.
        ASSERT_TRUE(editor.waitForLog(QStringLiteral("batch: 3 images listed"), 30)) << editor.log().toStdString();
        editor.settle(2.0);
        editor.screenshot(QStringLiteral("editor-batch-") + tag + QStringLiteral("-listed.png"));
        editor.key(QStringLiteral("alt+p"), 0.4);
        // The wait matters because shortcuts depend on the page: alt+l loads images on the picking
        // page but reaches the look menu on the options page.
        ASSERT_TRUE(editor.waitForLog(QStringLiteral("batch: page options"), 10)) << editor.log().toStdString();
        editor.key(QStringLiteral("alt+r"), 0.4);
        editor.type(QStringLiteral("Long"), 20, 0.4);
        editor.key(QStringLiteral("alt+n"), 0.4);
        editor.key(QStringLiteral("ctrl+a"), 0.4);
        editor.type(QStringLiteral("2000"), 20, 0.4);
        // The group has to come first, as the look menu isn't there until a group is chosen.
        editor.key(QStringLiteral("alt+g"), 0.4);   // the look's group, then the look
        editor.type(QStringLiteral("Film"), 20, 0.4);
        editor.key(QStringLiteral("alt+l"), 0.4);
        editor.type(QStringLiteral("Teal"), 20, 0.4);
        editor.key(QStringLiteral("alt+o"), 0.4);
        editor.key(QStringLiteral("ctrl+a"), 0.4);
        editor.type(out, 20, 0.4);
        editor.settle(0.5);
        editor.screenshot(QStringLiteral("editor-batch-") + tag + QStringLiteral("-options.png"));
        editor.key(QStringLiteral("alt+s"), 0.4);
        // Matching the path as well proves that the typed folder was taken. SetUp never creates
        // out, so whatever it holds later comes from the run.
        ASSERT_TRUE(editor.waitForLog(QStringLiteral("batch: start, JPEG to ") + out, 10)) << editor.log().toStdString();
        // Returns with the failure alert still open; the caller's next key, Return or Escape, is
        // the answer to it.
        ASSERT_TRUE(editor.waitForLog(QStringLiteral(" failed: "), 240)) << editor.log().toStdString();
        editor.settle(1.0);
        editor.screenshot(QStringLiteral("editor-batch-") + tag + QStringLiteral("-failure.png"));
    }

    void expectSourcesUnchanged()
    {
        for (auto it = before.begin(); it != before.end(); ++it)
            EXPECT_EQ(checksum(photos + QLatin1Char('/') + it.key()), it.value()) << it.key().toStdString();
        // The hashes cover only the names known at the start; the count also catches a result
        // written beside the originals.
        EXPECT_EQ(QDir(photos).entryList(QDir::Files).size(), 3);
    }

    rvtest::ScopedHome home;
    QString photos, out, cutName;
    // File name to SHA-256, filled at the end of SetUp and only compared after that.
    QMap<QString, QByteArray> before;
};

// Return at the alert goes on with the run: a.jpg and c.jpg must be written, and b.jpg must be
// reported as not processed.
TEST_F(EditorBatch, FromTheOpenImageScreenContinuePastTheCutFile)
{
    EditorProcess editor;
    editor.start({}, QStringLiteral("xcb"));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("to mode 100 ended"), 60)) << editor.log().toStdString();
    editor.settle(1.5);
    const QRect open = boxOf(QImage(editor.screenshot(QStringLiteral("editor-batch-open-screen.png"))), isTeal);
    // The click position is derived from this box, so without a teal area the test has to end
    // here.
    ASSERT_FALSE(open.isEmpty());
    // The Batch Processing button sits right of centre on the row under the Open Image button.
    const QPoint button(open.center().x() + 80, open.bottom() + 64);
    // Screenshot pixels serve directly as pointer coordinates. With a box centred at x 600 and
    // ending at y 400, the click lands at 680, 464.
    editor.xdotool({QStringLiteral("mousemove"), QString::number(button.x()), QString::number(button.y()), QStringLiteral("click"), QStringLiteral("1")});
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("batch: window shown"), 10)) << editor.log().toStdString();
    pickAndStart(editor, QStringLiteral("continue"));
    if (HasFatalFailure())
        return;
    editor.key(QStringLiteral("Return"), 0.4);   // Continue
    // The result is kept in a variable so that the screenshot is taken even when the wait fails;
    // the ASSERT comes after it.
    const bool completed = editor.waitForLog(QStringLiteral("batch: completion window, completed, 1 failed"), 240);
    editor.screenshot(QStringLiteral("editor-batch-continue-end.png"));
    ASSERT_TRUE(completed) << editor.log().toStdString();
    editor.settle(1.0);
    editor.screenshot(QStringLiteral("editor-batch-continue-completed.png"));

    QStringList written{QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")};
    written.removeAll(cutName);
    // Hidden files and folders are listed too, so a leftover temporary file would fail the
    // comparison.
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot), written);
    for (const QString& name : written) {
        const QString path = out + QLatin1Char('/') + name;
        // Long edge 2000 from 6000x4000: 4000 * 2000 / 6000 = 1333.3, so 1333.
        EXPECT_EQ(run(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%w %h"), path}), "2000 1333") << name.toStdString();
        EXPECT_EQ(run(QStringLiteral("exiv2"), {QStringLiteral("-K"), QStringLiteral("Exif.Photo.DateTimeOriginal"), QStringLiteral("-Pv"), path}),
                  "2024:05:06 07:08:09") << name.toStdString();
        const QString orientation = run(QStringLiteral("exiv2"), {QStringLiteral("-K"), QStringLiteral("Exif.Image.Orientation"), QStringLiteral("-Pv"), path});
        // The source's value 3 must not carry over: either the tag is absent or it is 1, meaning
        // upright as stored.
        EXPECT_TRUE(orientation.isEmpty() || orientation == QLatin1String("1")) << orientation.toStdString();
    }
    expectSourcesUnchanged();
    // A run with a failure is no success: the window says so, and the page then lists the photo.
    EXPECT_EQ(editor.lastLoggedLine(QStringLiteral("batch: completion message ")).trimmed().toStdString(),
              "\"Batch completed: 1 of 3 images failed\"");
    EXPECT_EQ(editor.lastLoggedLine(QStringLiteral("batch: show in folder ")).trimmed().toStdString(), "on");
    editor.key(QStringLiteral("Return"), 1.0);   // Back to Corvane
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("batch: not processed list ["), 10)) << editor.log().toStdString();
    // The text after "]: " is the list itself. It shows paths without their leading slash, hence
    // mid(1): "/x/photos/b.jpg" is expected as "x/photos/b.jpg".
    EXPECT_EQ(editor.lastLoggedLine(QStringLiteral("batch: not processed list [")).section(QStringLiteral("]: "), 1).toStdString(),
              (photos + QLatin1Char('/') + cutName).mid(1).toStdString());
    editor.screenshot(QStringLiteral("editor-batch-continue-not-processed.png"));
    editor.key(QStringLiteral("Return"), 1.0);   // OK
    editor.screenshot(QStringLiteral("editor-batch-continue-closed.png"));
    EXPECT_TRUE(editor.waitForWindowCount(1, 10));
    editor.terminate(3);
}

// Same sources, but opened through the menu and answered with Escape: c.jpg is never written,
// although nothing is wrong with it.
TEST_F(EditorBatch, FromTheFileMenuStopAtTheCutFile)
{
    EditorProcess editor;
    editor.start({}, QStringLiteral("xcb"), QStringLiteral("debug"));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("to mode 100 ended"), 60)) << editor.log().toStdString();
    editor.settle(1.5);
    ASSERT_TRUE(editor.chooseFromMainMenu(QStringLiteral("File"), QStringLiteral("Batch Processing..."))) << editor.log().toStdString();
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("batch: window shown"), 10)) << editor.log().toStdString();
    pickAndStart(editor, QStringLiteral("stop"));
    if (HasFatalFailure())
        return;
    editor.key(QStringLiteral("Escape"), 0.4);   // Stop
    // The text ends before the number of failed photos, so this wait accepts any count.
    const bool canceled = editor.waitForLog(QStringLiteral("batch: completion window, canceled, "), 240);
    editor.screenshot(QStringLiteral("editor-batch-stop-end.png"));
    ASSERT_TRUE(canceled) << editor.log().toStdString();
    editor.settle(1.0);
    editor.screenshot(QStringLiteral("editor-batch-stop-canceled.png"));
    // The items run in name order: only the one before the cut one is written.
    QStringList earlier;
    // Collects the names logged before the cut file. With a.jpg and then b.jpg in the log, the
    // loop stops at b.jpg and leaves just a.jpg.
    for (const QString& line : editor.log().split(QLatin1Char('\n'))) {
        const int at = line.indexOf(QStringLiteral("batch: processing "));
        if (at < 0)
            continue;
        // 18 is the length of "batch: processing " with its trailing space, so the rest of the
        // line is the name.
        const QString name = line.mid(at + 18).trimmed();
        if (name == cutName)
            break;
        earlier << name;
    }
    // Checked against a fixed list first, so that an empty log and an empty folder can't agree
    // with each other in the next comparison.
    EXPECT_EQ(earlier, QStringList{QStringLiteral("a.jpg")});
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot), earlier);
    expectSourcesUnchanged();
    editor.key(QStringLiteral("Return"), 1.0);   // the completion window goes; the list of the rest shows
    editor.screenshot(QStringLiteral("editor-batch-stop-not-processed.png"));
    editor.terminate(3);
}

} // namespace
