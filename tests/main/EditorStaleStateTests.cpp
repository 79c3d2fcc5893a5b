// Panel and canvas state that must follow the running editor, tried on an X display as a user meets
// it: the Filters Amount footer and a filter added right after opening, the tabs of Black & White,
// the one menu of a right click on a layer row; the unedited picture of quick compare after a zoom
// (also in clone and stamp); the space bar's hand after a click in the panel.
#include "EditorProcess.h"
#include "Screenshots.h"
#include "TestPaths.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace screenshots;

const QString kRows = QStringLiteral("filter rows: ");
const QString kControls = QStringLiteral("editor controls: ");
const QString kZoom = QStringLiteral("zoom label: Zoom: ");

bool near(QRgb p, int r, int g, int b, int tolerance)
{
    return std::abs(qRed(p) - r) < tolerance && std::abs(qGreen(p) - g) < tolerance && std::abs(qBlue(p) - b) < tolerance;
}
// The panel's amber (the track of the Filters Amount slider).
bool isAmber(QRgb p) { return near(p, 0xfd, 0xb8, 0x41, 20); }
// The ends of the Reds and Blues tracks of Black & White.
bool isTrackRed(QRgb p) { return qRed(p) > 200 && qGreen(p) < 90 && qBlue(p) < 90; }
bool isTrackBlue(QRgb p) { return qBlue(p) > 200 && qRed(p) < 90 && qGreen(p) < 130; }

// The share of `match` in `box` of `shot`.
template <class Match>
double shareIn(const QImage& shot, const QRect& box, Match match)
{
    return shareOf(shot.copy(box), match);
}

QString describe(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

class EditorStaleState : public EditorOnScreenTest {
protected:
    // The last logged box `name` under `prefix` that lies inside the window, waited for.
    std::optional<QRect> shownBox(const QString& prefix, const QString& name, double seconds = 10)
    {
        std::optional<QRect> box;
        const QRect frame = editor.mainFrame();
        editor.waitUntil([&] { return (box = lastNamed(editor.lastLoggedBoxes(prefix), name)) && frame.contains(*box); },
                         seconds);
        return box && frame.contains(*box) ? box : std::nullopt;
    }
    // The scale the zoom label last showed, as a factor.
    double loggedZoom() const { return editor.lastLoggedLine(kZoom).section(QLatin1Char('%'), 0, 0).toDouble() / 100.0; }
    // The red square of the picture on the canvas, in a screenshot named `name`.
    QRect redSquare(const QString& name)
    {
        const QImage shot(editor.screenshot(name));
        // Left of the panel, above the looks strip (whose thumbnails show the square too).
        const QRect canvas = editor.leftOfPanel().adjusted(0, 0, 0, -120);
        return boxOf(shot.copy(canvas), isRed).translated(canvas.topLeft());
    }
    // A grey photo with a red square of 300 pixels, opened on screen; the square's box.
    QRect openSquarePhoto()
    {
        const QString photo = home.path() + QStringLiteral("/square.png");
        if (!writePhoto(photo, {QStringLiteral("xc:#707070"), QStringLiteral("-fill"), QStringLiteral("#d02020"),
                                QStringLiteral("-draw"), QStringLiteral("rectangle 150,150 449,449")}))
            return {};
        if (!editor.openOnScreen({photo}))
            return {};
        return redSquare(QStringLiteral("stale-square-opened.png"));
    }
    void wheel(QPoint at, int notches)
    {
        editor.moveTo(at, 0.3);
        for (int i = 0; i < notches; ++i) {
            editor.xdotool({QStringLiteral("click"), QStringLiteral("4")});
            editor.settle(0.15);
        }
    }
};

// Single-view mode, as a user who chose it before keeps it: the panel shows every filter
// collapsed, so the footer and the list's end are in view from the start.
void rememberSingleViewMode()
{
    const QString folder = qEnvironmentVariable("RV_CONTAINER_ROOT") + QStringLiteral("/group.com.corvane.varion");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile panels(folder + QStringLiteral("/panels.plist"));
    ASSERT_TRUE(panels.open(QIODevice::WriteOnly));
    panels.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>kRVSingleViewModeKey</key>
	<true/>
</dict>
</plist>
)");
}

