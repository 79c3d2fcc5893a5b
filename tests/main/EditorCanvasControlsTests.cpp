// The canvas's own controls on an X display, tried as a new user tries them: the radial mask drawn,
// moved and stretched; the before/after split dragged; the zoom label fading; the background
// colour menu; the clone tool's twin cursor.
#include "EditorProcess.h"
#include "Screenshots.h"
#include "TestPaths.h"

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using namespace screenshots;

bool near(QRgb p, int r, int g, int b, int tolerance = 14)
{
    return std::abs(qRed(p) - r) < tolerance && std::abs(qGreen(p) - g) < tolerance && std::abs(qBlue(p) - b) < tolerance;
}
// The picture: orange on the left, blue on the right.
bool isLight(QRgb p) { return near(p, 0xd0, 0x90, 0x40); }
bool isDark(QRgb p) { return near(p, 0x40, 0x60, 0xa0); }
bool isPicture(QRgb p) { return isLight(p) || isDark(p); }
// The split line's and the twin cursor's amber.
bool isAmber(QRgb p) { return near(p, 253, 184, 65, 30); }

// The split line: the amber column over the picture's rows (the panel's sliders are amber too).
QRect splitLine(const QImage& shot, const QRect& picture)
{
    const QRect band(picture.left() - 60, picture.top(), picture.width() + 120, picture.height());
    return boxOf(shot.copy(band), isAmber).translated(band.topLeft());
}

QStringList mouseAt(QPoint p) { return {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())}; }

// A drag in small steps, as a hand makes it.
void drag(EditorProcess& editor, QPoint from, QPoint to, int steps = 10)
{
    editor.xdotool(mouseAt(from));
    editor.settle(0.2);
    editor.xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    for (int i = 1; i <= steps; ++i)
        editor.xdotool(mouseAt(from + (to - from) * i / steps));
    editor.xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    editor.settle(0.4);
}

// The last value of "<prefix> <number>" in the log.
double lastLoggedNumber(const QString& log, const QString& prefix)
{
    const QRegularExpression pattern(QRegularExpression::escape(prefix) + QStringLiteral("\\s*(-?[0-9.]+)"));
    double value = -1;
    for (auto it = pattern.globalMatch(log); it.hasNext();)
        value = it.next().captured(1).toDouble();
    return value;
}

class EditorCanvasControls : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!hasDisplay())
            GTEST_SKIP() << "no display (the _X11 run has one)";
        picture = home.path() + QStringLiteral("/halves.jpg");
        ASSERT_EQ(QProcess::execute(QStringLiteral("convert"),
                                    {QStringLiteral("-size"), QStringLiteral("1200x800"), QStringLiteral("xc:#4060a0"),
                                     QStringLiteral("-fill"), QStringLiteral("#d09040"), QStringLiteral("-draw"),
                                     QStringLiteral("rectangle 0,0 599,799"), picture}),
                  0);
    }
    // Opens the picture, gives the window the keyboard and fits the picture; its box on screen.
    QRect open(EditorProcess& editor, const QString& shot)
    {
        editor.start({picture}, QStringLiteral("xcb"), QStringLiteral("debug"));
        if (!editor.waitForLog(QStringLiteral("full preview shown"), 60))
            return {};
        editor.settle(1.5);
        QRect box = boxOf(QImage(editor.screenshot(shot)), isPicture);
        if (box.isEmpty())
            return {};
        editor.xdotool(mouseAt(box.center()));
        editor.xdotool({QStringLiteral("click"), QStringLiteral("1")});
        editor.settle(0.5);
        editor.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+0")});
        editor.settle(1.5);
        return solidBoxOf(QImage(editor.screenshot(shot)), isPicture, 0.15);
    }
    rvtest::ScopedHome home;
    QString picture;
};

