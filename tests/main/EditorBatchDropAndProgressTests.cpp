// Batch picking by drag and drop and the run's progress bar in the running editor: files and a
// folder dragged from another window onto the grid are listed once each, a CMYK JPEG among them
// is refused with its alert, a drop of files already listed is refused, and the bar fills as
// the items end.
#include "EditorProcess.h"
#include "Screenshots.h"
#include "TestPaths.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Each test writes its photos with ImageMagick into the fixture's home, opens the batch window,
// drops paths on its grid and then judges the outcome mainly by the editor's log. The log also
// supplies the screen positions: the grid's box must have been logged before dropOnGrid can aim,
// which is why openBatchWindow waits for that line. The drag itself is real pointer input between
// two processes, and the source program's printed verdict comes back as a string. Helpers that
// assert end only themselves on failure, so the tests look at HasFatalFailure before going on.
class EditorBatchDropAndProgress : public testing::Test {
protected:
    void SetUp() override
    {
        // A skip here returns before the paths are set, and the test body is then not run.
        if (!hasDisplay())
            GTEST_SKIP() << "no display (the _X11 run has one)";
        photos = home.path() + QStringLiteral("/photos");
        out = home.path() + QStringLiteral("/out");
        QDir().mkpath(photos);
    }

    void makePhoto(const QString& path, const QString& size, const QStringList& extra = {})
    {
        // The arguments keep convert's order: the size must precede the gradient it applies to,
        // and extra operations such as the CMYK conversion come after the picture exists and
        // before the output path.
        QStringList args{QStringLiteral("-size"), size, QStringLiteral("gradient:#d06020-#2040d0")};
        args << extra << QStringLiteral("-quality") << QStringLiteral("90") << path;
        ASSERT_EQ(QProcess::execute(QStringLiteral("convert"), args), 0) << path.toStdString();
    }

    // The batch window from the open-image screen with Ctrl+B, up to the empty picking page.
    void openBatchWindow(EditorProcess& editor)
    {
        editor.start({}, QStringLiteral("xcb"));
        ASSERT_TRUE(editor.waitForLog(QStringLiteral("to mode 100 ended"), 60)) << editor.log().toStdString();
        editor.settle(1.0);
        editor.key(QStringLiteral("ctrl+b"), 0.5);
        ASSERT_TRUE(editor.waitForLog(QStringLiteral("batch: grid boxes:"), 20)) << editor.log().toStdString();
        editor.settle(0.5);
    }

    // Drags `paths` from the drag-source window onto the grid; answers what the source saw.
    std::string dropOnGrid(EditorProcess& editor, const QStringList& paths)
    {
        // The newest grid line is used, so a second drop aims at where the grid was last logged.
        const auto grid = lastNamed(editor.lastLoggedBoxes(QStringLiteral("batch: grid boxes:")), QStringLiteral("batchGrid"));
        if (!grid)
            return "no grid";
        QProcess source;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));   // on the display, beside the editor
        source.setProcessEnvironment(env);
        source.start(QStringLiteral(RV_BATCH_DRAG_SOURCE), paths);
        QString printed;
        QRect box;
        // Output is gathered across reads because the "ready" line may arrive in pieces. An empty
        // box means it has not been matched yet; the loop gives up after 100 waits of up to 100
        // ms, about ten seconds.
        for (int i = 0; i < 100 && box.isEmpty(); ++i) {
            source.waitForReadyRead(100);
            printed += QString::fromUtf8(source.readAllStandardOutput());
            const auto m = QRegularExpression(QStringLiteral("ready \\[(-?\\d+),(-?\\d+) (\\d+)x(\\d+)\\]")).match(printed);
            if (m.hasMatch())
                box = QRect(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
        }
        if (box.isEmpty())
            return "no source";
        const QPoint from = box.center(), to = grid->center();
        // The source has to lie on top at its own centre, or the press would land on whatever
        // window covers it and no drag would start.
        editor.xdotool({QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^drag source$"), QStringLiteral("windowraise")});
        editor.settle(0.3);
        editor.xdotool({QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y())});
        editor.settle(0.3);
        editor.xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
        editor.settle(0.3);
        // The pointer travels in small steps with pauses, so both programs get motion events while
        // the button is held. Multiplying before dividing makes step 12 land exactly on the
        // target: for a distance of -600, step 1 moves -50 and step 12 the full -600.
        for (int step = 1; step <= 12; ++step) {
            const QPoint p = from + (to - from) * step / 12;
            editor.xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
            editor.settle(0.08);
        }
        editor.settle(0.4);
        editor.xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
        // The source quits by itself shortly after its drag ends. One that is still running after
        // ten seconds is killed, and what it printed so far goes into the "no answer" text.
        if (!source.waitForFinished(10000))
            source.kill();
        printed += QString::fromUtf8(source.readAllStandardOutput()) + QString::fromUtf8(source.readAllStandardError());
        return printed.contains(QLatin1String("dropped")) ? "dropped"
             : printed.contains(QLatin1String("refused")) ? "refused"
                                                          : "no answer: " + printed.toStdString();
    }

    rvtest::ScopedHome home;
    QString photos, out;
};

