// The canvas as a user meets it, part by part: the before/after split and quick compare, the
// canvas background from the View menu and the canvas's own menu, the alignment grid of the lens
// tools, the crop overlay, the pipette's cursor, a pan at 100 %, free transform without an image
// layer, a blended layer in free transform and the compare pictures after painting.
#include "EditorProcess.h"
#include "Screenshots.h"
#include "TestPaths.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

namespace {

using screenshots::describe;
using screenshots::meanColour;
using screenshots::near;
using screenshots::SkyAndShore;
using screenshots::skyAndShoreOf;

using namespace screenshots;

const QString kShown = QStringLiteral("full preview shown");

// The split line's amber (0.9922, 0.7216, 0.2549).
bool isAmber(QRgb p) { return near(p, qRgb(253, 184, 65), 30); }

// The columns of `box` in which most pixels are amber: the split line's.
QList<int> amberColumns(const QImage& shot, const QRect& box)
{
    QList<int> columns;
    const QImage rgb = shot.convertToFormat(QImage::Format_RGB32);
    for (int x = box.left(); x <= box.right(); ++x) {
        int hits = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            hits += isAmber(rgb.pixel(x, y)) ? 1 : 0;
        if (hits * 2 > box.height())
            columns << x;
    }
    return columns;
}

class EditorCanvasAudit : public EditorOnScreenTest {
protected:
    // An item of a main menu, each clicked where the menu logs it; false when one is not logged.
    bool chooseFromMainMenu(const QString& title, const QStringList& path)
    {
        const auto titleAt = editor.lastLoggedPoint(QStringLiteral("control menu title %1 at ").arg(title));
        if (!titleAt)
            return false;
        const QString first = QStringLiteral("control menu item %1 at ").arg(path.value(0));
        const int shown = editor.logCount(first);
        editor.clickAt(*titleAt, {}, 0);
        if (!editor.waitForLogCount(first, shown + 1, 5))
            return false;
        editor.settle(0.3);
        for (int i = 0; i < path.size(); ++i) {
            const QString line = QStringLiteral("control menu item %1 at ").arg(path[i]);
            const auto at = editor.lastLoggedPoint(line);
            if (!at)
                return false;
            if (i + 1 < path.size()) {
                // A submenu opens under the pointer; its first entry is logged once it shows.
                const QString next = QStringLiteral("control menu item %1 at ").arg(path[i + 1]);
                const int before = editor.logCount(next);
                editor.moveTo(*at, 0.1);
                editor.moveTo(*at + QPoint(4, 0), 0.1);
                if (!editor.waitForLogCount(next, before + 1, 5))
                    return false;
                editor.settle(0.3);
            } else {
                editor.clickAt(*at, {}, 0);
            }
        }
        return true;
    }
    QPoint topBarButton(const QString& name)
    {
        return editor.controlAt(name).value_or(QPoint());
    }
    // The split compare on from the top bar when it is not on already.
    bool turnSplitOn()
    {
        if (editor.lastLoggedLine(QStringLiteral("compare mode ")).endsWith(QLatin1Char('1')))
            return true;
        const auto toggle = editor.lastLoggedPoint(QStringLiteral("control toggleCompareButton at "));
        if (!toggle)
            return false;
        const int ons = editor.logCount(QStringLiteral("compare mode 1"));
        editor.clickAt(*toggle, {}, 0);
        return editor.waitForLogCount(QStringLiteral("compare mode 1"), ons + 1, 5);
    }
};

// A first launch turns compare on: the split shows with the Compare button pushed. Quick compare
// held gives the whole canvas to the unedited picture, and its release brings the split back.
TEST_F(EditorCanvasAudit, TheFirstLaunchShowsTheSplitAndQuickCompareTakesTheWholeCanvas)
{
    const QString photo = home.path() + QStringLiteral("/harbour.jpg");
    ASSERT_TRUE(writeHarbourPhoto(photo));
    editor.start({photo}, QStringLiteral("xcb"), QStringLiteral("debug"));
    ASSERT_TRUE(editor.waitForLog(kShown, 60) && editor.waitForWindowCount(1)) << editor.log().right(3000).toStdString();
    editor.settle(2.0);
    const QRect canvas = editor.canvasArea();
    const QImage launched(editor.screenshot(QStringLiteral("audit-compare-launch.png")));
    EXPECT_TRUE(editor.lastLoggedLine(QStringLiteral("compare mode ")).endsWith(QLatin1Char('1')))
        << "the canvas has compare on, as the top bar's button says";
    EXPECT_FALSE(amberColumns(launched, canvas).isEmpty()) << "the split line shows at launch";

    const QPoint quick = topBarButton(QStringLiteral("quickCompareButton"));
    ASSERT_FALSE(quick.isNull());
    const int offs = editor.logCount(QStringLiteral("compare mode 0"));
    editor.clickAt(quick, {}, 0);
    if (!editor.waitForLog(QStringLiteral("compare: the unedited picture"), 3))
        editor.clickAt(quick, {}, 0);   // the first click may only give the window the keyboard
    ASSERT_TRUE(editor.waitForLogCount(QStringLiteral("compare mode 0"), offs + 1, 5)) << editor.log().right(3000).toStdString();
    editor.settle(1.5);
    const QImage held(editor.screenshot(QStringLiteral("audit-compare-quick.png")));
    EXPECT_TRUE(amberColumns(held, canvas).isEmpty()) << "no split line while quick compare shows the unedited picture";

    const int ons = editor.logCount(QStringLiteral("compare mode 1"));
    editor.clickAt(quick, {}, 0);
    ASSERT_TRUE(editor.waitForLogCount(QStringLiteral("compare mode 1"), ons + 1, 5)) << editor.log().right(3000).toStdString();
    editor.settle(1.5);
    const QImage released(editor.screenshot(QStringLiteral("audit-compare-released.png")));
    EXPECT_FALSE(amberColumns(released, canvas).isEmpty()) << "the split comes back when quick compare ends";
    editor.terminate(3);
}

// View > Background paints the canvas, and the canvas's own menu (a right click beside the
// picture) shows the chosen colour checked; a choice there paints it too.
TEST_F(EditorCanvasAudit, TheBackgroundFromTheViewMenuAndTheCanvasMenuPaintsTheCanvas)
{
    const QString photo = home.path() + QStringLiteral("/harbour.jpg");
    ASSERT_TRUE(writeHarbourPhoto(photo));
    ASSERT_TRUE(editor.openOnScreen({photo})) << editor.log().right(3000).toStdString();
    const QImage opened(editor.screenshot(QStringLiteral("audit-background-opened.png")));
    const QRect picture = solidBoxOf(opened, [](QRgb p) { return qBlue(p) > 150 && qRed(p) < 120; });
    ASSERT_FALSE(picture.isEmpty());
    // Beside the picture, inside the canvas.
    const QRect beside(picture.left() - 40, picture.center().y() - 20, 20, 40);
    EXPECT_TRUE(near(meanColour(opened, beside), qRgb(38, 38, 40), 6)) << describe(meanColour(opened, beside));

    ASSERT_TRUE(chooseFromMainMenu(QStringLiteral("View"), {QStringLiteral("Background"), QStringLiteral("White")}))
        << editor.log().right(3000).toStdString();
    editor.settle(1.5);
    const QImage white(editor.screenshot(QStringLiteral("audit-background-white.png")));
    EXPECT_TRUE(near(meanColour(white, beside), qRgb(255, 255, 255), 6))
        << "View > Background > White paints the canvas: " << describe(meanColour(white, beside));

    // The canvas's menu marks White: its swatch carries a dark check.
    const QString whiteItem = QStringLiteral("control menu item White at ");
    const int shown = editor.logCount(whiteItem);
    editor.xdotool({QStringLiteral("mousemove"), QString::number(beside.center().x()), QString::number(beside.center().y()),
                    QStringLiteral("click"), QStringLiteral("3")});
    ASSERT_TRUE(editor.waitForLogCount(whiteItem, shown + 1, 5)) << editor.log().right(3000).toStdString();
    editor.settle(0.8);
    const QImage menu(editor.screenshot(QStringLiteral("audit-background-menu.png")));
    const auto whiteAt = editor.lastLoggedPoint(whiteItem);
    const auto blackAt = editor.lastLoggedPoint(QStringLiteral("control menu item Black at "));
    ASSERT_TRUE(whiteAt && blackAt);
    // The swatch lies left of the entry's name: the row's white pixels that are not the name's.
    auto darkInWhiteSwatch = [&](QPoint row) {
        const QRect swatch = boxOf(menu.copy(QRect(row.x() - 120, row.y() - 12, 120, 24)),
                                   [](QRgb p) { return near(p, qRgb(255, 255, 255), 4); });
        if (swatch.width() < 12 || swatch.height() < 12)
            return -1;
        const QRect inside = swatch.translated(row.x() - 120, row.y() - 12).adjusted(2, 2, -2, -2);
        int dark = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                dark += qGray(menu.pixel(x, y)) < 100 ? 1 : 0;
        return dark;
    };
    EXPECT_GT(darkInWhiteSwatch(*whiteAt), 10) << "the White entry shows its check";
    editor.clickAt(*blackAt, {}, 0);
    editor.settle(1.5);
    const QImage black(editor.screenshot(QStringLiteral("audit-background-black.png")));
    EXPECT_TRUE(near(meanColour(black, beside), qRgb(0, 0, 0), 6)) << describe(meanColour(black, beside));
    editor.terminate(3);
}

// Holding a slider of the lens correction panel lays the 40-point grid over the picture, one line
// through its centre; letting go takes it away.
TEST_F(EditorCanvasAudit, HoldingALensSliderShowsTheAlignmentGrid)
{
    const QString photo = home.path() + QStringLiteral("/grey.jpg");
    ASSERT_TRUE(writeFlatPhoto(photo, QStringLiteral("#505050")));
    ASSERT_TRUE(editor.openOnScreen({photo})) << editor.log().right(3000).toStdString();
    ASSERT_TRUE(chooseFromMainMenu(QStringLiteral("Lens"), {QStringLiteral("Lens Correction...")}))
        << editor.log().right(3000).toStdString();
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("to mode 1007 ended"), 15)) << editor.log().right(3000).toStdString();
    const auto distortion = editor.waitForBox(QStringLiteral("lens slot controls: "), QStringLiteral("Distortion"));
    ASSERT_TRUE(distortion) << editor.log().right(3000).toStdString();
    editor.settle(1.5);
    const QImage before(editor.screenshot(QStringLiteral("audit-grid-before.png")));
    const QRect picture = solidBoxOf(before, [](QRgb p) { return near(p, qRgb(0x50, 0x50, 0x50), 10); });
    ASSERT_GT(picture.width(), 200);

    // Rows of the picture's middle column brighter than the picture: the grid's lines.
    auto gridRows = [&](const QImage& shot) {
        QList<int> rows;
        const int x = picture.center().x() + 20;   // midway between two upright lines
        for (int y = picture.top() + 2; y < picture.bottom() - 2; ++y)
            if (qGray(shot.pixel(x, y)) > 120)
                rows << y;
        return rows;
    };
    EXPECT_TRUE(gridRows(before).isEmpty());

    // The slider's knob, held down.
    const QPoint knob(distortion->center().x(), distortion->bottom() - 6);
    editor.moveTo(knob, 0.3);
    editor.xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("canvas grid shown"), 5)) << editor.log().right(3000).toStdString();
    editor.settle(0.8);
    const QImage held(editor.screenshot(QStringLiteral("audit-grid-held.png")));
    editor.xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    const QList<int> rows = gridRows(held);
    ASSERT_GE(rows.size(), 3) << "grid lines over the picture";
    for (int i = 1; i < rows.size(); ++i)
        EXPECT_EQ(rows[i] - rows[i - 1], 40) << "lines 40 points apart";
    // One of them runs through the picture's centre.
    bool centred = false;
    for (int y : rows)
        centred = centred || std::abs(y - picture.center().y()) <= 1;
    EXPECT_TRUE(centred) << "a line through the centre row " << picture.center().y();
    // Light on the grey picture, with a dark shadow below it.
    const int x = picture.center().x() + 20;
    EXPECT_TRUE(near(held.pixel(x, rows[0]), qRgb(153, 153, 153), 12)) << describe(held.pixel(x, rows[0]));
    EXPECT_LT(qGray(held.pixel(x, rows[0] + 1)), 70);

    ASSERT_TRUE(editor.waitForLog(QStringLiteral("canvas grid hidden"), 5)) << editor.log().right(3000).toStdString();
    editor.settle(0.8);
    const QImage released(editor.screenshot(QStringLiteral("audit-grid-released.png")));
    EXPECT_TRUE(gridRows(released).isEmpty()) << "the grid goes with the slider";
    editor.terminate(3);
}

