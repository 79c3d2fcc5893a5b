// The toning editors as a new user meets them: bi-colour toning with the "Moss" pair, one click in
// vignette-centre mode moving the vignette there, and a texture too small to be used.
#include "EditorProcess.h"
#include "Screenshots.h"
#include "TestPaths.h"

#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Drives the real editor on an X display and judges it from outside, by the lines it logs and by
// the pixels of screenshots. The constants are the beginnings of log lines: the tests count them
// to learn that something new has happened, and read control boxes from the latest one to know
// where to click. Each test opens a flat photo, lets addFilter bring one toning control into view,
// works it with the mouse, and then checks colours, brightness or the log. A count has to be taken
// before the action that adds to it, or the wait may miss the line or accept an old one.
const QString kShown = QStringLiteral("full preview shown");
const QString kCatalogue = QStringLiteral("catalogue rows: ");
const QString kRows = QStringLiteral("filter rows: ");
const QString kToning = QStringLiteral("toning controls: ");
const QString kPresetRows = QStringLiteral("bi-colour preset rows: ");

// Mean red, green and blue of a part of a screenshot.
std::array<double, 3> meanColour(const QImage& shot, const QRect& r)
{
    double sum[3] = {0, 0, 0};
    int n = 0;
    // Every second pixel in both directions is enough for a mean. QRect's bottom and right are
    // inclusive, hence `<=`, and the limits clip the part to the screenshot.
    for (int y = std::max(0, r.top()); y <= std::min(shot.height() - 1, r.bottom()); y += 2)
        for (int x = std::max(0, r.left()); x <= std::min(shot.width() - 1, r.right()); x += 2) {
            const QColor c = shot.pixelColor(x, y);
            sum[0] += c.red(), sum[1] += c.green(), sum[2] += c.blue();
            ++n;
        }
    // With no pixel sampled, as when the part lies outside the screenshot, the divisor is 1 and
    // the result is three zeros.
    return {sum[0] / std::max(1, n), sum[1] / std::max(1, n), sum[2] / std::max(1, n)};
}

class ToningOnScreen : public testing::Test {
protected:
    void SetUp() override
    {
        // A skip raised in SetUp keeps the test body from running, so the bodies can take a
        // display for granted.
        if (!hasDisplay())
            GTEST_SKIP() << "no display (the _X11 run has one)";
    }
    // Opens a grey photo; the window's frame.
    QRect open(const QString& colour = QStringLiteral("#707070"))
    {
        const QString photo = home.path() + QStringLiteral("/photo.jpg");
        // The checks here are EXPECT, since ASSERT can't be used in a function that returns a
        // value. A failure is recorded and the test goes on.
        EXPECT_EQ(QProcess::execute(QStringLiteral("convert"), {QStringLiteral("-size"), QStringLiteral("1200x800"),
                                                                QStringLiteral("xc:") + colour, photo}),
                  0);
        EXPECT_TRUE(editor.openOnScreen({photo})) << editor.log().toStdString();
        return editor.windowGeometry(editor.visibleWindows().value(0));
    }
    // Adds a filter from the catalogue and brings its editor into view; the named control's box.
    std::optional<QRect> addFilter(const QString& search, const QString& catalogueName, const QString& control, const QRect& frame)
    {
        const auto filterRows = editor.lastLoggedBoxes(kRows);
        if (filterRows.isEmpty())
            return std::nullopt;
        const QRect first = filterRows.first().second;
        const int catalogueLines = editor.logCount(kCatalogue);
        editor.clickAt(addFiltersPoint(editor, first));
        if (!editor.waitForLogCount(kCatalogue, catalogueLines + 1, 10))
            return std::nullopt;
        editor.type(search, 60);
        std::optional<QRect> row;
        // The list narrows while the search is typed, so the newest catalogue line is read again
        // up to 40 times with a pause after each, about 10 seconds in all.
        for (int i = 0; i < 40 && !row; ++i, editor.settle(0.25))
            row = lastNamed(editor.lastLoggedBoxes(kCatalogue), catalogueName);
        if (!row)
            return std::nullopt;
        const int rows = editor.logCount(kRows);
        editor.clickAt(row->center());
        if (!editor.waitForLogCount(kRows, rows + 1, 15))
            return std::nullopt;
        editor.key(QStringLiteral("Escape"));   // the catalogue closes
        editor.settle(1.0);
        const int logged = editor.logCount(kToning);
        // Wheel clicks go to whatever lies under the pointer, so it is first put in the filter
        // rows' column, 60% down the window: y 640 for a frame at 40 that is 1000 high. Button 5
        // is the wheel turning down.
        editor.moveTo(QPoint(first.center().x(), frame.y() + frame.height() * 6 / 10));
        for (int i = 0; i < 25; ++i)
            editor.xdotool({QStringLiteral("click"), QStringLiteral("5")});
        // The result is not checked: after a timeout the latest logged boxes are still searched,
        // and the callers assert that the control was found.
        editor.waitForLogCount(kToning, logged + 1, 10);
        editor.settle(1.0);
        return lastNamed(editor.lastLoggedBoxes(kToning), control);
    }
    void finish()
    {
        editor.requestTermination();
        editor.waitForWindowCount(2);
        editor.waitForExit(15);
    }