TEST_F(EditorCanvasControls, ARadialMaskIsDrawnMovedAndStretched)
{
    EditorProcess editor;
    const QRect box = open(editor, QStringLiteral("radial-opened.png"));
    ASSERT_FALSE(box.isEmpty()) << editor.log().toStdString();
    editor.xdotool({QStringLiteral("key"), QStringLiteral("r")});
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("to mode 10 ended"), 15)) << editor.log().toStdString();
    EXPECT_TRUE(editor.waitForLog(QStringLiteral("canvas hint: Click & Drag to draw circle"), 10));
    editor.settle(1.0);
    const QPoint centre = box.center();

    drag(editor, centre, centre + QPoint(80, 0));
    ASSERT_TRUE(editor.waitForLogCount(QStringLiteral("radial mask drawn"), 1, 10)) << editor.log().toStdString();
    editor.xdotool(mouseAt(centre + QPoint(0, box.height() / 2 - 20)));
    editor.settle(1.5);
    const QImage drawn(editor.screenshot(QStringLiteral("radial-drawn.png")));
    // The mask darkens nothing by itself; the control's rings are white over the picture.
    // The outer ring, twice the dragged radius out, is drawn white over the picture.
    const QRect ring(centre.x() + 150, centre.y() - 30, 20, 60);
    EXPECT_GT(shareOf(drawn.copy(ring), [](QRgb p) { return qGray(p) > 200; }), 0.02) << "the outer ring shows";
    const double firstX = lastLoggedNumber(editor.log(), QStringLiteral("radial mask drawn: centre ("));

    // The centre handle moves the ellipse.
    drag(editor, centre, centre + QPoint(-150, 60));
    ASSERT_TRUE(editor.waitForLogCount(QStringLiteral("radial mask drawn"), 2, 10));
    const double movedX = lastLoggedNumber(editor.log(), QStringLiteral("radial mask drawn: centre ("));
    EXPECT_LT(movedX, firstX) << "the centre moved left";
    editor.settle(1.0);
    editor.screenshot(QStringLiteral("radial-moved.png"));

    // The outer right handle (twice the inner radius out) stretches it.
    const QPoint moved = centre + QPoint(-150, 60);
    const QRegularExpression radii(QStringLiteral("radii ([0-9.]+) and ([0-9.]+)"));
    auto lastRadii = [&] {
        QRegularExpressionMatch m;
        for (auto it = radii.globalMatch(editor.log()); it.hasNext();)
            m = it.next();
        return std::pair(m.captured(1).toDouble(), m.captured(2).toDouble());
    };
    const auto before = lastRadii();
    drag(editor, moved + QPoint(160, 0), moved + QPoint(240, 0), 8);
    ASSERT_TRUE(editor.waitForLogCount(QStringLiteral("radial mask drawn"), 3, 10));
    const auto after = lastRadii();
    EXPECT_GT(after.second, before.second * 1.3) << "the outer radius grew";
    EXPECT_NEAR(after.second / after.first, before.second / before.first, 0.02) << "the feather keeps its ratio";
    editor.settle(1.5);
    editor.screenshot(QStringLiteral("radial-stretched.png"));
    editor.terminate(3);
}

TEST_F(EditorCanvasControls, TheCompareSplitIsDraggedClampedAndCentred)
{
    EditorProcess editor;
    const QRect box = open(editor, QStringLiteral("compare-opened.png"));
    ASSERT_FALSE(box.isEmpty()) << editor.log().toStdString();
    // The top bar's Compare button, where the window logs it.
    const QRegularExpressionMatch button =
        QRegularExpression(QStringLiteral("control toggleCompareButton at (\\d+),(\\d+)")).match(editor.log());
    ASSERT_TRUE(button.hasMatch()) << editor.log().toStdString();
    editor.xdotool(mouseAt(QPoint(button.captured(1).toInt(), button.captured(2).toInt())));
    editor.settle(0.3);
    editor.screenshot(QStringLiteral("compare-button.png"));
    const int ons = editor.logCount(QStringLiteral("compare mode 1"));
    editor.xdotool({QStringLiteral("click"), QStringLiteral("1")});
    // The button may have stood pushed already: then this click turned compare off.
    if (!editor.waitForLogCount(QStringLiteral("compare mode 1"), ons + 1, 2)) {
        editor.settle(0.5);
        editor.xdotool({QStringLiteral("click"), QStringLiteral("1")});
    }
    ASSERT_TRUE(editor.waitForLogCount(QStringLiteral("compare mode 1"), ons + 1, 10)) << editor.log().toStdString();
    editor.settle(2.0);
    const QImage shown(editor.screenshot(QStringLiteral("compare-split.png")));
    const QRect line = splitLine(shown, box);
    ASSERT_FALSE(line.isEmpty()) << "no split line";
    const int lineX = line.center().x();
    EXPECT_NEAR(lineX, box.center().x(), box.width() * 0.06) << "the line starts in the middle";
    const int y = box.center().y();

    // Far to the left the line stops at the picture's margin, and farther still it stays there.
    drag(editor, QPoint(lineX, y), QPoint(box.left() - 200, y));
    const double pinned = lastLoggedNumber(editor.log(), QStringLiteral("compare split at"));
    editor.settle(1.0);
    const QImage left(editor.screenshot(QStringLiteral("compare-left.png")));
    const QRect leftLine = splitLine(left, box);
    ASSERT_FALSE(leftLine.isEmpty());
    drag(editor, QPoint(leftLine.center().x(), y), QPoint(0, y));
    EXPECT_DOUBLE_EQ(lastLoggedNumber(editor.log(), QStringLiteral("compare split at")), pinned);
    EXPECT_GT(leftLine.center().x(), box.left()) << "the line stays over the picture";
    EXPECT_LT(leftLine.center().x(), box.left() + box.width() * 0.1);
    // The before side (left of the line) and the after side both show the picture.
    EXPECT_GT(shareOf(left.copy(QRect(leftLine.right() + 10, y - 20, 40, 40)), isLight), 0.9);

    // A double click puts it back in the middle.
    editor.xdotool(mouseAt(QPoint(leftLine.center().x(), y)));
    editor.settle(0.2);
    editor.xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"),
                    QStringLiteral("80"), QStringLiteral("1")});
    editor.settle(1.0);
    const QImage centred(editor.screenshot(QStringLiteral("compare-centred.png")));
    const QRect back = splitLine(centred, box);
    ASSERT_FALSE(back.isEmpty());
    EXPECT_NEAR(back.center().x(), lineX, 3);
    // The picture's halves meet at the middle: the before side lines up with the after side.
    EXPECT_GT(shareOf(centred.copy(QRect(back.left() - 14, y - 20, 10, 40)), isLight), 0.9);
    EXPECT_GT(shareOf(centred.copy(QRect(back.right() + 4, y - 20, 10, 40)), isDark), 0.9);
    editor.terminate(3);
}