// The crop overlay as its drawing rules have it: the outside darkened to 0.48 of the picture, a
// dashed frame whose dashes march, white thumbs on the corners and edges just outside it, thirds
// (or 3/8 and 5/8 with Golden) inside it, and a 40-point grid while the angle is dragged.
TEST_F(EditorCanvasAudit, TheCropOverlayDarkensMarchesAndShowsItsThumbsAndGuides)
{
    const QString photo = home.path() + QStringLiteral("/light.jpg");
    ASSERT_TRUE(writeFlatPhoto(photo, QStringLiteral("#c8c8c8")));
    ASSERT_TRUE(editor.openOnScreen({photo})) << editor.log().right(3000).toStdString();
    ASSERT_TRUE(editor.enterMode(editor.canvasArea().center(), QStringLiteral("c"), 7)) << editor.log().right(3000).toStdString();
    const auto golden = editor.waitForBox(QStringLiteral("crop bar controls: "), QStringLiteral("goldenRationButton"));
    ASSERT_TRUE(golden) << editor.log().right(3000).toStdString();
    editor.settle(1.5);
    // The frame: the light area around `inside` (the picture, its guides and the frame's line),
    // found along a row and a column a quarter of the way in, where no thumb lies.
    auto frameAround = [](const QImage& shot, QPoint inside) {
        auto light = [&](int x, int y) { return shot.rect().contains(x, y) && qGray(shot.pixel(x, y)) > 140; };
        auto extent = [&](QPoint from, QPoint step) {
            QPoint p = from;
            while (light(p.x() + step.x(), p.y() + step.y()))
                p += step;
            return p;
        };
        const int left = extent(inside, {-1, 0}).x(), right = extent(inside, {1, 0}).x();
        const int top = extent(inside, {0, -1}).y(), bottom = extent(inside, {0, 1}).y();
        const QRect first(QPoint(left, top), QPoint(right, bottom));
        const QPoint quarter(first.left() + first.width() / 4, first.top() + first.height() / 4);
        return QRect(QPoint(extent(quarter, {-1, 0}).x(), extent(quarter, {0, -1}).y()),
                     QPoint(extent(quarter, {1, 0}).x(), extent(quarter, {0, 1}).y()));
    };
    auto whiteIn = [](const QImage& shot, const QRect& box) {
        int n = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                n += shot.rect().contains(x, y) && qGray(shot.pixel(x, y)) >= 250 ? 1 : 0;
        return n;
    };
    const QImage entered(editor.screenshot(QStringLiteral("audit-crop-entered.png")));
    const QRect frame = frameAround(entered, editor.canvasArea().center());
    ASSERT_GT(frame.width(), 300) << "the picture inside the frame";

    // Thumbs: white, just outside the top edge at its corner and at its middle, with a gap between.
    EXPECT_GT(whiteIn(entered, QRect(frame.left() - 4, frame.top() - 5, 20, 4)), 10) << "corner thumb";
    EXPECT_GT(whiteIn(entered, QRect(frame.center().x() - 12, frame.top() - 5, 24, 4)), 10) << "edge thumb";
    EXPECT_EQ(whiteIn(entered, QRect(frame.left() + 24, frame.top() - 5, frame.width() / 2 - 60, 4)), 0) << "no thumb between them";
    EXPECT_GT(whiteIn(entered, QRect(frame.left() - 5, frame.center().y() - 12, 4, 24)), 10) << "left edge thumb";
    EXPECT_EQ(whiteIn(entered, QRect(frame.left() + 10, frame.top() + 10, frame.width() - 20, frame.height() - 20)), 0)
        << "nothing white inside the frame";

    // The guides: light lines across the picture at the thirds.
    auto guideColumns = [&](const QImage& shot) {
        QList<double> fractions;
        const int y = frame.top() + frame.height() / 6;
        for (int x = frame.left() + 4; x < frame.right() - 4; ++x)
            if (near(shot.pixel(x, y), qRgb(223, 223, 223), 8))
                fractions << double(x - frame.left()) / frame.width();
        return fractions;
    };
    const QList<double> thirds = guideColumns(entered);
    ASSERT_EQ(thirds.size(), 2) << "two guides";
    EXPECT_NEAR(thirds[0], 1.0 / 3, 0.01);
    EXPECT_NEAR(thirds[1], 2.0 / 3, 0.01);
    editor.clickAt(golden->center(), {}, 1.0);
    const QList<double> eighths = guideColumns(QImage(editor.screenshot(QStringLiteral("audit-crop-golden.png"))));
    ASSERT_EQ(eighths.size(), 2) << "two guides with Golden";
    EXPECT_NEAR(eighths[0], 3.0 / 8, 0.01);
    EXPECT_NEAR(eighths[1], 5.0 / 8, 0.01);

    // The dashes march: the frame's line changes while nothing else does.
    const QRect topLine(frame.left() + 30, frame.top() - 2, frame.width() - 60, 5);
    const QImage first(editor.screenshot(QStringLiteral("audit-crop-dashes-1.png")));
    editor.settle(1.0);
    const QImage later(editor.screenshot(QStringLiteral("audit-crop-dashes-2.png")));
    EXPECT_NE(first.copy(topLine), later.copy(topLine)) << "the dashes move";

    // Smaller: the picture around the frame shows darkened.
    editor.drag(QPoint(frame.right() - 2, frame.center().y()), QPoint(frame.right() - 160, frame.center().y()), 12, 0.03);
    editor.settle(1.5);
    const QImage narrowed(editor.screenshot(QStringLiteral("audit-crop-narrowed.png")));
    const QRect inner = frameAround(narrowed, editor.canvasArea().center() + QPoint(80, 0));
    ASSERT_LT(inner.width(), frame.width() - 60) << "the frame is narrower";
    int darkened = 0;
    for (int y = inner.top() - 50; y < inner.top() - 10; ++y)
        darkened += near(narrowed.pixel(inner.center().x(), y), qRgb(96, 96, 96), 5) ? 1 : 0;
    EXPECT_GT(darkened, 30) << "the picture outside the frame at 0.48 of its brightness: "
                            << describe(narrowed.pixel(inner.center().x(), inner.top() - 30));

    // Turning: while the angle is dragged, lines every 40 points, none through the middle.
    const QPoint outside(inner.right() + 60, inner.top() + 40);
    editor.moveTo(outside, 0.3);
    editor.xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    for (int i = 1; i <= 6; ++i)
        editor.moveTo(outside + QPoint(0, 6 * i), 0.1);
    editor.settle(1.0);
    const QImage turning(editor.screenshot(QStringLiteral("audit-crop-turning.png")));
    editor.xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    const QRect turned = frameAround(turning, inner.center());
    QList<int> rows;
    for (int y = turned.top() + 3; y < turned.bottom() - 3; ++y)
        if (near(turning.pixel(turned.center().x() + 7, y), qRgb(223, 223, 223), 8))
            rows << y;
    ASSERT_GE(rows.size(), 4) << "the fine grid's rows";
    for (int i = 1; i < rows.size(); ++i)
        EXPECT_NEAR(rows[i] - rows[i - 1], 40, 2) << "rows 40 points apart";
    for (int y : rows)
        EXPECT_GT(std::abs(y - turned.center().y()), 10) << "no line through the middle";
    editor.terminate(3);
}

