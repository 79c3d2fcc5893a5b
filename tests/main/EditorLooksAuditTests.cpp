// Looks, their thumbnails and workspaces as a user meets them on screen: the toned built-in looks
// on the canvas and in their cells, thumbnails of a layer whose mask hides everything, a look made
// from an edit with a LUT applied to a second photo, and the workspace selector's menu.
#include "EditorProcess.h"
#include "Screenshots.h"
#include "TestPaths.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

namespace {

const QString kThumbnails = QStringLiteral("look thumbnails:");
const QString kShown = QStringLiteral("full preview shown");

// What a part of a picture shows, in 8-bit units.
struct Tone {
    double warmth = 0;   // mean red minus blue
    double chroma = 0;   // mean spread of the three channels
    double oneTint = 0;  // 1 when red leads blue in every pixel, or trails it in every pixel
};

Tone toneOf(const QImage& shot, const QRect& box)
{
    Tone t;
    double lead = 0;
    int n = 0;
    const QRect inside = box.intersected(shot.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb p = shot.pixel(x, y);
            const int r = qRed(p), g = qGreen(p), b = qBlue(p);
            t.warmth += r - b;
            t.chroma += std::max({r, g, b}) - std::min({r, g, b});
            lead += r - b > 1 ? 1 : (r - b < -1 ? -1 : 0);
            ++n;
        }
    if (n) {
        t.warmth /= n;
        t.chroma /= n;
        t.oneTint = std::abs(lead / n);
    }
    return t;
}

std::string describe(const Tone& t)
{
    return "warmth " + std::to_string(t.warmth) + ", chroma " + std::to_string(t.chroma) + ", one tint " + std::to_string(t.oneTint);
}

// A tone over a mono picture: a little colour, all of one tint.
bool tonedWarm(const Tone& t) { return t.chroma > 4 && t.chroma < 45 && t.oneTint > 0.9 && t.warmth > 4; }
bool tonedCool(const Tone& t) { return t.chroma > 3 && t.chroma < 45 && t.oneTint > 0.9 && t.warmth < -3; }

// A table that turns every colour into its opposite.
void writeInvertingCube(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("TITLE \"invert\"\nLUT_3D_SIZE 2\n");
    for (int b = 0; b < 2; ++b)
        for (int g = 0; g < 2; ++g)
            for (int r = 0; r < 2; ++r)
                f.write(QStringLiteral("%1 %2 %3\n").arg(1 - r).arg(1 - g).arg(1 - b).toLatin1());
}

QColor averageOf(const QImage& shot, const QRect& box)
{
    double r = 0, g = 0, b = 0;
    int n = 0;
    const QRect inside = box.intersected(shot.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb p = shot.pixel(x, y);
            r += qRed(p);
            g += qGreen(p);
            b += qBlue(p);
            ++n;
        }
    return n ? QColor(int(r / n), int(g / n), int(b / n)) : QColor();
}

// The thumbnail of a cell of the strip, inside its frame, from the cell's centre.
QRect pictureAround(QPoint c) { return QRect(c.x() - 60, c.y() - 22, 120, 36); }

class LooksAuditOnScreen : public MeadowOnScreenTest {
protected:
    // The thumbnail of the strip's cell `index`, inside its frame.
    QRect cellPicture(int index) { return pictureAround(editor.lookPoint(index)); }
    // Clicks a look of the strip and waits for it on the canvas; the screenshot then.
    QImage applyLook(int index, const QString& name, const QString& shot)
    {
        const int renders = editor.logCount(kShown);
        editor.clickAt(editor.lookPoint(index), {}, 0.5);
        EXPECT_TRUE(editor.waitForLog(QStringLiteral("look \"%1\" installed").arg(name), 10)) << editor.log().right(3000).toStdString();
        return editor.shotAfterRender(shot, renders, 1.5);
    }
};

// The toned looks of the built-in Black & White group show their tone, on the canvas and in their
// cells; the mono looks none.
TEST_F(LooksAuditOnScreen, TheTonedBuiltInLooksShowTheirToneInTheirCellsAndOnTheCanvas)
{
    ASSERT_TRUE(editor.openOnScreen({photo}, {kThumbnails})) << editor.log().toStdString();
    ASSERT_TRUE(editor.turnCompareOff());
    editor.settle(3);
    const QImage strip(editor.screenshot(QStringLiteral("audit-toned-cells.png")));
    ASSERT_FALSE(strip.isNull());
    ASSERT_TRUE(editor.log().contains(QStringLiteral("look group 4 shown with 4 looks"))) << "Black & White comes first";
    EXPECT_LT(toneOf(strip, cellPicture(0)).chroma, 4) << "Classic Mono: " << describe(toneOf(strip, cellPicture(0)));
    EXPECT_TRUE(tonedWarm(toneOf(strip, cellPicture(2)))) << "Sepia: " << describe(toneOf(strip, cellPicture(2)));
    EXPECT_TRUE(tonedCool(toneOf(strip, cellPicture(3)))) << "Silver Tone: " << describe(toneOf(strip, cellPicture(3)));

    const QRect canvas = editor.canvasArea();
    const Tone plain = toneOf(strip, canvas);
    const Tone sepia = toneOf(applyLook(2, QStringLiteral("Sepia"), QStringLiteral("audit-toned-sepia.png")), canvas);
    EXPECT_TRUE(tonedWarm(sepia)) << describe(sepia) << " (photo: " << describe(plain) << ")";
    const Tone silver = toneOf(applyLook(3, QStringLiteral("Silver Tone"), QStringLiteral("audit-toned-silver.png")), canvas);
    EXPECT_TRUE(tonedCool(silver)) << describe(silver);
    const Tone mono = toneOf(applyLook(0, QStringLiteral("Classic Mono"), QStringLiteral("audit-toned-mono.png")), canvas);
    EXPECT_LT(mono.chroma, 4) << describe(mono);
    editor.terminate(3);
}

// A red layer over a blue photo, its mask inverted with the mask brush so that it hides the layer
// everywhere: the canvas shows the blue photo, and the looks' cells still show each look on the
// red layer over the whole picture (a mono look grey, not the blue photo).
TEST_F(LooksAuditOnScreen, ThumbnailsShowTheLooksWhateverTheLayersMaskHides)
{
    ASSERT_TRUE(openBlueWithRedLayer(editor, home.path())) << editor.log().right(3000).toStdString();
    ASSERT_TRUE(editor.enterMode(editor.canvasArea().center(), QStringLiteral("b"), 1)) << editor.log().right(3000).toStdString();
    const auto redRow = lastNamed(editor.lastLoggedBoxes(QStringLiteral("layer rows: ")), QStringLiteral("red.png"));
    ASSERT_TRUE(redRow) << editor.log().right(3000).toStdString();
    editor.clickAt(QPoint(redRow->left() + 37, redRow->center().y()), {}, 1.5);
    const int thumbnails = editor.logCount(kThumbnails);
    editor.key(QStringLiteral("ctrl+i"), 1.5);
    const QString backToHand = QStringLiteral("from mode 1 to mode 2 ended");
    editor.key(QStringLiteral("Escape"), 1);
    ASSERT_TRUE(editor.waitForLog(backToHand, 10)) << editor.log().right(3000).toStdString();
    ASSERT_TRUE(editor.waitForLogCount(kThumbnails, thumbnails + 1, 20)) << editor.log().right(3000).toStdString();
    editor.settle(3);
    const QImage shot(editor.screenshot(QStringLiteral("audit-masked-cells.png")));
    const Tone canvas = toneOf(shot, editor.canvasArea());
    EXPECT_LT(canvas.warmth, -60) << "the canvas shows the blue photo: " << describe(canvas);
    for (int cell : {0, 1}) {
        const Tone mono = toneOf(shot, cellPicture(cell));
        EXPECT_LT(mono.chroma, 4) << "cell " << cell << " (a mono look of the red layer): " << describe(mono);
    }
    const Tone sepia = toneOf(shot, cellPicture(2));
    EXPECT_TRUE(tonedWarm(sepia)) << "Sepia: " << describe(sepia);
    editor.terminate(3);
}

// A look saved from an edit with a LUT, applied to a second photo in a later session (the LUT file
// gone meanwhile), shows the first photo's pixels on the canvas and in its cell.
TEST_F(LooksAuditOnScreen, ALookWithALutGivesASecondPhotoTheFirstPhotosPixels)
{
    const QString second = home.path() + QStringLiteral("/meadow-again.jpg");
    ASSERT_TRUE(QFile::copy(photo, second));
    const QString lut = home.path() + QStringLiteral("/invert.cube");
    writeInvertingCube(lut);

    ASSERT_TRUE(editor.openOnScreen({photo}, {kThumbnails})) << editor.log().toStdString();
    ASSERT_TRUE(editor.turnCompareOff());
    ASSERT_TRUE(editor.addFilter(QStringLiteral("lut"), QStringLiteral("LUT Mapping"))) << editor.log().right(3000).toStdString();
    // The catalogue closes as it opened, and the photo takes its place again.
    const auto filterRows = editor.lastLoggedBoxes(QStringLiteral("filter rows: "));
    ASSERT_FALSE(filterRows.isEmpty());
    editor.clickAt(addFiltersPoint(editor, filterRows.first().second), {}, 1.5);
    // The editor's button, scrolled into view, and its "Load Custom LUT File..." item.
    const auto buttons = editor.scrollToControls(QStringLiteral("lut editor: "), QStringLiteral("button"), 25);
    ASSERT_FALSE(buttons.isEmpty()) << editor.log().right(3000).toStdString();
    const int menus = editor.logCount(QStringLiteral("lut menu: "));
    editor.clickAt(buttons.last().second.center());
    ASSERT_TRUE(editor.waitForLogCount(QStringLiteral("lut menu: "), menus + 1, 10));
    const auto load = lastNamed(editor.lastLoggedBoxes(QStringLiteral("lut menu: ")), QStringLiteral("Load Custom LUT File..."));
    ASSERT_TRUE(load);
    const int panels = editor.logCount(QStringLiteral("lut open panel: "));
    editor.clickAt(load->center());
    ASSERT_TRUE(editor.waitForLogCount(QStringLiteral("lut open panel: "), panels + 1, 10));
    const auto field = lastNamed(editor.lastLoggedBoxes(QStringLiteral("lut open panel: ")), QStringLiteral("file name"));
    ASSERT_TRUE(field);
    int renders = editor.logCount(kShown);
    editor.clickAt(field->center());
    editor.key(QStringLiteral("ctrl+a"));
    editor.type(lut, 8, 0.3);
    editor.key(QStringLiteral("Return"), 0.5);
    const QImage edited = editor.shotAfterRender(QStringLiteral("audit-lut-edited.png"), renders, 2);
    const QRect canvas = editor.canvasArea();

    // Saved as a look from the panel's footer.
    const auto save = editor.waitForBox(QStringLiteral("save-as-look footer: "), QStringLiteral("saveButton"));
    ASSERT_TRUE(save) << editor.log().right(3000).toStdString();
    editor.clickAt(save->center(), {}, 1.5);
    editor.key(QStringLiteral("ctrl+a"));
    editor.type(QStringLiteral("Turned Over"));
    editor.key(QStringLiteral("Return"), 1.5);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("look \"Turned Over\" saved"), 10)) << editor.log().right(3000).toStdString();
    editor.terminate(3);
    ASSERT_TRUE(QFile::remove(lut));

    // The second photo in a new session: the user's own looks are shown, as last time.
    EditorProcess later;
    ASSERT_TRUE(later.openOnScreen({second}, {kThumbnails})) << later.log().toStdString();
    ASSERT_TRUE(later.log().contains(QStringLiteral("look group 2 shown with 1 looks"))) << later.log().right(3000).toStdString();
    ASSERT_TRUE(later.turnCompareOff());
    later.settle(3);
    const QImage before(later.screenshot(QStringLiteral("audit-lut-look-cell.png")));
    renders = later.logCount(kShown);
    later.clickAt(later.lookPoint(0), {}, 0.5);
    ASSERT_TRUE(later.waitForLog(QStringLiteral("look \"Turned Over\" installed"), 10)) << later.log().right(3000).toStdString();
    const QImage applied = later.shotAfterRender(QStringLiteral("audit-lut-look-applied.png"), renders, 2);
    ASSERT_EQ(later.canvasArea(), canvas) << "the window where it was";
    for (int band = 0; band < 3; ++band) {
        const QRect part(canvas.x(), canvas.y() + canvas.height() * band / 3 + 10, canvas.width(), 40);
        const QColor a = averageOf(edited, part), b = averageOf(applied, part), plain = averageOf(before, part);
        EXPECT_LE(std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()), 6)
            << "band " << band << ": edited " << a.name().toStdString() << ", look " << b.name().toStdString();
        EXPECT_GT(std::abs(b.red() - plain.red()) + std::abs(b.green() - plain.green()) + std::abs(b.blue() - plain.blue()), 90)
            << "band " << band << ": the LUT turned the photo over: " << plain.name().toStdString() << " became " << b.name().toStdString();
    }
    // The look's cell shows the photo turned over too.
    const QRect cellBox = pictureAround(later.lookPoint(0));
    const QColor cellTop = averageOf(before, QRect(cellBox.x(), cellBox.y(), cellBox.width(), 10));
    const QColor photoTop = averageOf(before, QRect(canvas.x(), canvas.y(), canvas.width(), 10));
    EXPECT_GT(cellTop.red() - cellTop.blue(), 40) << "cell " << cellTop.name().toStdString() << ", photo " << photoTop.name().toStdString();
    later.terminate(3);
}