TEST_F(EditorBatchDropAndProgress, DroppedFilesAppearOnceAndACmykJpegIsRefused)
{
    makePhoto(photos + QStringLiteral("/a.jpg"), QStringLiteral("900x600"));
    makePhoto(photos + QStringLiteral("/b.jpg"), QStringLiteral("900x600"));
    // The CMYK file lies outside the photos folder, so dropping that folder does not bring it in a
    // second time.
    const QString cmyk = home.path() + QStringLiteral("/inks.jpg");
    makePhoto(cmyk, QStringLiteral("900x600"), {QStringLiteral("-colorspace"), QStringLiteral("CMYK")});
    if (HasFatalFailure())
        return;
    EditorProcess editor;
    openBatchWindow(editor);
    if (HasFatalFailure())
        return;

    // The folder and a file inside it, and a CMYK JPEG beside them.
    EXPECT_EQ(dropOnGrid(editor, {photos, photos + QStringLiteral("/a.jpg"), cmyk}), "dropped");
    // Three paths are dropped, but two images are listed: the folder gives a.jpg and b.jpg, the
    // separately named a.jpg is a duplicate, and inks.jpg is refused.
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("batch: dropped 3 items"), 10)) << editor.log().toStdString();
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("batch: 2 images listed"), 20)) << editor.log().toStdString();
    EXPECT_TRUE(editor.waitForLog(QStringLiteral("batch: alert \"The file \"inks.jpg\" could not be opened.\" "
                                                 "It may be damaged or use a file format that program doesn\u2019t recognize."),
                                  10))
        << editor.log().toStdString();
    EXPECT_EQ(editor.logCount(QStringLiteral("batch: refused ")), 1);
    editor.settle(1.0);
    editor.screenshot(QStringLiteral("batch-drop-cmyk-refused.png"));
    editor.key(QStringLiteral("Return"), 0.8);   // OK
    editor.screenshot(QStringLiteral("batch-drop-listed.png"));

    // Files already listed: the grid refuses the drop, and nothing is added.
    EXPECT_EQ(dropOnGrid(editor, {photos + QStringLiteral("/a.jpg"), photos + QStringLiteral("/b.jpg")}), "refused");
    editor.settle(0.5);
    // The count is still the one from the first drop; a second accepted drop would make it 2.
    EXPECT_EQ(editor.logCount(QStringLiteral("batch: dropped ")), 1);
    EXPECT_EQ(editor.logCount(QStringLiteral("batch: 3 images listed")), 0);
    editor.terminate(3);
}

TEST_F(EditorBatchDropAndProgress, TheProgressBarFillsWhileARunGoes)
{
    // Large pictures make each item take longer, which leaves time to photograph the bar between
    // the first and second item.
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        makePhoto(photos + QLatin1Char('/') + QLatin1String(name), QStringLiteral("4000x3000"));
    if (HasFatalFailure())
        return;
    EditorProcess editor;
    openBatchWindow(editor);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(dropOnGrid(editor, {photos}), "dropped");
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("batch: 3 images listed"), 30)) << editor.log().toStdString();
    editor.settle(0.5);
    editor.key(QStringLiteral("alt+p"), 0.4);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("batch: page options"), 10)) << editor.log().toStdString();
    editor.key(QStringLiteral("alt+o"), 0.4);
    // Selecting the field's text first makes the typed path replace it instead of adding to it.
    editor.key(QStringLiteral("ctrl+a"), 0.4);
    editor.type(out, 20, 0.4);
    editor.key(QStringLiteral("alt+s"), 0.4);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("batch: progress 1 of 3"), 120)) << editor.log().toStdString();
    const QImage shot(editor.screenshot(QStringLiteral("batch-drop-progress.png")));
    const auto bar = lastNamed(editor.lastLoggedBoxes(QStringLiteral("batch: progress 1 of 3, boxes:")), QStringLiteral("batchProgress"));
    ASSERT_TRUE(bar.has_value());
    ASSERT_FALSE(shot.isNull());
    // This is read after the screenshot on purpose. If the second item has still not been logged,
    // the picture was taken before that step; otherwise the colours are not checked, since the bar
    // may have moved on.
    const bool stillRunning = editor.logCount(QStringLiteral("batch: progress 2 of 3")) == 0;
    // A third of the bar is filled; the rest is the track.
    auto near = [](QRgb c, int r, int g, int b) { return std::abs(qRed(c) - r) < 24 && std::abs(qGreen(c) - g) < 24 && std::abs(qBlue(c) - b) < 24; };
    const int y = bar->center().y();
    if (stillRunning) {
        // The samples sit in the middle of the first and last thirds, well away from the fill's
        // edge: on a bar 300 pixels wide they are at 50 and 250, with the edge near 100.
        EXPECT_TRUE(near(shot.pixel(bar->left() + bar->width() / 6, y), 0x3C, 0xA8, 0xD8));
        EXPECT_TRUE(near(shot.pixel(bar->left() + bar->width() * 5 / 6, y), 0x1E, 0x24, 0x2A));
    }
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("batch: completion window, completed, 0 failed"), 240)) << editor.log().toStdString();
    // The folder is counted only after the completion line, when all three results have been
    // written.
    EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), 3);
    editor.key(QStringLiteral("Return"), 0.5);
    editor.terminate(3);
}

} // namespace