// The white balance pipette: its cursor is the eyedropper with its tip as the hot spot, and its
// loupe shows the image's own pixels under the pointer at any zoom (one-pixel stripes stay sharp
// cells in the loupe, while the canvas blends them at 50 %).
TEST_F(EditorCanvasAudit, ThePipetteShowsItsCursorAndTheImagePixelsAtAnyZoom)
{
    const QString tile = home.path() + QStringLiteral("/tile.png");
    ASSERT_TRUE(writePhoto(tile, {QStringLiteral("xc:#d02020"), QStringLiteral("-fill"), QStringLiteral("#2040d0"),
                                  QStringLiteral("-draw"), QStringLiteral("point 1,0")},
                           QSize(2, 1)));
    const QString photo = home.path() + QStringLiteral("/stripes.png");
    ASSERT_TRUE(writePhoto(photo, {QStringLiteral("tile:") + tile}));
    ASSERT_TRUE(editor.openOnScreen({photo})) << editor.log().right(3000).toStdString();
    ASSERT_TRUE(editor.addFilter(QStringLiteral("white"), QStringLiteral("White Balance"))) << editor.log().right(3000).toStdString();
    const auto pipette = editor.waitForBox(QStringLiteral("toning controls: "), QStringLiteral("White Balance/pipette"));
    ASSERT_TRUE(pipette) << editor.log().right(3000).toStdString();
    editor.clickAt(pipette->center(), {}, 0);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("to mode 1006 ended"), 10)) << editor.log().right(3000).toStdString();
    const QRect canvas = editor.canvasArea();
    const QString loupe = QStringLiteral("pipette loupe [");
    // Over the picture the loupe follows the pointer; its magnified sample is the top 100 points.
    auto sampleCells = [&](QPoint at, const QString& shot) {
        const int before = editor.logCount(loupe);
        editor.moveTo(at, 0.2);
        editor.moveTo(at + QPoint(1, 0), 0.2);
        editor.moveTo(at, 0.2);
        QList<QRgb> cells;
        if (!editor.waitForLogCount(loupe, before + 1, 5))
            return cells;
        editor.settle(0.8);
        const QImage image(editor.screenshot(shot));
        const QRect box = loggedBox(editor.lastLoggedLine(QStringLiteral("pipette loupe ")));
        const QPoint corner(box.x() + (box.width() - 100) / 2, box.y() + 6);
        for (int i = 0; i < 5; ++i)
            cells << image.pixel(corner + QPoint(10 + 20 * i, 30));
        return cells;
    };
    auto alternate = [](const QList<QRgb>& cells) {
        if (cells.size() != 5)
            return false;
        for (int i = 0; i < 5; ++i) {
            const bool red = isRed(cells[i]), blue = isBlue(cells[i]);
            if (!red && !blue)
                return false;
            if (i > 0 && red == isRed(cells[i - 1]))
                return false;
        }
        return true;
    };
    auto describeCells = [](const QList<QRgb>& cells) {
        std::string text;
        for (QRgb c : cells)
            text += describe(c) + " ";
        return text;
    };
    const QList<QRgb> fitted = sampleCells(canvas.center(), QStringLiteral("audit-pipette-fit.png"));
    EXPECT_TRUE(alternate(fitted)) << "one image pixel a cell at the fit: " << describeCells(fitted);
    QPoint hot;
    const QImage cursor = editor.cursorImage(&hot);
    if (canReadCursor()) {
        EXPECT_EQ(hot, QPoint(2, 20)) << "the eyedropper's tip";
        EXPECT_GE(cursor.width(), 20);
    }
    editor.key(QStringLiteral("ctrl+1"), 1.5);   // actual size, then 200 %
    editor.key(QStringLiteral("ctrl+equal"), 2.0);
    const QList<QRgb> zoomed = sampleCells(canvas.center() + QPoint(3, 0), QStringLiteral("audit-pipette-zoomed.png"));
    EXPECT_TRUE(alternate(zoomed)) << "one image pixel a cell at 200 %: " << describeCells(zoomed);
    editor.terminate(3);
}

