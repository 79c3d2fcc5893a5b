// The canvas's filter tuning controls on an X display, tried as a new user tries them: the sun of
// the sun-rays filter dragged twice in one visit of its mode, and the graduated filter's line moved
// on the canvas; each step keeps a screenshot.
#include "EditorProcess.h"
#include "Screenshots.h"
#include "TestPaths.h"

#include <QImage>
#include <QLineF>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <optional>

namespace {

// The tests drive an editor running in a process of its own and learn what it did from its log,
// where it writes the boxes of its controls, the points of its handles and its mode changes. The
// points to click and drag are worked out from those boxes and points. Each test adds a filter,
// enters its canvas mode by the button below the returned sliders, waits for the handle's point
// and only then drags. Where a new log line is awaited, the lines are counted before the action,
// so an older one cannot stand in for it.
const QString kCatalogue = QStringLiteral("catalogue rows: ");
const QString kRows = QStringLiteral("filter rows: ");
const QString kControls = QStringLiteral("editor controls: ");

QList<QRect> startingWith(const QList<std::pair<QString, QRect>>& boxes, const QString& prefix)
{
    QList<QRect> found;
    for (const auto& [name, box] : boxes)
        if (name.startsWith(prefix))
            found << box;
    return found;
}

// The last point logged as "<prefix>X,Y".
std::optional<QPoint> lastLoggedPoint(const QString& log, const QString& prefix)
{
    // The prefix is escaped to match literally, and both numbers may be negative: "sun rays handle
    // at 640,-12" gives the point (640, -12).
    const QRegularExpression pattern(QRegularExpression::escape(prefix) + QStringLiteral("(-?\\d+),(-?\\d+)"));
    std::optional<QPoint> point;
    // The whole log is scanned and each match replaces the one before, so the newest point wins;
    // without a match the result stays empty.
    for (auto it = pattern.globalMatch(log); it.hasNext();) {
        const auto m = it.next();
        point = QPoint(m.captured(1).toInt(), m.captured(2).toInt());
    }
    return point;
}

class EditorCanvasFive : public testing::Test {
protected:
    void SetUp() override
    {
        // A skip or a failed assertion here ends the set-up, and the test body does not run.
        if (!hasDisplay())
            GTEST_SKIP() << "no display (the _X11 run has one)";
        photo = home.path() + QStringLiteral("/meadow.jpg");
        // The picture runs from dark blue at the top to yellow at the bottom. The exit code is
        // also non-zero when the convert program cannot be started, so a missing tool stops the
        // test here.
        ASSERT_EQ(QProcess::execute(QStringLiteral("convert"),
                                    {QStringLiteral("-size"), QStringLiteral("1200x800"),
                                     QStringLiteral("gradient:#102080-#f0d040"), photo}),
                  0);
        editor.start({photo}, QStringLiteral("xcb"), QStringLiteral("debug"));
        ASSERT_TRUE(editor.waitForLog(QStringLiteral("full preview shown"), 60)) << editor.log().toStdString();
        editor.settle(1.5);
    }
    QRect frame()
    {
        const QStringList windows = editor.visibleWindows();
        return windows.isEmpty() ? QRect() : editor.windowGeometry(windows.first());
    }
    // Adds `filter` from the catalogue, brings its editor into view and answers its sliders' boxes.
    QList<QRect> addFilter(const QString& search, const QString& filter)
    {
        const QRect window = frame();
        const auto filterRows = editor.lastLoggedBoxes(kRows);
        if (filterRows.isEmpty())
            return {};
        const QRect first = filterRows.first().second;
        // Counted before the click, so the wait below needs a line logged after it.
        const int catalogueLines = editor.logCount(kCatalogue);
        editor.clickAt(addFiltersPoint(editor, first));
        if (!editor.waitForLogCount(kCatalogue, catalogueLines + 1, 10))
            return {};
        editor.type(search);
        std::optional<QRect> row;
        // The rows are read again until the wanted one is logged, for at most 40 rounds; a name
        // that never appears ends in an empty list, which the tests assert against.
        for (int i = 0; i < 40 && !row; ++i) {
            row = lastNamed(editor.lastLoggedBoxes(kCatalogue), filter);
            editor.settle(0.25);
        }
        if (!row)
            return {};
        const int rows = editor.logCount(kRows);
        editor.clickAt(row->center());
        if (!editor.waitForLogCount(kRows, rows + 1, 15))
            return {};
        editor.settle(1.0);
        // The wheel acts on what lies under the pointer, so the pointer goes to the filter rows'
        // column first. Multiplying before dividing matters in whole numbers: a window 900 high at
        // y 0 gives 540, while 6 / 10 alone would be 0.
        editor.moveTo(QPoint(first.center().x(), window.y() + window.height() * 6 / 10));
        // Button 5 is one notch of the wheel downwards in X.
        for (int i = 0; i < 40; ++i)
            editor.xdotool({QStringLiteral("click"), QStringLiteral("5")});
        editor.settle(1.5);
        QList<QRect> sliders;
        for (int i = 0; i < 40 && sliders.isEmpty(); ++i) {
            // The slash ends the filter's name, so another filter whose name merely begins the
            // same way is not taken.
            sliders = startingWith(editor.lastLoggedBoxes(kControls), filter + QLatin1Char('/'));
            editor.settle(0.25);
        }
        return sliders;
    }
    // The "Place ..." button under the editor's last slider enters its mode.
    bool placeOnCanvas(const QList<QRect>& sliders, int mode)
    {
        // The list must not be empty, as last() has no element to give then; both tests assert
        // that first.
        const QRect slider = sliders.last();
        editor.clickAt(QPoint(slider.center().x(), slider.bottom() + 12));
        return editor.waitForLog(QStringLiteral("to mode %1 ended").arg(mode), 15);
    }
    // A slow drag with the button held, as a hand drags.
    void drag(QPoint from, QPoint to)
    {
        editor.moveTo(from, 0.6);
        editor.xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
        editor.settle(0.3);
        for (int i = 1; i <= 12; ++i) {
            // Each step is worked out from the start, so rounding does not add up: for a drag by
            // (-120, 70) the first step is (-10, 6) and the twelfth lands exactly on the target.
            editor.moveTo(from + (to - from) * i / 12, 0);
            editor.settle(0.05);
        }
        editor.settle(0.3);
        editor.xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    }
    std::optional<QPoint> pointOnceLogged(const QString& prefix, int times)
    {
        // Running out of rounds is no failure here: the caller gets the last point logged so far,
        // or none.
        for (int i = 0; i < 40 && editor.logCount(prefix) < times; ++i)
            editor.settle(0.25);
        return lastLoggedPoint(editor.log(), prefix);
    }