TEST_F(EditorCanvasControls, TheZoomLabelShowsTheScaleAndFades)
{
    EditorProcess editor;
    const QRect box = open(editor, QStringLiteral("zoom-opened.png"));
    ASSERT_FALSE(box.isEmpty()) << editor.log().toStdString();
    editor.settle(3.5);   // the label of the fit has faded
    const int shown = editor.logCount(QStringLiteral("zoom label: Zoom: 100%"));
    editor.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+1")});
    ASSERT_TRUE(editor.waitForLogCount(QStringLiteral("zoom label: Zoom: 100%"), shown + 1, 10)) << editor.log().toStdString();
    QElapsedTimer sinceShow;
    sinceShow.start();
    const int faded = editor.logCount(QStringLiteral("zoom label faded"));
    editor.settle(0.8);
    editor.screenshot(QStringLiteral("zoom-label.png"));
    ASSERT_TRUE(editor.waitForLogCount(QStringLiteral("zoom label faded"), faded + 1, 6));
    const qint64 elapsed = sinceShow.elapsed();
    EXPECT_GT(elapsed, 2500) << "faded before 2.0 s and a fade";
    EXPECT_LT(elapsed, 4500);
    editor.settle(0.3);
    editor.screenshot(QStringLiteral("zoom-faded.png"));
    editor.terminate(3);
}

TEST_F(EditorCanvasControls, TheBackgroundMenuChangesTheCanvasAndTheChoiceIsKept)
{
    QRect box;
    {
        EditorProcess editor;
        box = open(editor, QStringLiteral("background-opened.png"));
        ASSERT_FALSE(box.isEmpty()) << editor.log().toStdString();
        // Beside the picture, where the canvas's background shows.
        editor.xdotool(mouseAt(QPoint(box.left() - 30, box.center().y())));
        editor.xdotool({QStringLiteral("click"), QStringLiteral("3")});
        editor.settle(0.8);
        editor.screenshot(QStringLiteral("background-menu.png"));
        // Past the title to the second colour.
        editor.xdotool({QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Return")});
        ASSERT_TRUE(editor.waitForLog(QStringLiteral("canvas background: Black"), 10)) << editor.log().toStdString();
        editor.settle(1.0);
        const QImage black(editor.screenshot(QStringLiteral("background-black.png")));
        const QRect beside(box.left() - 40, box.center().y() - 20, 30, 40);
        EXPECT_LT(meanBrightness(black, beside), 8) << "the canvas beside the picture is black";
        editor.terminate(3);
    }
    EditorProcess again;
    again.start({picture}, QStringLiteral("xcb"), QStringLiteral("debug"));
    ASSERT_TRUE(again.waitForLog(QStringLiteral("full preview shown"), 60));
    again.settle(2.0);
    const QImage kept(again.screenshot(QStringLiteral("background-kept.png")));
    const QRect picture = boxOf(kept, isPicture);
    ASSERT_FALSE(picture.isEmpty());
    EXPECT_LT(meanBrightness(kept, QRect(picture.left() - 40, picture.center().y() - 20, 30, 40)), 8)
        << "the next start keeps the black canvas";
    again.terminate(3);
}

TEST_F(EditorCanvasControls, TheCloneToolShowsTheTwinCursor)
{
    EditorProcess editor;
    const QRect box = open(editor, QStringLiteral("twin-opened.png"));
    ASSERT_FALSE(box.isEmpty()) << editor.log().toStdString();
    editor.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+j")});
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("from mode 2 to mode 3 ended"), 15)) << editor.log().toStdString();
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("Mirrorpoint: connected to the helper"), 10)) << editor.log().toStdString();
    const QPoint source(box.left() + box.width() / 4, box.center().y());
    editor.xdotool(mouseAt(source));
    editor.settle(0.3);
    editor.xdotool({QStringLiteral("click"), QStringLiteral("1")});
    editor.settle(0.5);
    // The pointer goes to the other half; the twin cursor stays on the source.
    editor.xdotool(mouseAt(QPoint(box.right() - box.width() / 4, box.center().y())));
    editor.settle(1.0);
    const QImage shot(editor.screenshot(QStringLiteral("twin-cursor.png")));
    EXPECT_GT(shareOf(shot.copy(QRect(source - QPoint(16, 16), QSize(33, 33))), isAmber), 0.03)
        << "the helper's cursor marks the source";
    editor.terminate(3);
}

} // namespace
