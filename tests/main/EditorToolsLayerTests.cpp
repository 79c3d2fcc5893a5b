// The editing tools on an X display, tried as a new user tries them: under a turned crop the erase
// brush, its lasso and the clone's stamp land under the pointer and the free-transform frame moves
// the layer with the hand; each clone Apply adds its layer; and every way of choosing a layer
// (adding it, its mask button, its row, undo) makes it the layer the mask brush paints, with the
// list's edited border on its row. Each step keeps a screenshot.
#include "EditorProcess.h"
#include "Screenshots.h"
#include "TestPaths.h"

#include <QImage>
#include <QLineF>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace screenshots;

const QString kRows = QStringLiteral("layer rows: ");

bool near(QRgb p, int r, int g, int b, int tolerance)
{
    return std::abs(qRed(p) - r) < tolerance && std::abs(qGreen(p) - g) < tolerance && std::abs(qBlue(p) - b) < tolerance;
}
bool isGrey(QRgb p) { return near(p, 0x80, 0x80, 0x80, 12); }
bool isDark(QRgb p) { return near(p, 0x40, 0x40, 0x40, 14); }
bool isOrange(QRgb p) { return near(p, 0xd0, 0x90, 0x40, 16); }
bool isReddish(QRgb p) { return qRed(p) > qGreen(p) + 50 && qRed(p) > qBlue(p) + 50; }
bool isRed(QRgb p) { return qRed(p) > 150 && qGreen(p) < 80 && qBlue(p) < 80; }
bool isGreen(QRgb p) { return qGreen(p) > 150 && qRed(p) < 90 && qBlue(p) < 110; }
// The Black & White filter over the green layer, and over the blue photo below it.
bool isLightGrey(QRgb p) { return std::abs(qRed(p) - qGreen(p)) < 12 && std::abs(qGreen(p) - qBlue(p)) < 12 && qGreen(p) > 100; }
bool isDarkGrey(QRgb p) { return std::abs(qRed(p) - qGreen(p)) < 12 && std::abs(qGreen(p) - qBlue(p)) < 12 && qGreen(p) < 90 && qGreen(p) > 15; }

// The centre of the pixels `match` accepts inside `box`; none when there are fewer than `least`.
template <class Match>
std::optional<QPointF> centreOf(const QImage& image, const QRect& box, Match match, int least = 20)
{
    double x = 0, y = 0;
    int n = 0;
    const QRect inside = box.intersected(image.rect());
    for (int j = inside.top(); j <= inside.bottom(); ++j)
        for (int i = inside.left(); i <= inside.right(); ++i)
            if (match(image.pixel(i, j))) {
                x += i;
                y += j;
                ++n;
            }
    if (n < least)
        return std::nullopt;
    return QPointF(x / n, y / n);
}

// The edited layer's row has a light 1-point border.
bool bordered(const QImage& shot, const QRect& row)
{
    int light = 0;
    for (int x = row.left() + 4; x < row.right() - 4; ++x)
        light += near(shot.pixel(x, row.top()), 0xc8, 0xc9, 0xcb, 20);
    return light > (row.width() - 8) * 6 / 10;
}

class EditorToolsLayer : public EditorOnScreenTest {};

