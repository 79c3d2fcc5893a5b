// The mask tools on an X display, tried as a new user tries them: a look on a new layer, the mask
// brush bar read and changed by keys, a stroke and a gradient that each limit a layer, and the
// bar's mask-tool menu; each step keeps a screenshot.
#include "EditorProcess.h"
#include "Screenshots.h"
#include "TestPaths.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

using screenshots::differenceIn;

class EditorTools : public MeadowOnScreenTest {
protected:
    QRect frame() { return editor.mainFrame(); }
    // A control of the option bar (below the menu and the top bar), from the window's left edge.
    QPoint barPoint(int dx) { return frame().topLeft() + QPoint(dx, 82); }
    // The last line the mask brush bar logged about its buttons.
    QString lastBar() const { return editor.lastLoggedLine(QStringLiteral("mask brush bar: ")).trimmed(); }
    QImage shot(const QString& name, double settle = 1.5)
    {
        editor.settle(settle);
        return QImage(editor.screenshot(name));
    }
};

TEST_F(EditorTools, TheMaskBrushBarAStrokeAndAGradientLimitALayer)
{
    ASSERT_TRUE(editor.openOnScreen({photo}, {QStringLiteral("look thumbnails:")})) << editor.log().toStdString();
    const QImage plain = shot(QStringLiteral("tools-opened.png"), 3);
    const QRect canvas = editor.canvasArea();

    // A look on the photo, a new layer above it, and another look on that layer.
    ASSERT_TRUE(editor.lookOnANewLayer()) << editor.log().toStdString();
    const QImage looked = shot(QStringLiteral("tools-look-on-new-layer.png"), 2.5);

    // The mask brush: its bar reads the brush of a new window.
    editor.moveTo(canvas.center(), 0);
    editor.key(QStringLiteral("b"), 1.5);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("to mode 1 ended"), 15)) << editor.log().toStdString();
    shot(QStringLiteral("tools-brush-bar.png"), 0.5);
    EXPECT_EQ(lastBar(), QStringLiteral("size 100, softness 100%, opacity 100%"));
    for (int i = 0; i < 3; ++i)
        editor.key(QStringLiteral("bracketright"));
    EXPECT_EQ(lastBar(), QStringLiteral("size 136, softness 100%, opacity 100%"));
    shot(QStringLiteral("tools-brush-136.png"), 0.3);
    // Held, "[" repeats down to the smallest brush and stops there.
    editor.xdotool({QStringLiteral("keydown"), QStringLiteral("bracketleft")});
    editor.settle(4);
    editor.xdotool({QStringLiteral("keyup"), QStringLiteral("bracketleft")});
    editor.settle(0.5);
    EXPECT_EQ(lastBar(), QStringLiteral("size 10, softness 100%, opacity 100%"));
    shot(QStringLiteral("tools-brush-smallest.png"), 0.3);
    editor.key(QStringLiteral("shift+bracketleft"));
    EXPECT_EQ(lastBar(), QStringLiteral("size 10, softness 90%, opacity 100%"));
    for (int i = 0; i < 10; ++i)
        editor.key(QStringLiteral("bracketright"), 0.1);
    editor.settle(0.5);

    // A stroke across the middle, seen on the mask overlay, then without it: only the band
    // carries the new layer's look.
    editor.key(QStringLiteral("slash"), 1.5);   // show the mask
    const int y = canvas.center().y();
    editor.handDrag(QPoint(canvas.left() + canvas.width() / 5, y), QPoint(canvas.right() - canvas.width() / 5, y), 24);
    const QImage painted = shot(QStringLiteral("tools-brush-stroke-mask.png"), 2.5);
    const QRect band(canvas.left() + canvas.width() / 3, y - 8, canvas.width() / 3, 16);
    (void)painted;   // the overlay is the canvas's; the picture is kept for the record
    editor.key(QStringLiteral("slash"), 1);   // hide the mask
    const QImage limited = shot(QStringLiteral("tools-brush-stroke.png"), 2.5);
    const QRect away(canvas.left() + canvas.width() / 3, canvas.top() + 40, canvas.width() / 3, 30);
    EXPECT_LT(differenceIn(limited, looked, band), differenceIn(limited, looked, away) + 100) << "sanity";
    EXPECT_LT(differenceIn(limited, looked, band), 6) << "the band keeps the layer's look";
    EXPECT_GT(differenceIn(limited, looked, away), 2) << "away from the stroke the layer no longer shows";

    // Done, then a linear gradient mask on the same layer.
    editor.key(QStringLiteral("Return"), 1.5);
    editor.key(QStringLiteral("g"), 1.5);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("to mode 9 ended"), 15)) << editor.log().toStdString();
    editor.handDrag(QPoint(canvas.center().x(), canvas.top() + canvas.height() / 4), QPoint(canvas.center().x(), canvas.center().y()), 16);
    const QImage gradient = shot(QStringLiteral("tools-gradient.png"), 2.5);
    const QRect top(canvas.left() + canvas.width() / 3, canvas.top() + 10, canvas.width() / 3, 20);
    const QRect bottom(canvas.left() + canvas.width() / 3, canvas.bottom() - 40, canvas.width() / 3, 20);
    // The gradient takes the place of the stroke on the same layer: its look is full above the
    // gradient, as before any mask, and gone below it, as away from the stroke.
    EXPECT_LT(differenceIn(gradient, looked, top), 6) << "full above the gradient";
    EXPECT_LT(differenceIn(gradient, limited, bottom), 6) << "none below it";
    EXPECT_GT(differenceIn(gradient, looked, bottom), 5) << "the look is gone below the gradient";
    editor.key(QStringLiteral("Escape"), 1.5);
    EXPECT_TRUE(editor.waitForLog(QStringLiteral("from mode 9 to mode"), 10));

    // A luminosity mask from the bar's mask-tool menu: the bright part gets the layer back.
    editor.key(QStringLiteral("b"), 1.5);
    editor.clickAt(barPoint(34), {}, 0.8);
    shot(QStringLiteral("tools-mask-menu.png"), 0.5);
    editor.clickAt(frame().topLeft() + QPoint(72, 174), {}, 0.8);   // Luminosity, the menu's last item
    shot(QStringLiteral("tools-luminosity.png"), 3);
    editor.terminate(3);
}

} // namespace