// At 100 % a pan keeps the sharp picture under the hand: one-pixel stripes stay red and blue
// while the button is held, not the blended colours of the low-resolution picture.
TEST_F(EditorCanvasAudit, APanAtActualSizeKeepsTheSharpPictureUnderTheHand)
{
    ASSERT_TRUE(openColumnsAtActualSize(editor, home.path(), QStringLiteral("#d02020"), QStringLiteral("#2040d0")))
        << editor.log().right(3000).toStdString();
    const QRect canvas = editor.canvasArea();
    // The share of pure red and blue pixels: the stripes as they are, not blended.
    const QRect box(canvas.center() - QPoint(60, 40), QSize(120, 80));
    auto sharpShare = [&](const QImage& shot) {
        return shareOf(shot.copy(box), [](QRgb p) { return isRed(p) || isBlue(p); });
    };
    const QImage still(editor.screenshot(QStringLiteral("audit-pan-still.png")));
    ASSERT_GT(sharpShare(still), 0.9) << "the stripes at 100 %";

    const QPoint from = canvas.center() + QPoint(100, 60);
    editor.moveTo(from, 0.3);
    editor.xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    for (int i = 1; i <= 8; ++i)
        editor.moveTo(from - QPoint(10 * i, 6 * i), 0.05);
    editor.settle(0.3);
    const QImage held(editor.screenshot(QStringLiteral("audit-pan-held.png")));
    editor.xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    EXPECT_GT(sharpShare(held), 0.9) << "sharp under the hand while it pans";
    editor.settle(1.5);
    EXPECT_GT(sharpShare(QImage(editor.screenshot(QStringLiteral("audit-pan-released.png")))), 0.9);
    editor.terminate(3);
}

