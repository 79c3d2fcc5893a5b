// Files in and out at their full size, in the running editor as a user meets them: a big photo with
// a clone layer exported and printed to a PDF; camera files whose picture lies in many strips or in
// tiles opened; a camera file exported and batch processed at its own size; a print that fails
// saying so.
#include "EditorProcess.h"
#include "Screenshots.h"
#include "SyntheticDng.h"
#include "TestPaths.h"

#include "RVFoundation/RVUserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using namespace screenshots;

const QString kShown = QStringLiteral("full preview shown");

bool near(QRgb p, int r, int g, int b, int tolerance = 16)
{
    return std::abs(qRed(p) - r) < tolerance && std::abs(qGreen(p) - g) < tolerance && std::abs(qBlue(p) - b) < tolerance;
}
bool isOrange(QRgb p) { return near(p, 0xd0, 0x90, 0x40, 20); }
bool isSlate(QRgb p) { return near(p, 0x40, 0x60, 0xa0, 20); }
// The camera files' two halves: warm on the left, cool on the right.
bool isWarm(QRgb p) { return qRed(p) > qBlue(p) + 60 && qRed(p) > 90; }
bool isCool(QRgb p) { return qBlue(p) > qRed(p) + 60 && qBlue(p) > 90; }

// The pixel size of an image file, read from its header.
QSize sizeOf(const QString& path)
{
    QImageReader reader(path);
    return reader.size();
}

class EditorFilesFullSize : public testing::Test {
protected:
    void SetUp() override
    {
        if (!hasDisplay())
            GTEST_SKIP() << "no display (the _X11 run has one)";
        // The print panel proposes "print.pdf" in the home folder: the test's own.
        printHome = home.path() + QStringLiteral("/print-home");
        QDir().mkpath(printHome);
        savedHome = qgetenv("HOME");
        qputenv("HOME", printHome.toLocal8Bit());
        // File > Export remembers a full-size JPEG.
        auto& defaults = RVUserDefaults::standard();
        defaults.reload();
        defaults.setValue(QStringLiteral("PreviousExportImageTypeKey"), QStringLiteral("public.jpeg"));
        defaults.setValue(QStringLiteral("kPreviousExportDimensionTypeKey"), 0);
        defaults.synchronize();
    }
    void TearDown() override
    {
        qputenv("HOME", savedHome);
        RVUserDefaults::standard().reload();
    }
    // Opens `files` and gives the first window's canvas the keyboard with the picture fitted.
    void open(const QStringList& files, QPoint focusAt)
    {
        editor.start(files, QStringLiteral("xcb"), QStringLiteral("debug"));
        ASSERT_TRUE(editor.waitForLogCount(kShown, int(files.size()), 120)) << editor.log().right(4000).toStdString();
        editor.settle(1.5);
        editor.clickAt(focusAt, {}, 0.6);
        editor.key(QStringLiteral("ctrl+0"), 1.5);
    }
    // File > Print... from the menu bar.
    bool choosePrint()
    {
        const QRect frame = editor.mainFrame();
        if (frame.isEmpty())
            return false;
        const int menus = editor.logCount(QStringLiteral("control menu item Print... at "));
        editor.clickAt(frame.topLeft() + QPoint(126, 9), {}, 0.8);
        if (!editor.waitForLogCount(QStringLiteral("control menu item Print... at "), menus + 1, 10))
            return false;
        const QStringList at = editor.lastLoggedLine(QStringLiteral("control menu item Print... at ")).trimmed().split(QLatin1Char(','));
        if (at.size() != 2)
            return false;
        editor.clickAt(QPoint(at[0].toInt(), at[1].toInt()), {}, 0.5);
        return true;
    }
    // File > Print... to the print panel's PDF file: the picture drawn on the page, as the PDF
    // holds it ("WxH"), empty when no PDF came.
    QString printToPdf(const QString& shot)
    {
        const QString pdf = printHome + QStringLiteral("/print.pdf");
        // The panel comes once the picture is rendered.
        if (!choosePrint() || !editor.waitForWindowCount(2, 180))
            return {};
        editor.settle(2.0);
        editor.screenshot(shot + QStringLiteral("-panel.png"));
        editor.key(QStringLiteral("Return"), 0.5);   // Print, to the proposed file
        editor.waitUntil([&] { return editor.visibleWindows().size() == 1 && QFileInfo(pdf).size() > 0; }, 180);
        editor.settle(2.0);
        editor.screenshot(shot + QStringLiteral("-printed.png"));
        QFile file(pdf);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QString content = QString::fromLatin1(file.readAll());
        const auto w = QRegularExpression(QStringLiteral("/Width (\\d+)")).match(content);
        const auto h = QRegularExpression(QStringLiteral("/Height (\\d+)")).match(content);
        return w.hasMatch() && h.hasMatch() ? w.captured(1) + QLatin1Char('x') + h.captured(1) : QString();
    }
    // A camera file of `size` in the given layout: warm on the left, cool on the right.
    QString writeDng(const QString& name, QSize size, int rowsPerStrip, int tileSide)
    {
        rvtest::SyntheticDng dng;
        dng.width = size.width();
        dng.height = size.height();
        dng.rowsPerStrip = rowsPerStrip;
        dng.tileWidth = dng.tileHeight = tileSide;
        const int half = size.width() / 2;
        dng.value = [half](int x, int, int c) {
            static const std::uint16_t warm[3] = {30000, 12000, 3000}, cool[3] = {3000, 8000, 28000};
            return x < half ? warm[c] : cool[c];
        };
        const QString path = home.path() + QLatin1Char('/') + name;
        EXPECT_TRUE(dng.write(path.toStdString()));
        return path;
    }

