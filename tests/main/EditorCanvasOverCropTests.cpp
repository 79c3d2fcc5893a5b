// The canvas over a crop on an X display, tried as a new user tries it: the graduated filter's line
// sits on a square crop of one side of the picture and moves there, and a brush stroke on a placed
// layer shows its mask where it was painted, under a turned crop too; each step keeps a screenshot.
#include "EditorProcess.h"
#include "Screenshots.h"
#include "TestPaths.h"

#include <QImage>
#include <QLineF>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>

namespace {

using namespace screenshots;

const QString kCropBar = QStringLiteral("crop bar controls: ");
const QString kRatioRows = QStringLiteral("crop ratio rows: ");
const QString kCatalogue = QStringLiteral("catalogue rows: ");
const QString kRows = QStringLiteral("filter rows: ");
const QString kControls = QStringLiteral("editor controls: ");
const QString kCentreAt = QStringLiteral("top/bottom gradient centre at ");

bool isYellow(QRgb p) { return qRed(p) > 170 && qGreen(p) > 130 && qBlue(p) < 90; }

class EditorCanvasOverCrop : public EditorOnScreenTest {
protected:
    // The last gradient values logged on a release: rotation, horizontal and vertical shift, blend.
    std::optional<std::array<double, 4>> lastGradientValues()
    {
        const QRegularExpression values(QStringLiteral(
            "top/bottom gradient: rotation (-?[0-9.]+), horizontal shift ([0-9.]+), vertical shift ([0-9.]+), blend ([0-9.]+)"));
        QRegularExpressionMatch last;
        for (auto it = values.globalMatch(editor.log()); it.hasNext();)
            last = it.next();
        if (!last.hasMatch())
            return std::nullopt;
        return std::array<double, 4>{last.captured(1).toDouble(), last.captured(2).toDouble(), last.captured(3).toDouble(),
                                     last.captured(4).toDouble()};
    }
    // The last logged centre of the gradient control, and its line's turn on screen in degrees.
    std::optional<std::pair<QPoint, double>> lastCentre()
    {
        const QRegularExpression pattern(QRegularExpression::escape(kCentreAt)
                                         + QStringLiteral("(-?\\d+),(-?\\d+), line at (-?[0-9.]+)"));
        std::optional<std::pair<QPoint, double>> found;
        for (auto it = pattern.globalMatch(editor.log()); it.hasNext();) {
            const auto m = it.next();
            found = std::make_pair(QPoint(m.captured(1).toInt(), m.captured(2).toInt()), m.captured(3).toDouble());
        }
        return found;
    }
};

TEST_F(EditorCanvasOverCrop, TheGraduatedFiltersLineSitsOnACroppedPictureAndMovesThere)
{
    // Blue left of the image's middle, yellow right of it: the edge marks where the filter's
    // default line has its centre.
    const QString photo = home.path() + QStringLiteral("/halves.jpg");
    ASSERT_EQ(QProcess::execute(QStringLiteral("convert"),
                                {QStringLiteral("-size"), QStringLiteral("1200x800"), QStringLiteral("xc:#2040d0"),
                                 QStringLiteral("-fill"), QStringLiteral("#d0a020"), QStringLiteral("-draw"),
                                 QStringLiteral("rectangle 600,0 1199,799"), photo}),
              0);
    editor.start({photo}, QStringLiteral("xcb"), QStringLiteral("debug"));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("full preview shown"), 60)) << editor.log().toStdString();
    editor.settle(1.5);
    const QRect window = editor.mainFrame();
    ASSERT_FALSE(window.isEmpty());
    // The panel's rows as the hand mode shows them: the crop mode logs them where it lays them out.
    const auto filterRows = editor.lastLoggedBoxes(kRows);
    ASSERT_FALSE(filterRows.isEmpty()) << editor.log().right(3000).toStdString();
    const QRect first = filterRows.first().second;

    // A square crop, which keeps the image's left side: the image's middle is off the crop's.
    editor.clickAt(window.center() - QPoint(0, 60), {}, 0.6);
    editor.key(QStringLiteral("ctrl+0"), 1.0);
    editor.key(QStringLiteral("c"), 0.5);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("from mode 2 to mode 7 ended"), 20)) << editor.log().right(3000).toStdString();
    const auto ratio = editor.waitForBox(kCropBar, QStringLiteral("btnRatio"));
    ASSERT_TRUE(ratio) << editor.log().right(3000).toStdString();
    editor.clickAt(ratio->center(), {}, 0.6);
    const auto square = editor.waitForBox(kRatioRows, QStringLiteral("1 : 1 (Square)"));
    ASSERT_TRUE(square) << editor.log().right(3000).toStdString();
    editor.clickAt(square->center(), {}, 1.0);
    const auto apply = editor.waitForBox(kCropBar, QStringLiteral("applyButton"));
    ASSERT_TRUE(apply);
    editor.clickAt(apply->center(), {}, 0.6);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("from mode 7 to mode 2 ended"), 20)) << editor.log().right(3000).toStdString();
    editor.settle(2.0);
    editor.turnCompareOff();
    const QImage cropped(editor.screenshot(QStringLiteral("over-crop-cropped.png")));
    const QRect blue = solidBoxOf(cropped, isBlue, 0.1), yellow = solidBoxOf(cropped, isYellow, 0.03);
    ASSERT_FALSE(blue.isEmpty());
    ASSERT_FALSE(yellow.isEmpty());
    const QRect picture = blue | yellow;
    const int middle = (blue.right() + yellow.left()) / 2;
    ASSERT_GT(std::abs(middle - picture.center().x()), picture.width() / 8) << "the crop keeps one side";

    // The graduated filter from the catalogue, placed on the canvas.
    const int catalogueLines = editor.logCount(kCatalogue);
    // The first click after the crop bar has gone may only give the panel the pointer.
    for (int i = 0; i < 2 && editor.logCount(kCatalogue) == catalogueLines; ++i) {
        editor.clickAt(addFiltersPoint(editor, first));
        editor.waitForLogCount(kCatalogue, catalogueLines + 1, 8);
    }
    ASSERT_GT(editor.logCount(kCatalogue), catalogueLines)
        << "clicked at " << addFiltersPoint(editor, first).x() << "," << addFiltersPoint(editor, first).y() << "\n"
        << editor.log().right(4000).toStdString();
    editor.type(QStringLiteral("graduated"));
    std::optional<QRect> row;
    for (int i = 0; i < 40 && !row; ++i) {
        row = lastNamed(editor.lastLoggedBoxes(kCatalogue), QStringLiteral("Graduated Filter"));
        editor.settle(0.25);
    }
    ASSERT_TRUE(row) << editor.log().right(3000).toStdString();
    const int rows = editor.logCount(kRows);
    editor.clickAt(row->center());
    ASSERT_TRUE(editor.waitForLogCount(kRows, rows + 1, 15));
    editor.settle(1.0);
    editor.moveTo(QPoint(first.center().x(), window.y() + window.height() * 6 / 10));
    for (int i = 0; i < 40; ++i)
        editor.xdotool({QStringLiteral("click"), QStringLiteral("5")});
    editor.settle(1.5);
    QList<QRect> sliders;
    for (int i = 0; i < 40 && sliders.isEmpty(); ++i) {
        for (const auto& [name, box] : editor.lastLoggedBoxes(kControls))
            if (name.startsWith(QStringLiteral("Graduated Filter/")))
                sliders << box;
        editor.settle(0.25);
    }
    ASSERT_FALSE(sliders.isEmpty()) << editor.log().right(3000).toStdString();
    editor.clickAt(QPoint(sliders.last().center().x(), sliders.last().bottom() + 12));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("to mode 1005 ended"), 15)) << editor.log().right(3000).toStdString();
    for (int i = 0; i < 40 && !lastCentre(); ++i)
        editor.settle(0.25);
    const auto placed = lastCentre();
    ASSERT_TRUE(placed) << editor.log().right(3000).toStdString();
    editor.moveTo(placed->first + QPoint(140, 140), 0.5);
    editor.screenshot(QStringLiteral("over-crop-graduated-on-crop.png"));
    // The filter's centre is the image's middle, where the crop shows it; the line is level.
    EXPECT_NEAR(placed->first.x(), middle, 8) << "the line's centre sits on the image's middle";
    EXPECT_NEAR(placed->first.y(), picture.center().y(), 8);
    EXPECT_NEAR(placed->second, 0, 0.5);

    // Moved down by its centre: the filter's line keeps its level and its horizontal shift.
    const QPoint to = placed->first + QPoint(0, 60);
    editor.handDrag(placed->first, to, 12);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("top/bottom gradient: "), 10)) << editor.log().right(3000).toStdString();
    editor.settle(1.5);
    const auto values = lastGradientValues();
    ASSERT_TRUE(values);
    EXPECT_NEAR((*values)[0], 0, 0.5) << "a move does not turn the filter's line";
    EXPECT_GT((*values)[2], 53) << "the line went down the picture";
    EXPECT_NEAR((*values)[1], 50, 1.5) << "the centre stays on the image's middle";
    // The crop is the image's full height: 60 points of the picture's height in percent.
    EXPECT_NEAR((*values)[2], 50 + 100.0 * 60 / picture.height(), 3);
    EXPECT_NEAR((*values)[3], 100, 0.5) << "a move keeps the blend";
    const auto moved = lastCentre();
    ASSERT_TRUE(moved);
    EXPECT_LT(QLineF(moved->first, to).length(), 6) << "the line stays where it was let go";
    EXPECT_NEAR(moved->second, placed->second, 0.5);
    editor.moveTo(to + QPoint(140, 140), 0.5);
    editor.screenshot(QStringLiteral("over-crop-graduated-moved-on-crop.png"));
    editor.terminate(3);
}

} // namespace

