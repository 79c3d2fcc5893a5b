// Picking and pointing in the filter editors as a new user does it: the white balance pipette
// clicked on a grey under a warm light makes the picture neutral and the preset reads "Custom";
// pointing at a LUT in the LUT menu shows it on the canvas and pointing away takes it back.
#include "EditorProcess.h"
#include "Screenshots.h"
#include "TestPaths.h"

#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include <array>

namespace {

const QString kShown = QStringLiteral("full preview shown");
const QString kCatalogue = QStringLiteral("catalogue rows: ");
const QString kRows = QStringLiteral("filter rows: ");
const QString kControls = QStringLiteral("toning controls: ");
const QString kPreset = QStringLiteral("white balance preset: ");
const QString kPicked = QStringLiteral("white balance pipette: temperature");
const QString kLutButton = QStringLiteral("lut editor: ");
const QString kLutMenu = QStringLiteral("lut menu: ");
const QString kLutPreview = QStringLiteral("lut menu previews ");

using Rgb = std::array<double, 3>;

Rgb meanColour(const QImage& shot, const QRect& r)
{
    double sum[3] = {0, 0, 0};
    int n = 0;
    for (int y = std::max(0, r.top()); y <= std::min(shot.height() - 1, r.bottom()); y += 2)
        for (int x = std::max(0, r.left()); x <= std::min(shot.width() - 1, r.right()); x += 2) {
            const QColor c = shot.pixelColor(x, y);
            sum[0] += c.red(), sum[1] += c.green(), sum[2] += c.blue();
            ++n;
        }
    return {sum[0] / std::max(1, n), sum[1] / std::max(1, n), sum[2] / std::max(1, n)};
}

// How far the colour is from grey: the largest channel minus the smallest.
double cast(const Rgb& c) { return std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]}); }

class PipetteAndHover : public testing::Test {
protected:
    void SetUp() override
    {
        if (!hasDisplay())
            GTEST_SKIP() << "no display (the _X11 run has one)";
    }
    void key(const QString& name)
    {
        editor.xdotool({QStringLiteral("key"), name});
        editor.settle(0.3);
    }
    // Opens a flat photo of the colour; the window's frame.
    QRect open(const QString& colour)
    {
        const QString photo = home.path() + QStringLiteral("/photo.jpg");
        EXPECT_TRUE(writeFlatPhoto(photo, colour));
        EXPECT_TRUE(editor.openOnScreen({photo})) << editor.log().toStdString();
        return editor.windowGeometry(editor.visibleWindows().value(0));
    }
    // Adds a filter from the catalogue and scrolls the panel to its end.
    bool addFilter(const QString& search, const QString& catalogueName, const QRect& frame)
    {
        const auto filterRows = editor.lastLoggedBoxes(kRows);
        if (filterRows.isEmpty())
            return false;
        const QRect first = filterRows.first().second;
        canvas = QRect(frame.x() + 40, frame.y() + frame.height() * 30 / 100, first.left() - frame.x() - 80, frame.height() * 40 / 100);
        const int catalogueLines = editor.logCount(kCatalogue);
        editor.clickAt(addFiltersPoint(editor, first));
        if (!editor.waitForLogCount(kCatalogue, catalogueLines + 1, 10))
            return false;
        editor.xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), search});
        editor.settle(0.5);
        std::optional<QRect> row;
        for (int i = 0; i < 40 && !row; ++i, editor.settle(0.25))
            row = lastNamed(editor.lastLoggedBoxes(kCatalogue), catalogueName);
        if (!row)
            return false;
        const int rows = editor.logCount(kRows);
        editor.clickAt(row->center());
        if (!editor.waitForLogCount(kRows, rows + 1, 15))
            return false;
        key(QStringLiteral("Escape"));   // the catalogue closes
        editor.settle(1.0);
        editor.moveTo(QPoint(first.center().x(), frame.y() + frame.height() * 6 / 10));
        for (int i = 0; i < 25; ++i)
            editor.xdotool({QStringLiteral("click"), QStringLiteral("5")});
        editor.settle(1.5);
        return true;
    }
    void finish()
    {
        editor.requestTermination();
        editor.waitForWindowCount(2);
        editor.waitForExit(15);
    }

    rvtest::ScopedHome home;
    EditorProcess editor;
    QRect canvas;
};