    rvtest::ScopedHome home;
    QString printHome;
    QByteArray savedHome;
    EditorProcess editor;
};

// A 24-megapixel photo with a Clone & Stamp layer: exported and printed at 6000 x 4000.
TEST_F(EditorFilesFullSize, AClonedBigPhotoExportsAndPrintsWhole)
{
    const QString photo = home.path() + QStringLiteral("/big.jpg");
    ASSERT_TRUE(writePhoto(photo, {QStringLiteral("xc:#4060a0"), QStringLiteral("-fill"), QStringLiteral("#d09040"), QStringLiteral("-draw"),
                                   QStringLiteral("rectangle 0,0 2999,3999")},
                           QSize(6000, 4000)));
    open({photo}, QPoint(500, 400));
    if (HasFatalFailure())
        return;
    editor.key(QStringLiteral("ctrl+j"));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("from mode 2 to mode 3 ended"), 60)) << editor.log().right(3000).toStdString();
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("clone bar: "), 10));
    editor.settle(2.0);
    const QImage entered(editor.screenshot(QStringLiteral("fullsize-clone-mode.png")));
    const QRect orange = solidBoxOf(entered, isOrange, 0.15), slate = solidBoxOf(entered, isSlate, 0.15);
    ASSERT_FALSE(orange.isEmpty());
    ASSERT_FALSE(slate.isEmpty());
    // The source high in the orange half, a stroke low across the slate one (half the picture
    // lower: each row of it shows a row 2000 rows above), then Apply.
    editor.clickAt(QPoint(orange.center().x(), orange.top() + orange.height() / 4), {}, 0.6);
    const int y = slate.top() + slate.height() * 3 / 4;
    editor.drag(QPoint(slate.left() + slate.width() / 4, y), QPoint(slate.right() - slate.width() / 4, y), 12, 0.05);
    editor.moveTo(QPoint(slate.center().x(), slate.top() + 10), 2.0);
    const QRect apply = lastNamed(editor.lastLoggedBoxes(QStringLiteral("clone bar: ")), QStringLiteral("applyButton")).value_or(QRect());
    ASSERT_FALSE(apply.isEmpty()) << editor.lastLoggedLine(QStringLiteral("clone bar: ")).toStdString();
    editor.clickAt(apply.center(), {}, 0.6);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("from mode 3 to mode 2 ended"), 60)) << editor.log().right(3000).toStdString();
    editor.settle(2.5);
    editor.screenshot(QStringLiteral("fullsize-clone-applied.png"));

    const QString exported = home.path() + QStringLiteral("/cloned.jpg");
    const QImage written = editor.exportTo(exported, QStringLiteral("fullsize-clone-exported.png"));
    ASSERT_FALSE(written.isNull()) << "no file written: " << editor.log().right(3000).toStdString();
    EXPECT_EQ(written.size(), QSize(6000, 4000));
    // The stroke shows the orange source low in the slate half of the file, nothing above it.
    EXPECT_GT(shareOf(written.copy(3000, 2000, 3000, 2000), isOrange), 0.02);
    EXPECT_LT(shareOf(written.copy(3000, 0, 3000, 2000), isOrange), 0.001);
    EXPECT_GT(shareOf(written.copy(3000, 0, 3000, 4000), isSlate), 0.5);

    EXPECT_EQ(printToPdf(QStringLiteral("fullsize-clone-print")), QStringLiteral("6000x4000")) << editor.log().right(3000).toStdString();
    editor.terminate(5);
}

// A photo gone from its folder after it opened: the print cannot render it and says so.
TEST_F(EditorFilesFullSize, APrintThatCannotRenderSaysSo)
{
    const QString photo = home.path() + QStringLiteral("/gone.jpg");
    ASSERT_TRUE(writePhoto(photo, {QStringLiteral("xc:#4060a0")}));
    open({photo}, QPoint(500, 400));
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(QFile::remove(photo));
    ASSERT_TRUE(choosePrint());
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("Print error: "), 60)) << editor.log().right(3000).toStdString();
    EXPECT_TRUE(editor.waitForWindowCount(2, 10)) << "the alert shows";
    editor.settle(1.0);
    editor.screenshot(QStringLiteral("fullsize-print-error.png"));
    EXPECT_EQ(editor.logCount(QStringLiteral("print: the picture is ")), 0) << "no print panel for a picture that is not there";
    editor.key(QStringLiteral("Return"), 1.0);
    EXPECT_TRUE(editor.waitForWindowCount(1, 10)) << "OK closes the alert, the document stays";
    editor.terminate(5);
}