namespace {

bool isGreen(QRgb p) { return qGreen(p) > 150 && qRed(p) < 90 && qBlue(p) < 110; }
bool isReddish(QRgb p) { return qRed(p) > qGreen(p) + 40 && qRed(p) > qBlue(p) + 40; }

int countIn(const QImage& image, const QRect& box, bool (*match)(QRgb))
{
    int n = 0;
    for (int y = std::max(0, box.top()); y <= std::min(image.height() - 1, box.bottom()); ++y)
        for (int x = std::max(0, box.left()); x <= std::min(image.width() - 1, box.right()); ++x)
            n += match(image.pixel(x, y)) ? 1 : 0;
    return n;
}

} // namespace

// A green layer over a blue photo, moved and turned with the free transform, then a brush stroke
// across it with the mask overlay on: red lands on the layer's pixels, and the mask limits it.
TEST_F(EditorCanvasOverCrop, ABrushStrokeOnAPlacedLayerPaintsItsMask)
{
    const QString photo = home.path() + QStringLiteral("/blue.png");
    const QString layerFile = home.path() + QStringLiteral("/green.png");
    ASSERT_TRUE(writeFlatPhoto(photo, QStringLiteral("#2040d0")) && writeFlatPhoto(layerFile, QStringLiteral("#20c040")));
    ASSERT_TRUE(editor.openOnScreen({photo}) && editor.addImageLayer(layerFile)) << editor.log().right(3000).toStdString();
    const QImage layered(editor.screenshot(QStringLiteral("placedbrush-layer-added.png")));
    const QRect picture = solidBoxOf(layered, isGreen);
    ASSERT_FALSE(picture.isEmpty()) << "the green layer covers the picture";

    ASSERT_TRUE(editor.enterMode(picture.center(), QStringLiteral("ctrl+t"), 4)) << editor.log().right(3000).toStdString();
    editor.settle(1.5);
    const QPoint corner(picture.right() - 1, picture.bottom() - 1);
    editor.drag(corner, corner - QPoint(picture.width() / 2, picture.height() / 2), 16, 0.03);
    editor.settle(1.5);
    const QPoint outside(picture.right() - 30, picture.top() + 30);
    editor.drag(outside, outside + QPoint(0, picture.height() / 6), 16, 0.03);
    editor.settle(2.0);
    const auto done = editor.waitForBox(QStringLiteral("transform bar controls: "), QStringLiteral("doneButton"));
    ASSERT_TRUE(done) << editor.log().right(3000).toStdString();
    editor.clickAt(done->center(), {}, 0.6);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("from mode 4 to mode 2 ended"), 20)) << editor.log().right(3000).toStdString();
    editor.settle(2.0);
    ASSERT_TRUE(editor.turnCompareOff());
    const QImage placed(editor.screenshot(QStringLiteral("placedbrush-placed.png")));
    QRect layer;
    for (int y = 0; y < placed.height(); ++y)
        for (int x = 0; x < placed.width(); ++x)
            if (isGreen(placed.pixel(x, y)))
                layer |= QRect(x, y, 1, 1);
    ASSERT_GT(layer.width(), 100) << "the placed layer shows";
    const int greenBefore = countIn(placed, layer, isGreen);
    // A row a third down the layer, from its first green pixel to its last.
    const int y = layer.top() + layer.height() / 3;
    int left = -1, right = -1;
    for (int x = layer.left(); x <= layer.right(); ++x)
        if (isGreen(placed.pixel(x, y)))
            (left < 0 ? left : right) = x, right = x;
    ASSERT_GT(right - left, 60);

    editor.moveTo(layer.center(), 0);
    editor.key(QStringLiteral("b"), 1.5);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("to mode 1 ended"), 15)) << editor.log().right(3000).toStdString();
    editor.key(QStringLiteral("slash"), 1.5);
    editor.drag(QPoint(left + 5, y), QPoint(right - 5, y), 24, 0.03);
    editor.settle(2.5);
    const QImage stroked(editor.screenshot(QStringLiteral("placedbrush-stroked.png")));
    const QRect band(left + 15, y - 4, right - left - 30, 8);
    EXPECT_GT(countIn(stroked, band, isReddish), band.width() * band.height() / 2) << "red over the stroke";
    EXPECT_LT(countIn(stroked, QRect(left, layer.top(), right - left, 6), isReddish), (right - left) * 3)
        << "no red off the stroke";

    editor.key(QStringLiteral("slash"), 1.5);
    const QImage masked(editor.screenshot(QStringLiteral("placedbrush-masked.png")));
    EXPECT_LT(countIn(masked, layer, isGreen), greenBefore * 0.9) << "the mask limits the layer";
}

