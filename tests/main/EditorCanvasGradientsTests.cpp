// The canvas's gradient controls on an X display, tried as a new user tries them: a graduated
// gradient dragged on a layer limits it, and a radial mask stretched and turned by its handle
// renders turned; each step keeps a screenshot.
#include "EditorProcess.h"
#include "Screenshots.h"
#include "TestPaths.h"

#include <QColor>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

using screenshots::differenceIn;

// How far apart the lightest and the darkest stretch of a row are, from `left` to `right` (each
// stretch four pixels wide and five rows high): a picture shows some, a flat colour none.
double rowSpread(const QImage& shot, int left, int right, int y)
{
    double lightest = 0, darkest = 255;
    for (int x = left; x + 4 <= right; x += 4) {
        double sum = 0;
        for (int j = y - 2; j <= y + 2; ++j)
            for (int i = x; i < x + 4; ++i)
                sum += qGray(shot.pixel(i, j));
        lightest = std::max(lightest, sum / 20);
        darkest = std::min(darkest, sum / 20);
    }
    return lightest - darkest;
}

// How much lighter than the rows 8 pixels above and below is the lightest row near `y`, over
// 120 pixels from `x` (a one-point line over the picture).
double lineContrast(const QImage& shot, int x, int y)
{
    auto rowGrey = [&](int row) {
        double sum = 0;
        for (int i = 0; i < 120; ++i)
            sum += qGray(shot.pixel(x + i, row));
        return sum / 120;
    };
    double lightest = 0;
    for (int row = y - 3; row <= y + 3; ++row)
        lightest = std::max(lightest, rowGrey(row));
    return lightest - (rowGrey(y - 8) + rowGrey(y + 8)) / 2;
}

// The last value of "<prefix> <number>" in the log.
double lastLoggedNumber(const QString& log, const QString& prefix)
{
    const QRegularExpression pattern(QRegularExpression::escape(prefix) + QStringLiteral("\\s*(-?[0-9.]+)"));
    double value = -100;
    for (auto it = pattern.globalMatch(log); it.hasNext();)
        value = it.next().captured(1).toDouble();
    return value;
}

class EditorCanvasGradients : public MeadowOnScreenTest {
protected:
    QRect frame() { return editor.mainFrame(); }
    QImage shot(const QString& name, double settle = 1.5)
    {
        editor.settle(settle);
        return QImage(editor.screenshot(name));
    }
    // A look on the photo, a new layer above it and another look on that layer: the shot with it.
    QImage layerWithALook()
    {
        EXPECT_TRUE(editor.openOnScreen({photo}, {QStringLiteral("look thumbnails:")})) << editor.log().toStdString();
        EXPECT_TRUE(editor.lookOnANewLayer()) << editor.log().right(3000).toStdString();
        return shot(QStringLiteral("gradients-look-on-new-layer.png"), 2.5);
    }
};