    // Declared before the editor, so it is destroyed after it: the home directory outlives the
    // process object that uses it.
    rvtest::ScopedHome home;
    EditorProcess editor;
};

TEST_F(ToningOnScreen, BiColorTakesTheMossPair)
{
    const QRect frame = open();
    // A part well inside the picture, clear of the panel on the right. For a 1400x900 frame at 0,0
    // it starts at 210,270 and measures 420x360.
    const QRect canvas(frame.x() + frame.width() * 15 / 100, frame.y() + frame.height() * 30 / 100, frame.width() * 30 / 100,
                       frame.height() * 40 / 100);
    const auto presets = addFilter(QStringLiteral("bi-col"), QStringLiteral("Bi-Color"), QStringLiteral("Bi-Color/presets"), frame);
    editor.screenshot(QStringLiteral("toning-bicolor-added.png"));
    ASSERT_TRUE(presets) << editor.log().right(4000).toStdString();
    // Measured with the filter already added, so that the later difference comes from the preset
    // alone.
    const auto before = meanColour(QImage(editor.screenshot(QStringLiteral("toning-bicolor-before.png"))), canvas);

    const int menus = editor.logCount(kPresetRows);
    editor.clickAt(presets->center());
    ASSERT_TRUE(editor.waitForLogCount(kPresetRows, menus + 1, 10)) << editor.log().right(3000).toStdString();
    editor.screenshot(QStringLiteral("toning-bicolor-menu.png"));
    // The preset rows are logged under numbers, not titles; "10" is the row taken for Moss.
    const auto moss = lastNamed(editor.lastLoggedBoxes(kPresetRows), QStringLiteral("10"));
    ASSERT_TRUE(moss) << editor.log().right(3000).toStdString();
    const int renders = editor.logCount(kShown);
    editor.clickAt(moss->center());
    // Green minus blue is compared, not green alone, so a mere change of brightness doesn't count.
    // From 112/112 the difference has to grow from 0 to more than 8.
    const auto after = meanColour(editor.shotAfterRender(QStringLiteral("toning-bicolor-moss.png"), renders), canvas);
    // Moss is dark green over light yellow-green: the grey turns green.
    EXPECT_GT(after[1] - after[2], before[1] - before[2] + 8) << "before " << before[1] << "/" << before[2] << ", after "
                                                               << after[1] << "/" << after[2];
    finish();
}

