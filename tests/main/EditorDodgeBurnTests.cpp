// Dodge and burn as a new user meets it: the filter from the catalogue, its Paint button, the bar
// with its size and strength keys, a dodge stroke and a burn stroke on the picture, and undo.
#include "EditorProcess.h"
#include "Screenshots.h"
#include "TestPaths.h"

#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

const QString kShown = QStringLiteral("full preview shown");
const QString kCatalogue = QStringLiteral("catalogue rows: ");
const QString kRows = QStringLiteral("filter rows: ");
const QString kControls = QStringLiteral("toning controls: ");
const QString kBar = QStringLiteral("dodge and burn bar: ");
const QString kValues = QStringLiteral("dodge and burn values: ");

class EditorDodgeBurn : public testing::Test {
protected:
    void SetUp() override
    {
        if (!hasDisplay())
            GTEST_SKIP() << "no display (the _X11 run has one)";
    }
    void key(const QString& name)
    {
        editor.xdotool({QStringLiteral("key"), name});
        editor.settle(0.4);
    }
    QString lastValues() const { return editor.lastLoggedLine(kValues).trimmed(); }
    void drag(QPoint from, QPoint to, int steps = 16)
    {
        editor.moveTo(from, 0);
        editor.settle(0.4);
        editor.xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
        editor.settle(0.3);
        for (int i = 1; i <= steps; ++i) {
            editor.moveTo(from + (to - from) * i / steps, 0);
            editor.settle(0.05);
        }
        editor.settle(0.3);
        editor.xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    }
    QImage shotAfterRender(const QString& name, int rendersBefore)
    {
        editor.waitForLogCount(kShown, rendersBefore + 1, 15);
        editor.settle(1.5);
        return QImage(editor.screenshot(name));
    }

    rvtest::ScopedHome home;
    EditorProcess editor;
};

