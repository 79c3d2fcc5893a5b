// The editing tools' panels on an X display: the clone bar's brush presets paint with the chosen
// brush, every control of the denoise bar changes the picture or leaves it as it was, and the
// bi-colour presets menu shows each pair's colours.
#include "EditorProcess.h"
#include "Screenshots.h"
#include "TestPaths.h"

#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace screenshots;

// The cases drive the editor by mouse and keyboard and judge it by screenshots. Positions of
// controls come from boxes the editor writes to its log, so a control is looked up there before it
// is clicked. Where a fresh log line is needed, the lines are counted before the action and one
// more is awaited after it.
class EditorLayersAudit : public EditorOnScreenTest {
};

// The tolerance is exclusive, at most 13 per channel, which leaves room for JPEG rounding: for
// 0xd0 (208) red may run from 195 to 221.
bool near(QRgb p, int r, int g, int b)
{
    return std::abs(qRed(p) - r) < 14 && std::abs(qGreen(p) - g) < 14 && std::abs(qBlue(p) - b) < 14;
}
// These two must stay equal to the colours the clone test's picture is drawn with.
bool isOrange(QRgb p) { return near(p, 0xd0, 0x90, 0x40); }
bool isNavy(QRgb p) { return near(p, 0x40, 0x60, 0xa0); }

// Spread of the grey in a box: high on noise, low on a smoothed picture.
double noiseIn(const QImage& shot, const QRect& box)
{
    // Sum and sum of squares are gathered in one pass. The box is inclusive on all sides and has
    // to lie inside the shot.
    double sum = 0, squares = 0;
    int n = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const double g = qGray(shot.pixel(x, y));
            sum += g;
            squares += g * g;
            ++n;
        }
    // The standard deviation is the root of the mean square less the squared mean: greys 100 and
    // 140 give 14800 - 14400 = 400, so 20. On a flat box rounding can push the difference just
    // below zero, where the root would be NaN, hence the clamp. An empty box gives 0.
    const double mean = n ? sum / n : 0;
    return n ? std::sqrt(std::max(0.0, squares / n - mean * mean)) : 0;
}

TEST_F(EditorLayersAudit, TheCloneBarsBrushPresetPaintsWithItsDiameterAndHardEdge)
{
    const QString path = home.path() + QStringLiteral("/halves.jpg");
    // The left half is orange and the right half navy, so any orange found in the right half was
    // put there by the clone brush.
    ASSERT_EQ(QProcess::execute(QStringLiteral("convert"),
                                {QStringLiteral("-size"), QStringLiteral("1200x800"), QStringLiteral("xc:#4060a0"),
                                 QStringLiteral("-fill"), QStringLiteral("#d09040"), QStringLiteral("-draw"),
                                 QStringLiteral("rectangle 0,0 599,799"), path}),
              0);
    ASSERT_TRUE(editor.openOnScreen({path})) << editor.log().toStdString();
    const QRect light = solidBoxOf(QImage(editor.screenshot(QStringLiteral("clone-presets-opened.png"))), isOrange, 0.15);
    ASSERT_FALSE(light.isEmpty());
    ASSERT_TRUE(editor.enterMode(light.center(), QStringLiteral("ctrl+j"), 3)) << editor.log().toStdString();
    const auto brush = editor.waitForBox(QStringLiteral("clone bar: "), QStringLiteral("brushButton"));
    ASSERT_TRUE(brush) << editor.log().toStdString();
    editor.clickAt(brush->center(), {}, 0.8);
    // The bottom-left preset: diameter 270, softness 0, opacity 100.
    const auto preset = editor.waitForBox(QStringLiteral("brush panel: "), QStringLiteral("br_13"));
    ASSERT_TRUE(preset) << "the brush button opens the brush panel\n" << editor.log().toStdString();
    editor.clickAt(preset->center(), {}, 0.8);
    editor.screenshot(QStringLiteral("clone-presets-panel.png"));
    editor.key(QStringLiteral("Escape"), 0.8);
    editor.settle(1.0);
    // Both halves are located again on a shot taken inside the mode, because the click, the stroke
    // and the measured bands all derive from these boxes.
    const QImage entered(editor.screenshot(QStringLiteral("clone-presets-mode.png")));
    const QRect lightHalf = solidBoxOf(entered, isOrange, 0.15), darkHalf = solidBoxOf(entered, isNavy, 0.15);
    ASSERT_FALSE(lightHalf.isEmpty());
    ASSERT_FALSE(darkHalf.isEmpty());
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("from mode 2 to mode 3 ended"), 1)) << "the mode stayed";

    const int y = lightHalf.center().y();
    // The click on the orange half sets where the clone copies from; the stroke on the navy half
    // then has to paint orange.
    editor.clickAt(QPoint(lightHalf.center().x(), y), {}, 0.5);
    const QPoint from(darkHalf.left() + darkHalf.width() / 4, y), to(darkHalf.right() - darkHalf.width() / 4, y);
    QList<QPoint> stroke;
    // Thirteen points from a quarter to three quarters of the navy half, both ends included.
    // Multiplying before dividing by 12 makes the last point exactly the stroke's end.
    for (int i = 0; i <= 12; ++i)
        stroke << from + (to - from) * i / 12;
    editor.dragThrough(stroke);
    // Moves the pointer away from the bands measured below, so that a brush outline is not in
    // them.
    editor.xdotool({QStringLiteral("mousemove"), QString::number(darkHalf.center().x()), QString::number(darkHalf.bottom() - 10)});
    editor.settle(2.5);
    const QImage painted(editor.screenshot(QStringLiteral("clone-presets-painted.png")));
    // 80 to 95 points off the stroke's line: inside a 270-point hard brush, outside the default one.
    const int length = (to.x() - from.x()) / 2;
    // With a height of 15 the bands cover y-95 to y-81 and y+80 to y+94, one on each side of the
    // line. The brush's radius is 270 / 2 = 135, so both lie well inside it. Along the stroke they
    // start 20 pixels in and end at its middle.
    for (const int offset : {-95, 80}) {
        const QRect band(from.x() + 20, y + offset, length - 20, 15);
        EXPECT_GT(shareOf(painted.copy(band), isOrange), 0.8) << "band at " << offset;
    }
    editor.terminate(3);
}

