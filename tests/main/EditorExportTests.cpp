// Export from the File menu of the running editor, as a user does it: the menu, the save panel with
// its options (remembered from the last export), the written file read back by other tools.
#include "EditorProcess.h"
#include "Screenshots.h"
#include "TestPaths.h"

#include "RVFoundation/RVUserDefaults.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>
#include "ToolOutput.h"

namespace {

using namespace screenshots;
using tooloutput::run;

// Each test makes its picture in the temporary home, stores the options of a supposed last export,
// and only then starts the editor, so that the save panel comes up with them. The written file is
// judged by ImageMagick, exiv2 or Qt, not by the editor's own word.
class EditorExport : public testing::Test {
protected:
    void SetUp() override
    {
        if (!hasDisplay())
            GTEST_SKIP() << "no display (the _X11 run has one)";
        RVUserDefaults::standard().reload();
    }
    void TearDown() override { RVUserDefaults::standard().reload(); }

    // Halves: red on the left, blue on the right.
    QString makeHalves(const QString& name, const QString& size, const QStringList& more)
    {
        const QString path = home.path() + QLatin1Char('/') + name;
        const QStringList wh = size.split('x');
        // The whole area starts red and a blue rectangle covers the right half. Its corners are
        // inclusive, hence the -1: "6000x4000" gives "rectangle 3000,0 5999,3999". The size must
        // have the form WIDTHxHEIGHT, as both numbers are split out of it.
        QStringList arguments{QStringLiteral("-size"), size, QStringLiteral("xc:#d02020"), QStringLiteral("-fill"),
                              QStringLiteral("#2040d0"), QStringLiteral("-draw"),
                              QStringLiteral("rectangle %1,0 %2,%3").arg(wh[0].toInt() / 2).arg(wh[0].toInt() - 1).arg(wh[1].toInt() - 1)};
        // The extra options go before the path because convert takes its last argument as the
        // output and applies the settings given ahead of it.
        arguments << more << path;
        EXPECT_EQ(QProcess::execute(QStringLiteral("convert"), arguments), 0);
        return path;
    }
    // Opens File ▸ Export..., shows the panel, types the file's name and confirms.
    void exportThroughTheFileMenu(EditorProcess& editor, const QString& target, const QString& shotName)
    {
        // A failed ASSERT leaves only this helper, not the test that called it, and the wait below
        // can run out without a failure. Callers therefore have to check for themselves that the
        // target exists.
        ASSERT_TRUE(editor.startExport(target, shotName + QStringLiteral("-panel.png"))) << "the save panel opens";
        const QDeadlineTimer until(120000);
        while (!QFileInfo::exists(target) && !until.hasExpired())
            editor.settle(0.5);
        editor.settle(1.0);
        editor.screenshot(shotName + QStringLiteral("-done.png"));
    }
    void clickPicture(EditorProcess& editor)
    {
        const QImage opened(editor.screenshot(QStringLiteral("editor-export-opened.png")));
        // Joining the red and the blue box gives the whole picture whichever way round it is. The
        // centre is used unchanged as a screen position, so the screenshot has to match the screen
        // pixel for pixel from its top left corner.
        const QPoint centre = (boxOf(opened, isRed) | boxOf(opened, isBlue)).center();
        editor.xdotool({QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y()), QStringLiteral("click"), QStringLiteral("1")});
        editor.settle(0.5);
    }

    rvtest::ScopedHome home;
};

