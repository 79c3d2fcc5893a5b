// File > Export of a photo with a Curves filter writes the pixels the canvas shows.
#include "EditorProcess.h"
#include "Screenshots.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {

using screenshots::describe;
using screenshots::meanColour;
using screenshots::near;
using screenshots::SkyAndShore;
using screenshots::skyAndShoreOf;

// Measures the mean sky and shore colours three times: on the canvas as opened, on the canvas
// after a point is added to the curve, and in the exported file. The first two show that the curve
// took effect, the last two that the export carries it. Brightness is the plain sum of the
// channels, 0 to 765, so a rise of 30 is 10 levels per channel on average.
int brightness(QRgb c)
{
    return qRed(c) + qGreen(c) + qBlue(c);
}

class EditorCurvesExport : public EditorExportOnScreenTest {};

TEST_F(EditorCurvesExport, TheWrittenFileHoldsTheCurvedPixelsTheCanvasShows)
{
    const QString photo = home.path() + QStringLiteral("/harbour.jpg");
    ASSERT_TRUE(writeHarbourPhoto(photo));
    ASSERT_TRUE(editor.openOnScreen({photo})) << editor.log().right(4000).toStdString();
    ASSERT_TRUE(editor.turnCompareOff());
    editor.settle(1.5);
    const QRect frame = editor.windowGeometry(editor.visibleWindows().value(0));
    const QRect picture = editor.canvasArea();
    const SkyAndShore plain = skyAndShoreOf(QImage(editor.screenshot(QStringLiteral("curvesexport-opened.png"))), picture);

    ASSERT_TRUE(editor.addFilter(QStringLiteral("curves"), QStringLiteral("Curves"))) << editor.log().right(3000).toStdString();
    // The new filter is the last row: the wheel over the panel brings its curve box into view.
    const auto rows = editor.lastLoggedBoxes(QStringLiteral("filter rows: "));
    ASSERT_FALSE(rows.isEmpty());
    // Wheel events go to whatever lies under the pointer, so it must rest over the filter panel
    // before button 5, the wheel's downward step, is sent.
    editor.moveTo(QPoint(rows.first().second.center().x(), frame.y() + frame.height() * 6 / 10));
    for (int i = 0; i < 40; ++i)
        editor.xdotool({QStringLiteral("click"), QStringLiteral("5")});
    editor.settle(1.0);
    std::optional<QRect> box;
    // Tries for about 15 seconds, 60 times 0.25. A box counts only when it lies wholly inside the
    // window, since one logged while still scrolled out of view could not be clicked.
    for (int i = 0; i < 60 && !box; ++i) {
        if (auto b = lastNamed(editor.lastLoggedBoxes(QStringLiteral("curves editor: ")), QStringLiteral("curve view"));
            b && frame.contains(*b))
            box = b;
        else
            editor.settle(0.25);
    }
    ASSERT_TRUE(box) << editor.log().right(4000).toStdString();
    // A click at (0.5, 0.8) of the box adds a point that lifts the mid-tones.
    const int renders = editor.logCount(QStringLiteral("full preview shown"));
    // The curve's y runs upwards and the screen's downwards, hence the subtraction: 222 - 180 puts
    // the click 42 pixels below the box's top and 105 from its left.
    editor.clickAt(box->topLeft() + QPoint(5 + 100, 222 - (21 + 159)));
    // The render count was read before the click, so a preview that finishes quickly still counts
    // as new.
    const SkyAndShore shown = skyAndShoreOf(editor.shotAfterRender(QStringLiteral("curvesexport-curved.png"), renders, 1.5), picture);
    EXPECT_GT(brightness(shown.sky), brightness(plain.sky) + 30) << "sky " << describe(shown.sky) << ", was "
                                                                 << describe(plain.sky);

    const QImage exported = editor.exportTo(home.path() + QStringLiteral("/curved.png"), QStringLiteral("curvesexport-exported.png"));
    ASSERT_FALSE(exported.isNull()) << editor.log().right(3000).toStdString();
    ASSERT_EQ(exported.size(), QSize(1200, 800));
    const SkyAndShore written = skyAndShoreOf(exported, exported.rect());
    // A file written without the curve would miss this: a sky lifted by more than 30 in the sum
    // has some channel moved by more than 10, beyond the 6 allowed.
    EXPECT_TRUE(near(written.sky, shown.sky, 6)) << "written sky " << describe(written.sky) << ", canvas "
                                                 << describe(shown.sky);
    EXPECT_TRUE(near(written.shore, shown.shore, 6)) << "written shore " << describe(written.shore) << ", canvas "
                                                     << describe(shown.shore);
    editor.terminate(3);
}

} // namespace
