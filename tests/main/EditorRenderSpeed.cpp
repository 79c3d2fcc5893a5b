// The canvas's pictures while the hand pans at 100 %: the sharp render goes with the pointer while
// its button is held, through a short drag, a long one that runs into the image's edge and one that
// never rests, and the low-resolution stand-in (the whole image at the fitted scale) never takes
// its place for long.
#include "EditorProcess.h"
#include "Screenshots.h"

#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Mean difference of neighbouring pixels along the rows of `box`, in grey levels: about 255 on
// one-pixel black and white columns shown at 100 %, near 0 where a resampled picture blurs them.
double edgeContrast(const QImage& shot, const QRect& box)
{
    const QImage grey = shot.copy(box).convertToFormat(QImage::Format_Grayscale8);
    double sum = 0;
    qint64 count = 0;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = 0; x + 1 < grey.width(); ++x, ++count)
            sum += std::abs(int(row[x + 1]) - int(row[x]));
    }
    return count ? sum / double(count) : 0;
}

class EditorRenderSpeed : public EditorOnScreenTest {};

TEST_F(EditorRenderSpeed, APanAtActualSizeKeepsTheSharpPictureWhileTheButtonIsHeld)
{
    ASSERT_TRUE(openColumnsAtActualSize(editor, home.path(), QStringLiteral("black"), QStringLiteral("white")))
        << editor.log().right(3000).toStdString();
    const QRect canvas = editor.canvasArea();

    const QRect box(canvas.center() - QPoint(100, 50), QSize(200, 100));
    const QImage still(editor.screenshot(QStringLiteral("render-speed-still.png")));
    ASSERT_GT(edgeContrast(still, box), 150) << "the columns at 100 %";

    // A short drag, the button still held: the render moves with the pointer.
    const QPoint from = canvas.center() + QPoint(150, 100);
    editor.moveTo(from, 0.3);
    editor.xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    QPoint at = from;
    for (int i = 0; i < 8; ++i)
        editor.moveTo(at -= QPoint(12, 8), 0.05);
    editor.settle(0.3);
    const QImage held(editor.screenshot(QStringLiteral("render-speed-held.png")));
    EXPECT_GT(edgeContrast(held, box), 150) << "sharp under the hand while it pans";

    // On, far past what was rendered and into the image's corner, where the pan stops: the
    // render of the region now under the hand comes while the button is still held.
    for (int i = 0; i < 30; ++i)
        editor.moveTo(at += QPoint(40, 30), 0.03);
    editor.settle(0.6);
    const QImage atEdge(editor.screenshot(QStringLiteral("render-speed-held-at-edge.png")));
    EXPECT_GT(edgeContrast(atEdge, box), 150) << "sharp after a long pan into the image's corner, still held";
    editor.xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    editor.settle(1.0);
    EXPECT_GT(edgeContrast(QImage(editor.screenshot(QStringLiteral("render-speed-released.png"))), box), 150);

    // Back from the corner without a pause: the hand never rests for the 0.1 s a render waits for
    // afterwards, yet what it uncovers on the right becomes sharp while it still moves.
    editor.moveTo(canvas.center(), 0.3);
    editor.xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    QStringList steps;
    for (int i = 0; i < 150; ++i)
        steps << QStringLiteral("mousemove_relative") << QStringLiteral("--") << QStringLiteral("-4") << QStringLiteral("-3")
              << QStringLiteral("sleep") << QStringLiteral("0.025");
    QProcess hand;
    hand.start(QStringLiteral("xdotool"), steps);
    ASSERT_TRUE(hand.waitForStarted());
    editor.settle(2.5);
    ASSERT_EQ(hand.state(), QProcess::Running) << "the shot must be taken while the hand moves";
    const QImage moving(editor.screenshot(QStringLiteral("render-speed-moving.png")));
    const bool stillMoving = hand.state() == QProcess::Running;
    hand.waitForFinished(10000);
    editor.xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    ASSERT_TRUE(stillMoving) << "the hand rested before the shot was taken";
    // Well inside what the drag uncovered (some 400 points on the right by then).
    const QRect uncovered(canvas.right() - 300, canvas.center().y() - 150, 150, 80);
    EXPECT_GT(edgeContrast(moving, uncovered), 150) << "sharp where the moving hand uncovered the image";
    editor.terminate(3);
}

} // namespace
