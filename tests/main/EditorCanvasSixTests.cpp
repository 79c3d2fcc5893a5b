// The canvas over a moved layer and a crop on an X display, tried as a new user tries them: the
// red mask overlay of a shrunk image layer lies on the layer, and the graduated filter's line sits
// on a turned square crop and moves there; each step keeps a screenshot.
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

// Drives the real editor process with synthetic mouse and keyboard input, then judges the outcome
// from what the editor logs and from the pixels of screenshots. The constants are log prefixes:
// the text after them holds the widget boxes the tests click, so a reworded log message breaks the
// lookups. The fixture below owns the editor and turns log text into boxes, gradient values and
// centre points; both tests wait for a logged mode change before the next input, because input
// sent earlier could reach the wrong tool.
const QString kHeader = QStringLiteral("layers header: ");
const QString kTransformBar = QStringLiteral("transform bar controls: ");
const QString kCropBar = QStringLiteral("crop bar controls: ");
const QString kRatioRows = QStringLiteral("crop ratio rows: ");
const QString kCatalogue = QStringLiteral("catalogue rows: ");
const QString kRows = QStringLiteral("filter rows: ");
const QString kControls = QStringLiteral("editor controls: ");
const QString kCentreAt = QStringLiteral("top/bottom gradient centre at ");

bool isPictureGrey(QRgb p)
{
    // The test picture is #707070, which is 112 per channel, so 106 to 118 allows 6 either way for
    // JPEG and rendering. The near-equal channels keep tinted pixels out, such as those under the
    // red overlay.
    return qRed(p) >= 106 && qRed(p) <= 118 && std::abs(qRed(p) - qGreen(p)) < 4 && std::abs(qRed(p) - qBlue(p)) < 4;
}
// The layer's dark grey.
bool isLayerDark(QRgb p)
{
    // The layer is filled with 40 per channel. The limit of 70 stays well below the picture's 112,
    // so a pixel cannot count as both layer and picture.
    return qRed(p) < 70 && std::abs(qRed(p) - qGreen(p)) < 6 && std::abs(qRed(p) - qBlue(p)) < 6;
}
bool isOverlayRed(QRgb p) { return qRed(p) > qGreen(p) + 50 && qRed(p) > qBlue(p) + 50; }

// Returns the rest of the line after the last occurrence of the prefix, wherever in a line it
// stands. The result is empty when the prefix was never logged, which callers cannot tell from a
// line that ends at the prefix.
QString lastLine(const QString& log, const QString& prefix)
{
    const qsizetype at = log.lastIndexOf(prefix);
    return at < 0 ? QString() : log.mid(at + prefix.size()).section(QLatin1Char('\n'), 0, 0);
}

class EditorCanvasSix : public testing::Test {
protected:
    void SetUp() override
    {
        if (!hasDisplay())
            GTEST_SKIP() << "no display (the _X11 run has one)";
    }
    // Polls up to 40 times with 0.25 s between, about ten seconds, and returns as soon as the name
    // is found. It does not require a new log line: a box logged before the call is accepted too,
    // so the widget must not have moved since.
    std::optional<QRect> waitForBox(const QString& prefix, const QString& name)
    {
        for (int i = 0; i < 40; ++i) {
            if (auto box = lastNamed(editor.lastLoggedBoxes(prefix), name))
                return box;
            editor.settle(0.25);
        }
        return std::nullopt;
    }
    // An empty rectangle means that no window is visible, so callers check it before they derive
    // click points.
    QRect frame()
    {
        const QStringList windows = editor.visibleWindows();
        return windows.isEmpty() ? QRect() : editor.windowGeometry(windows.first());
    }
    // Side-by-side compare (which the user level may turn on) would hide the edit: the top bar's
    // Compare turns it off.
    void compareOff()
    {
        // With no compare line in the log, lastLine gives an empty string and the method leaves
        // without clicking. That matters because the button is a toggle: a click while compare is
        // off would turn it on.
        if (!lastLine(editor.log(), QStringLiteral("compare mode ")).endsWith(QLatin1Char('1')))
            return;
        const QStringList at = lastLine(editor.log(), QStringLiteral("control toggleCompareButton at ")).trimmed().split(QLatin1Char(','));
        if (at.size() == 2)
            editor.clickAt(QPoint(at[0].toInt(), at[1].toInt()), {}, 1.0);
        editor.settle(1.0);
    }
    // The last gradient values logged on a release: rotation, horizontal and vertical shift, blend.
    std::optional<std::array<double, 4>> lastGradientValues()
    {
        // The pattern needs "rotation" right after the colon, so the centre messages that share
        // the opening words do not match. The loop runs through the whole log and keeps the final
        // match, which makes the latest release win.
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
        // The two integers are used directly as pointer coordinates, for the drag and for the
        // distance check after it. The angle is kept with its sign.
        const QRegularExpression pattern(QRegularExpression::escape(kCentreAt)
                                         + QStringLiteral("(-?\\d+),(-?\\d+), line at (-?[0-9.]+)"));
        std::optional<std::pair<QPoint, double>> found;
        for (auto it = pattern.globalMatch(editor.log()); it.hasNext();) {
            const auto m = it.next();
            found = std::make_pair(QPoint(m.captured(1).toInt(), m.captured(2).toInt()), m.captured(3).toDouble());
        }
        return found;
    }
    // Moves in twelve timed steps with the button held, so the editor sees a drag and not one
    // jump. Each point is computed afresh from the start, so rounding does not add up and step 12
    // lands exactly on the target: a 60 pixel drag advances 5 pixels a step.
    void slowDrag(QPoint from, QPoint to)
    {
        editor.moveTo(from, 0.6);
        editor.xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
        editor.settle(0.3);
        for (int i = 1; i <= 12; ++i) {
            editor.moveTo(from + (to - from) * i / 12, 0);
            editor.settle(0.05);
        }
        editor.settle(0.3);
        editor.xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    }