// Free transform asked for without an image layer says so and leaves the editor as it was: no
// transform bar, the hand mode kept. With an image layer it begins.
TEST_F(EditorCanvasAudit, FreeTransformWithoutAnImageLayerSaysSoAndStaysInTheHand)
{
    const QString photo = home.path() + QStringLiteral("/harbour.jpg");
    ASSERT_TRUE(writeHarbourPhoto(photo));
    ASSERT_TRUE(editor.openOnScreen({photo})) << editor.log().right(3000).toStdString();
    const QString alert = QStringLiteral("free transform alert: ");
    const QString bar = QStringLiteral("transform bar controls: ");
    editor.clickAt(editor.canvasArea().center(), {}, 0.5);
    editor.key(QStringLiteral("ctrl+0"), 1.0);
    editor.key(QStringLiteral("ctrl+t"), 0);
    ASSERT_TRUE(editor.waitForLog(alert, 10)) << editor.log().right(3000).toStdString();
    editor.settle(1.0);
    editor.screenshot(QStringLiteral("audit-transform-refused.png"));
    EXPECT_EQ(editor.lastLoggedLine(alert).trimmed(),
              QStringLiteral("\"Free Transform needs an image layer.\" Add an image layer from a file, then choose Free Transform again."));
    EXPECT_EQ(editor.logCount(QStringLiteral("to mode 4")), 0) << "the mode is not entered";
    EXPECT_EQ(editor.logCount(bar), 0) << "no transform bar";
    editor.key(QStringLiteral("Return"), 1.0);
    // An image layer, then free transform begins.
    const QString layer = home.path() + QStringLiteral("/red.png");
    ASSERT_TRUE(writeFlatPhoto(layer, QStringLiteral("#d02020"), QSize(600, 400)));
    ASSERT_TRUE(editor.addImageLayer(layer));
    ASSERT_TRUE(editor.enterMode(editor.canvasArea().center(), QStringLiteral("ctrl+t"), 4)) << editor.log().right(3000).toStdString();
    EXPECT_EQ(editor.logCount(alert), 1);
    editor.terminate(3);
}

