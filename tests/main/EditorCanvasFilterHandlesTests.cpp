// The canvas's filter tuning controls on an X display, tried as a new user tries them: the sun of
// the sun-rays filter dragged twice in one visit of its mode, and the graduated filter's line moved
// on the canvas; each step keeps a screenshot.
#include "EditorProcess.h"
#include "Screenshots.h"
#include "TestPaths.h"

#include <QImage>
#include <QLineF>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Drives the editor by pointer and keyboard and judges it by its log and screenshots. The fixture
// opens a photo, and both tests then follow one path: add a filter, click below its last slider to
// enter a canvas mode, read the handle's position from the log, and drag from there. Later checks
// compare newly logged points, values or counts with those read before the drag, so the baseline
// has to be taken first.
const QString kControls = QStringLiteral("editor controls: ");

class EditorCanvasFilterHandles : public MeadowOnScreenTest {
protected:
    void SetUp() override
    {
        // A skip raised in the base SetUp returns from that function alone, so IsSkipped has to be
        // asked here before the editor is opened.
        MeadowOnScreenTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(editor.openOnScreen({photo})) << editor.log().toStdString();
    }
    // Adds `filter` from the catalogue, brings its editor into view and answers its sliders' boxes.
    QList<std::pair<QString, QRect>> addFilter(const QString& search, const QString& filter)
    {
        // An empty list stands for failure, and callers must assert on it before they use the
        // sliders.
        if (!editor.addFilter(search, filter))
            return {};
        return editor.scrollToControls(kControls, filter + QLatin1Char('/'));
    }
    // The "Place ..." button under the editor's last slider enters its mode.
    bool placeOnCanvas(const QList<std::pair<QString, QRect>>& sliders, int mode)
    {
        // last() needs a non-empty list. The click lands 12 pixels below that slider's box, so it
        // depends on the editor's layout.
        const QRect slider = sliders.last().second;
        editor.clickAt(QPoint(slider.center().x(), slider.bottom() + 12));
        return editor.waitForLog(QStringLiteral("to mode %1 ended").arg(mode), 15);
    }
    std::optional<QPoint> pointOnceLogged(const QString& prefix, int times)
    {
        // Polls for at most 40 × 0.25 = 10 seconds of settling, and not at all if the count is
        // already reached. A timeout is not reported: the latest logged point, if there is one, is
        // still returned.
        for (int i = 0; i < 40 && editor.logCount(prefix) < times; ++i)
            editor.settle(0.25);
        return editor.lastLoggedPoint(prefix);
    }


};

TEST_F(EditorCanvasFilterHandles, TheSunRaysModeStaysForASecondDragOfItsHandle)
{
    const auto sliders = addFilter(QStringLiteral("sunrays"), QStringLiteral("Sunrays"));
    ASSERT_FALSE(sliders.isEmpty()) << editor.log().right(4000).toStdString();
    ASSERT_TRUE(placeOnCanvas(sliders, 1009)) << editor.log().right(4000).toStdString();
    const QString handleAt = QStringLiteral("sun rays handle at ");
    const std::optional<QPoint> start = pointOnceLogged(handleAt, 1);
    ASSERT_TRUE(start) << editor.log().right(4000).toStdString();
    // Baseline for the mode's exits: an unchanged count after both drags shows they happened in
    // one visit.
    const int leaves = editor.logCount(QStringLiteral("transition from mode 1009"));

    const QPoint first = *start + QPoint(-120, 70);
    const int centres = editor.logCount(QStringLiteral("sun rays centre at"));
    editor.handDrag(*start, first);
    ASSERT_TRUE(editor.waitForLogCount(QStringLiteral("sun rays centre at"), centres + 1, 10));
    editor.settle(1.5);
    editor.screenshot(QStringLiteral("filter-handles-sun-first-drag.png"));
    EXPECT_EQ(editor.logCount(QStringLiteral("transition from mode 1009")), leaves) << "the first drag left the mode";
    const std::optional<QPoint> afterFirst = editor.lastLoggedPoint(handleAt);
    ASSERT_TRUE(afterFirst);
    // The distance is a straight line, so 4 pixels off on both axes passes (about 5.7) and 5 by 4
    // fails (about 6.4).
    EXPECT_LT(QLineF(*afterFirst, first).length(), 6);

    // The handle is still there: a second drag moves the rays again.
    const QPoint second = first + QPoint(200, -40);
    // Starts where the first drag was dropped, so it works only if the handle followed the pointer
    // there. The end is start + (80, 30).
    editor.handDrag(first, second);
    ASSERT_TRUE(editor.waitForLogCount(QStringLiteral("sun rays centre at"), centres + 2, 10))
        << "the second drag reached no handle" << editor.log().right(3000).toStdString();
    editor.settle(1.5);
    editor.moveTo(second + QPoint(150, 150), 0.5);
    editor.screenshot(QStringLiteral("filter-handles-sun-second-drag.png"));
    const std::optional<QPoint> afterSecond = editor.lastLoggedPoint(handleAt);
    ASSERT_TRUE(afterSecond);
    EXPECT_LT(QLineF(*afterSecond, second).length(), 6);
    EXPECT_EQ(editor.logCount(QStringLiteral("transition from mode 1009")), leaves);

    // Esc ends it.
    editor.key(QStringLiteral("Escape"), 1.0);
    EXPECT_TRUE(editor.waitForLog(QStringLiteral("transition from mode 1009"), 10));
    editor.terminate(3);
}

