// Clone and stamp on an X display, tried as a new user tries it: Ctrl+J picks the tool, a click
// chooses the source, a drag paints the source's pixels elsewhere.
#include "EditorProcess.h"
#include "Screenshots.h"
#include "TestPaths.h"

#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

using namespace screenshots;

// The picture's two halves, in colours the window's chrome does not use: orange on the left,
// blue on the right.
bool near(QRgb p, int r, int g, int b)
{
    return std::abs(qRed(p) - r) < 14 && std::abs(qGreen(p) - g) < 14 && std::abs(qBlue(p) - b) < 14;
}
bool isLight(QRgb p) { return near(p, 0xd0, 0x90, 0x40); }
bool isDark(QRgb p) { return near(p, 0x40, 0x60, 0xa0); }

// The picture's half: the topmost solid area of its colour (the looks strip shows it again lower down).
template <class Match>
QRect canvasBox(const QImage& shot, Match match)
{
    return solidBoxOf(shot, match, 0.15);
}

TEST(EditorClone, AClickChoosesTheSourceAndADragPaintsItElsewhere)
{
    if (!hasDisplay())
        GTEST_SKIP() << "no display (the _X11 run has one)";
    rvtest::ScopedHome home;
    const QString path = home.path() + QStringLiteral("/halves.jpg");
    ASSERT_EQ(QProcess::execute(QStringLiteral("convert"),
                                {QStringLiteral("-size"), QStringLiteral("1200x800"), QStringLiteral("xc:#4060a0"),
                                 QStringLiteral("-fill"), QStringLiteral("#d09040"), QStringLiteral("-draw"),
                                 QStringLiteral("rectangle 0,0 599,799"), path}),
              0);
    EditorProcess editor;
    editor.start({path}, QStringLiteral("xcb"), QStringLiteral("debug"));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("full preview shown"), 60)) << editor.log().toStdString();
    editor.settle(1.5);
    const QImage opened(editor.screenshot(QStringLiteral("clone-opened.png")));
    const QRect light = canvasBox(opened, isLight);
    ASSERT_FALSE(light.isEmpty());
    // A click gives the window the keyboard (and zooms in); Ctrl+0 fits the picture again.
    editor.xdotool({QStringLiteral("mousemove"), QString::number(light.right()), QString::number(light.center().y())});
    editor.xdotool({QStringLiteral("click"), QStringLiteral("1")});
    editor.settle(0.5);
    editor.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+0")});
    editor.settle(1.5);
    editor.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+j")});
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("from mode 2 to mode 3 ended"), 15)) << editor.log().toStdString();
    EXPECT_TRUE(editor.waitForLog(QStringLiteral("canvas hint: Click to set the source"), 10));
    editor.settle(2.0);
    const QImage entered(editor.screenshot(QStringLiteral("clone-mode.png")));
    const QRect lightHalf = canvasBox(entered, isLight), darkHalf = canvasBox(entered, isDark);
    ASSERT_FALSE(lightHalf.isEmpty());
    ASSERT_FALSE(darkHalf.isEmpty());

    // The source in the middle of the light half; the stroke across the middle of the dark one.
    const int y = lightHalf.center().y();
    const QPoint source(lightHalf.center().x(), y);
    editor.xdotool({QStringLiteral("mousemove"), QString::number(source.x()), QString::number(source.y())});
    editor.settle(0.3);
    editor.xdotool({QStringLiteral("click"), QStringLiteral("1")});
    editor.settle(0.5);
    const QPoint from(darkHalf.left() + darkHalf.width() / 4, y), to(darkHalf.right() - darkHalf.width() / 4, y);
    editor.xdotool({QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y())});
    editor.xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    for (int i = 1; i <= 12; ++i) {
        const QPoint p = from + (to - from) * i / 12;
        editor.xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
    }
    editor.xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    // The pointer leaves the stroke so that the brush ring does not cover it.
    editor.xdotool({QStringLiteral("mousemove"), QString::number(darkHalf.center().x()), QString::number(darkHalf.bottom() - 10)});
    editor.settle(2.5);
    const QImage painted(editor.screenshot(QStringLiteral("clone-painted.png")));
    const QRect band(from.x() + 10, y - 6, to.x() - from.x() - 20, 12);
    EXPECT_GT(shareOf(painted.copy(band), isLight), 0.6) << "the stroke shows the orange source";
    const QRect away(darkHalf.left() + 10, darkHalf.top() + 10, darkHalf.width() - 20, 30);
    EXPECT_GT(shareOf(painted.copy(away), isDark), 0.9) << "away from the stroke the blue half stays";
    editor.terminate(3);
}

} // namespace