TEST_F(EditorCanvasGradients, AGraduatedGradientLimitsALayerAndATurnedRadialMaskRendersTurned)
{
    const QImage looked = layerWithALook();
    ASSERT_FALSE(HasFailure()) << editor.log().toStdString();
    const QRect canvas = editor.canvasArea();

    // The graduated gradient: dragged down from a quarter to the middle of the picture.
    editor.key(QStringLiteral("g"), 1.5);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("to mode 9 ended"), 15)) << editor.log().toStdString();
    const int from = canvas.top() + canvas.height() / 4, to = canvas.center().y();
    editor.handDrag(QPoint(canvas.center().x(), from), QPoint(canvas.center().x(), to), 16);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("gradient mask drawn"), 10)) << editor.log().toStdString();
    editor.moveTo(QPoint(canvas.center().x() + 40, (from + to) / 2), 0);
    const QImage gradient = shot(QStringLiteral("gradients-graduated.png"), 2.5);
    const QRect top(canvas.left() + canvas.width() / 3, canvas.top() + 10, canvas.width() / 3, 20);
    const QRect bottom(canvas.left() + canvas.width() / 3, canvas.bottom() - 40, canvas.width() / 3, 20);
    EXPECT_LT(differenceIn(gradient, looked, top), 6) << "full above the gradient";
    // Below it the layer's look is gone (the two looks are close on the bright meadow, so the
    // difference is small but clear) and the picture under the layer shows, not a flat colour.
    EXPECT_GT(differenceIn(gradient, looked, bottom), 5) << "none below it";
    const int low = canvas.bottom() - 40;
    EXPECT_GT(rowSpread(gradient, canvas.left() + 10, canvas.right() - 10, low),
              rowSpread(looked, canvas.left() + 10, canvas.right() - 10, low) / 2)
        << "the picture under the layer shows below the gradient";
    // Its three lines cross the picture on the rows where the drag began, ended and halfway; the
    // outer ones white, the centre one fainter.
    EXPECT_GT(lineContrast(gradient, canvas.left() + 20, from), 40) << "the upper line";
    EXPECT_GT(lineContrast(gradient, canvas.left() + 20, (from + to) / 2), 12) << "the centre line";
    EXPECT_GT(lineContrast(gradient, canvas.left() + 20, to), 40) << "the lower line";
    editor.key(QStringLiteral("Escape"), 1.5);
    EXPECT_TRUE(editor.waitForLog(QStringLiteral("from mode 9 to mode"), 10));

    // The radial mask on the same layer: drawn round, flattened by its outer top handle, then
    // turned an eighth by dragging beyond its outer ring.
    editor.key(QStringLiteral("r"), 1.5);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("to mode 10 ended"), 15)) << editor.log().toStdString();
    EXPECT_TRUE(editor.waitForLog(QStringLiteral("canvas hint: Click & Drag to draw circle"), 10));
    const QPoint c = canvas.center();
    editor.handDrag(c, c + QPoint(60, 0), 12);
    ASSERT_TRUE(editor.waitForLogCount(QStringLiteral("radial mask drawn"), 1, 10)) << editor.log().toStdString();
    editor.settle(1.0);
    editor.moveTo(c + QPoint(0, -121), 0);
    editor.settle(0.5);
    editor.handDrag(c + QPoint(0, -120), c + QPoint(0, -40), 10);
    ASSERT_TRUE(editor.waitForLogCount(QStringLiteral("radial mask drawn"), 2, 10));
    shot(QStringLiteral("gradients-radial-flattened.png"), 1.5);
    QList<QPoint> arc;
    for (int i = 0; i <= 16; ++i) {
        const double a = std::atan(1.0) * i / 16;
        arc.push_back(c + QPoint(int(std::lround(170 * std::cos(a))), int(std::lround(-170 * std::sin(a)))));
    }
    editor.moveTo(arc.front() + QPoint(-1, 0), 0);
    editor.settle(0.5);
    editor.dragThrough(arc);
    ASSERT_TRUE(editor.waitForLogCount(QStringLiteral("radial mask drawn"), 3, 10));
    const double tilt = lastLoggedNumber(editor.log(), QStringLiteral("tilt"));
    EXPECT_NEAR(std::abs(std::remainder(tilt, 3.141592653589793)), std::atan(1.0), 0.15) << "an eighth turn";
    editor.moveTo(c + QPoint(0, 200), 0);
    const QImage turned = shot(QStringLiteral("gradients-radial-turned.png"), 3.0);
    // Along the turned long axis (up and right on screen) the layer keeps its look; across it
    // (down and right) it does not; both 50 points from the centre.
    const QPoint along = c + QPoint(35, -35), across = c + QPoint(35, 35);
    const QRect patch(-6, -6, 12, 12);
    const double alongDiff = differenceIn(turned, looked, patch.translated(along));
    const double acrossDiff = differenceIn(turned, looked, patch.translated(across));
    EXPECT_LT(alongDiff, 6) << "along the turned axis the layer shows";
    EXPECT_GT(acrossDiff, 5) << "across it the layer does not";
    EXPECT_GT(rowSpread(turned, canvas.left() + 10, canvas.right() - 10, canvas.bottom() - 40),
              rowSpread(looked, canvas.left() + 10, canvas.right() - 10, canvas.bottom() - 40) / 2)
        << "away from the mask the picture under the layer shows";
    editor.terminate(3);
}

} // namespace

namespace {

const QString kControls = QStringLiteral("editor controls: ");

// The logged boxes whose names start with `prefix`, in their order.
// Adds `filter` from the catalogue, brings its editor into view and answers its sliders' boxes.
QList<std::pair<QString, QRect>> addFilter(EditorProcess& editor, const QString& search, const QString& filter)
{
    if (!editor.addFilter(search, filter))
        return {};
    return editor.scrollToControls(kControls, filter + QLatin1Char('/'));
}

TEST_F(EditorCanvasGradients, TheSunRaysHandleIsMovedOnTheCanvas)
{
    ASSERT_TRUE(editor.openOnScreen({photo})) << editor.log().toStdString();
    const auto sliders = addFilter(editor, QStringLiteral("sunrays"), QStringLiteral("Sunrays"));
    editor.screenshot(QStringLiteral("gradients-sun-rays-added.png"));
    ASSERT_FALSE(sliders.isEmpty()) << editor.log().right(4000).toStdString();
    // "Place Sun" stands below the filter's last slider.
    const QRect slider = sliders.last().second;
    editor.clickAt(QPoint(slider.center().x(), slider.bottom() + 12));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("to mode 1009 ended"), 15)) << editor.log().right(4000).toStdString();
    const QString handleAt = QStringLiteral("sun rays handle at ");
    ASSERT_TRUE(editor.waitUntil([&] { return bool(editor.lastLoggedPoint(handleAt)); }, 10)) << editor.log().right(4000).toStdString();
    const QPoint at = *editor.lastLoggedPoint(handleAt);
    editor.moveTo(at, 0);
    editor.settle(0.8);
    const QImage before = shot(QStringLiteral("gradients-sun-rays-mode.png"), 1.0);
    const QPoint to = at + QPoint(-120, 80);
    editor.handDrag(at, to, 12);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("sun rays centre at"), 10)) << editor.log().right(4000).toStdString();
    // The filter's centre follows: the handle is placed again where the pointer let it go.
    editor.settle(1.0);
    const auto moved = editor.lastLoggedPoint(handleAt);
    ASSERT_TRUE(moved);
    const QPoint placed = *moved;
    EXPECT_LT(QLineF(placed, to).length(), 6) << "placed at " << placed.x() << "," << placed.y()
                                               << editor.log().right(3000).toStdString();
    EXPECT_TRUE(editor.isRunning()) << editor.log().right(3000).toStdString();
    editor.moveTo(to + QPoint(200, 150), 0);
    const QImage after = shot(QStringLiteral("gradients-sun-rays-moved.png"), 2.5);
    // The rays' bright centre left the old place with the handle.
    const QRect patch(-12, -12, 24, 24);
    EXPECT_GT(differenceIn(after, before, patch.translated(at)), 8) << "the rays left the old centre";
    EXPECT_GT(screenshots::canvasBrightness(after, frame()), 20) << "the window still shows the picture";
    editor.terminate(3);
}