    // Declared before the editor, so it is destroyed after it: the home directory object outlives
    // the process object that works with files in it.
    rvtest::ScopedHome home;
    EditorProcess editor;
};

TEST_F(EditorCanvasSix, TheMaskOverlayOfAShrunkImageLayerLiesOnTheLayer)
{
    const QString photo = home.path() + QStringLiteral("/grey.jpg");
    const QString layerFile = home.path() + QStringLiteral("/dark.png");
    ASSERT_EQ(QProcess::execute(QStringLiteral("convert"),
                                {QStringLiteral("-size"), QStringLiteral("1200x800"), QStringLiteral("xc:#707070"), photo}),
              0);
    // Same size as the photo, so the new layer first hides the whole picture and its dark box can
    // stand for the picture's box.
    QImage dark(1200, 800, QImage::Format_RGB32);
    dark.fill(QColor(40, 40, 40));
    ASSERT_TRUE(dark.save(layerFile));
    editor.start({photo}, QStringLiteral("xcb"), QStringLiteral("debug"));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("full preview shown"), 60)) << editor.log().toStdString();
    editor.settle(1.5);

    // The image layer from the add menu's second item.
    const auto add = waitForBox(kHeader, QStringLiteral("add"));
    ASSERT_TRUE(add) << editor.log().right(3000).toStdString();
    editor.clickAt(add->center(), {}, 0.6);
    // Two presses of Down reach the second entry, so the order of the add menu matters here.
    editor.key(QStringLiteral("Down"), 0.4);
    editor.key(QStringLiteral("Down"), 0.4);
    editor.key(QStringLiteral("Return"), 0.4);
    editor.settle(1.5);
    editor.type(layerFile, 15);
    editor.key(QStringLiteral("Return"), 1.0);
    editor.settle(2.0);
    const QImage layered(editor.screenshot(QStringLiteral("canvas6-layer-added.png")));
    const QRect picture = solidBoxOf(layered, isLayerDark);
    ASSERT_FALSE(picture.isEmpty()) << "the dark layer covers the picture";

    // Shrunk to the top left quarter by the bottom right handle.
    editor.clickAt(picture.center(), {}, 0.6);
    // The click before this gives the window the keyboard but also zooms in. Ctrl+0 fits the
    // picture again, so the whole layer is on screen when its corner is measured.
    editor.key(QStringLiteral("ctrl+0"), 1.0);
    editor.key(QStringLiteral("ctrl+t"), 0.5);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("to mode 4 ended"), 20)) << editor.log().right(3000).toStdString();
    editor.settle(1.5);
    const QRect box = solidBoxOf(QImage(editor.screenshot(QStringLiteral("canvas6-transform.png"))), isLayerDark);
    ASSERT_FALSE(box.isEmpty());
    // QRect's right and bottom are already the last pixels inside, so this point lies one pixel
    // further in, on the layer's dark corner.
    const QPoint corner(box.right() - 1, box.bottom() - 1);
    // Dragging by half the width and height halves both sides: a 600 by 400 box ends near 300 by
    // 200, a quarter of the area.
    editor.drag(corner, corner - QPoint(box.width() / 2, box.height() / 2), 16, 0.03);
    editor.settle(1.5);
    const auto done = waitForBox(kTransformBar, QStringLiteral("doneButton"));
    ASSERT_TRUE(done) << editor.log().right(3000).toStdString();
    editor.clickAt(done->center(), {}, 0.6);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("from mode 4 to mode 2 ended"), 20)) << editor.log().right(3000).toStdString();
    editor.settle(2.0);
    compareOff();
    const QImage placed(editor.screenshot(QStringLiteral("canvas6-layer-placed.png")));
    const QRect layer = solidBoxOf(placed, isLayerDark);
    const QRect shown = boxOf(placed, isPictureGrey) | layer;
    ASSERT_FALSE(layer.isEmpty());
    // About 0.5 is expected. The limit of 0.7 leaves room for inexact dragging yet fails if the
    // layer kept its size.
    EXPECT_LT(layer.width(), shown.width() * 0.7) << "the layer was shrunk";

    // A mask stroke across the whole picture through the layer, with the mask shown.
    editor.key(QStringLiteral("b"), 0.5);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("from mode 2 to mode 1 ended"), 15)) << editor.log().right(3000).toStdString();
    editor.key(QStringLiteral("slash"), 1.0);
    // Taken from the shrunk layer, so the stroke crosses both the layer and the bare picture to
    // its right.
    const int y = layer.center().y();
    editor.drag(QPoint(shown.left() + 20, y), QPoint(shown.right() - 20, y), 24);
    editor.settle(2.5);
    const QImage painted(editor.screenshot(QStringLiteral("canvas6-layer-mask-shown.png")));
    // A thin band along the stroke, 30 pixels in from both layer edges, so that edge pixels and
    // the stroke's ends do not decide the share.
    const QRect onLayer(layer.left() + 30, y - 6, layer.width() - 60, 12);
    EXPECT_GT(shareOf(painted.copy(onLayer), isOverlayRed), 0.5) << "the stroke shows on the layer";
    // Runs from 30 pixels right of the layer to 30 short of the picture's edge. The pointer
    // painted here too, so red would mean the mask reaches beyond its layer.
    const QRect besideLayer(layer.right() + 30, y - 6, shown.right() - layer.right() - 60, 12);
    EXPECT_LT(shareOf(painted.copy(besideLayer), isOverlayRed), 0.05) << "the layer's mask has no pixels beside the layer";
    // Where the stroke would lie were the layer's mask drawn over the whole picture.
    const int unplaced = shown.top() + (y - layer.top()) * shown.height() / std::max(1, layer.height());
    // For a picture 800 high and a layer 400 high at its top, a stroke 200 down the layer would
    // appear 400 down the picture if stretched over all of it.
    const QRect wrongPlace(shown.left() + 30, unplaced - 6, shown.width() - 60, 12);
    EXPECT_LT(shareOf(painted.copy(wrongPlace), isOverlayRed), 0.05) << "nothing red where the layer is not";
    editor.terminate(3);
}