TEST_F(EditorToolsLayer, UnderATurnedCropEraseAndCloneLandUnderThePointerAndEachCloneApplies)
{
    // Grey with an orange band on the left (the clone's source) and two dark spots (to erase).
    const QString photo = home.path() + QStringLiteral("/spots.png");
    ASSERT_TRUE(writePhoto(photo, {QStringLiteral("xc:#808080"), QStringLiteral("-fill"), QStringLiteral("#d09040"), QStringLiteral("-draw"),
                                   QStringLiteral("rectangle 0,0 359,799"), QStringLiteral("-fill"), QStringLiteral("#404040"),
                                   QStringLiteral("-draw"), QStringLiteral("circle 700,400 720,400"), QStringLiteral("-draw"),
                                   QStringLiteral("circle 950,620 965,620")}));
    ASSERT_TRUE(editor.openOnScreen({photo})) << editor.log().right(3000).toStdString();
    const QRect picture = solidBoxOf(QImage(editor.screenshot(QStringLiteral("toolslayer-opened.png"))), isGrey, 0.1);
    ASSERT_FALSE(picture.isEmpty());
    ASSERT_TRUE(editor.applyCropTurnedBy(picture.center(), 7, QStringLiteral("toolslayer-turned.png")))
        << editor.log().right(3000).toStdString();
    ASSERT_TRUE(editor.turnCompareOff());
    const QRect cropped = solidBoxOf(QImage(editor.screenshot(QStringLiteral("toolslayer-cropped.png"))), isGrey, 0.1);
    ASSERT_FALSE(cropped.isEmpty());

    // Erase: a dab of the brush lands under the pointer, a lasso around the middle spot marks the
    // square it was drawn as, and Apply takes the spot away and leaves the other one.
    ASSERT_TRUE(editor.enterMode(cropped.center(), QStringLiteral("ctrl+e"), 5)) << editor.log().right(3000).toStdString();
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("erase bar: "), 10));
    editor.settle(2.0);
    const QImage entered(editor.screenshot(QStringLiteral("toolslayer-erase.png")));
    const QRect area = solidBoxOf(entered, isGrey, 0.1);
    ASSERT_FALSE(area.isEmpty());
    const auto spot = centreOf(entered, QRect(area.center() - QPoint(80, 80), QSize(160, 160)), isDark, 100);
    ASSERT_TRUE(spot) << "the middle spot shows";
    const QPoint at = area.center() + QPoint(area.width() / 5, -area.height() / 4);
    editor.clickAt(at, {}, 0.5);
    editor.moveTo(area.bottomLeft() + QPoint(20, -20), 1.5);
    const QImage dabbed(editor.screenshot(QStringLiteral("toolslayer-erase-dab.png")));
    const auto dab = centreOf(dabbed, QRect(at - QPoint(80, 80), QSize(160, 160)), isReddish);
    const auto anywhere = centreOf(dabbed, area, isReddish);
    ASSERT_TRUE(dab) << "the marking shows near the click " << at.x() << "," << at.y() << "; it shows at "
                     << (anywhere ? anywhere->x() : -1) << "," << (anywhere ? anywhere->y() : -1);
    EXPECT_LT(QLineF(*dab, QPointF(at)).length(), 2.0) << "marked at " << dab->x() << "," << dab->y();
    const auto lasso = editor.waitForBox(QStringLiteral("erase bar: "), QStringLiteral("poligonButton"));
    ASSERT_TRUE(lasso);
    editor.clickAt(lasso->center(), {}, 0.6);
    const QRect square(spot->toPoint() - QPoint(30, 30), QSize(60, 60));
    for (const QPoint corner : {square.topLeft(), square.topRight(), square.bottomRight(), square.bottomLeft(), square.topLeft()})
        editor.clickAt(corner, {}, 0.4);
    editor.moveTo(area.bottomLeft() + QPoint(20, -20), 1.5);
    const QImage lassoed(editor.screenshot(QStringLiteral("toolslayer-erase-lasso.png")));
    const auto marked = centreOf(lassoed, square.adjusted(-40, -40, 40, 40), isReddish);
    ASSERT_TRUE(marked) << "the lasso's marking shows near its square";
    EXPECT_LT(QLineF(*marked, QRectF(square).center()).length(), 2.0) << "lasso marked about " << marked->x() << "," << marked->y();
    EXPECT_GT(shareOf(lassoed.copy(square.adjusted(3, 3, -3, -3)), isReddish), 0.95) << "the square is marked";
    const auto apply = editor.waitForBox(QStringLiteral("erase bar: "), QStringLiteral("applyButton"));
    ASSERT_TRUE(apply);
    editor.clickAt(apply->center(), {}, 0.6);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("from mode 5 to mode 2 ended"), 60)) << editor.log().right(3000).toStdString();
    editor.settle(2.5);
    const QImage erased(editor.screenshot(QStringLiteral("toolslayer-erase-applied.png")));
    const QRect shown = solidBoxOf(erased, isGrey, 0.1);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_FALSE(centreOf(erased, QRect(shown.center() - QPoint(60, 60), QSize(120, 120)), isDark, 30)) << "the middle spot is erased";
    EXPECT_TRUE(centreOf(erased, shown, isDark, 30)) << "the other spot stays";

    // Clone and stamp, twice: each stamp shows the source under the pointer and each Apply adds
    // its layer, which keeps showing the stamp.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(editor.enterMode(shown.center(), QStringLiteral("ctrl+j"), 3)) << editor.log().right(3000).toStdString();
        ASSERT_TRUE(editor.waitForLog(QStringLiteral("clone bar: "), 10));
        editor.settle(2.0);
        const QImage cloning(editor.screenshot(QStringLiteral("toolslayer-clone-%1.png").arg(round)));
        const QRect orange = solidBoxOf(cloning, isOrange, 0.05), grey = solidBoxOf(cloning, isGrey, 0.1);
        ASSERT_FALSE(orange.isEmpty());
        ASSERT_FALSE(grey.isEmpty());
        editor.clickAt(orange.center(), {}, 0.6);
        const QPoint stamp(grey.center().x() + grey.width() / 5, grey.top() + grey.height() * (1 + 2 * round) / 4);
        editor.clickAt(stamp, {}, 0.6);
        editor.moveTo(QPoint(grey.right() - 10, grey.bottom() - 10), 2.0);
        const QImage stamped(editor.screenshot(QStringLiteral("toolslayer-clone-stamped-%1.png").arg(round)));
        const auto patch = centreOf(stamped, QRect(stamp - QPoint(150, 100), QSize(300, 200)), isOrange);
        ASSERT_TRUE(patch) << "the stamp shows near the click " << stamp.x() << "," << stamp.y();
        EXPECT_LT(QLineF(*patch, QPointF(stamp)).length(), 2.0) << "stamped at " << patch->x() << "," << patch->y();
        const auto applyClone = editor.waitForBox(QStringLiteral("clone bar: "), QStringLiteral("applyButton"));
        ASSERT_TRUE(applyClone);
        const int ended = editor.logCount(QStringLiteral("from mode 3 to mode 2 ended"));
        editor.clickAt(applyClone->center(), {}, 0.6);
        ASSERT_TRUE(editor.waitForLogCount(QStringLiteral("from mode 3 to mode 2 ended"), ended + 1, 30));
        editor.settle(2.5);
        const QImage applied(editor.screenshot(QStringLiteral("toolslayer-clone-applied-%1.png").arg(round)));
        int clones = 0;
        for (const auto& [name, box] : editor.lastLoggedBoxes(kRows))
            clones += name == QStringLiteral("Clone & Stamp");
        EXPECT_EQ(clones, round + 1) << editor.lastLoggedLine(kRows).toStdString();
        EXPECT_EQ(editor.logCount(QStringLiteral("no layer to apply")), 0);
        const QRect after = solidBoxOf(applied, isGrey, 0.1);
        ASSERT_FALSE(after.isEmpty());
        // Back with the panels, the picture is smaller: the stamps lie in the right part of the grey.
        const QRect right(after.center().x(), after.top(), after.right() - after.center().x(), after.height());
        // The default clone brush is soft: its stamps blend into the grey towards their rims.
        const auto leansOrange = [](QRgb p) { return qRed(p) > qBlue(p) + 40; };
        EXPECT_GT(shareOf(applied.copy(right), leansOrange), 0.01 * (round + 1)) << "the applied stamps show";
    }
    editor.terminate(3);
}

