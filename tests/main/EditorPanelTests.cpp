// The adjustment panel as a new user meets it: Lens > Lens Correction... slides the lens panel's own
// rows in above the filters; a slider takes arrow-key steps and reads out its formatted number;
// dragging Whites with Option held paints the clipped pixels; resting on a blend mode in a filter's
// menu previews it and closing the menu takes the preview back.
#include "EditorProcess.h"
#include "Screenshots.h"
#include "TestPaths.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <optional>

namespace {

// The cases here drive an editor process with real pointer and key input on an X display and learn
// what happened from two sources: the lines it logs and the screenshots taken of it. Logged boxes
// tell them where to click, and the brightness or red share of a screenshot tells them what was
// drawn. Most steps share one order: read a log count, act, then wait for that count plus one, so
// that a line from an earlier step cannot end the wait. The prefixes below must therefore match
// the editor's log text exactly.
const QString kShown = QStringLiteral("full preview shown");
const QString kCatalogue = QStringLiteral("catalogue rows: ");
const QString kControls = QStringLiteral("editor controls: ");
const QString kRows = QStringLiteral("filter rows: ");
const QString kNames = QStringLiteral("filter names: ");
const QString kMenuItems = QStringLiteral("filter menu items: ");
const QString kLensControls = QStringLiteral("lens slot controls: ");

// GoogleTest builds a new fixture for each case, so no case inherits the home folder, process or
// filters of another.
class EditorPanel : public testing::Test {
protected:
    void SetUp() override
    {
        // A skip raised in SetUp keeps the test body from running too.
        if (!hasDisplay())
            GTEST_SKIP() << "no display (the _X11 run has one)";
    }
    // Opens a photo made by ImageMagick from `spec`; the window's frame.
    QRect openPhoto(const QStringList& spec)
    {
        const QString photo = home.path() + QStringLiteral("/photo.jpg");
        // These checks are EXPECT because ASSERT needs a function that returns void. After a
        // failure the helper still goes on and returns a frame.
        EXPECT_EQ(QProcess::execute(QStringLiteral("convert"), spec + QStringList{photo}), 0);
        editor.start({photo}, QStringLiteral("xcb"), QStringLiteral("debug"));
        EXPECT_TRUE(editor.waitForLog(kShown, 60)) << editor.log().right(3000).toStdString();
        EXPECT_TRUE(editor.waitForWindowCount(1));
        editor.settle(1.5);
        // A first start shows the split compare; these cases judge the whole edited picture.
        EXPECT_TRUE(editor.turnCompareOff());
        return editor.windowGeometry(editor.visibleWindows().value(0));
    }
    // The newest box logged under `prefix` with `name`, waited for.
    std::optional<QRect> loggedBox(const QString& prefix, const QString& name, double seconds = 10)
    {
        // Four looks a second: the default of 10 seconds gives 40 tries. The first look comes
        // before any pause, so a box logged earlier is returned at once; callers that need a fresh
        // one wait for a new line first.
        for (int i = 0; i < seconds * 4; ++i) {
            if (auto box = lastNamed(editor.lastLoggedBoxes(prefix), name))
                return box;
            editor.settle(0.25);
        }
        return std::nullopt;
    }
    QPoint controlAt(const QString& name) const
    {
        // A name that was not logged gives the null point 0,0, so callers check isNull() before
        // they click.
        return editor.controlAt(name).value_or(QPoint());
    }
    // Adds a filter through the catalogue (typing `query`, clicking `name`) and scrolls the panel
    // to its slider `slider`; the slider's box.
    std::optional<QRect> addFilterAndFindSlider(const QString& query, const QString& name, const QString& slider,
                                                const QRect& frame)
    {
        const auto filterRows = editor.lastLoggedBoxes(kRows);
        if (filterRows.isEmpty())
            return std::nullopt;
        // The first filter row anchors two places: the button that opens the catalogue, and the
        // column where the wheel is turned further down.
        const QRect first = filterRows.first().second;
        const int catalogueLines = editor.logCount(kCatalogue);
        editor.clickAt(addFiltersPoint(editor, first));
        if (!editor.waitForLogCount(kCatalogue, catalogueLines + 1, 10))
            return std::nullopt;
        editor.type(query);
        const auto row = loggedBox(kCatalogue, name);
        if (!row)
            return std::nullopt;
        // Counted before the click, since the new row may be logged before the wait begins.
        const int rows = editor.logCount(kRows);
        editor.clickAt(row->center());
        if (!editor.waitForLogCount(kRows, rows + 1, 15))
            return std::nullopt;
        editor.settle(1.0);
        const int controls = editor.logCount(kControls);
        // The wheel acts on what lies under the pointer, so it is first put in the panel's column,
        // 60% down the window: 600 pixels down for a height of 1000.
        editor.moveTo(QPoint(first.center().x(), frame.y() + frame.height() * 6 / 10));
        // X button 5 is one wheel notch downwards.
        for (int i = 0; i < 25; ++i)
            editor.xdotool({QStringLiteral("click"), QStringLiteral("5")});
        // The list scrolls itself to the filter added and may already be at its end: then the wheel
        // moves nothing and logs no new places.
        editor.waitForLogCount(kControls, controls + 1, 3);
        // The newest place on screen, once the scroll has settled.
        for (int i = 0; i < 60; ++i) {
            // The pause comes before each look, so that a place logged in mid-scroll has time to
            // be replaced. 60 looks make about 15 seconds.
            editor.settle(0.25);
            // Controls are logged as filter/slider, here for example "Exposure/Exposure". The
            // whole box must lie in the window, as callers click near its lower edge.
            if (auto box = lastNamed(editor.lastLoggedBoxes(kControls), name + QLatin1Char('/') + slider);
                box && frame.contains(*box))
                return box;
        }
        return std::nullopt;
    }
    // `rendersBefore` has to be read before the input that causes the render; read later, it may
    // already include that render and the wait would ask for one too many. A timeout is recorded
    // as a failure, but the screenshot is still measured.
    double brightnessAfterRender(const QString& shot, int rendersBefore, const QRect& frame)
    {
        EXPECT_TRUE(editor.waitForLogCount(kShown, rendersBefore + 1, 30)) << shot.toStdString();
        editor.settle(1.0);
        return screenshots::canvasBrightness(QImage(editor.screenshot(shot)), frame);
    }
    // The results of these waits are not checked, so a slow exit does not fail a case.
    void quit()
    {
        editor.requestTermination();
        editor.waitForWindowCount(2);
        editor.waitForExit(15);
    }