TEST_F(EditorStaleState, TheFilterPanelFollowsOpeningAddingTabsAndTheLayerRowsMenu)
{
    rememberSingleViewMode();
    const QString photo = home.path() + QStringLiteral("/grey.jpg");
    ASSERT_TRUE(writeFlatPhoto(photo));
    ASSERT_TRUE(editor.openOnScreen({photo})) << editor.log().toStdString();

    // Right after opening the Filters Amount slider shows below the last filter (the list
    // scrolled to its end, where the small window leaves it under the Save as Look row).
    const auto rows = editor.lastLoggedBoxes(kRows);
    ASSERT_FALSE(rows.isEmpty()) << editor.log().toStdString();
    const QRect last = rows.last().second;
    const QString footerLine = QStringLiteral("eventFilter: footer: Filters Amount");
    const int footerLines = editor.logCount(footerLine);
    editor.moveTo(last.center(), 0.3);
    for (int i = 0; i < 3; ++i)
        editor.xdotool({QStringLiteral("click"), QStringLiteral("5")});
    editor.waitForLogCount(footerLine, footerLines + 1, 3);
    editor.settle(0.5);
    const QImage opened(editor.screenshot(QStringLiteral("stale-footer-opened.png")));
    const auto footer = lastNamed(editor.lastLoggedBoxes(QStringLiteral("eventFilter: footer: ")), QStringLiteral("Filters Amount"));
    ASSERT_TRUE(footer) << editor.log().right(3000).toStdString();
    EXPECT_GT(shareIn(opened, *footer, isAmber), 0.01)
        << "no Filters Amount slider at " << describe(*footer).toStdString() << ", rows " << editor.lastLoggedLine(kRows).toStdString();

    // A filter added at once is the one open and in view: its sliders show.
    ASSERT_TRUE(editor.addFilter(QStringLiteral("black"), QStringLiteral("Black & White"))) << editor.log().toStdString();
    const auto reds = shownBox(kControls, QStringLiteral("Black & White/Reds"));
    const QImage added(editor.screenshot(QStringLiteral("stale-filter-added.png")));
    ASSERT_TRUE(reds) << "the new filter's sliders are not in view: " << editor.lastLoggedLine(kControls).toStdString();
    EXPECT_GT(shareIn(added, *reds, isTrackRed), 0.003) << "no Reds track at " << describe(*reds).toStdString();

    // Cool shows the cool channels alone, Warm the warm ones alone.
    const auto warm = shownBox(kControls, QStringLiteral("Black & White/segment Warm"));
    const auto cool = shownBox(kControls, QStringLiteral("Black & White/segment Cool"));
    const auto amount = shownBox(kControls, QStringLiteral("Black & White/Amount"));
    ASSERT_TRUE(warm && cool && amount) << editor.lastLoggedLine(kControls).toStdString();
    const QRect channels(QPoint(warm->left(), warm->bottom() + 3), QPoint(cool->right(), amount->top() - 3));
    editor.clickAt(cool->center(), {}, 1.0);
    const QImage coolShot(editor.screenshot(QStringLiteral("stale-tab-cool.png")));
    EXPECT_LT(shareIn(coolShot, channels, isTrackRed), 0.0005) << "the Reds slider is still under the cool ones";
    EXPECT_GT(shareIn(coolShot, channels, isTrackBlue), 0.003) << "no Blues slider";
    editor.clickAt(warm->center(), {}, 1.0);
    const QImage warmShot(editor.screenshot(QStringLiteral("stale-tab-warm.png")));
    EXPECT_GT(shareIn(warmShot, channels, isTrackRed), 0.003) << "no Reds slider";
    EXPECT_LT(shareIn(warmShot, channels, isTrackBlue), 0.0005) << "the Blues slider is still under the warm ones";

    // A right click on the layer's row opens its menu and nothing else.
    const auto layerRow = editor.waitForBox(QStringLiteral("layer rows: "), QStringLiteral("Image"));
    ASSERT_TRUE(layerRow) << editor.log().right(3000).toStdString();
    editor.moveTo(layerRow->center(), 0.3);
    editor.xdotool({QStringLiteral("click"), QStringLiteral("3")});
    editor.settle(1.0);
    editor.screenshot(QStringLiteral("stale-layer-menu.png"));
    EXPECT_EQ(editor.visibleWindows().size(), 2) << "the window and one menu";
    editor.key(QStringLiteral("Escape"), 0.8);
    EXPECT_TRUE(editor.waitForWindowCount(1, 5)) << "the menu closes";
}