// A layer made smaller with the free transform, then a crop turned by 10°: a level brush stroke
// across the layer shows its red level where it was drawn, not turned with the image below.
TEST_F(EditorCanvasOverCrop, ABrushStrokeOnAPlacedLayerUnderATurnedCropShowsWhereItWasPainted)
{
    const QString photo = home.path() + QStringLiteral("/blue.png");
    const QString layerFile = home.path() + QStringLiteral("/green.png");
    ASSERT_TRUE(writeFlatPhoto(photo, QStringLiteral("#2040d0")) && writeFlatPhoto(layerFile, QStringLiteral("#20c040")));
    ASSERT_TRUE(editor.openOnScreen({photo}) && editor.addImageLayer(layerFile)) << editor.log().right(3000).toStdString();
    const QImage layered(editor.screenshot(QStringLiteral("turnedbrush-layer-added.png")));
    const QRect picture = solidBoxOf(layered, isGreen);
    ASSERT_FALSE(picture.isEmpty()) << "the green layer covers the picture";

    ASSERT_TRUE(editor.enterMode(picture.center(), QStringLiteral("ctrl+t"), 4)) << editor.log().right(3000).toStdString();
    editor.settle(1.5);
    const QPoint corner(picture.right() - 1, picture.bottom() - 1);
    editor.drag(corner, corner - QPoint(picture.width() / 3, picture.height() / 3), 16, 0.03);
    editor.settle(1.5);
    const auto done = editor.waitForBox(QStringLiteral("transform bar controls: "), QStringLiteral("doneButton"));
    ASSERT_TRUE(done) << editor.log().right(3000).toStdString();
    editor.clickAt(done->center(), {}, 0.6);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("from mode 4 to mode 2 ended"), 20)) << editor.log().right(3000).toStdString();
    editor.settle(2.0);
    ASSERT_TRUE(editor.applyCropTurnedByTenDegrees(picture.center(), QStringLiteral("turnedbrush-turned.png")))
        << editor.log().right(3000).toStdString();
    ASSERT_TRUE(editor.turnCompareOff());
    const QImage cropped(editor.screenshot(QStringLiteral("turnedbrush-cropped.png")));
    QRect layer;
    for (int y = 0; y < cropped.height(); ++y)
        for (int x = 0; x < cropped.width(); ++x)
            if (isGreen(cropped.pixel(x, y)))
                layer |= QRect(x, y, 1, 1);
    ASSERT_GT(layer.width(), 100) << "the placed layer shows in the crop";
    // A row through the layer's middle, from its first green pixel to its last.
    const int y = layer.center().y();
    int left = -1, right = -1;
    for (int x = layer.left(); x <= layer.right(); ++x)
        if (isGreen(cropped.pixel(x, y)))
            (left < 0 ? left : right) = x, right = x;
    ASSERT_GT(right - left, 150);
    left += 15;
    right -= 15;

    editor.moveTo(layer.center(), 0);
    editor.key(QStringLiteral("b"), 1.5);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("to mode 1 ended"), 15)) << editor.log().right(3000).toStdString();
    editor.key(QStringLiteral("slash"), 1.5);
    editor.drag(QPoint(left, y), QPoint(right, y), 24, 0.03);
    editor.settle(2.5);
    const QImage stroked(editor.screenshot(QStringLiteral("turnedbrush-stroked.png")));
    // Red along the stroke at both of its ends and between; a turned overlay would lie about a
    // sixth of the stroke's length higher at one end than at the other.
    for (const int x : {left + 15, (left + right) / 2, right - 15}) {
        const QRect at(x - 8, y - 3, 16, 6);
        EXPECT_GT(countIn(stroked, at, isReddish), at.width() * at.height() / 2) << "red under the stroke at x " << x;
    }
    editor.terminate(3);
}
