// Dodge and burn as a new user meets it: the filter from the catalogue, its Paint button, the bar
// with its size and strength keys, a dodge stroke and a burn stroke on the picture, and undo.
#include "EditorProcess.h"
#include "Screenshots.h"
#include "TestPaths.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

const QString kShown = QStringLiteral("full preview shown");
const QString kBar = QStringLiteral("dodge and burn bar: ");
const QString kValues = QStringLiteral("dodge and burn values: ");

class EditorDodgeBurn : public EditorOnScreenTest {
protected:
    QString lastValues() const { return dodgeAndBurnValues(editor); }
    // A stroke's render may show without a new full preview: the wait for one is bounded, not required.
    QImage shot(const QString& name, int rendersBefore)
    {
        editor.waitForLogCount(kShown, rendersBefore + 1, 15);
        editor.settle(1.5);
        return QImage(editor.screenshot(name));
    }
};

TEST_F(EditorDodgeBurn, ADodgeAndABurnStrokeLightenAndDarkenWhereTheyArePaintedAndUndoTakesOneBack)
{
    const QString photo = home.path() + QStringLiteral("/photo.jpg");
    ASSERT_TRUE(writeFlatPhoto(photo, QStringLiteral("#808080"), QSize(1200, 800)));
    ASSERT_TRUE(editor.openOnScreen({photo})) << editor.log().toStdString();
    const QRect canvas = editor.leftOfPanel();
    ASSERT_FALSE(canvas.isEmpty()) << editor.log().right(3000).toStdString();
    ASSERT_TRUE(openDodgeAndBurnBar(editor)) << editor.log().right(4000).toStdString();
    // Paint opened mode 1003 and its bar.
    editor.screenshot(QStringLiteral("dodgeburn-editor.png"));
    EXPECT_EQ(lastValues(), QStringLiteral("size 100, strength 50%, softness 100%, dodgeButton")) << lastValues().toStdString();
    const auto bar = editor.lastLoggedBoxes(kBar);
    const auto burn = lastNamed(bar, QStringLiteral("burnButton"));
    const auto dodge = lastNamed(bar, QStringLiteral("dodgeButton"));
    ASSERT_TRUE(burn && dodge) << editor.log().right(3000).toStdString();

    // The size keys step the diameter by 12.
    for (int i = 0; i < 3; ++i)
        editor.key(QStringLiteral("bracketright"), 0.4);
    EXPECT_EQ(lastValues(), QStringLiteral("size 136, strength 50%, softness 100%, dodgeButton"));
    editor.key(QStringLiteral("bracketleft"), 0.4);
    EXPECT_EQ(lastValues(), QStringLiteral("size 124, strength 50%, softness 100%, dodgeButton"));
    const QImage before(editor.screenshot(QStringLiteral("dodgeburn-bar.png")));

    // The picture lies left of the panel, between the bars and the bottom strip.
    const int canvasLeft = canvas.left() + 20, canvasRight = canvas.right() - 20;
    const int y = canvas.center().y();
    const QPoint lighten(canvasLeft + (canvasRight - canvasLeft) * 25 / 100, y);
    const QPoint darken(canvasLeft + (canvasRight - canvasLeft) * 75 / 100, y);
    const QPoint middle((lighten.x() + darken.x()) / 2, y);
    auto box = [](QPoint p) { return QRect(p.x() - 12, p.y() - 12, 24, 24); };

    int renders = editor.logCount(kShown);
    editor.handDrag(lighten - QPoint(30, 0), lighten + QPoint(30, 0));
    editor.settle(1.0);
    editor.clickAt(burn->center());
    EXPECT_TRUE(lastValues().endsWith(QStringLiteral("burnButton"))) << lastValues().toStdString();
    editor.handDrag(darken - QPoint(30, 0), darken + QPoint(30, 0));
    const QImage painted = shot(QStringLiteral("dodgeburn-painted.png"), renders);

    const double grey = screenshots::meanBrightness(before, box(middle));
    EXPECT_GT(screenshots::meanBrightness(painted, box(lighten)), screenshots::meanBrightness(before, box(lighten)) + 12);
    EXPECT_LT(screenshots::meanBrightness(painted, box(darken)), screenshots::meanBrightness(before, box(darken)) - 12);
    EXPECT_NEAR(screenshots::meanBrightness(painted, box(middle)), grey, 3);

    // Undo takes the burn stroke back and leaves the mode open.
    renders = editor.logCount(kShown);
    editor.key(QStringLiteral("ctrl+z"), 0.4);
    const QImage undone = shot(QStringLiteral("dodgeburn-undone.png"), renders);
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