TEST_F(EditorLayersAudit, DenoiseStrengthAmountUndoAndCancelEachShowOnTheCanvas)
{
    const QString photo = home.path() + QStringLiteral("/noisy.jpg");
    // The base is one flat grey, so the spread noiseIn measures comes from the added noise and not
    // from picture content.
    ASSERT_EQ(QProcess::execute(QStringLiteral("convert"),
                                {QStringLiteral("-size"), QStringLiteral("800x600"), QStringLiteral("xc:#808080"),
                                 QStringLiteral("+noise"), QStringLiteral("Gaussian"), photo}),
              0);
    ASSERT_TRUE(editor.openOnScreen({photo})) << editor.log().toStdString();
    const QStringList windows = editor.visibleWindows();
    ASSERT_FALSE(windows.isEmpty());
    const QRect frame = editor.windowGeometry(windows.first());
    // Every noise figure in this case is taken from this same 300 x 200 box at the window's
    // centre; the comparisons hold only while the box stays the same.
    const QRect middle(frame.center().x() - 150, frame.center().y() - 100, 300, 200);
    const double original = noiseIn(QImage(editor.screenshot(QStringLiteral("denoise-controls-opened.png"))), middle);
    ASSERT_TRUE(editor.enterMode(frame.center(), QStringLiteral("ctrl+d"), 6)) << editor.log().toStdString();
    // Without an ISO speed the photo starts on the first preset.
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("denoise strength preset chosen: Low"), 15)) << editor.log().toStdString();
    const QString bar = QStringLiteral("denoise bar controls: ");
    const auto strength = editor.waitForBox(bar, QStringLiteral("btnStrenthPresets"));
    // Not const, unlike its neighbours, because the slider is looked up a second time after the
    // preset changes.
    auto slider = editor.waitForBox(bar, QStringLiteral("amountSlider"));
    const auto cancel = editor.waitForBox(bar, QStringLiteral("cancelButton"));
    ASSERT_TRUE(strength && slider && cancel) << editor.log().toStdString();
    editor.settle(2.0);
    const double low = noiseIn(QImage(editor.screenshot(QStringLiteral("denoise-controls-low.png"))), middle);

    editor.clickAt(strength->center(), {}, 0.8);
    const auto veryHigh = editor.waitForBox(QStringLiteral("denoise preset rows: "), QStringLiteral("Very High"));
    ASSERT_TRUE(veryHigh) << editor.log().toStdString();
    editor.screenshot(QStringLiteral("denoise-controls-menu.png"));
    // Taken before the click, so the wait further down accepts only a layout logged after the new
    // preset was chosen.
    const int logged = editor.logCount(bar);
    editor.clickAt(veryHigh->center(), {}, 0.5);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("denoise strength preset chosen: Very High"), 10));
    editor.settle(3.0);
    const double strong = noiseIn(QImage(editor.screenshot(QStringLiteral("denoise-controls-very-high.png"))), middle);
    EXPECT_LT(strong, low * 0.8) << "the strongest preset smooths more than the weakest";

    // The longer title moved the slider.
    ASSERT_TRUE(editor.waitForLogCount(bar, logged + 1, 5));
    // The first box is out of date by now, and a click placed by it could set another amount.
    slider = editor.waitForBox(bar, QStringLiteral("amountSlider"));
    ASSERT_TRUE(slider);
    // One pixel inside the left end of the slider asks for amount 0.
    editor.clickAt(QPoint(slider->left() + 1, slider->center().y()), {}, 0.5);
    editor.settle(3.0);
    const double none = noiseIn(QImage(editor.screenshot(QStringLiteral("denoise-controls-none.png"))), middle);
    // The factor 1.25 mirrors the 0.8 used elsewhere: if the smoothed spread is 8, the restored
    // one must be above 10.
    EXPECT_GT(none, strong * 1.25) << "amount 0 shows the noise again";

    editor.key(QStringLiteral("ctrl+z"), 0.5);
    editor.settle(3.0);
    const double undone = noiseIn(QImage(editor.screenshot(QStringLiteral("denoise-controls-undone.png"))), middle);
    // Compared with the shot at amount 0, so an undo that changed nothing would fail here.
    EXPECT_LT(undone, none * 0.8) << "undo inside the mode brings the full amount back";

    editor.clickAt(cancel->center(), {}, 0.5);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("from mode 6 to mode 2 ended"), 30)) << editor.log().toStdString();
    editor.settle(2.0);
    const QImage cancelled(editor.screenshot(QStringLiteral("denoise-controls-cancelled.png")));
    // Leaving the mode alone is not enough: Cancel must also not have added a layer at any time in
    // this run.
    EXPECT_FALSE(editor.log().contains(QStringLiteral("denoise layer added")));
    EXPECT_NEAR(noiseIn(cancelled, middle), original, original * 0.15) << "after Cancel the canvas shows the photo as it was";
    editor.terminate(3);
}