TEST_F(EditorCanvasFilterHandles, TheGraduatedFiltersLineIsMovedOnTheCanvas)
{
    const auto sliders = addFilter(QStringLiteral("graduated"), QStringLiteral("Graduated Filter"));
    ASSERT_FALSE(sliders.isEmpty()) << editor.log().right(4000).toStdString();
    ASSERT_TRUE(placeOnCanvas(sliders, 1005)) << editor.log().right(4000).toStdString();
    const QString centreAt = QStringLiteral("top/bottom gradient centre at ");
    const std::optional<QPoint> centre = pointOnceLogged(centreAt, 1);
    ASSERT_TRUE(centre) << editor.log().right(4000).toStdString();
    // The pointer is parked at the same spot before both screenshots, outside the area compared at
    // the end, so it cannot cause the difference itself.
    editor.moveTo(*centre + QPoint(140, 140), 0.5);
    const QImage before = QImage(editor.screenshot(QStringLiteral("filter-handles-graduated-placed.png")));

    // The first press takes the existing line by its centre: no new gradient is drawn.
    editor.handDrag(*centre, *centre + QPoint(0, 60));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("top/bottom gradient: "), 10)) << editor.log().right(3000).toStdString();
    // Only the rotation may carry a minus sign; a line with a negative shift would not match.
    const QRegularExpression values(QStringLiteral(
        "top/bottom gradient: rotation (-?[0-9.]+), horizontal shift ([0-9.]+), vertical shift ([0-9.]+), blend ([0-9.]+)"));
    QRegularExpressionMatch last;
    // Keeps the final match, so values logged earlier are passed over. With no match at all, last
    // stays default and hasMatch() is false.
    for (auto it = values.globalMatch(editor.log()); it.hasNext();)
        last = it.next();
    ASSERT_TRUE(last.hasMatch());
    EXPECT_NEAR(last.captured(1).toDouble(), 0, 0.5) << "a move does not turn the line";
    // The drag goes straight down, so the horizontal shift must stay near 50 while the vertical
    // one passes 55.
    EXPECT_NEAR(last.captured(2).toDouble(), 50, 1.5);
    EXPECT_GT(last.captured(3).toDouble(), 55) << "the line went down the picture";
    EXPECT_NEAR(last.captured(4).toDouble(), 100, 0.5) << "a move keeps the blend";
    editor.settle(1.5);
    const std::optional<QPoint> moved = editor.lastLoggedPoint(centreAt);
    ASSERT_TRUE(moved);
    EXPECT_LT(QLineF(*moved, *centre + QPoint(0, 60)).length(), 6);
    editor.moveTo(*centre + QPoint(140, 140), 0.5);
    const QImage after = QImage(editor.screenshot(QStringLiteral("filter-handles-graduated-moved.png")));
    // A blank window would also differ from the earlier screenshot, so this check gives the
    // comparison below its meaning.
    EXPECT_GT(screenshots::canvasBrightness(after, editor.mainFrame()), 20) << "the window still shows the picture";
    // The area runs from 30 pixels above the old centre to 90 below it, which takes in both the
    // old line position and the new one at 60. One differing pixel is enough to pass.
    EXPECT_NE(before.copy(QRect(*centre - QPoint(100, 30), QSize(200, 120))),
              after.copy(QRect(*centre - QPoint(100, 30), QSize(200, 120))))
        << "the filter's fade moved with the line";
    editor.terminate(3);
}

} // namespace