    // Members are destroyed in reverse order, so the editor goes before the home folder that holds
    // its photo.
    rvtest::ScopedHome home;
    EditorProcess editor;
};

TEST_F(EditorPanel, LensCorrectionShowsTheLensPanelsOwnRowsInTheSlot)
{
    const QRect frame = openPhoto({QStringLiteral("-size"), QStringLiteral("1200x800"), QStringLiteral("xc:#606060")});
    const QPoint lensMenu = controlAt(QStringLiteral("menu title Lens"));
    ASSERT_FALSE(lensMenu.isNull()) << editor.log().right(3000).toStdString();
    editor.clickAt(lensMenu);
    // The item's place is asked for only after this line shows that the menu is open.
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("menu Lens holds Defringe|Lens Correction..."), 5));
    const int lines = editor.logCount(kLensControls);
    const QPoint item = controlAt(QStringLiteral("menu item Lens Correction..."));
    ASSERT_FALSE(item.isNull()) << editor.log().right(3000).toStdString();
    editor.clickAt(item);
    ASSERT_TRUE(editor.waitForLogCount(kLensControls, lines + 1, 10)) << editor.log().right(4000).toStdString();
    editor.settle(1.0);
    editor.screenshot(QStringLiteral("panel-lens-slot.png"));
    const auto title = loggedBox(kLensControls, QStringLiteral("title Lens Correction"));
    const auto distortion = loggedBox(kLensControls, QStringLiteral("Distortion"));
    ASSERT_TRUE(title) << editor.log().right(3000).toStdString();
    ASSERT_TRUE(distortion) << editor.log().right(3000).toStdString();
    EXPECT_TRUE(frame.contains(*title)) << "the lens panel's title is on screen";
    EXPECT_TRUE(frame.contains(*distortion)) << "its Distortion row is on screen, whole";
    // An absence cannot be waited for, so this reads the newest line directly, after the rows
    // above have been found in the log.
    EXPECT_FALSE(lastNamed(editor.lastLoggedBoxes(kLensControls), QStringLiteral("Exposure")))
        << "the develop rows are not what the slot shows";
    quit();
}