TEST_F(ToningOnScreen, AClickInVignetteCentreModeMovesTheVignetteThere)
{
    const QRect frame = open(QStringLiteral("#909090"));
    const auto operation = addFilter(QStringLiteral("vign"), QStringLiteral("Vignette"), QStringLiteral("Vignette/operation"), frame);
    ASSERT_TRUE(operation) << editor.log().right(4000).toStdString();
    int renders = editor.logCount(kShown);
    editor.settle(2.0);
    const QImage centred(editor.screenshot(QStringLiteral("toning-vignette-centred.png")));

    editor.clickAt(operation->center());
    editor.settle(1.0);
    editor.screenshot(QStringLiteral("toning-vignette-mode.png"));
    // The picture fills the canvas left of the panel; a click near its top-left corner.
    const auto rows = editor.lastLoggedBoxes(kRows);
    ASSERT_FALSE(rows.isEmpty());
    // The filter rows' left edge stands for the panel's; 20 pixels less keeps clear of the border.
    const int canvasRight = rows.first().second.left() - 20;
    const QPoint target(frame.x() + (canvasRight - frame.x()) * 30 / 100, frame.y() + frame.height() * 35 / 100);
    // Counted anew right before the click, so that renders from entering the mode are not taken
    // for the click's.
    renders = editor.logCount(kShown);
    editor.clickAt(target);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("vignette centre clicked at"), 10)) << editor.log().right(3000).toStdString();
    const QImage moved = editor.shotAfterRender(QStringLiteral("toning-vignette-moved.png"), renders);
    // The light centre is where the click was: brighter there than at the opposite place.
    const QRect near(target.x() - 20, target.y() - 20, 40, 40);
    // The target reflected through the canvas centre. With the frame at 0,0, a height of 900 and
    // canvasRight 1000, the target 300,315 gives 700,585. A vignette still centred would light
    // both places alike, so a difference shows that it moved.
    const QPoint mirror(2 * ((frame.x() + canvasRight) / 2) - target.x(), 2 * (frame.y() + frame.height() / 2) - target.y());
    const QRect far(mirror.x() - 20, mirror.y() - 20, 40, 40);
    const double nearAfter = screenshots::meanBrightness(moved, near), farAfter = screenshots::meanBrightness(moved, far);
    EXPECT_GT(nearAfter, farAfter + 8) << "near the click " << nearAfter << ", opposite " << farAfter;
    (void)centred;
    finish();
}

TEST_F(ToningOnScreen, ATooSmallTextureIsRefusedAndThePreviousOneStays)
{
    const QRect frame = open();
    const QString paper = home.path() + QStringLiteral("/paper.png");
    const QString tiny = home.path() + QStringLiteral("/tiny.png");
    ASSERT_EQ(QProcess::execute(QStringLiteral("convert"), {QStringLiteral("-size"), QStringLiteral("200x150"),
                                                            QStringLiteral("plasma:"), paper}),
              0);
    ASSERT_EQ(QProcess::execute(QStringLiteral("convert"), {QStringLiteral("-size"), QStringLiteral("40x40"),
                                                            QStringLiteral("xc:#c03030"), tiny}),
              0);
    const auto choose = addFilter(QStringLiteral("textu"), QStringLiteral("Texture Overlay"), QStringLiteral("Texture/choose"), frame);
    ASSERT_TRUE(choose) << editor.log().right(4000).toStdString();
    // A failed ASSERT in here leaves only the lambda; the log checks after each call then stop the
    // test.
    auto pick = [&](const QString& path, const QString& shot) {
        const int panels = editor.logCount(QStringLiteral("texture file panel shown"));
        editor.clickAt(choose->center());
        ASSERT_TRUE(editor.waitForLogCount(QStringLiteral("texture file panel shown"), panels + 1, 10));
        editor.settle(1.0);
        editor.screenshot(shot);
        // Selects what the name field holds, so that the typed path replaces it.
        editor.key(QStringLiteral("ctrl+a"));
        editor.type(path, 60);
        editor.key(QStringLiteral("Return"));
        editor.settle(1.0);
    };
    pick(paper, QStringLiteral("toning-texture-panel.png"));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("texture chosen: paper.png"), 10)) << editor.log().right(3000).toStdString();
    editor.settle(2.0);
    editor.screenshot(QStringLiteral("toning-texture-paper.png"));

    pick(tiny, QStringLiteral("toning-texture-panel-again.png"));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("texture refused: tiny.png"), 10)) << editor.log().right(3000).toStdString();
    editor.settle(1.0);
    EXPECT_EQ(editor.visibleWindows().size(), 2) << "the alert is shown";
    editor.screenshot(QStringLiteral("toning-texture-refused.png"));
    editor.key(QStringLiteral("Return"));
    editor.settle(1.0);
    // The prefix carries no file name, so it counts every accepted texture: 1 is the paper, and 2
    // would mean the tiny one was taken too.
    EXPECT_EQ(editor.logCount(QStringLiteral("texture chosen: ")), 1) << "the previous texture stays";
    editor.screenshot(QStringLiteral("toning-texture-kept.png"));
    finish();
}

} // namespace