// A layer in a blend mode that is not Normal shows in free transform as the export has it: a red
// layer in Luminosity over a blue photo is a blue of the red's lightness, not red.
TEST_F(EditorCanvasAudit, ABlendedLayerShowsInFreeTransformAsItExports)
{
    rememberFullSizePngExport();
    const QString photo = home.path() + QStringLiteral("/blue.png");
    const QString layer = home.path() + QStringLiteral("/red.png");
    ASSERT_TRUE(writeFlatPhoto(photo, QStringLiteral("#2040d0")));
    ASSERT_TRUE(writeFlatPhoto(layer, QStringLiteral("#d02020")));
    ASSERT_TRUE(editor.openOnScreen({photo})) << editor.log().right(3000).toStdString();
    ASSERT_TRUE(editor.addImageLayer(layer));
    editor.settle(1.0);
    // The layers header's blend menu, stepped down to Luminosity.
    const QString header = QStringLiteral("layers header: ");
    const QString titles = QStringLiteral("layers header shows: ");
    QRect blend;
    for (const QString& part : (header + editor.lastLoggedLine(header)).split(QStringLiteral("; ")))
        if (part.contains(QStringLiteral("blend ")))
            blend = loggedBox(part);
    ASSERT_FALSE(blend.isEmpty()) << editor.log().right(3000).toStdString();
    editor.clickAt(blend.center(), {}, 0.8);
    bool luminosity = false;
    for (int i = 0; i < 16 && !luminosity; ++i) {
        editor.key(QStringLiteral("Down"), 0.6);
        luminosity = editor.lastLoggedLine(titles).contains(QStringLiteral("blend Luminosity"));
    }
    ASSERT_TRUE(luminosity) << editor.lastLoggedLine(titles).toStdString();
    editor.key(QStringLiteral("Return"), 1.5);
    const QImage blended(editor.screenshot(QStringLiteral("audit-blend-luminosity.png")));
    const QRect middle(editor.canvasArea().center() - QPoint(30, 30), QSize(60, 60));
    const QRgb shown = meanColour(blended, middle);
    EXPECT_FALSE(isRed(shown)) << describe(shown);

    ASSERT_TRUE(editor.enterMode(editor.canvasArea().center(), QStringLiteral("ctrl+t"), 4)) << editor.log().right(3000).toStdString();
    editor.settle(2.0);
    const QImage transforming(editor.screenshot(QStringLiteral("audit-blend-transform.png")));
    const QRgb inTransform = meanColour(transforming, middle);
    EXPECT_TRUE(near(inTransform, shown, 12)) << "in free transform " << describe(inTransform) << ", before " << describe(shown);
    // A move of the frame keeps the blend.
    editor.drag(editor.canvasArea().center(), editor.canvasArea().center() + QPoint(30, 20), 10, 0.05);
    editor.settle(2.0);
    const QRgb moved = meanColour(QImage(editor.screenshot(QStringLiteral("audit-blend-moved.png"))), middle.translated(30, 20));
    EXPECT_TRUE(near(moved, shown, 12)) << "moved " << describe(moved) << ", before " << describe(shown);
    const auto done = editor.waitForBox(QStringLiteral("transform bar controls: "), QStringLiteral("doneButton"));
    ASSERT_TRUE(done);
    editor.clickAt(done->center(), {}, 0.6);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("from mode 4 to mode 2 ended"), 20)) << editor.log().right(3000).toStdString();
    ASSERT_TRUE(editor.turnCompareOff());
    const QImage exported = editor.exportTo(home.path() + QStringLiteral("/blended.png"), QStringLiteral("audit-blend-exported.png"));
    ASSERT_FALSE(exported.isNull()) << editor.log().right(3000).toStdString();
    const QRgb written = meanColour(exported, QRect(exported.width() / 2 - 20, exported.height() / 2 - 20, 40, 40));
    EXPECT_TRUE(near(written, shown, 12)) << "exported " << describe(written) << ", shown " << describe(shown);
    editor.terminate(3);
}