TEST_F(EditorPanel, ASliderStepsByKeyAndReadsOutItsNumber)
{
    const QRect frame = openPhoto({QStringLiteral("-size"), QStringLiteral("1200x800"), QStringLiteral("xc:#606060")});
    // Measured before the filter is added, as the baseline for the comparison at the end.
    const double plain = screenshots::canvasBrightness(QImage(editor.screenshot(QStringLiteral("panel-opened.png"))), frame);
    const auto slider = addFilterAndFindSlider(QStringLiteral("expo"), QStringLiteral("Exposure"), QStringLiteral("Exposure"), frame);
    editor.screenshot(QStringLiteral("panel-exposure-added.png"));
    ASSERT_TRUE(slider) << editor.log().right(4000).toStdString();

    // A click on the track gives the slider the keys. Shift takes ten steps (to the ends of the
    // range here), an arrow one stop.
    editor.clickAt(QPoint(slider->center().x(), slider->bottom() - 6));
    // Running to both ends makes the start value known wherever the click left the slider: ten
    // steps up from -3.00 would be +7.00 but stop at +3.00, and one arrow back reads +2.00.
    editor.key(QStringLiteral("shift+Left"));
    EXPECT_TRUE(editor.waitForLog(QStringLiteral("slider Exposure reads -3.00"), 5));
    editor.key(QStringLiteral("shift+Right"));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("slider Exposure reads +3.00"), 5))
        << editor.log().split(QLatin1Char('\n')).filter(QStringLiteral("slider ")).join(QLatin1Char('\n')).right(2000).toStdString();
    int renders = editor.logCount(kShown);
    editor.key(QStringLiteral("Left"));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("slider Exposure reads +2.00"), 5));
    const double brighter = brightnessAfterRender(QStringLiteral("panel-exposure-keys.png"), renders, frame);
    EXPECT_GT(brighter, plain + 30) << "plain " << plain << ", two stops up " << brighter;

    quit();
}

TEST_F(EditorPanel, ABlendModeIsPreviewedOnHover)
{
    const QRect frame = openPhoto({QStringLiteral("-size"), QStringLiteral("1200x800"), QStringLiteral("xc:#606060")});
    const auto slider = addFilterAndFindSlider(QStringLiteral("expo"), QStringLiteral("Exposure"), QStringLiteral("Exposure"), frame);
    ASSERT_TRUE(slider) << editor.log().right(4000).toStdString();
    // Six pixels above the box's bottom edge lies the track. Its centre is 0 on a range of -3 to
    // +3, so one arrow step gives one stop up.
    editor.clickAt(QPoint(slider->center().x(), slider->bottom() - 6));
    int renders = editor.logCount(kShown);
    // One stop: a difference from the photo below stays short of white.
    editor.key(QStringLiteral("Right"));
    const double brighter = brightnessAfterRender(QStringLiteral("panel-blend-before.png"), renders, frame);

    // The filter's menu from its name; resting on Difference shows it at once.
    const auto name = loggedBox(kNames, QStringLiteral("Exposure"));
    ASSERT_TRUE(name);
    int menus = editor.logCount(kMenuItems);
    editor.clickAt(name->center());
    ASSERT_TRUE(editor.waitForLogCount(kMenuItems, menus + 1, 5)) << editor.log().right(3000).toStdString();
    const auto blend = loggedBox(kMenuItems, QStringLiteral("Blend"));
    ASSERT_TRUE(blend);
    // The submenu logs under the same prefix as the menu, so the count is read again before Blend
    // is hovered.
    menus = editor.logCount(kMenuItems);
    editor.moveTo(blend->center(), 0.8);
    ASSERT_TRUE(editor.waitForLogCount(kMenuItems, menus + 1, 5)) << editor.log().right(3000).toStdString();
    const auto difference = loggedBox(kMenuItems, QStringLiteral("Difference"));
    ASSERT_TRUE(difference) << editor.log().right(2000).toStdString();
    // Leaves Blend sideways at its own height, so that the pointer does not pass over neighbouring
    // rows on its way to Difference.
    editor.moveTo(QPoint(blend->right() + 10, blend->center().y()), 0.2);
    // Read after the pointer has entered the submenu, so that renders already logged by then do
    // not count as the preview of Difference.
    renders = editor.logCount(kShown);
    editor.moveTo(difference->center(), 0.3);
    const double previewed = brightnessAfterRender(QStringLiteral("panel-blend-hover.png"), renders, frame);
    // Difference keeps only the gap between the two pictures: a grey of 96 lifted to 130 would
    // come out near 34, much darker than the lifted one.
    EXPECT_LT(previewed, brighter - 15) << "one stop up " << brighter << ", as a difference " << previewed;

    // Closing without a choice takes the preview back.
    renders = editor.logCount(kShown);
    // Two menus are open, the submenu and the filter's own, hence two Escapes.
    editor.key(QStringLiteral("Escape"));
    editor.key(QStringLiteral("Escape"));
    const double back = brightnessAfterRender(QStringLiteral("panel-blend-closed.png"), renders, frame);
    // The tolerance of 12 is smaller than the drop of 15 asked for above, so a preview that stayed
    // on would fail here.
    EXPECT_NEAR(back, brighter, 12);
    quit();
}