TEST_F(EditorDodgeBurn, ADodgeAndABurnStrokeLightenAndDarkenWhereTheyArePaintedAndUndoTakesOneBack)
{
    const QString photo = home.path() + QStringLiteral("/photo.jpg");
    ASSERT_EQ(QProcess::execute(QStringLiteral("convert"), {QStringLiteral("-size"), QStringLiteral("1200x800"),
                                                            QStringLiteral("xc:#808080"), photo}),
              0);
    editor.start({photo}, QStringLiteral("xcb"), QStringLiteral("debug"));
    ASSERT_TRUE(editor.waitForLog(kShown, 60)) << editor.log().toStdString();
    ASSERT_TRUE(editor.waitForWindowCount(1));
    editor.settle(1.5);
    const QRect frame = editor.windowGeometry(editor.visibleWindows().value(0));

    // The catalogue: search, pick "Dodge & Burn", scroll its editor into view.
    const auto filterRows = editor.lastLoggedBoxes(kRows);
    ASSERT_FALSE(filterRows.isEmpty()) << editor.log().right(3000).toStdString();
    const QRect first = filterRows.first().second;
    const int catalogueLines = editor.logCount(kCatalogue);
    editor.clickAt(addFiltersPoint(editor, first));
    ASSERT_TRUE(editor.waitForLogCount(kCatalogue, catalogueLines + 1, 10));
    editor.xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("dodge")});
    editor.settle(0.5);
    std::optional<QRect> row;
    for (int i = 0; i < 40 && !row; ++i, editor.settle(0.25))
        row = lastNamed(editor.lastLoggedBoxes(kCatalogue), QStringLiteral("Dodge & Burn"));
    ASSERT_TRUE(row) << editor.log().right(3000).toStdString();
    const int rows = editor.logCount(kRows);
    editor.clickAt(row->center());
    ASSERT_TRUE(editor.waitForLogCount(kRows, rows + 1, 15));
    key(QStringLiteral("Escape"));
    editor.settle(1.0);
    const int logged = editor.logCount(kControls);
    editor.moveTo(QPoint(first.center().x(), frame.y() + frame.height() * 6 / 10));
    for (int i = 0; i < 25; ++i)
        editor.xdotool({QStringLiteral("click"), QStringLiteral("5")});
    editor.waitForLogCount(kControls, logged + 1, 10);
    editor.settle(1.0);
    const auto paint = lastNamed(editor.lastLoggedBoxes(kControls), QStringLiteral("DodgeBurn/operation"));
    ASSERT_TRUE(paint) << editor.log().right(4000).toStdString();
    editor.screenshot(QStringLiteral("dodgeburn-editor.png"));

    // Paint: mode 1003 and its bar.
    const int bars = editor.logCount(kBar);
    editor.clickAt(paint->center());
    ASSERT_TRUE(editor.waitForLogCount(kBar, bars + 1, 10)) << editor.log().right(3000).toStdString();
    editor.settle(1.0);
    EXPECT_EQ(lastValues(), QStringLiteral("size 100, strength 50%, softness 100%, dodgeButton")) << lastValues().toStdString();
    const auto bar = editor.lastLoggedBoxes(kBar);
    const auto burn = lastNamed(bar, QStringLiteral("burnButton"));
    const auto dodge = lastNamed(bar, QStringLiteral("dodgeButton"));
    ASSERT_TRUE(burn && dodge) << editor.log().right(3000).toStdString();

    // The size keys step the diameter by 12.
    for (int i = 0; i < 3; ++i)
        key(QStringLiteral("bracketright"));
    EXPECT_EQ(lastValues(), QStringLiteral("size 136, strength 50%, softness 100%, dodgeButton"));
    key(QStringLiteral("bracketleft"));
    EXPECT_EQ(lastValues(), QStringLiteral("size 124, strength 50%, softness 100%, dodgeButton"));
    const QImage before(editor.screenshot(QStringLiteral("dodgeburn-bar.png")));

    // The picture lies left of the panel, between the bars and the bottom strip.
    const int canvasLeft = frame.x() + 20, canvasRight = first.left() - 20;
    const int y = frame.y() + frame.height() / 2;
    const QPoint lighten(canvasLeft + (canvasRight - canvasLeft) * 25 / 100, y);
    const QPoint darken(canvasLeft + (canvasRight - canvasLeft) * 75 / 100, y);
    const QPoint middle((lighten.x() + darken.x()) / 2, y);
    auto box = [](QPoint p) { return QRect(p.x() - 12, p.y() - 12, 24, 24); };

    int renders = editor.logCount(kShown);
    drag(lighten - QPoint(30, 0), lighten + QPoint(30, 0));
    editor.settle(1.0);
    editor.clickAt(burn->center());
    EXPECT_TRUE(lastValues().endsWith(QStringLiteral("burnButton"))) << lastValues().toStdString();
    drag(darken - QPoint(30, 0), darken + QPoint(30, 0));
    const QImage painted = shotAfterRender(QStringLiteral("dodgeburn-painted.png"), renders);

    const double grey = screenshots::meanBrightness(before, box(middle));
    EXPECT_GT(screenshots::meanBrightness(painted, box(lighten)), screenshots::meanBrightness(before, box(lighten)) + 12);
    EXPECT_LT(screenshots::meanBrightness(painted, box(darken)), screenshots::meanBrightness(before, box(darken)) - 12);
    EXPECT_NEAR(screenshots::meanBrightness(painted, box(middle)), grey, 3);

    // Undo takes the burn stroke back and leaves the mode open.
    renders = editor.logCount(kShown);
    key(QStringLiteral("ctrl+z"));
    const QImage undone = shotAfterRender(QStringLiteral("dodgeburn-undone.png"), renders);
    EXPECT_NEAR(screenshots::meanBrightness(undone, box(darken)), screenshots::meanBrightness(before, box(darken)), 3)
        << editor.log().right(8000).toStdString();
    EXPECT_GT(screenshots::meanBrightness(undone, box(lighten)), screenshots::meanBrightness(before, box(lighten)) + 12);
    const int barsNow = editor.logCount(kValues);
    editor.clickAt(dodge->center());
    EXPECT_TRUE(editor.waitForLogCount(kValues, barsNow + 1, 5)) << "the bar is still there";

    editor.requestTermination();
    editor.waitForWindowCount(2);
    editor.waitForExit(15);
}

} // namespace