    // Declared before the editor and so destroyed after it: the home with the photo in it outlasts
    // the editor object.
    rvtest::ScopedHome home;
    QString photo;
    EditorProcess editor;
};

TEST_F(EditorCanvasFive, TheSunRaysModeStaysForASecondDragOfItsHandle)
{
    const QList<QRect> sliders = addFilter(QStringLiteral("sunrays"), QStringLiteral("Sunrays"));
    ASSERT_FALSE(sliders.isEmpty()) << editor.log().right(4000).toStdString();
    ASSERT_TRUE(placeOnCanvas(sliders, 1009)) << editor.log().right(4000).toStdString();
    const QString handleAt = QStringLiteral("sun rays handle at ");
    const std::optional<QPoint> start = pointOnceLogged(handleAt, 1);
    ASSERT_TRUE(start) << editor.log().right(4000).toStdString();
    // Taken once the mode is entered; an unchanged count after each drag shows that the mode was
    // not left.
    const int leaves = editor.logCount(QStringLiteral("transition from mode 1009"));

    const QPoint first = *start + QPoint(-120, 70);
    // One baseline serves both drags: the first has to bring the count to centres + 1, the second
    // to centres + 2.
    const int centres = editor.logCount(QStringLiteral("sun rays centre at"));
    drag(*start, first);
    ASSERT_TRUE(editor.waitForLogCount(QStringLiteral("sun rays centre at"), centres + 1, 10));
    editor.settle(1.5);
    editor.screenshot(QStringLiteral("canvas5-sun-first-drag.png"));
    EXPECT_EQ(editor.logCount(QStringLiteral("transition from mode 1009")), leaves) << "the first drag left the mode";
    const std::optional<QPoint> afterFirst = lastLoggedPoint(editor.log(), handleAt);
    ASSERT_TRUE(afterFirst);
    // The distance is a straight line: a handle off by (3, 4) is 5 away and passes, one off by (4,
    // 5) is about 6.4 away and fails.
    EXPECT_LT(QLineF(*afterFirst, first).length(), 6);

    // The handle is still there: a second drag moves the rays again.
    const QPoint second = first + QPoint(200, -40);
    // Starts where the pointer let go, which the check above holds to within 6 of the logged
    // handle.
    drag(first, second);
    ASSERT_TRUE(editor.waitForLogCount(QStringLiteral("sun rays centre at"), centres + 2, 10))
        << "the second drag reached no handle" << editor.log().right(3000).toStdString();
    editor.settle(1.5);
    editor.moveTo(second + QPoint(150, 150), 0.5);
    editor.screenshot(QStringLiteral("canvas5-sun-second-drag.png"));
    const std::optional<QPoint> afterSecond = lastLoggedPoint(editor.log(), handleAt);
    ASSERT_TRUE(afterSecond);
    EXPECT_LT(QLineF(*afterSecond, second).length(), 6);
    EXPECT_EQ(editor.logCount(QStringLiteral("transition from mode 1009")), leaves);

    // Esc ends it.
    editor.key(QStringLiteral("Escape"), 1.0);
    EXPECT_TRUE(editor.waitForLog(QStringLiteral("transition from mode 1009"), 10));
    editor.terminate(3);
}

TEST_F(EditorCanvasFive, TheGraduatedFiltersLineIsMovedOnTheCanvas)
{
    const QList<QRect> sliders = addFilter(QStringLiteral("graduated"), QStringLiteral("Graduated Filter"));
    ASSERT_FALSE(sliders.isEmpty()) << editor.log().right(4000).toStdString();
    ASSERT_TRUE(placeOnCanvas(sliders, 1005)) << editor.log().right(4000).toStdString();
    const QString centreAt = QStringLiteral("top/bottom gradient centre at ");
    const std::optional<QPoint> centre = pointOnceLogged(centreAt, 1);
    ASSERT_TRUE(centre) << editor.log().right(4000).toStdString();
    // The pointer is parked at the same spot before both shots, outside the patch compared at the
    // end, so it cannot cause the difference.
    editor.moveTo(*centre + QPoint(140, 140), 0.5);
    const QImage before = QImage(editor.screenshot(QStringLiteral("canvas5-graduated-placed.png")));

    // The first press takes the existing line by its centre: no new gradient is drawn.
    drag(*centre, *centre + QPoint(0, 60));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("top/bottom gradient: "), 10)) << editor.log().right(3000).toStdString();
    const QRegularExpression values(QStringLiteral(
        "top/bottom gradient: rotation (-?[0-9.]+), horizontal shift ([0-9.]+), vertical shift ([0-9.]+), blend ([0-9.]+)"));
    QRegularExpressionMatch last;
    // Keeps the last match, the values logged most recently.
    for (auto it = values.globalMatch(editor.log()); it.hasNext();)
        last = it.next();
    ASSERT_TRUE(last.hasMatch());
    EXPECT_NEAR(last.captured(1).toDouble(), 0, 0.5) << "a move does not turn the line";
    EXPECT_NEAR(last.captured(2).toDouble(), 50, 1.5);
    // The shift is in percent of the picture's height and starts at 50: on a picture shown 600
    // high, a move by 60 adds 10 and gives about 60.
    EXPECT_GT(last.captured(3).toDouble(), 55) << "the line went down the picture";
    EXPECT_NEAR(last.captured(4).toDouble(), 100, 0.5) << "a move keeps the blend";
    editor.settle(1.5);
    const std::optional<QPoint> moved = lastLoggedPoint(editor.log(), centreAt);
    ASSERT_TRUE(moved);
    EXPECT_LT(QLineF(*moved, *centre + QPoint(0, 60)).length(), 6);
    editor.moveTo(*centre + QPoint(140, 140), 0.5);
    const QImage after = QImage(editor.screenshot(QStringLiteral("canvas5-graduated-moved.png")));
    // A window gone black would also differ from the first shot, so the comparison below needs
    // this check beside it.
    EXPECT_GT(screenshots::canvasBrightness(after, frame()), 20) << "the window still shows the picture";
    // The patch reaches 100 to either side of the old centre, from 30 above it to 90 below, and so
    // takes in both the old line and the new one 60 lower.
    EXPECT_NE(before.copy(QRect(*centre - QPoint(100, 30), QSize(200, 120))),
              after.copy(QRect(*centre - QPoint(100, 30), QSize(200, 120))))
        << "the filter's fade moved with the line";
    editor.terminate(3);
}

} // namespace