// After painting, the compare pictures are of the picture as it is: while clone and stamp paints,
// quick compare shows the photo without the stroke; applied, the split's Before side shows the
// photo without it wherever the line is moved, and the After side shows it.
TEST_F(EditorCanvasAudit, TheComparePicturesFollowPainting)
{
    const QString photo = home.path() + QStringLiteral("/band.png");
    ASSERT_TRUE(writePhoto(photo, {QStringLiteral("xc:#2040d0"), QStringLiteral("-fill"), QStringLiteral("#d09040"),
                                   QStringLiteral("-draw"), QStringLiteral("rectangle 0,0 299,799")}));
    ASSERT_TRUE(editor.openOnScreen({photo})) << editor.log().right(3000).toStdString();
    auto isOrange = [](QRgb p) { return near(p, qRgb(0xd0, 0x90, 0x40), 25); };
    ASSERT_TRUE(editor.enterMode(editor.canvasArea().center(), QStringLiteral("ctrl+j"), 3)) << editor.log().right(3000).toStdString();
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("canvas hint: Click to set the source"), 10));
    editor.settle(1.5);
    const QImage entered(editor.screenshot(QStringLiteral("audit-paint-clone.png")));
    const QRect orange = solidBoxOf(entered, isOrange, 0.05), blue = solidBoxOf(entered, isBlue, 0.2);
    ASSERT_FALSE(orange.isEmpty());
    ASSERT_FALSE(blue.isEmpty());
    // The source at the orange band's left; a stroke across the right of the blue part, shorter
    // than the band is wide, so that all of it copies orange.
    editor.clickAt(QPoint(orange.left() + 12, orange.center().y()), {}, 0.6);
    const int y = blue.center().y();
    const QPoint from(blue.left() + blue.width() * 55 / 100, y), to(from.x() + std::min(120, orange.width() - 40), y);
    editor.moveTo(from, 0.2);
    editor.xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    for (int i = 1; i <= 12; ++i)
        editor.moveTo(from + (to - from) * i / 12, 0.03);
    editor.xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    editor.moveTo(QPoint(blue.center().x(), blue.bottom() - 10), 2.0);
    const QRect band(from.x() + 10, y - 5, to.x() - from.x() - 20, 10);
    ASSERT_GT(shareOf(QImage(editor.screenshot(QStringLiteral("audit-paint-stroke.png"))).copy(band), isOrange), 0.6)
        << "the stroke shows the orange source";
    editor.xdotool({QStringLiteral("keydown"), QStringLiteral("backslash")});
    editor.settle(1.0);
    const QImage held(editor.screenshot(QStringLiteral("audit-paint-quick.png")));
    editor.xdotool({QStringLiteral("keyup"), QStringLiteral("backslash")});
    EXPECT_GT(shareOf(held.copy(band), isBlue), 0.9) << "quick compare shows the photo without the stroke";

    const auto apply = editor.waitForBox(QStringLiteral("clone bar: "), QStringLiteral("applyButton"));
    ASSERT_TRUE(apply);
    editor.clickAt(apply->center(), {}, 0.6);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("from mode 3 to mode 2 ended"), 20)) << editor.log().right(3000).toStdString();
    editor.settle(1.5);
    ASSERT_TRUE(turnSplitOn()) << editor.log().right(3000).toStdString();
    editor.settle(2.0);
    const QImage split(editor.screenshot(QStringLiteral("audit-paint-split.png")));
    const QRect canvas = editor.canvasArea();
    const QList<int> line = amberColumns(split, canvas);
    ASSERT_FALSE(line.isEmpty());
    // The stroke on the After side (right of the line), where this canvas shows it now.
    const QRect after(line.last() + 4, canvas.top(), canvas.right() - line.last() - 4, canvas.height());
    const QRect stroke = boxOf(split.copy(after), isOrange).translated(after.topLeft());
    ASSERT_GT(stroke.width(), 40) << "the After side shows the stroke";
    const QRect inside = stroke.adjusted(stroke.width() / 5, stroke.height() / 3, -stroke.width() / 5, -stroke.height() / 3);
    // The line dragged past the stroke: there, the Before side shows the photo as it was.
    editor.drag(QPoint(line.first(), stroke.bottom() + 40), QPoint(stroke.right() + 30, stroke.bottom() + 40), 16, 0.03);
    editor.settle(1.5);
    const QImage moved(editor.screenshot(QStringLiteral("audit-paint-split-moved.png")));
    EXPECT_GT(shareOf(moved.copy(inside), isBlue), 0.9) << "the Before side shows no stroke";
    editor.terminate(3);
}

