// Retouching on an X display, tried as a new user tries it: erase a spot marked with the brush and
// one inside a lasso, applied as a layer above the active one; clone a patch and apply it as a layer.
#include "EditorProcess.h"
#include "Screenshots.h"
#include "TestPaths.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using namespace screenshots;

// Logged once the picture is on the canvas; open() waits for it, since a click or key sent earlier
// would find no picture to act on.
const QString kShown = QStringLiteral("full preview shown");
// Prefix of the line that lists the layer rows with their boxes; the tests read names, order and
// position of the rows from its latest occurrence.
const QString kRows = QStringLiteral("layer rows: ");

// Compares channel by channel and strictly, so the default tolerance of 16 accepts differences up
// to 15. The slack is needed because the photos are JPEGs, whose colours shift a little.
bool near(QRgb p, int r, int g, int b, int tolerance = 16)
{
    return std::abs(qRed(p) - r) < tolerance && std::abs(qGreen(p) - g) < tolerance && std::abs(qBlue(p) - b) < tolerance;
}
// With 24 as tolerance, red may run from 9 to 55 around 0x20. The grey background has red 144, so
// it never counts as a spot.
bool isSpot(QRgb p) { return near(p, 0x20, 0x50, 0xc0, 24); }





// Drives a real editor process with xdotool and learns the outcome from its log and from
// screenshots. Each test gets a fixture of its own, hence a fresh home and a fresh editor.
class EditorRetouch : public testing::Test {
protected:
    // A skip in SetUp keeps the test body from running, so nothing below needs to ask for the
    // display again.
    void SetUp() override
    {
        if (!hasDisplay())
            GTEST_SKIP() << "no display (the _X11 run has one)";
    }
    void move(QPoint p) { editor.xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())}); }
    void clickAt(QPoint p)
    {
        move(p);
        editor.settle(0.3);
        editor.xdotool({QStringLiteral("click"), QStringLiteral("1")});
        editor.settle(0.6);
    }
    // Each point is worked out from the start, so rounding does not add up and the last step lands
    // exactly on `to`: from x 100 to 220 in 12 steps gives 110, 120 and so on to 220. The button
    // goes down at `from` itself, which is why the loop begins at 1.
    void drag(QPoint from, QPoint to, int steps = 12)
    {
        move(from);
        editor.settle(0.2);
        editor.xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
        for (int i = 1; i <= steps; ++i)
            move(from + (to - from) * i / steps);
        editor.xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
        editor.settle(0.5);
    }
    void key(const QString& name, double wait = 0.3)
    {
        editor.xdotool({QStringLiteral("key"), name});
        editor.settle(wait);
    }
    // Opens `path` and gives the canvas the keyboard with the picture fitted.
    void open(const QString& path, QPoint focusAt)
    {
        // The log is this fixture's source for mode changes, bars and row boxes, so the editor is
        // started with debug output.
        editor.start({path}, QStringLiteral("xcb"), QStringLiteral("debug"));
        ASSERT_TRUE(editor.waitForLog(kShown, 60)) << editor.log().toStdString();
        editor.settle(1.5);
        // The click must come first: it gives the window the keyboard, without which Ctrl+0 would
        // not arrive. The click may also change the zoom, and Ctrl+0 then fits the picture again.
        clickAt(focusAt);
        key(QStringLiteral("ctrl+0"), 1.5);
    }
    // Looks at the latest logged rows every quarter second, so 20 seconds means 80 looks. It
    // returns false on running out of time and leaves the failure message to the caller.
    bool waitForRowNamed(const QString& name, double seconds = 20)
    {
        for (double t = 0; t < seconds; t += 0.25) {
            for (const auto& [n, box] : editor.lastLoggedBoxes(kRows))
                if (n == name)
                    return true;
            editor.settle(0.25);
        }
        return false;
    }

    // Declared before the editor so that it is destroyed after it: the process is gone before its
    // home is.
    rvtest::ScopedHome home;
    EditorProcess editor;
};