TEST_F(EditorToolsLayer, FreeTransformMovesTheLayerWithTheHandUnderATurnedCrop)
{
    ASSERT_TRUE(openBlueWithRedLayer(editor, home.path())) << editor.log().right(3000).toStdString();
    const QImage layered(editor.screenshot(QStringLiteral("toolslayer-transform-layer.png")));
    const QRect picture = solidBoxOf(layered, isRed);
    ASSERT_FALSE(picture.isEmpty());
    // Half the size and in the middle of the picture first, without a crop.
    ASSERT_TRUE(editor.enterMode(picture.center(), QStringLiteral("ctrl+t"), 4)) << editor.log().right(3000).toStdString();
    editor.settle(1.5);
    const QRect whole = solidBoxOf(QImage(editor.screenshot(QStringLiteral("toolslayer-transform-whole.png"))), isRed);
    ASSERT_FALSE(whole.isEmpty());
    const QPoint corner(whole.right() - 1, whole.bottom() - 1);
    editor.drag(corner, corner - QPoint(whole.width() / 2, whole.height() / 2), 16, 0.03);
    editor.settle(1.5);
    const QRect half = solidBoxOf(QImage(editor.screenshot(QStringLiteral("toolslayer-transform-halved.png"))), isRed, 0.1);
    ASSERT_FALSE(half.isEmpty());
    editor.handDrag(half.center(), whole.center(), 12);
    editor.settle(1.5);
    editor.screenshot(QStringLiteral("toolslayer-transform-centred.png"));
    auto done = editor.waitForBox(QStringLiteral("transform bar controls: "), QStringLiteral("doneButton"));
    ASSERT_TRUE(done);
    editor.clickAt(done->center(), {}, 0.6);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("from mode 4 to mode 2 ended"), 20));
    editor.settle(2.0);
    ASSERT_TRUE(editor.applyCropTurnedBy(picture.center(), 7, QStringLiteral("toolslayer-transform-turned.png")))
        << editor.log().right(3000).toStdString();
    ASSERT_TRUE(editor.turnCompareOff());
    const QImage cropped(editor.screenshot(QStringLiteral("toolslayer-transform-cropped.png")));
    const QRect canvas = solidBoxOf(cropped, [](QRgb p) { return isRed(p) || isBlue(p); }, 0.1);
    ASSERT_FALSE(canvas.isEmpty());
    const auto before = centreOf(cropped, canvas, isRed, 2000);
    ASSERT_TRUE(before);
    ASSERT_TRUE(editor.enterMode(before->toPoint(), QStringLiteral("ctrl+t"), 4)) << editor.log().right(3000).toStdString();
    editor.settle(2.0);
    const QImage entered(editor.screenshot(QStringLiteral("toolslayer-transform-entered.png")));
    const QRect area = solidBoxOf(entered, [](QRgb p) { return isRed(p) || isBlue(p); }, 0.1);
    const auto start = centreOf(entered, area, isRed, 2000);
    ASSERT_TRUE(start);
    const QPoint hand(60, 40);
    editor.handDrag(start->toPoint(), start->toPoint() + hand, 12);
    editor.moveTo(area.bottomLeft() + QPoint(5, -5), 2.0);
    const QImage moved(editor.screenshot(QStringLiteral("toolslayer-transform-moved.png")));
    const auto after = centreOf(moved, area, isRed, 2000);
    ASSERT_TRUE(after);
    EXPECT_LT(QLineF(*after - *start, QPointF(hand)).length(), 3.0)
        << "the layer moved by " << (after->x() - start->x()) << "," << (after->y() - start->y());
    editor.terminate(3);
}