TEST_F(PipetteAndHover, TheWhiteBalancePipetteOnAWarmGreyMakesItNeutralAndThePresetCustom)
{
    // A mid grey under a warm light (a cast the raster slider's range can undo).
    const QRect frame = open(QStringLiteral("#8a7a6c"));
    ASSERT_TRUE(addFilter(QStringLiteral("white"), QStringLiteral("White Balance"), frame)) << editor.log().right(3000).toStdString();
    std::optional<QRect> pipette;
    for (int i = 0; i < 20 && !pipette; ++i, editor.settle(0.25))
        pipette = lastNamed(editor.lastLoggedBoxes(kControls), QStringLiteral("White Balance/pipette"));
    ASSERT_TRUE(pipette) << editor.log().right(3000).toStdString();
    const QImage shot(editor.screenshot(QStringLiteral("pipette-warm-grey.png")));
    // The picture: the solid area of the photo's colour (the catalogue may still cover the canvas's left).
    const QRect picture = screenshots::solidBoxOf(
        shot, [](QRgb p) { return std::abs(qRed(p) - 0x8a) < 14 && std::abs(qGreen(p) - 0x7a) < 14 && std::abs(qBlue(p) - 0x6c) < 14; },
        0.1);
    ASSERT_GT(picture.width(), 100) << "picture box " << picture.width() << "x" << picture.height();
    canvas = picture.adjusted(20, 20, -20, -20);
    const Rgb before = meanColour(shot, canvas);
    ASSERT_GT(cast(before), 20) << "the photo starts warm";

    editor.clickAt(pipette->center());
    editor.settle(1.0);
    const int renders = editor.logCount(kShown);
    const int presets = editor.logCount(kPreset);
    editor.clickAt(canvas.center());
    ASSERT_TRUE(editor.waitForLog(kPicked, 10)) << editor.log().right(3000).toStdString();
    // Back in the hand, the picture shows side by side with the photo as it was on the left: the
    // right half's top (clear of where the loupe was) is the edited picture.
    const QRect edited(canvas.center().x() + 10, canvas.top(), canvas.width() / 2 - 10, canvas.height() / 3);
    const Rgb after = meanColour(editor.shotAfterRender(QStringLiteral("pipette-picked.png"), renders), edited);
    EXPECT_LT(cast(after), cast(before) / 3) << "before " << before[0] << "/" << before[1] << "/" << before[2] << ", after "
                                            << after[0] << "/" << after[1] << "/" << after[2];
    ASSERT_TRUE(editor.waitForLogCount(kPreset, presets + 1, 5));
    EXPECT_TRUE(editor.log().mid(editor.log().lastIndexOf(kPreset)).startsWith(kPreset + QStringLiteral("Custom")));
    finish();
}

TEST_F(PipetteAndHover, PointingAtALutShowsItAndPointingAwayTakesItBack)
{
    const QRect frame = open(QStringLiteral("#b05a30"));
    ASSERT_TRUE(addFilter(QStringLiteral("lut"), QStringLiteral("LUT Mapping"), frame)) << editor.log().right(3000).toStdString();
    std::optional<QRect> button;
    for (int i = 0; i < 20 && !button; ++i, editor.settle(0.25))
        button = lastNamed(editor.lastLoggedBoxes(kLutButton), QStringLiteral("button"));
    ASSERT_TRUE(button) << editor.log().right(3000).toStdString();
    const Rgb plain = meanColour(QImage(editor.screenshot(QStringLiteral("lut-hover-plain.png"))), canvas);

    const int menus = editor.logCount(kLutMenu);
    editor.clickAt(button->center());
    ASSERT_TRUE(editor.waitForLogCount(kLutMenu, menus + 1, 10)) << editor.log().right(3000).toStdString();
    const auto mono = lastNamed(editor.lastLoggedBoxes(kLutMenu), QStringLiteral("Mono"));
    ASSERT_TRUE(mono) << editor.log().right(2000).toStdString();

    // Resting on "Mono" greys the orange picture.
    int renders = editor.logCount(kShown);
    editor.moveTo(mono->center() - QPoint(10, 0));
    editor.moveTo(mono->center());
    ASSERT_TRUE(editor.waitForLog(kLutPreview + QStringLiteral("Mono"), 10)) << editor.log().right(3000).toStdString();
    const Rgb previewed = meanColour(editor.shotAfterRender(QStringLiteral("lut-hover-mono.png"), renders), canvas);
    EXPECT_LT(cast(previewed), cast(plain) / 2) << "plain cast " << cast(plain) << ", previewed " << cast(previewed);

    // Pointing away from the rows takes the preview back.
    renders = editor.logCount(kShown);
    editor.moveTo(canvas.center());
    const Rgb restored = meanColour(editor.shotAfterRender(QStringLiteral("lut-hover-left.png"), renders), canvas);
    EXPECT_NEAR(cast(restored), cast(plain), 6) << "plain cast " << cast(plain) << ", after leaving " << cast(restored);

    // Choosing the row keeps it.
    editor.moveTo(mono->center() - QPoint(10, 0));
    editor.moveTo(mono->center());
    editor.settle(1.0);
    renders = editor.logCount(kShown);
    editor.clickAt(mono->center());
    editor.waitForLogCount(kShown, renders + 1, 30);
    editor.settle(2.0);
    const Rgb chosen = meanColour(QImage(editor.screenshot(QStringLiteral("lut-hover-chosen.png"))), canvas);
    EXPECT_LT(cast(chosen), cast(plain) / 2) << "plain cast " << cast(plain) << ", chosen " << cast(chosen);
    finish();
}

} // namespace