TEST_F(EditorCanvasGradients, TheLoupeShowsUnderThePipette)
{
    // One colour all over: the loupe's values are the picture's.
    const QString plain = home.path() + QStringLiteral("/orange.jpg");
    ASSERT_TRUE(writeFlatPhoto(plain, QStringLiteral("#d09040")));
    ASSERT_TRUE(editor.openOnScreen({plain})) << editor.log().toStdString();
    const auto sliders = addFilter(editor, QStringLiteral("skin"), QStringLiteral("Skin Softener"));
    editor.screenshot(QStringLiteral("gradients-skin-added.png"));
    ASSERT_FALSE(sliders.isEmpty()) << editor.log().right(4000).toStdString();
    // "Pick Skin", the first of the buttons below the last slider, starts the pipette.
    const QRect slider = sliders.last().second;
    editor.clickAt(QPoint(slider.left() + slider.width() / 6, slider.bottom() + 12));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("to mode 1006 ended"), 15)) << editor.log().right(4000).toStdString();
    const QRect canvas = editor.canvasArea();
    const int before = editor.logCount(QStringLiteral("pipette loupe ["));
    editor.moveTo(canvas.center() + QPoint(-40, -20), 0.3);
    editor.moveTo(canvas.center(), 0.3);
    ASSERT_TRUE(editor.waitForLogCount(QStringLiteral("pipette loupe ["), before + 1, 10)) << editor.log().right(4000).toStdString();
    const QImage shown = shot(QStringLiteral("gradients-loupe.png"), 1.0);
    const QRegularExpression values(QStringLiteral("pipette loupe \\[[^]]*\\]: R (\\d+) G (\\d+) B (\\d+)"));
    QRegularExpressionMatch last;
    for (auto it = values.globalMatch(editor.log()); it.hasNext();)
        last = it.next();
    ASSERT_TRUE(last.hasMatch());
    EXPECT_NEAR(last.captured(1).toInt(), 0xd0, 12);
    EXPECT_NEAR(last.captured(2).toInt(), 0x90, 12);
    EXPECT_NEAR(last.captured(3).toInt(), 0x40, 12);
    // The same colour is kept in the pipette settings.
    const QRegularExpression kept(QStringLiteral("pipette settings colour #([0-9a-f]{6})"));
    QRegularExpressionMatch keptLast;
    for (auto it = kept.globalMatch(editor.log()); it.hasNext();)
        keptLast = it.next();
    ASSERT_TRUE(keptLast.hasMatch()) << editor.log().right(3000).toStdString();
    const QColor keptColour(QLatin1Char('#') + keptLast.captured(1));
    EXPECT_NEAR(keptColour.red(), last.captured(1).toInt(), 1);
    EXPECT_NEAR(keptColour.green(), last.captured(2).toInt(), 1);
    EXPECT_NEAR(keptColour.blue(), last.captured(3).toInt(), 1);
    // The panel stands beside the pointer: its magnified sample is the picture's orange.
    const QRegularExpression boxLine(QStringLiteral("pipette loupe \\[(-?\\d+),(-?\\d+) (\\d+)x(\\d+)\\]"));
    QRegularExpressionMatch box;
    for (auto it = boxLine.globalMatch(editor.log()); it.hasNext();)
        box = it.next();
    ASSERT_TRUE(box.hasMatch());
    const QRect panel(box.captured(1).toInt(), box.captured(2).toInt(), box.captured(3).toInt(), box.captured(4).toInt());
    EXPECT_LT(QLineF(panel.topLeft(), canvas.center()).length(), 60) << "beside the pointer";
    const QRgb sample = shown.pixel(panel.topLeft() + QPoint(20, 20));
    EXPECT_NEAR(qRed(sample), 0xd0, 16);
    EXPECT_NEAR(qGreen(sample), 0x90, 16);
    editor.terminate(3);
}

} // namespace