TEST_F(EditorExport, ASixteenBitTiffAtTwoThousandPixelsKeepsItsResolutionAndDate)
{
    const QString original = makeHalves(QStringLiteral("big.tif"), QStringLiteral("6000x4000"),
                                        {QStringLiteral("-depth"), QStringLiteral("16"), QStringLiteral("-units"),
                                         QStringLiteral("PixelsPerCentimeter"), QStringLiteral("-density"), QStringLiteral("300"),
                                         QStringLiteral("-compress"), QStringLiteral("zip")});
    ASSERT_EQ(QProcess::execute(QStringLiteral("exiv2"), {QStringLiteral("-M"), QStringLiteral("set Exif.Photo.DateTimeOriginal 2024:05:06 07:08:09"), original}), 0);
    // What the user chose at the last export comes back: TIFF, 16 bits, long side 2000.
    auto& defaults = RVUserDefaults::standard();
    defaults.setValue(QStringLiteral("PreviousExportImageTypeKey"), QStringLiteral("public.tiff"));
    defaults.setValue(QStringLiteral("kPreviousExportDepthKey"), QStringLiteral("16 bits/channel"));
    // Type 1 goes with the long side stored next; the JPEG test uses type 0 and gets the picture
    // in its full size.
    defaults.setValue(QStringLiteral("kPreviousExportDimensionTypeKey"), 1);
    defaults.setValue(QStringLiteral("kPreviousExportLongSideKey"), 2000);
    defaults.synchronize();

    EditorProcess editor;
    editor.start({original}, QStringLiteral("xcb"), QStringLiteral("debug"));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("to mode 2 ended"), 60)) << editor.log().toStdString();
    // The big picture and the looks strip's thumbnails take a while on a loaded machine.
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("full preview shown"), 60)) << editor.log().toStdString();
    editor.settle(2.0);
    clickPicture(editor);
    // The edit: the picture half a turn round, blue now on the left.
    for (int turn = 1; turn <= 2; ++turn) {
        editor.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+bracketright")});
        // The log keeps the line of the first turn, so waiting for the text alone would succeed at
        // once on the second pass. Asking for as many lines as turns makes sure that each key
        // press took effect before the next.
        ASSERT_TRUE(editor.waitForLogCount(QStringLiteral("the picture turns right"), turn, 15)) << editor.log().toStdString();
        editor.settle(1.0);
    }

    const QString target = home.path() + QStringLiteral("/edited.tiff");
    exportThroughTheFileMenu(editor, target, QStringLiteral("editor-export-tiff"));
    ASSERT_TRUE(QFileInfo::exists(target)) << editor.log().toStdString();
    // Width, height and bits per channel: 6000 becomes 2000, so 4000 becomes 4000 * 2000 / 6000 =
    // 1333 after rounding. Half a turn keeps the long side horizontal; a quarter turn would swap
    // the two numbers.
    EXPECT_EQ(run(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%w %h %z"), target}), "2000 1333 16");
    EXPECT_EQ(run(QStringLiteral("exiv2"), {QStringLiteral("-K"), QStringLiteral("Exif.Photo.DateTimeOriginal"), QStringLiteral("-Pv"), target}),
              "2024:05:06 07:08:09");
    // The original was made with 300 pixels per centimetre, and 300 * 2.54 = 762 per inch. Scaling
    // the picture down must not change this value.
    EXPECT_EQ(run(QStringLiteral("exiv2"), {QStringLiteral("-K"), QStringLiteral("Exif.Image.XResolution"), QStringLiteral("-Pv"), target}), "762/1");
    // The turn is in the file: blue on the left.
    const QString left = run(QStringLiteral("convert"), {target, QStringLiteral("-crop"), QStringLiteral("10x10+100+600"), QStringLiteral("-depth"),
                                                         QStringLiteral("8"), QStringLiteral("-format"), QStringLiteral("%[fx:int(255*mean.b)] %[fx:int(255*mean.r)]"), QStringLiteral("info:")});
    // The format prints mean blue and then mean red on a 0 to 255 scale, from a 10x10 patch well
    // inside the left half. Blue #2040d0 gives about "208 32"; without the half turn the red
    // #d02020 would give about "32 208" and fail both limits. The size check guards the indexing.
    const QStringList blueRed = left.split(' ');
    ASSERT_EQ(blueRed.size(), 2) << left.toStdString();
    EXPECT_GT(blueRed[0].toInt(), 150);
    EXPECT_LT(blueRed[1].toInt(), 90);
    editor.terminate(3);
}

TEST_F(EditorExport, AJpegAtQuality90OpensElsewhereWithTheEditVisible)
{
    const QString original = makeHalves(QStringLiteral("halves.jpg"), QStringLiteral("1200x800"), {});
    auto& defaults = RVUserDefaults::standard();
    defaults.setValue(QStringLiteral("PreviousExportImageTypeKey"), QStringLiteral("public.jpeg"));
    // Quality is stored as a fraction, while ImageMagick reports it as a percentage: 0.9 here is
    // the 90 expected from identify below.
    defaults.setValue(QStringLiteral("kPreviousExportQualityKey"), 0.9);
    defaults.setValue(QStringLiteral("kPreviousExportColorSpaceKey"), QStringLiteral("sRGB IEC61966-2.1"));
    defaults.setValue(QStringLiteral("kPreviousExportDimensionTypeKey"), 0);
    defaults.synchronize();

    EditorProcess editor;
    editor.start({original}, QStringLiteral("xcb"), QStringLiteral("debug"));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("to mode 2 ended"), 60)) << editor.log().toStdString();
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("full preview shown"), 60)) << editor.log().toStdString();
    editor.settle(1.5);
    clickPicture(editor);
    editor.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+bracketright")});   // a quarter turn right
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("the picture turns right"), 15)) << editor.log().toStdString();
    editor.settle(1.0);
    const QString target = home.path() + QStringLiteral("/edited.jpg");
    exportThroughTheFileMenu(editor, target, QStringLiteral("editor-export-jpeg"));
    ASSERT_TRUE(QFileInfo::exists(target)) << editor.log().toStdString();
    // ImageMagick reads it: upright portrait, the red half now on top, quality 90.
    EXPECT_EQ(run(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%w %h %Q"), target}), "800 1200 90");
    const QImage seen(target);
    // A file Qt cannot decode gives a null image, and reading pixels from that would be out of
    // range.
    ASSERT_FALSE(seen.isNull());
    // Turning right brings the left edge to the top, so red fills rows 0 to 599 and blue the rest.
    // Both points lie 500 rows from the seam, out of reach of JPEG blur along it.
    EXPECT_TRUE(isRed(seen.pixel(400, 100)));
    EXPECT_TRUE(isBlue(seen.pixel(400, 1100)));
    editor.terminate(3);
}

} // namespace