TEST_F(EditorCanvasSix, TheGraduatedFiltersLineSitsOnATurnedCropAndMovesThere)
{
    const QString photo = home.path() + QStringLiteral("/meadow.jpg");
    ASSERT_EQ(QProcess::execute(QStringLiteral("convert"),
                                {QStringLiteral("-size"), QStringLiteral("1200x800"),
                                 QStringLiteral("gradient:#102080-#f0d040"), photo}),
              0);
    editor.start({photo}, QStringLiteral("xcb"), QStringLiteral("debug"));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("full preview shown"), 60)) << editor.log().toStdString();
    editor.settle(1.5);
    // The gradient photo has no single colour to search for, so click points come from the
    // window's geometry.
    const QRect window = frame();
    ASSERT_FALSE(window.isEmpty());

    // A square crop, turned by 10° with the angle label, applied.
    editor.clickAt(window.center() - QPoint(0, 60), {}, 0.6);
    editor.key(QStringLiteral("ctrl+0"), 1.0);
    editor.key(QStringLiteral("c"), 0.5);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("from mode 2 to mode 7 ended"), 20)) << editor.log().right(3000).toStdString();
    const auto ratio = waitForBox(kCropBar, QStringLiteral("btnRatio"));
    ASSERT_TRUE(ratio) << editor.log().right(3000).toStdString();
    editor.clickAt(ratio->center(), {}, 0.6);
    const auto square = waitForBox(kRatioRows, QStringLiteral("1 : 1 (Square)"));
    ASSERT_TRUE(square) << editor.log().right(3000).toStdString();
    editor.clickAt(square->center(), {}, 1.0);
    const auto angle = waitForBox(kCropBar, QStringLiteral("angleFineTuneTextField"));
    ASSERT_TRUE(angle);
    editor.moveTo(angle->center(), 0.2);
    editor.xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    // Ten steps of 2 pixels make a 20 pixel drag, which the test counts on to give 10°. The line's
    // angle is checked against that further down.
    for (int i = 1; i <= 10; ++i)
        editor.moveTo(angle->center() + QPoint(2 * i, 0), 0);
    editor.xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    editor.settle(1.0);
    const auto apply = waitForBox(kCropBar, QStringLiteral("applyButton"));
    ASSERT_TRUE(apply);
    editor.clickAt(apply->center(), {}, 0.6);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("from mode 7 to mode 2 ended"), 20)) << editor.log().right(3000).toStdString();
    editor.settle(2.0);
    compareOff();
    editor.screenshot(QStringLiteral("canvas6-cropped.png"));

    // The graduated filter from the catalogue, placed on the canvas.
    const auto filterRows = editor.lastLoggedBoxes(kRows);
    ASSERT_FALSE(filterRows.isEmpty()) << editor.log().right(3000).toStdString();
    const QRect first = filterRows.first().second;
    // Counted before the click, so the wait needs a listing logged after it and an older one
    // cannot satisfy it.
    const int catalogueLines = editor.logCount(kCatalogue);
    editor.clickAt(addFiltersPoint(editor, first));
    ASSERT_TRUE(editor.waitForLogCount(kCatalogue, catalogueLines + 1, 10));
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
    // The wheel acts on what lies under the pointer, so it is first put in the filter column, 60 %
    // down the window. Button 5 is wheel down.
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
    // The click lands 12 pixels below the last of the filter's logged boxes, so it depends on the
    // panel's layout and on the scrolling before it. The mode message confirms that it hit.
    editor.clickAt(QPoint(sliders.last().center().x(), sliders.last().bottom() + 12));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("to mode 1005 ended"), 15)) << editor.log().right(3000).toStdString();
    for (int i = 0; i < 40 && !lastCentre(); ++i)
        editor.settle(0.25);
    const auto placed = lastCentre();
    ASSERT_TRUE(placed) << editor.log().right(3000).toStdString();
    // Takes the pointer off the control before the screenshot.
    editor.moveTo(placed->first + QPoint(140, 140), 0.5);
    editor.screenshot(QStringLiteral("canvas6-graduated-on-crop.png"));
    // The filter's level line lies on the image, which the crop shows turned by 10°.
    EXPECT_NEAR(std::abs(placed->second), 10, 1.5) << "the line turns with the picture under the crop";

    // Moved down by its centre: the filter's line keeps its level, and it goes down the turned
    // picture, so across it a little as well.
    const QPoint to = placed->first + QPoint(0, 60);
    slowDrag(placed->first, to);
    // The colon tells the value messages from the centre messages, which continue with "centre
    // at".
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("top/bottom gradient: "), 10)) << editor.log().right(3000).toStdString();
    editor.settle(1.5);
    const auto values = lastGradientValues();
    ASSERT_TRUE(values);
    EXPECT_NEAR((*values)[0], 0, 0.5) << "a move does not turn the filter's line";
    EXPECT_GT((*values)[2], 53) << "the line went down the picture";
    // tan 10° across for each step down, in the image's own proportion (800 / 1200).
    const double across = std::abs((*values)[1] - 50), down = (*values)[2] - 50;
    // Shifts are percentages of the image's own sides, hence 800 / 1200. Going down 10 % is 80
    // pixels; tan 10° makes that about 14 pixels across, or 1.18 % of 1200. The tolerance is then
    // about 0.71.
    const double expected = down * std::tan(10 * M_PI / 180) * 800 / 1200;
    EXPECT_NEAR(across, expected, 0.35 * expected + 0.3);
    EXPECT_NEAR((*values)[3], 100, 0.5) << "a move keeps the blend";
    const auto moved = lastCentre();
    ASSERT_TRUE(moved);
    // Compares the logged centre with the release point on screen, so a wrong mapping between the
    // turned crop and the image shows up as a distance.
    EXPECT_LT(QLineF(moved->first, to).length(), 6) << "the line stays where it was let go";
    EXPECT_NEAR(moved->second, placed->second, 0.5);
    editor.moveTo(to + QPoint(140, 140), 0.5);
    editor.screenshot(QStringLiteral("canvas6-graduated-moved-on-crop.png"));
    editor.terminate(3);
}

} // namespace