TEST_F(EditorRetouch, SpotsMarkedWithTheBrushAndTheLassoAreErasedIntoANewLayerAboveTheActiveOne)
{
    const QString path = home.path() + QStringLiteral("/spots.jpg");
    // The draw command takes the centre and a point on the rim, so both circles have a radius of
    // 40. They lie 250 pixels either side of the middle at 600, which leaves the midpoint between
    // them grey.
    ASSERT_EQ(QProcess::execute(QStringLiteral("convert"),
                                {QStringLiteral("-size"), QStringLiteral("1200x800"), QStringLiteral("xc:#909090"),
                                 QStringLiteral("-fill"), QStringLiteral("#2050c0"), QStringLiteral("-draw"),
                                 QStringLiteral("circle 350,400 390,400"), QStringLiteral("-draw"),
                                 QStringLiteral("circle 850,400 890,400"), path}),
              0);
    open(path, QPoint(300, 300));
    key(QStringLiteral("ctrl+e"));
    // Mode 2 is where the editor stands after opening and mode 5 is erasing. The bar is waited for
    // as well, because its logged boxes give the buttons to click.
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("from mode 2 to mode 5 ended"), 30)) << editor.log().right(3000).toStdString();
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("erase bar: "), 10));
    editor.settle(1.5);
    const QImage entered(editor.screenshot(QStringLiteral("erase-mode.png")));
    const QRect both = boxOf(entered, isSpot);
    ASSERT_FALSE(both.isEmpty());
    // The box round both spots is cut at its centre, which falls in the grey between them, so each
    // half holds one whole spot.
    const QRect left = boxOf(entered.copy(QRect(0, 0, both.center().x(), entered.height())), isSpot);
    QRect right = boxOf(entered.copy(QRect(both.center().x(), 0, entered.width() - both.center().x(), entered.height())), isSpot);
    ASSERT_FALSE(left.isEmpty());
    ASSERT_FALSE(right.isEmpty());
    // The right half was searched in a cropped copy whose x starts at 0. With the cut at 640, a
    // spot found at 100 really stands at 740. The left crop starts at the screen's own edge and
    // needs no shift.
    right.translate(both.center().x(), 0);

    // The left spot: strokes of the brush (20 points across) side by side over it and a little beyond.
    for (int dy = -left.height() / 2 - 8; dy <= left.height() / 2 + 8; dy += 10)
        drag(QPoint(left.left() - 12, left.center().y() + dy), QPoint(left.right() + 12, left.center().y() + dy), 8);
    // The right spot: a lasso of four corners, closed by a click on the first.
    clickAt(lastNamed(editor.lastLoggedBoxes(QStringLiteral("erase bar: ")), QStringLiteral("poligonButton")).value_or(QRect()).center());
    // The margin of 15 keeps the lasso's lines and corners off the spot, so the whole of it is
    // enclosed.
    const QRect around = right.adjusted(-15, -15, 15, 15);
    // The corners go round the rectangle in order; swapping two would make the outline cross
    // itself and leave parts of the spot outside.
    for (const QPoint corner : {around.topLeft(), around.topRight(), around.bottomRight(), around.bottomLeft()})
        clickAt(corner);
    editor.screenshot(QStringLiteral("erase-lasso-open.png"));
    clickAt(around.topLeft() + QPoint(2, 2));
    // Takes the pointer well below both spots, so that it covers neither in the next shot.
    move(QPoint(both.center().x(), both.bottom() + 3 * both.height()));
    editor.settle(1.5);
    const QImage marked(editor.screenshot(QStringLiteral("erase-marked.png")));
    // A bare circle fills about 78 % of its box (a quarter of pi), so less than 20 % means the
    // marking hides most of the spot.
    EXPECT_LT(shareOf(marked.copy(left), isSpot), 0.2) << "the brush's marking lies over the left spot";
    EXPECT_LT(shareOf(marked.copy(right), isSpot), 0.2) << "the lasso's marking lies over the right spot";

    const QRect apply = lastNamed(editor.lastLoggedBoxes(QStringLiteral("erase bar: ")), QStringLiteral("applyButton")).value_or(QRect());
    ASSERT_FALSE(apply.isEmpty()) << editor.lastLoggedLine(QStringLiteral("erase bar: ")).toStdString();
    clickAt(apply.center());
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("from mode 5 to mode 2 ended"), 60)) << editor.log().right(3000).toStdString();
    ASSERT_TRUE(waitForRowNamed(QStringLiteral("Erase: Apply"))) << editor.lastLoggedLine(kRows).toStdString();
    editor.settle(2.5);
    // Back in hand mode side-by-side compare may be on (the user level turns it on): its Before
    // half would show the spots. The top bar's Compare turns it off.
    if (editor.lastLoggedLine(QStringLiteral("compare mode ")).endsWith(QLatin1Char('1'))) {
        // The line ends in the button's position as "x,y". The size is asserted before the parts
        // are used, since a line that was never logged would not give two.
        const QStringList at = editor.lastLoggedLine(QStringLiteral("control toggleCompareButton at ")).trimmed().split(QLatin1Char(','));
        ASSERT_EQ(at.size(), 2) << "the top bar logs its Compare button";
        editor.clickAt(QPoint(at[0].toInt(), at[1].toInt()), {}, 1.0);
        EXPECT_TRUE(editor.lastLoggedLine(QStringLiteral("compare mode ")).endsWith(QLatin1Char('0')));
        editor.settle(1.5);
    }
    const QImage applied(editor.screenshot(QStringLiteral("erase-applied.png")));
    const auto rows = editor.lastLoggedBoxes(kRows);
    // The original and the new layer, no more; the count also guards the two index accesses below.
    ASSERT_EQ(rows.size(), 2) << editor.lastLoggedLine(kRows).toStdString();
    EXPECT_EQ(rows[0].first, QStringLiteral("Erase: Apply")) << "the new layer is listed above the one that was active";
    EXPECT_LT(rows[0].second.y(), rows[1].second.y());
    // Only the original's small row thumbnail may still show a few of their pixels.
    EXPECT_GT(shareOf(entered, isSpot), 0.001) << "the spots were there";
    // In a shot of 1000 by 1000 pixels this allows fewer than 100 spot-coloured ones, while the
    // check above asked for more than 1000 before erasing.
    EXPECT_LT(shareOf(applied, isSpot), 0.0001) << "both spots are gone from the canvas";
    editor.terminate(3);
}

