// The canvas tools on an X display, tried as a new user tries them: keys pick the tool, the pointer
// paints, draws and drags; each step keeps a screenshot.
#include "EditorProcess.h"
#include "Screenshots.h"
#include "TestPaths.h"

#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

using namespace screenshots;

// The mid grey of the test picture, and the red the mask overlay lays over it.
bool isPictureGrey(QRgb p)
{
    return qRed(p) >= 106 && qRed(p) <= 118 && std::abs(qRed(p) - qGreen(p)) < 4 && std::abs(qRed(p) - qBlue(p)) < 4;
}

// The picture is the topmost solid grey area: the looks strip under the canvas shows thumbnails
// of the same photo, and the chrome's anti-aliased text has pixels of that grey too.
QRect canvasGreyBox(const QImage& shot)
{
    return solidBoxOf(shot, isPictureGrey);
}
bool isOverlayRed(QRgb p) { return qRed(p) > qGreen(p) + 50 && qRed(p) > qBlue(p) + 50; }
// The controls' white lines, also where they are blended over the picture or the overlay.
// The gradient's centre line is drawn fainter than its outer lines, but lighter than mask and picture.
bool isCentreLine(QRgb p) { return qRed(p) > 125 && qGreen(p) > 125 && qBlue(p) > 125; }

class EditorCanvas : public testing::Test {
protected:
    void SetUp() override
    {
        if (!hasDisplay())
            GTEST_SKIP() << "no display (the _X11 run has one)";
    }

    // Opens a grey picture, waits for its full render and gives the window the keyboard.
    QRect openGreyPicture(EditorProcess& editor, const QString& shotName)
    {
        const QString path = home.path() + QStringLiteral("/grey.jpg");
        EXPECT_EQ(QProcess::execute(QStringLiteral("convert"),
                                    {QStringLiteral("-size"), QStringLiteral("1200x800"), QStringLiteral("xc:#707070"), path}),
                  0);
        editor.start({path}, QStringLiteral("xcb"), QStringLiteral("debug"));
        EXPECT_TRUE(editor.waitForLog(QStringLiteral("full preview shown"), 60)) << editor.log().toStdString();
        editor.settle(1.5);
        const QImage opened(editor.screenshot(shotName));
        const QRect picture = canvasGreyBox(opened);
        if (!picture.isEmpty()) {
            // A click gives the window the keyboard (and zooms in); Ctrl+0 fits the picture again.
            editor.moveTo(picture.center(), 0);
            editor.xdotool({QStringLiteral("click"), QStringLiteral("1")});
            editor.settle(0.5);
            editor.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+0")});
            editor.settle(1.5);
            const QImage fitted(editor.screenshot(QStringLiteral("fitted-") + shotName));
            const QRect again = canvasGreyBox(fitted);
            EXPECT_NEAR(again.width(), picture.width(), 4) << "fitted again";
            return again;
        }
        return picture;
    }
    // How much redder than green the area is on average (0 for grey).
    static double rednessIn(const QImage& shot, const QRect& area)
    {
        const QImage part = shot.copy(area).convertToFormat(QImage::Format_RGB32);
        double sum = 0;
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x)
                sum += qRed(part.pixel(x, y)) - qGreen(part.pixel(x, y));
        return part.isNull() ? 0 : sum / (double(part.width()) * part.height());
    }
    static double redShareIn(const QImage& shot, const QRect& area)
    {
        return shareOf(shot.copy(area), isOverlayRed);
    }

    rvtest::ScopedHome home;
};

TEST_F(EditorCanvas, APaintedMaskStrokeShowsAndCompareShowsTheUneditedPicture)
{
    EditorProcess editor;
    const QRect picture = openGreyPicture(editor, QStringLiteral("canvas-brush-opened.png"));
    ASSERT_FALSE(picture.isEmpty());

    editor.xdotool({QStringLiteral("key"), QStringLiteral("b")});
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("from mode 2 to mode 1 ended"), 15)) << editor.log().toStdString();
    editor.xdotool({QStringLiteral("key"), QStringLiteral("slash")});   // show the mask
    editor.settle(1.0);
    const QImage before(editor.screenshot(QStringLiteral("canvas-brush-mode.png")));

    const int y = picture.center().y();
    editor.drag(QPoint(picture.left() + picture.width() / 5, y), QPoint(picture.right() - picture.width() / 5, y), 20);
    editor.settle(2.0);
    const QImage painted(editor.screenshot(QStringLiteral("canvas-brush-stroke.png")));
    const QRect band(picture.left(), y - 10, picture.width(), 20);
    EXPECT_GT(redShareIn(painted, band), redShareIn(before, band) + 0.3) << "the stroke shows on the mask overlay";
    const QRect below(picture.left(), picture.bottom() - 40, picture.width(), 30);
    EXPECT_LT(redShareIn(painted, below), 0.05) << "away from the stroke nothing is painted";

    // Held, the compare key shows the unedited picture; released, the edit comes back. The picture
    // is taken before the display's key repeat would begin.
    editor.xdotool({QStringLiteral("keydown"), QStringLiteral("backslash")});
    editor.settle(0.3);
    const QImage compared(editor.screenshot(QStringLiteral("canvas-compare-held.png")));
    editor.xdotool({QStringLiteral("keyup"), QStringLiteral("backslash")});
    editor.settle(1.5);
    const QImage released(editor.screenshot(QStringLiteral("canvas-compare-released.png")));
    EXPECT_LT(redShareIn(compared, band), 0.05) << "before: no overlay, no edit";
    EXPECT_GT(redShareIn(released, band), 0.3) << "after: the edit again";
    editor.terminate(3);
}

