// The crop tool on an X display, tried as a new user tries it: C opens the tool, the ratio menu
// gives 3:2, a drag on the angle label turns the crop by 10°, Apply crops, and File ▸ Export
// writes the cropped picture.
#include "EditorProcess.h"
#include "Screenshots.h"
#include "TestPaths.h"

#include "RVFoundation/RVUserDefaults.h"

#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

using namespace screenshots;

// Writes a photo into a scratch home, drives the real editor with mouse and key input, and reads
// the editor's log to find its controls and to tell when a step is done. Control boxes are looked
// up by a log prefix and a name, so a click can only follow once the editor has logged that
// control. Each test enters a mode, uses its bar, waits for the return to mode 2 and then looks at
// the outcome: the crop test at an exported file, the denoise test at the log.
const QString kBarControls = QStringLiteral("crop bar controls: ");
const QString kRatioRows = QStringLiteral("crop ratio rows: ");

class EditorCrop : public EditorExportOnScreenTest {
protected:
    void clickAt(const QPoint& p) { editor.clickAt(p, {}, 0.6); }
};

TEST_F(EditorCrop, ACropToThreeByTwoTurnedByTenDegreesReachesTheExportedFile)
{
    const QString photo = home.path() + QStringLiteral("/square.jpg");
    // A blue square with its left half, columns 0 to 499, painted red. The border between the
    // halves is upright, so a lean in the exported file comes from the turn.
    ASSERT_TRUE(writePhoto(photo,
                           {QStringLiteral("xc:#2040d0"), QStringLiteral("-fill"), QStringLiteral("#d02020"),
                            QStringLiteral("-draw"), QStringLiteral("rectangle 0,0 499,999")},
                           QSize(1000, 1000)));
    ASSERT_TRUE(editor.openOnScreen({photo})) << editor.log().toStdString();
    const QImage opened(editor.screenshot(QStringLiteral("crop-opened.png")));
    // Each colour covers only half of the photo; the two boxes united give the whole picture,
    // whose centre serves as the pointer position for entering the mode.
    const QRect picture = boxOf(opened, isRed) | boxOf(opened, isBlue);
    ASSERT_FALSE(picture.isEmpty());
    ASSERT_TRUE(editor.enterMode(picture.center(), QStringLiteral("c"), 7)) << editor.log().toStdString();

    const auto ratio = editor.waitForBox(kBarControls, QStringLiteral("btnRatio"));
    ASSERT_TRUE(ratio) << editor.log().toStdString();
    clickAt(ratio->center());
    const auto row = editor.waitForBox(kRatioRows, QStringLiteral("3 : 2"));
    ASSERT_TRUE(row) << editor.log().toStdString();
    editor.screenshot(QStringLiteral("crop-ratio-menu.png"));
    clickAt(row->center());
    editor.settle(1.0);
    editor.screenshot(QStringLiteral("crop-three-by-two.png"));

    // Half a degree per point dragged on the angle label.
    const auto angle = editor.waitForBox(kBarControls, QStringLiteral("angleFineTuneTextField"));
    ASSERT_TRUE(angle);
    editor.xdotool({QStringLiteral("mousemove"), QString::number(angle->center().x()), QString::number(angle->center().y())});
    editor.xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    // Ten small moves of 2 pixels with the button held add up to 20 pixels, which at half a degree
    // each is the 10° turn. The y stays fixed so that only the sideways distance counts.
    for (int i = 1; i <= 10; ++i)
        editor.xdotool({QStringLiteral("mousemove"), QString::number(angle->center().x() + 2 * i), QString::number(angle->center().y())});
    editor.xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    editor.settle(1.5);
    editor.screenshot(QStringLiteral("crop-turned.png"));

    const auto apply = editor.waitForBox(kBarControls, QStringLiteral("applyButton"));
    ASSERT_TRUE(apply);
    clickAt(apply->center());
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("from mode 7 to mode 2 ended"), 20)) << editor.log().toStdString();
    editor.settle(2.0);
    editor.screenshot(QStringLiteral("crop-applied.png"));
    // A count of zero means something only after the mode change has ended and the pause has
    // passed; earlier, the message could still be on its way.
    EXPECT_EQ(editor.logCount(QStringLiteral("did not show the applied crop")), 0) << "the canvas shows the crop at once\n" << editor.log().toStdString();

    const QImage exported = editor.exportTo(home.path() + QStringLiteral("/cropped.png"), QStringLiteral("crop-exported.png"));
    ASSERT_FALSE(exported.isNull()) << editor.log().toStdString();
    // The cast keeps the fraction: 900 / 600 in whole numbers would be 1. The tolerance leaves
    // room for sides rounded to whole pixels, while the uncropped square's 1.0 is far outside it.
    EXPECT_NEAR(double(exported.width()) / exported.height(), 1.5, 0.02);
    EXPECT_LT(exported.height(), 1000);
    // Turned: the line between the halves leans, so its top and bottom lie in different columns.
    auto firstBlue = [&](int y) {
        // Scans the row from the left, so the result is the column where red gives way to blue, or
        // -1 for a row without blue.
        for (int x = 0; x < exported.width(); ++x)
            if (isBlue(exported.pixel(x, y)))
                return x;
        return -1;
    };
    // An upright border gives nearly the same column in both rows. Turned by 10°, it shifts by
    // about 0.18 columns per row: in a picture 600 high the rows are 450 apart, so the shift is
    // about 79, well over 20.
    EXPECT_GT(std::abs(firstBlue(exported.height() / 8) - firstBlue(exported.height() * 7 / 8)), 20);
    editor.terminate(3);
}