// Each pair of the bi-colour presets menu shows its two colours in its row.
TEST_F(EditorLayersAudit, TheBiColourPresetRowsShowTheirColourPairs)
{
    const QString photo = home.path() + QStringLiteral("/photo.jpg");
    ASSERT_EQ(QProcess::execute(QStringLiteral("convert"),
                                {QStringLiteral("-size"), QStringLiteral("1200x800"), QStringLiteral("xc:#707070"), photo}),
              0);
    ASSERT_TRUE(editor.openOnScreen({photo})) << editor.log().toStdString();
    const QRect frame = editor.windowGeometry(editor.visibleWindows().value(0));
    const QString catalogue = QStringLiteral("catalogue rows: "), filters = QStringLiteral("filter rows: "),
                  toning = QStringLiteral("toning controls: "), presetRows = QStringLiteral("bi-colour preset rows: ");
    const auto filterRows = editor.lastLoggedBoxes(filters);
    ASSERT_FALSE(filterRows.isEmpty()) << editor.log().right(3000).toStdString();
    // The first filter row serves as the anchor: the button that adds filters is found from it,
    // and its centre gives the column to scroll in.
    const QRect first = filterRows.first().second;
    const int catalogueLines = editor.logCount(catalogue);
    editor.clickAt(addFiltersPoint(editor, first));
    ASSERT_TRUE(editor.waitForLogCount(catalogue, catalogueLines + 1, 10));
    editor.type(QStringLiteral("bi-col"), 60);
    std::optional<QRect> row;
    // Typing narrows the list with some delay, so the newest logged rows are polled for up to 40 *
    // 0.25 = 10 seconds. The pause also runs once after the row is found, before it is clicked.
    for (int i = 0; i < 40 && !row; ++i, editor.settle(0.25))
        row = lastNamed(editor.lastLoggedBoxes(catalogue), QStringLiteral("Bi-Color"));
    ASSERT_TRUE(row) << editor.log().right(3000).toStdString();
    const int rows = editor.logCount(filters);
    editor.clickAt(row->center());
    ASSERT_TRUE(editor.waitForLogCount(filters, rows + 1, 15));
    editor.key(QStringLiteral("Escape"));
    editor.settle(1.0);
    const int logged = editor.logCount(toning);
    // Wheel events go to whatever is under the pointer, so it must rest over the filter column
    // first. Button 5 is one wheel step down in X11.
    editor.moveTo(QPoint(first.center().x(), frame.y() + frame.height() * 6 / 10));
    for (int i = 0; i < 25; ++i)
        editor.xdotool({QStringLiteral("click"), QStringLiteral("5")});
    // The result is not asserted; the lookup of the presets button below decides whether the
    // scroll reached the controls.
    editor.waitForLogCount(toning, logged + 1, 10);
    editor.settle(1.0);
    const auto presets = lastNamed(editor.lastLoggedBoxes(toning), QStringLiteral("Bi-Color/presets"));
    ASSERT_TRUE(presets) << editor.log().right(3000).toStdString();
    const int menus = editor.logCount(presetRows);
    editor.clickAt(presets->center());
    ASSERT_TRUE(editor.waitForLogCount(presetRows, menus + 1, 10));
    const QImage menu(editor.screenshot(QStringLiteral("bicolour-pairs-menu.png")));
    // Measures the gap between the strongest and weakest channel, so grey text and background
    // count as 0: (200, 150, 140) has 60 and passes, (120, 110, 100) has 20 and does not.
    const auto colourful = [](QRgb p) { return std::max({qRed(p), qGreen(p), qBlue(p)}) - std::min({qRed(p), qGreen(p), qBlue(p)}) > 30; };
    const auto pairs = editor.lastLoggedBoxes(presetRows);
    ASSERT_GE(pairs.size(), 16) << "fifteen pairs and Custom";
    // A tenth of a row is enough, since the rest may be text and background.
    for (const auto& [tag, box] : pairs) {
        if (tag != QStringLiteral("0")) {   // Custom has no pair
            EXPECT_GT(shareOf(menu.copy(box), colourful), 0.1) << "the row of pair " << tag.toStdString() << " shows its colours";
        }
    }
    editor.terminate(3);
}