// Camera files stored in 16-row strips and in tiles open, each in its window, with their picture.
TEST_F(EditorFilesFullSize, CameraFilesInStripsAndTilesOpen)
{
    const QSize size(4000, 2700);
    const QString strips = writeDng(QStringLiteral("strips.dng"), size, 16, 0);
    const QString tiles = writeDng(QStringLiteral("tiles.dng"), size, 0, 256);
    editor.start({strips, tiles}, QStringLiteral("xcb"), QStringLiteral("debug"));
    ASSERT_TRUE(editor.waitForLogCount(kShown, 2, 120)) << editor.log().right(4000).toStdString();
    editor.settle(2.0);
    EXPECT_FALSE(editor.log().contains(QStringLiteral("could not be opened"))) << editor.log().right(3000).toStdString();
    const QStringList windows = editor.visibleWindows();
    ASSERT_EQ(windows.size(), 2);
    QStringList titles;
    for (const QString& w : windows)
        titles << editor.windowName(w);
    titles.sort();
    EXPECT_TRUE(titles.join(' ').contains(QStringLiteral("strips.dng")) && titles.join(' ').contains(QStringLiteral("tiles.dng")))
        << titles.join(QStringLiteral(", ")).toStdString();
    for (const QString& w : windows) {
        const QString name = editor.windowName(w).contains(QStringLiteral("strips")) ? QStringLiteral("strips") : QStringLiteral("tiles");
        editor.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), w});
        editor.xdotool({QStringLiteral("windowraise"), w});
        editor.settle(1.5);
        const QImage shot(editor.screenshot(QStringLiteral("fullsize-open-%1.png").arg(name)));
        const QImage inWindow = shot.copy(editor.windowGeometry(w));
        EXPECT_GT(shareOf(inWindow, isWarm), 0.05) << name.toStdString();
        EXPECT_GT(shareOf(inWindow, isCool), 0.05) << name.toStdString();
    }
    editor.terminate(5);
}

// An 1800 x 1200 camera file opened (fast, from its half-size develop) exports at its original
// size as 1800 x 1200, and the batch writes it at that size too.
TEST_F(EditorFilesFullSize, ACameraFileExportsAndBatchesAtItsOwnSize)
{
    const QString folder = home.path() + QStringLiteral("/raw");
    QDir().mkpath(folder);
    const QString dng = writeDng(QStringLiteral("raw/camera.dng"), QSize(1800, 1200), 16, 0);
    open({dng}, QPoint(500, 400));
    if (HasFatalFailure())
        return;
    editor.screenshot(QStringLiteral("fullsize-raw-opened.png"));
    const QString exported = home.path() + QStringLiteral("/camera.jpg");
    const QImage written = editor.exportTo(exported, QStringLiteral("fullsize-raw-exported.png"));
    ASSERT_FALSE(written.isNull()) << editor.log().right(3000).toStdString();
    EXPECT_EQ(written.size(), QSize(1800, 1200));
    EXPECT_GT(shareOf(written.copy(0, 0, 900, 1200), isWarm), 0.9);
    EXPECT_GT(shareOf(written.copy(900, 0, 900, 1200), isCool), 0.9);

    // File > Batch Processing...: the folder, the output folder, Start.
    const QString out = home.path() + QStringLiteral("/out");
    ASSERT_TRUE(editor.chooseFromMainMenu(QStringLiteral("File"), QStringLiteral("Batch Processing..."))) << editor.log().right(3000).toStdString();
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("batch: page picking"), 20)) << editor.log().right(3000).toStdString();
    editor.settle(1.0);
    editor.key(QStringLiteral("alt+l"), 1.5);   // Load Images...
    editor.key(QStringLiteral("ctrl+a"), 0.4);
    editor.type(folder, 20, 0.4);
    editor.key(QStringLiteral("Return"), 0.4);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("batch: 1 images listed"), 30)) << editor.log().right(3000).toStdString();
    editor.settle(1.0);
    editor.key(QStringLiteral("alt+p"), 0.4);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("batch: page options"), 10)) << editor.log().right(3000).toStdString();
    editor.key(QStringLiteral("alt+o"), 0.4);
    editor.key(QStringLiteral("ctrl+a"), 0.4);
    editor.type(out, 20, 0.4);
    editor.settle(0.5);
    editor.screenshot(QStringLiteral("fullsize-raw-batch-options.png"));
    editor.key(QStringLiteral("alt+s"), 0.4);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("batch: completion window, completed"), 120)) << editor.log().right(3000).toStdString();
    editor.settle(1.0);
    editor.screenshot(QStringLiteral("fullsize-raw-batch-done.png"));
    const QStringList outputs = QDir(out).entryList(QDir::Files);
    ASSERT_EQ(outputs.size(), 1) << outputs.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(sizeOf(out + QLatin1Char('/') + outputs.first()), QSize(1800, 1200));
    editor.key(QStringLiteral("Return"), 1.0);
    editor.terminate(5);
}

} // namespace