TEST_F(EditorCanvas, ALinearGradientIsDrawnAndItsHandlesDrag)
{
    EditorProcess editor;
    const QRect picture = openGreyPicture(editor, QStringLiteral("canvas-gradient-opened.png"));
    ASSERT_FALSE(picture.isEmpty());
    editor.xdotool({QStringLiteral("key"), QStringLiteral("g")});
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("from mode 2 to mode 9 ended"), 15)) << editor.log().toStdString();
    EXPECT_TRUE(editor.waitForLog(QStringLiteral("canvas hint: Click & Drag to draw gradient"), 5));
    editor.xdotool({QStringLiteral("key"), QStringLiteral("slash")});   // show the mask
    editor.settle(2.5);
    // The window's bars may have moved the picture on entry: it is measured again.
    const QRect area = canvasGreyBox(QImage(editor.screenshot(QStringLiteral("canvas-gradient-mode.png"))));
    ASSERT_FALSE(area.isEmpty());

    // Drawn downwards across the middle half: full above, none below.
    const int x = area.center().x();
    const QPoint top(x, area.top() + area.height() / 4), bottom(x, area.bottom() - area.height() / 4);
    editor.drag(top, bottom);
    editor.settle(2.0);
    const QImage drawn(editor.screenshot(QStringLiteral("canvas-gradient-drawn.png")));
    const QRect upper(area.left() + 10, area.top() + 5, area.width() - 20, area.height() / 8);
    const QRect lower(area.left() + 10, area.bottom() - area.height() / 8, area.width() - 20, area.height() / 8 - 5);
    EXPECT_GT(redShareIn(drawn, upper), 0.5) << "the mask is full above the gradient";
    EXPECT_LT(redShareIn(drawn, lower), 0.05) << "and empty below it";
    // Three lines cross the picture: one at the centre.
    const int centreRow = area.center().y();
    EXPECT_GT(shareOf(drawn.copy(area.left(), centreRow - 3, area.width(), 7), isCentreLine), 0.05);

    // The move thumb at the centre drags the gradient down by a quarter of the picture.
    const QPoint thumb = area.center();
    editor.moveTo(thumb + QPoint(2, 2), 0);
    editor.settle(0.3);
    editor.drag(thumb, thumb + QPoint(0, area.height() / 4));
    editor.settle(2.0);
    const QImage moved(editor.screenshot(QStringLiteral("canvas-gradient-moved.png")));
    const int newRow = thumb.y() + area.height() / 4;
    EXPECT_GT(shareOf(moved.copy(area.left(), newRow - 3, area.width(), 7), isCentreLine), 0.05) << "the centre line followed";
    // Below the old lower line the mask was empty; moved down, the ramp now reaches there.
    const QRect belowOld(area.left() + 10, bottom.y() + 15, area.width() - 20, 20);
    EXPECT_LT(rednessIn(drawn, belowOld), 3);
    EXPECT_GT(rednessIn(moved, belowOld), rednessIn(drawn, belowOld) + 15) << "the mask followed";
    editor.terminate(3);
}

TEST_F(EditorCanvas, FreeTransformWithoutAnImageLayerSaysSoAndKeepsTheHand)
{
    // The frame itself is driven on an image layer by EditorTransform.
    EditorProcess editor;
    const QRect picture = openGreyPicture(editor, QStringLiteral("canvas-transform-opened.png"));
    ASSERT_FALSE(picture.isEmpty());
    editor.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+t")});
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("free transform: no image layer"), 15)) << editor.log().toStdString();
    ASSERT_TRUE(editor.waitForWindowCount(2)) << "the alert";
    editor.screenshot(QStringLiteral("canvas-transform-alert.png"));
    editor.key(QStringLiteral("Return"));
    EXPECT_TRUE(editor.waitForWindowCount(1));
    EXPECT_EQ(editor.logCount(QStringLiteral("to mode 4")), 0) << "the hand mode is kept";
    editor.terminate(3);
}

} // namespace