TEST_F(EditorPanel, DraggingWhitesWithOptionShowsTheClippedPixels)
{
    // A gradient has pixels close to white for Whites to push into clipping; the flat grey of the
    // other cases has none.
    const QRect frame = openPhoto({QStringLiteral("-size"), QStringLiteral("1200x800"), QStringLiteral("gradient:white-black")});
    const auto slider = addFilterAndFindSlider(QStringLiteral("highl"), QStringLiteral("Highlights / Shadows"),
                                               QStringLiteral("Whites"), frame);
    editor.screenshot(QStringLiteral("panel-highlights-added.png"));
    ASSERT_TRUE(slider) << editor.log().right(4000).toStdString();
    // Only the inner part of the window is counted: for 1600x1000 it is 800x750, starting 160
    // right and 125 down.
    const QRect canvas(frame.x() + frame.width() / 10, frame.y() + frame.height() / 8, frame.width() / 2, frame.height() * 3 / 4);
    const auto redShare = [&](const QString& shot) {
        return screenshots::shareOf(QImage(editor.screenshot(shot)).copy(canvas), screenshots::isRed);
    };
    const double before = redShare(QStringLiteral("panel-clipping-before.png"));

    const QPoint start(slider->center().x(), slider->bottom() - 6);
    editor.moveTo(start);
    // Option is Alt on X. It goes down before the mouse button and stays down until the keyup
    // below.
    editor.xdotool({QStringLiteral("keydown"), QStringLiteral("alt")});
    editor.settle(0.3);
    int renders = editor.logCount(kShown);
    editor.xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    // Several small moves make a drag of it. With a slider 240 pixels wide they go 15, 30 and so
    // on up to 90 pixels right of the centre, still on the track.
    for (int step = 1; step <= 6; ++step)
        editor.moveTo(start + QPoint(slider->width() * step / 16, 0));
    // An ASSERT here would leave the test with the button and Alt still pressed on the display, so
    // a timeout is only recorded.
    EXPECT_TRUE(editor.waitForLogCount(kShown, renders + 1, 20));
    editor.settle(1.5);
    const double dragging = redShare(QStringLiteral("panel-clipping-dragging.png"));
    editor.xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    editor.xdotool({QStringLiteral("keyup"), QStringLiteral("alt")});
    renders = editor.logCount(kShown);
    EXPECT_TRUE(editor.waitForLogCount(kShown, renders + 1, 20));
    editor.settle(1.5);
    const double released = redShare(QStringLiteral("panel-clipping-released.png"));
    EXPECT_GT(dragging, before + 0.05) << "before " << before << ", while dragging " << dragging;
    // Relative to the share seen while dragging: if that was 0.20, less than 0.05 may remain after
    // the release.
    EXPECT_LT(released, dragging / 4) << "while dragging " << dragging << ", released " << released;
    quit();
}

} // namespace
