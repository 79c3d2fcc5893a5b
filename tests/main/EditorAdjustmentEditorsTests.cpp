// The filter catalogue and the filter editors as a new user meets them: the catalogue opened with
// its key, "expo" typed, Exposure added and its slider dragged; Denoise added and one of its preset
// swatches picked. The picture follows each step. Pointing at a row tells about it in a tooltip
// beside the catalogue; Escape in the search field closes the catalogue.
#include "EditorProcess.h"
#include "Screenshots.h"
#include "TestPaths.h"

#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// The brightest channel mean (0..255) of any pixel of `shot` inside `box`.
int brightestIn(const QImage& shot, const QRect& box)
{
    const QImage rgb = shot.convertToFormat(QImage::Format_RGB32);
    const QRect inside = box.intersected(rgb.rect());
    int brightest = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb p = rgb.pixel(x, y);
            brightest = std::max(brightest, (qRed(p) + qGreen(p) + qBlue(p)) / 3);
        }
    return brightest;
}

const QString kShown = QStringLiteral("full preview shown");
const QString kCatalogue = QStringLiteral("catalogue rows: ");
const QString kControls = QStringLiteral("editor controls: ");
const QString kRows = QStringLiteral("filter rows: ");

class AdjustmentEditors : public testing::Test {
protected:
    void SetUp() override
    {
        if (!hasDisplay())
            GTEST_SKIP() << "no display (the _X11 run has one)";
    }
    // Waits for a catalogue line that lists `name`; its row.
    std::optional<QRect> catalogueRow(const QString& name)
    {
        for (int i = 0; i < 40; ++i) {
            if (auto row = lastNamed(editor.lastLoggedBoxes(kCatalogue), name))
                return row;
            editor.settle(0.25);
        }
        return std::nullopt;
    }
    // Waits for an editor-controls line after `before` of them that has `name`. The list scrolls
    // itself to a filter the catalogue added, so a wheel after it may move nothing and log nothing.
    std::optional<QRect> control(const QString& name, int before)
    {
        editor.waitForLogCount(kControls, before + 1, 3);
        for (int i = 0; i < 20; ++i) {
            if (auto box = lastNamed(editor.lastLoggedBoxes(kControls), name))
                return box;
            editor.settle(0.25);
        }
        return std::nullopt;
    }

    rvtest::ScopedHome home;
    EditorProcess editor;
};