// The split's Before side is the unedited picture at the zoom of the After side: with a mono look,
// the border of an orange band over blue lies on the same row on both sides of the line, at the
// fit and after zooming in.
TEST_F(EditorCanvasAudit, TheSplitsBeforeSideFollowsTheZoom)
{
    const QString photo = home.path() + QStringLiteral("/shelf.png");
    ASSERT_TRUE(writePhoto(photo, {QStringLiteral("xc:#2040d0"), QStringLiteral("-fill"), QStringLiteral("#d09040"),
                                   QStringLiteral("-draw"), QStringLiteral("rectangle 0,0 1199,265")}));
    ASSERT_TRUE(editor.openOnScreen({photo})) << editor.log().right(3000).toStdString();
    editor.clickAt(editor.lookPoint(0), {}, 0.5);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("look \"Classic Mono\" installed"), 10)) << editor.log().right(3000).toStdString();
    editor.settle(1.5);
    ASSERT_TRUE(turnSplitOn()) << editor.log().right(3000).toStdString();
    editor.settle(2.0);
    const QRect canvas = editor.canvasArea();
    // The first row, going down column x, where the band's colour gives way to the blue below it.
    auto borderRow = [&](const QImage& shot, int x, const std::function<bool(QRgb)>& band) {
        const QImage rgb = shot.convertToFormat(QImage::Format_RGB32);
        bool inBand = false;
        for (int y = canvas.top(); y <= canvas.bottom(); ++y) {
            const bool here = band(rgb.pixel(x, y));
            if (inBand && !here)
                return y;
            inBand = inBand || here;
        }
        return -1;
    };
    auto isOrange = [](QRgb p) { return near(p, qRgb(0xd0, 0x90, 0x40), 30); };
    auto isLightGrey = [](QRgb p) { return qGray(p) > 110 && std::abs(qRed(p) - qBlue(p)) < 12; };
    auto check = [&](const QString& name) {
        const QImage shot(editor.screenshot(name));
        const QList<int> line = amberColumns(shot, canvas);
        ASSERT_FALSE(line.isEmpty()) << name.toStdString();
        const int before = borderRow(shot, line.first() - 30, isOrange);
        const int after = borderRow(shot, line.last() + 30, isLightGrey);
        EXPECT_GT(before, 0) << name.toStdString() << ": the Before side shows the orange band";
        EXPECT_GT(after, 0) << name.toStdString() << ": the After side shows the band in grey";
        EXPECT_LE(std::abs(before - after), 3) << name.toStdString() << ": border rows " << before << " and " << after;
    };
    check(QStringLiteral("audit-split-fit.png"));
    const int renders = editor.logCount(kShown);
    editor.key(QStringLiteral("ctrl+equal"), 0.5);
    ASSERT_TRUE(editor.waitForLogCount(kShown, renders + 1, 20)) << editor.log().right(3000).toStdString();
    editor.settle(2.0);
    check(QStringLiteral("audit-split-zoomed.png"));
    editor.terminate(3);
}

} // namespace