TEST_F(EditorStaleState, QuickCompareShowsTheUneditedPictureAtTheZoomOfTheMoment)
{
    const QRect square = openSquarePhoto();
    ASSERT_FALSE(square.isEmpty()) << editor.log().toStdString();
    // A click gives the window the keyboard (and zooms in); Ctrl+0 fits the picture again.
    editor.clickAt(square.center(), {}, 0.8);
    editor.key(QStringLiteral("ctrl+0"), 1.5);
    const double fitted = loggedZoom();
    // A look turns the edited picture grey: red is the unedited one.
    const int looks = editor.logCount(QStringLiteral("installed with"));
    editor.clickAt(editor.lookPoint(0), {}, 0.8);
    ASSERT_TRUE(editor.waitForLogCount(QStringLiteral("installed with"), looks + 1, 10));
    editor.settle(1.5);
    ASSERT_TRUE(redSquare(QStringLiteral("stale-compare-edited.png")).isEmpty()) << "the look leaves no red";

    // Held, quick compare shows the red square; zoomed while held, it shows it at the new zoom.
    editor.moveTo(square.center(), 0.3);
    editor.xdotool({QStringLiteral("keydown"), QStringLiteral("backslash")});
    editor.settle(0.6);
    const QRect held = redSquare(QStringLiteral("stale-compare-held.png"));
    EXPECT_NEAR(held.width(), square.width(), 3) << describe(held).toStdString();
    wheel(square.center(), 3);
    editor.settle(1.5);
    const QRect zoomedHeld = redSquare(QStringLiteral("stale-compare-held-zoomed.png"));
    editor.xdotool({QStringLiteral("keyup"), QStringLiteral("backslash")});
    editor.settle(1.0);
    const double zoomed = loggedZoom();
    ASSERT_GT(zoomed, fitted * 1.5) << editor.lastLoggedLine(kZoom).toStdString();
    EXPECT_NEAR(zoomedHeld.width(), square.width() * zoomed / fitted, square.width() * zoomed / fitted * 0.04)
        << "held at " << zoomed * 100 << "%: " << describe(zoomedHeld).toStdString();
    EXPECT_TRUE(redSquare(QStringLiteral("stale-compare-released.png")).isEmpty()) << "released, the edit again";

    // Clone and stamp paints on a copy of its own: zoomed there, quick compare follows as well.
    editor.key(QStringLiteral("ctrl+j"), 0.5);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("from mode 2 to mode 3 ended"), 15)) << editor.log().toStdString();
    editor.settle(1.0);
    wheel(square.center(), 2);
    editor.settle(2.0);
    const double cloneZoom = loggedZoom();
    ASSERT_GT(cloneZoom, zoomed * 1.2) << editor.lastLoggedLine(kZoom).toStdString();
    editor.xdotool({QStringLiteral("keydown"), QStringLiteral("backslash")});
    // The copy renders the region at the new zoom first: a busy machine takes a while.
    QRect cloneHeld;
    const double cloneWidth = square.width() * cloneZoom / fitted;
    editor.waitUntil([&] {
        cloneHeld = redSquare(QStringLiteral("stale-compare-clone-held.png"));
        return std::abs(cloneHeld.width() - cloneWidth) <= cloneWidth * 0.04;
    }, 8);
    editor.xdotool({QStringLiteral("keyup"), QStringLiteral("backslash")});
    editor.settle(0.5);
    EXPECT_NEAR(cloneHeld.width(), square.width() * cloneZoom / fitted, square.width() * cloneZoom / fitted * 0.04)
        << "held at " << cloneZoom * 100 << "% in clone and stamp: " << describe(cloneHeld).toStdString();
}

TEST_F(EditorStaleState, TheSpaceBarLendsTheHandAfterAClickInThePanel)
{
    const QRect square = openSquarePhoto();
    ASSERT_FALSE(square.isEmpty()) << editor.log().toStdString();
    // A click zooms the picture in, so that it can be moved; B takes the brush.
    editor.clickAt(square.center(), {}, 1.0);
    editor.key(QStringLiteral("b"), 0.5);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("from mode 2 to mode 1 ended"), 15)) << editor.log().toStdString();
    editor.settle(1.0);
    // A click in the panel, on the Exposure slider where it stands: the panel has the keys now.
    const auto exposure = shownBox(kControls, QStringLiteral("Exposure/Exposure"));
    ASSERT_TRUE(exposure) << editor.lastLoggedLine(kControls).toStdString();
    editor.clickAt(QPoint(exposure->center().x(), exposure->bottom() - 8), {}, 0.8);
    const QRect before = redSquare(QStringLiteral("stale-space-before.png"));
    ASSERT_FALSE(before.isEmpty());

    // Back over the picture, the space bar held: a drag moves the picture instead of painting. The
    // picture has room to go left and up; the square's right and bottom edges stay in view.
    const QPoint from = before.center(), by(-120, -70);
    editor.moveTo(from, 0.5);
    editor.xdotool({QStringLiteral("keydown"), QStringLiteral("space")});
    editor.settle(0.3);
    editor.handDrag(from, from + by, 12);
    editor.xdotool({QStringLiteral("keyup"), QStringLiteral("space")});
    editor.settle(1.5);
    const QRect after = redSquare(QStringLiteral("stale-space-moved.png"));
    EXPECT_NEAR(after.right() - before.right(), by.x(), 6) << describe(before).toStdString() << " -> " << describe(after).toStdString();
    EXPECT_NEAR(after.bottom() - before.bottom(), by.y(), 6) << describe(before).toStdString() << " -> " << describe(after).toStdString();
}

} // namespace