TEST_F(AdjustmentEditors, AUserFindsAddsAndAdjustsFilters)
{
    const QString photo = home.path() + QStringLiteral("/grey.jpg");
    ASSERT_TRUE(writeFlatPhoto(photo));
    ASSERT_TRUE(editor.openOnScreen({photo})) << editor.log().toStdString();
    const QString window = editor.visibleWindows().value(0);
    const QRect frame = editor.windowGeometry(window);
    const double plain = screenshots::canvasBrightness(QImage(editor.screenshot(QStringLiteral("editors-opened.png"))), frame);

    // The panel header's "+ Add Filters" button, at the right end of the strip above the first row,
    // opens the catalogue; typing finds Exposure.
    const auto filterRows = editor.lastLoggedBoxes(kRows);
    ASSERT_FALSE(filterRows.isEmpty()) << editor.log().right(3000).toStdString();
    const QRect first = filterRows.first().second;
    const int catalogueLines = editor.logCount(kCatalogue);
    editor.clickAt(addFiltersPoint(editor, first));
    ASSERT_TRUE(editor.waitForLogCount(kCatalogue, catalogueLines + 1, 10)) << editor.log().right(3000).toStdString();
    editor.screenshot(QStringLiteral("editors-catalogue-open.png"));
    editor.type(QStringLiteral("expo"));
    const auto exposureRow = catalogueRow(QStringLiteral("Exposure"));
    editor.screenshot(QStringLiteral("editors-catalogue-expo.png"));
    ASSERT_TRUE(exposureRow) << editor.log().right(3000).toStdString();
    EXPECT_LE(editor.lastLoggedBoxes(kCatalogue).size(), 4) << "the search narrows the list (field and rows)";

    // A click adds it: a new row, its slider shown.
    int controls = editor.logCount(kControls);
    int rows = editor.logCount(kRows);
    editor.clickAt(exposureRow->center());
    ASSERT_TRUE(editor.waitForLogCount(kRows, rows + 1, 15));
    editor.settle(1.0);
    // The new filter is the last row: the wheel over the panel brings it into view.
    const QRect panel = filterRows.first().second;
    controls = editor.logCount(kControls);
    editor.moveTo(QPoint(panel.center().x(), frame.y() + frame.height() * 6 / 10));
    for (int i = 0; i < 25; ++i)
        editor.xdotool({QStringLiteral("click"), QStringLiteral("5")});
    const auto slider = control(QStringLiteral("Exposure/Exposure"), controls);
    editor.screenshot(QStringLiteral("editors-exposure-added.png"));
    ASSERT_TRUE(slider) << editor.log().right(4000).toStdString();
    ASSERT_LT(slider->bottom(), frame.bottom()) << "the added filter's slider is on screen";

    // Dragging the slider to the right brightens the picture, and the histogram follows.
    const auto histogram = [this] {
        const QString log = editor.log();
        const qsizetype at = log.lastIndexOf(QStringLiteral("histogram shown"));
        return at < 0 ? QString() : log.mid(at).section(QLatin1Char('\n'), 0, 0).section(QStringLiteral(" hash "), 1);
    };
    const QString histogramBefore = histogram();
    ASSERT_FALSE(histogramBefore.isEmpty()) << "the histogram is shown";
    int renders = editor.logCount(kShown);
    const QPoint start(slider->x() + slider->width() / 2, slider->bottom() - 6);
    editor.moveTo(start);
    editor.xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    for (int step = 1; step <= 8; ++step)
        editor.moveTo(start + QPoint(slider->width() * step / 20, 0));
    editor.xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    const double brighter = screenshots::canvasBrightness(editor.shotAfterRender(QStringLiteral("editors-exposure-dragged.png"), renders), frame);
    EXPECT_GT(brighter, plain + 15) << "plain " << plain << ", after the drag " << brighter;
    for (int i = 0; i < 40 && histogram() == histogramBefore; ++i)
        editor.settle(0.25);
    EXPECT_NE(histogram(), histogramBefore) << "the histogram changes after the exposure change";

    // Denoise has strength presets: picking a swatch renders again.
    const auto field = lastNamed(editor.lastLoggedBoxes(kCatalogue), QStringLiteral("search field"));
    ASSERT_TRUE(field);
    editor.clickAt(field->center());
    editor.key(QStringLiteral("ctrl+a"));
    editor.type(QStringLiteral("denoise"));
    const auto denoiseRow = catalogueRow(QStringLiteral("Denoise"));
    ASSERT_TRUE(denoiseRow) << editor.log().right(3000).toStdString();
    controls = editor.logCount(kControls);
    rows = editor.logCount(kRows);
    editor.clickAt(denoiseRow->center());
    ASSERT_TRUE(editor.waitForLogCount(kRows, rows + 1, 15));
    editor.settle(1.0);
    controls = editor.logCount(kControls);
    editor.moveTo(QPoint(panel.center().x(), frame.y() + frame.height() * 6 / 10));
    for (int i = 0; i < 25; ++i)
        editor.xdotool({QStringLiteral("click"), QStringLiteral("5")});
    const auto swatch = control(QStringLiteral("Denoise/preset 3"), controls);
    editor.screenshot(QStringLiteral("editors-denoise-added.png"));
    ASSERT_TRUE(swatch) << editor.log().right(4000).toStdString();
    renders = editor.logCount(kShown);
    editor.clickAt(swatch->center());
    editor.shotAfterRender(QStringLiteral("editors-denoise-preset.png"), renders);

    // The catalogue again, "expo" typed: pointing at Exposure tells about it in a tooltip beside the
    // catalogue, over the canvas, centred on the row.
    const auto searchBox = lastNamed(editor.lastLoggedBoxes(kCatalogue), QStringLiteral("search field"));
    ASSERT_TRUE(searchBox);
    if (brightestIn(QImage(editor.screenshot(QStringLiteral("editors-before-tooltip.png"))), *searchBox) < 120) {
        const int lines = editor.logCount(kCatalogue);
        editor.clickAt(addFiltersPoint(editor, first));
        ASSERT_TRUE(editor.waitForLogCount(kCatalogue, lines + 1, 10)) << "the catalogue opens again";
    }
    editor.clickAt(searchBox->center());
    editor.key(QStringLiteral("ctrl+a"));
    editor.type(QStringLiteral("expo"));
    const auto pointed = catalogueRow(QStringLiteral("Exposure"));
    ASSERT_TRUE(pointed);
    const QImage untold = QImage(editor.screenshot(QStringLiteral("editors-catalogue-expo-again.png")));
    const QString kTooltip = QStringLiteral("catalogue tooltip: ");
    const int tooltips = editor.logCount(kTooltip);
    editor.moveTo(pointed->center() + QPoint(-30, 0));
    editor.moveTo(pointed->center(), 1.0);
    ASSERT_TRUE(editor.waitForLogCount(kTooltip, tooltips + 1, 10)) << editor.log().right(2000).toStdString();
    const auto tooltip = lastNamed(editor.lastLoggedBoxes(kTooltip), QStringLiteral("EXPOSURE"));
    ASSERT_TRUE(tooltip) << editor.lastLoggedLine(kTooltip).toStdString();
    const QImage told = QImage(editor.screenshot(QStringLiteral("editors-catalogue-tooltip.png")));
    EXPECT_TRUE(frame.contains(*tooltip)) << "the tooltip is in the window";
    EXPECT_GE(tooltip->left(), pointed->right()) << "the tooltip covers the rows it describes";
    // Centred on the row, unless that would lift it above the catalogue's top, where it then stays.
    if (tooltip->top() > searchBox->top())
        EXPECT_LE(std::abs(tooltip->center().y() - pointed->center().y()), 2) << "centred on the row";
    else
        EXPECT_GT(tooltip->bottom(), pointed->bottom()) << "held at the catalogue's top, it still reaches past the row";
    const double before = screenshots::meanBrightness(untold, *tooltip);
    EXPECT_GT(std::abs(screenshots::meanBrightness(told, *tooltip) - before), 30) << "the tooltip is drawn there";
    EXPECT_GT(brightestIn(told, tooltip->adjusted(8, 8, -8, -8)), 180) << "its title and text are drawn";

    // Escape in the search field closes the catalogue: the canvas shows where its search field was.
    editor.key(QStringLiteral("Escape"), 1.0);
    const QImage closed = QImage(editor.screenshot(QStringLiteral("editors-catalogue-closed.png")));
    EXPECT_LT(brightestIn(closed, *searchBox), 80) << "the catalogue is still open";
    EXPECT_LT(std::abs(screenshots::meanBrightness(closed, *tooltip) - before), 5) << "its tooltip stayed";
    editor.requestTermination();
    editor.waitForWindowCount(2);
    editor.waitForExit(15);
}

} // namespace