// The workspace selector names the active layer's workspace, follows it when a filter is added by
// other means, lists "CURRENT WORKSPACE" above its commands, saves the layer's filters as a user
// workspace, and a user workspace's row offers a delete button under the pointer that asks first.
TEST_F(LooksAuditOnScreen, TheWorkspaceSelectorFollowsTheLayerAndAUserWorkspaceIsDeletedFromItsRow)
{
    const QString shown = QStringLiteral("workspace shown: ");
    ASSERT_TRUE(editor.openOnScreen({photo}, {kThumbnails})) << editor.log().toStdString();
    ASSERT_TRUE(editor.waitForLog(shown + QStringLiteral("\"Default Workspace\" (default)"), 10)) << editor.log().right(3000).toStdString();
    const auto button = editor.waitForBox(QStringLiteral("workspace selector: "), QStringLiteral("workspaceButton"));
    ASSERT_TRUE(button) << editor.log().right(3000).toStdString();
    const QString menuLine = QStringLiteral("workspace menu: ");
    auto openMenu = [&](const QString& shot) {
        const int menus = editor.logCount(menuLine);
        editor.clickAt(button->center(), {}, 0.3);
        EXPECT_TRUE(editor.waitForLogCount(menuLine, menus + 1, 10)) << editor.log().right(2000).toStdString();
        editor.screenshot(shot);
        return editor.lastLoggedBoxes(menuLine);
    };

    auto rows = openMenu(QStringLiteral("audit-workspace-menu.png"));
    EXPECT_EQ(namesOf(rows), (QStringList{"Clear Workspace", "Default Workspace", "Essentials", "CURRENT WORKSPACE (disabled)",
                                         "Save As New Workspace...", "Set as Default"}));
    ASSERT_TRUE(lastNamed(rows, QStringLiteral("Essentials")));
    editor.clickAt(lastNamed(rows, QStringLiteral("Essentials"))->center(), {}, 1);
    ASSERT_TRUE(editor.waitForLog(shown + QStringLiteral("\"Essentials\" (essentials)"), 10)) << editor.log().right(3000).toStdString();

    // The layer's filters as a workspace of the user's own.
    rows = openMenu(QStringLiteral("audit-workspace-menu-essentials.png"));
    ASSERT_TRUE(lastNamed(rows, QStringLiteral("Save As New Workspace...")));
    editor.clickAt(lastNamed(rows, QStringLiteral("Save As New Workspace..."))->center(), {}, 1.5);
    editor.key(QStringLiteral("ctrl+a"));
    editor.type(QStringLiteral("Harbour Space"));
    editor.key(QStringLiteral("Return"), 1);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("workspace Harbour Space saved"), 10)) << editor.log().right(3000).toStdString();
    EXPECT_TRUE(editor.waitForLog(shown + QStringLiteral("\"Harbour Space\""), 5));

    // Its row shows a delete button under the pointer; the alert asks, and Delete removes it.
    rows = openMenu(QStringLiteral("audit-workspace-menu-own.png"));
    const auto own = lastNamed(rows, QStringLiteral("Harbour Space"));
    ASSERT_TRUE(own) << namesOf(rows).join(", ").toStdString();
    editor.moveTo(own->center(), 1);
    editor.screenshot(QStringLiteral("audit-workspace-row-hovered.png"));
    editor.clickAt(QPoint(own->right() - 12, own->center().y()), {}, 1.5);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("workspace: asking to delete Harbour Space"), 5)) << editor.log().right(3000).toStdString();
    editor.screenshot(QStringLiteral("audit-workspace-delete-alert.png"));
    editor.key(QStringLiteral("Return"), 1);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("workspace Harbour Space deleted"), 5)) << editor.log().right(3000).toStdString();
    rows = openMenu(QStringLiteral("audit-workspace-menu-deleted.png"));
    EXPECT_FALSE(lastNamed(rows, QStringLiteral("Harbour Space")));
    EXPECT_TRUE(lastNamed(rows, QStringLiteral("Set as Default (disabled)"))) << "no current workspace to make the default";

    // Essentials again, then a filter from the catalogue leaves the workspace.
    ASSERT_TRUE(lastNamed(rows, QStringLiteral("Essentials")));
    editor.clickAt(lastNamed(rows, QStringLiteral("Essentials"))->center(), {}, 1);
    ASSERT_TRUE(editor.waitForLogCount(shown + QStringLiteral("\"Essentials\" (essentials)"), 2, 10)) << editor.log().right(3000).toStdString();
    const int custom = editor.logCount(shown + QStringLiteral("\"Custom Workspace\""));
    ASSERT_TRUE(editor.addFilter(QStringLiteral("vign"), QStringLiteral("Vignette"))) << editor.log().right(3000).toStdString();
    EXPECT_TRUE(editor.waitForLogCount(shown + QStringLiteral("\"Custom Workspace\""), custom + 1, 10)) << editor.log().right(3000).toStdString();
    editor.terminate(3);
}

} // namespace