// The layer row's Mask submenu on the red layer over a blue photo: Invert empties the filled mask
// (the layer hides), Copy keeps that, Invert fills it again and Paste brings the empty copy back.
TEST_F(EditorLayersAudit, TheLayerRowsMaskMenuCopiesAndPastesTheMask)
{
    ASSERT_TRUE(openBlueWithRedLayer(editor, home.path())) << editor.log().right(3000).toStdString();
    editor.settle(1.5);
    const QImage opened(editor.screenshot(QStringLiteral("mask-menu-opened.png")));
    // The later shots are all cropped to this box, so it has to be taken while the red layer still
    // covers the photo.
    const QRect picture = solidBoxOf(opened, isRed, 0.25);   // not the row's red thumbnail
    ASSERT_FALSE(picture.isEmpty()) << "the red layer covers the photo";
    const auto rows = editor.lastLoggedBoxes(QStringLiteral("layer rows: "));
    ASSERT_EQ(rows.size(), 2) << editor.lastLoggedLine(QStringLiteral("layer rows: ")).toStdString();
    const QRect redRow = rows.first().second;   // the top row
    // The mask exists once filled; the main menu's Fill acts on the active layer.
    ASSERT_TRUE(editor.chooseFromMainMenu(QStringLiteral("Mask"), QStringLiteral("Fill")));
    editor.settle(1.0);
    // The steps build on each other and cannot be reordered. Copy has to run while the mask is
    // empty, and the second Invert fills the mask again so that Paste makes a visible change: red
    // goes off, stays off, comes on, goes off. A change in the submenu's order would need new down
    // counts.
    struct Step {
        const char* item;
        int downs;   // from the submenu's first row, Fill: Invert, Clear, Copy, Paste follow
        bool red;    // the red layer shows afterwards
    } steps[] = {{"invert", 1, false}, {"copy", 3, false}, {"invert-again", 1, true}, {"paste", 4, false}};
    for (const Step& step : steps) {
        // Invert occurs twice, so the step's name is added to any failure message.
        SCOPED_TRACE(step.item);
        editor.moveTo(redRow.center() + QPoint(redRow.width() / 6, 0), 0.3);
        editor.xdotool({QStringLiteral("click"), QStringLiteral("3")});
        editor.settle(0.8);
        // Up in a freshly opened menu wraps round to its last row, which avoids counting the rows
        // above it.
        editor.key(QStringLiteral("Up"), 0.3);      // the last row: Mask
        editor.key(QStringLiteral("Right"), 0.5);   // its submenu, on Fill
        for (int i = 0; i < step.downs; ++i)
            editor.key(QStringLiteral("Down"), 0.2);
        // Taken before Return, while the menu is still open, so a wrong count of key presses shows
        // in the picture.
        editor.screenshot(QStringLiteral("mask-menu-%1-chosen.png").arg(QString::fromLatin1(step.item)));
        editor.key(QStringLiteral("Return"), 0.5);
        editor.settle(2.0);
        // Cropping to the picture keeps the red thumbnail in the layer row out of the share.
        const double share = shareOf(QImage(editor.screenshot(QStringLiteral("mask-menu-%1.png").arg(QString::fromLatin1(step.item))))
                                         .copy(picture),
                                     isRed);
        if (step.red)
            EXPECT_GT(share, 0.9);
        else
            EXPECT_LT(share, 0.1);
    }
    editor.terminate(3);
}

} // namespace