TEST_F(EditorCrop, ADenoiseOfAPhotoAtISO3200ChoosesTheRangeThatHoldsItAndAddsItsLayer)
{
    const QString photo = home.path() + QStringLiteral("/noisy.jpg");
    ASSERT_EQ(QProcess::execute(QStringLiteral("convert"),
                                {QStringLiteral("-size"), QStringLiteral("800x600"), QStringLiteral("xc:#808080"),
                                 QStringLiteral("+noise"), QStringLiteral("Gaussian"), photo}),
              0);
    // The tag goes in after the photo exists, and the preset expected below depends on it. A tool
    // that cannot be started also returns a nonzero code, so the test stops here and not at a
    // puzzling preset.
    ASSERT_EQ(QProcess::execute(QStringLiteral("exiftool"),
                                {QStringLiteral("-q"), QStringLiteral("-overwrite_original"), QStringLiteral("-ISO=3200"), photo}),
              0);
    editor.start({photo}, QStringLiteral("xcb"), QStringLiteral("debug"));
    // The window is looked up only after the first full preview, when there is a picture to work
    // on.
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("full preview shown"), 60)) << editor.log().toStdString();
    editor.settle(1.0);
    const QStringList windows = editor.visibleWindows();
    ASSERT_FALSE(windows.isEmpty());
    const QRect frame = editor.windowGeometry(windows.first());
    clickAt(frame.center());
    editor.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+0")});
    editor.settle(0.8);
    editor.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+d")});
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("from mode 2 to mode 6 ended"), 30)) << editor.log().toStdString();
    // Medium is the shipped preset whose range, 801 to 3200, holds the photo's ISO.
    EXPECT_TRUE(editor.waitForLog(QStringLiteral("denoise strength preset chosen: Medium"), 15)) << editor.log().toStdString();
    editor.settle(1.5);
    editor.screenshot(QStringLiteral("denoise-mode.png"));
    const auto done = editor.waitForBox(QStringLiteral("denoise bar controls: "), QStringLiteral("doneButton"));
    ASSERT_TRUE(done) << editor.log().toStdString();
    clickAt(done->center());
    // These checks are EXPECT and not ASSERT: an ASSERT returns from the test at once, which would
    // skip the last screenshot and the terminate call.
    EXPECT_TRUE(editor.waitForLog(QStringLiteral("denoise layer added"), 60)) << editor.log().toStdString();
    EXPECT_TRUE(editor.waitForLog(QStringLiteral("from mode 6 to mode 2 ended"), 30)) << editor.log().toStdString();
    editor.settle(1.5);
    editor.screenshot(QStringLiteral("denoise-applied.png"));
    editor.terminate(3);
}

} // namespace