TEST_F(EditorRetouch, AClonedPatchIsAppliedAsALayer)
{
    const QString path = home.path() + QStringLiteral("/halves.jpg");
    // Both corners of the rectangle are included, so orange takes columns 0 to 599, exactly the
    // left half.
    ASSERT_EQ(QProcess::execute(QStringLiteral("convert"),
                                {QStringLiteral("-size"), QStringLiteral("1200x800"), QStringLiteral("xc:#4060a0"),
                                 QStringLiteral("-fill"), QStringLiteral("#d09040"), QStringLiteral("-draw"),
                                 QStringLiteral("rectangle 0,0 599,799"), path}),
              0);
    const auto isLight = [](QRgb p) { return near(p, 0xd0, 0x90, 0x40, 14); };
    const auto isDark = [](QRgb p) { return near(p, 0x40, 0x60, 0xa0, 14); };
    open(path, QPoint(300, 300));
    key(QStringLiteral("ctrl+j"));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("from mode 2 to mode 3 ended"), 15)) << editor.log().right(3000).toStdString();
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("clone bar: "), 10));
    editor.settle(2.0);
    const QImage entered(editor.screenshot(QStringLiteral("clone-bar.png")));
    const QRect lightHalf = solidBoxOf(entered, isLight, 0.15), darkHalf = solidBoxOf(entered, isDark, 0.15);
    // Both halves must be found before any pointer position is worked out from them.
    ASSERT_FALSE(lightHalf.isEmpty());
    ASSERT_FALSE(darkHalf.isEmpty());

    const int y = lightHalf.center().y();
    // The plain click in the orange half sets the source; the drag that follows paints from it
    // into the blue half.
    clickAt(QPoint(lightHalf.center().x(), y));
    // The stroke keeps a quarter of the width from either side: a half from 600 to 999 is painted
    // from 700 to 899.
    const QPoint from(darkHalf.left() + darkHalf.width() / 4, y), to(darkHalf.right() - darkHalf.width() / 4, y);
    drag(from, to);
    move(QPoint(darkHalf.center().x(), darkHalf.bottom() - 10));
    editor.settle(2.0);

    const QRect apply = lastNamed(editor.lastLoggedBoxes(QStringLiteral("clone bar: ")), QStringLiteral("applyButton")).value_or(QRect());
    ASSERT_FALSE(apply.isEmpty()) << editor.lastLoggedLine(QStringLiteral("clone bar: ")).toStdString();
    clickAt(apply.center());
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("from mode 3 to mode 2 ended"), 30)) << editor.log().right(3000).toStdString();
    ASSERT_TRUE(waitForRowNamed(QStringLiteral("Clone & Stamp"))) << editor.lastLoggedLine(kRows).toStdString();
    editor.settle(2.5);
    const QImage applied(editor.screenshot(QStringLiteral("clone-applied.png")));
    // The panels are back and the picture has moved: the blue half is found again.
    const QRect blue = boxOf(applied, isDark);
    ASSERT_FALSE(blue.isEmpty());
    // The default clone brush is soft: its stamp blends into the blue towards its rim.
    const auto leansOrange = [](QRgb p) { return qRed(p) > qBlue(p) + 40; };
    EXPECT_GT(shareOf(applied.copy(blue), leansOrange), 0.03) << "the applied layer shows the orange source in the blue half";
    editor.terminate(3);
}

} // namespace