TEST_F(EditorToolsLayer, EachWayOfChoosingALayerMakesItTheLayerTheToolsPaint)
{
    const QString photo = home.path() + QStringLiteral("/blue.png");
    const QString layerFile = home.path() + QStringLiteral("/green.png");
    ASSERT_TRUE(writeFlatPhoto(photo, QStringLiteral("#2040d0")) && writeFlatPhoto(layerFile, QStringLiteral("#20c040")));
    ASSERT_TRUE(editor.openOnScreen({photo}) && editor.addImageLayer(layerFile)) << editor.log().right(3000).toStdString();
    const auto addLayer = [&] {
        const auto add = editor.waitForBox(QStringLiteral("layers header: "), QStringLiteral("add"));
        ASSERT_TRUE(add);
        editor.clickAt(add->center(), {}, 0.6);
        editor.key(QStringLiteral("Down"), 0.4);
        editor.key(QStringLiteral("Return"), 1.5);
    };
    // Which rows show the edited border, in the list's order.
    const auto borderedRows = [&](const QImage& shot) {
        QStringList names;
        for (const auto& [name, box] : editor.lastLoggedBoxes(kRows))
            if (bordered(shot, box))
                names << name;
        return names.join(QLatin1Char(','));
    };

    // Added with a Black & White filter over the green layer: the picture turns light grey.
    addLayer();
    const auto added = lastNamed(editor.lastLoggedBoxes(kRows), QStringLiteral("Layer 2"));
    ASSERT_TRUE(added) << editor.lastLoggedLine(kRows).toStdString();
    // The new layer has no filter rows yet: "+ Add Filters" sits at the panel's right end, as the
    // layer rows do.
    const QString catalogue = QStringLiteral("catalogue rows: "), filterRows = QStringLiteral("filter rows: ");
    const int catalogueLines = editor.logCount(catalogue);
    editor.clickAt(addFiltersPoint(editor, *added));
    ASSERT_TRUE(editor.waitForLogCount(catalogue, catalogueLines + 1, 10)) << editor.log().right(3000).toStdString();
    editor.type(QStringLiteral("black"), 60);
    const auto bw = editor.waitForBox(catalogue, QStringLiteral("Black & White"));
    ASSERT_TRUE(bw);
    const int filterLines = editor.logCount(filterRows);
    editor.clickAt(bw->center());
    ASSERT_TRUE(editor.waitForLogCount(filterRows, filterLines + 1, 15));
    editor.settle(2.0);
    const QImage filtered(editor.screenshot(QStringLiteral("toolslayer-choose-filtered.png")));
    EXPECT_EQ(borderedRows(filtered).toStdString(), "") << "no mask tool is at work: no row is edited";

    // Its mask button: the menu of the mask tools, with Luminosity; Brush paints that layer.
    editor.moveTo(added->center(), 0.5);
    editor.clickAt(QPoint(added->right() - 14, added->center().y()), {}, 1.0);
    const auto items = editor.lastLoggedBoxes(QStringLiteral("mask tool menu: "));
    EXPECT_EQ(namesOf(items).join(QLatin1Char(',')).toStdString(), "Brush,Radial Mask,Gradient Mask,Luminosity");
    const auto brush = lastNamed(items, QStringLiteral("Brush"));
    ASSERT_TRUE(brush) << editor.log().right(3000).toStdString();
    editor.clickAt(brush->center(), {}, 0.6);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("to mode 1 ended"), 15)) << editor.log().right(3000).toStdString();
    const auto erase = editor.waitForBox(QStringLiteral("mask brush bar controls: "), QStringLiteral("eraseButton"));
    ASSERT_TRUE(erase);
    editor.clickAt(erase->center(), {}, 0.6);
    const QImage painting(editor.screenshot(QStringLiteral("toolslayer-choose-brush.png")));
    // Below the bar, the menus' light text being above it.
    const int below = erase->bottom() + 10;
    const QRect picture = solidBoxOf(painting.copy(0, below, painting.width(), painting.height() - below), isLightGrey, 0.1)
                              .translated(0, below);
    ASSERT_GT(picture.height(), 100);
    // A stroke with the brush's eraser across one quarter `n` of the picture (0 top left, 1 top
    // right, 2 bottom left, 3 bottom right), wide apart for the brush; then the band along its middle.
    const auto line = [&](int n) {
        const int y = picture.top() + picture.height() * (n < 2 ? 1 : 3) / 4;
        const int x = picture.left() + picture.width() * (n % 2 ? 10 : 1) / 16;
        return std::make_pair(QPoint(x, y), QPoint(x + picture.width() * 5 / 16, y));
    };
    const auto stroke = [&](int n) {
        editor.drag(line(n).first, line(n).second, 24, 0.03);
        editor.moveTo(QPoint(picture.center().x(), picture.bottom() - 5), 2.5);
    };
    const auto band = [&](int n) { return QRect(line(n).first + QPoint(15, -2), line(n).second + QPoint(-15, 2)); };
    stroke(0);
    const QImage first(editor.screenshot(QStringLiteral("toolslayer-choose-button.png")));
    EXPECT_GT(shareOf(first.copy(band(0)), isGreen), 0.9) << "the filter of the layer is erased along the stroke";
    EXPECT_EQ(borderedRows(first).toStdString(), "Layer 2");

    // Its row: the green layer's mask is erased, and the blue photo shows through, grey.
    const auto green = lastNamed(editor.lastLoggedBoxes(kRows), QStringLiteral("green.png"));
    ASSERT_TRUE(green);
    editor.clickAt(green->center(), {}, 1.0);
    stroke(1);
    const QImage second(editor.screenshot(QStringLiteral("toolslayer-choose-row.png")));
    EXPECT_GT(shareOf(second.copy(band(1)), isDarkGrey), 0.9) << "the green layer is erased along the stroke";
    EXPECT_EQ(borderedRows(second).toStdString(), "green.png");

    // Undo, back past the first stroke to a step made with no tool at work: the restored active
    // layer is the one the brush paints.
    editor.key(QStringLiteral("ctrl+z"), 1.5);
    editor.key(QStringLiteral("ctrl+z"), 1.5);
    stroke(2);
    const QImage third(editor.screenshot(QStringLiteral("toolslayer-choose-undo.png")));
    EXPECT_GT(shareOf(third.copy(band(0)), isLightGrey), 0.9) << "the first stroke is undone";
    EXPECT_GT(shareOf(third.copy(band(1)), isLightGrey), 0.9) << "the second stroke is undone";
    EXPECT_GT(shareOf(third.copy(band(2)), isGreen), 0.9) << "the restored active layer is erased along the stroke";
    EXPECT_EQ(borderedRows(third).toStdString(), "Layer 2");

    // Added while the brush is at work: the new layer (no filter) is the one painted, not the last.
    addLayer();
    stroke(3);
    const QImage fourth(editor.screenshot(QStringLiteral("toolslayer-choose-added.png")));
    EXPECT_GT(shareOf(fourth.copy(band(3)), isLightGrey), 0.9) << "the layer below keeps its filter";
    EXPECT_EQ(borderedRows(fourth).toStdString(), "Layer 3");
    editor.terminate(3);
}

} // namespace
