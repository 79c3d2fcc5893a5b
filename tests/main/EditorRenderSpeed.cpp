// The canvas's pictures while the hand pans at 100 %: the sharp render goes with the pointer while
// its button is held, through a short drag and a long one that runs into the image's edge, and the
// low-resolution stand-in (the whole image at the fitted scale) never takes its place.
#include "EditorProcess.h"
#include "Screenshots.h"

#include <QImage>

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
    editor.terminate(3);
}

} // namespace
