// The adjustment panel's header menu, preset swatches, White Balance rows and the catalogue's search
// field as a user meets them on an X display: Collapse All and Expand All fold the filters, the
// save-look item asks for the look's name, Delete All and Edit > Remove All Adjustments empty the
// list (Undo fills it again), Rasterize All bakes a
// layer's filters into it; each swatch of Black & White
// shows the picture its preset gives; the Temperature title stands clear of the As Shot pop-up; the
// search field shows its magnifier.
#include "EditorProcess.h"
#include "Screenshots.h"
#include "TestPaths.h"

#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace screenshots;

const QString kRows = QStringLiteral("filter rows: ");
const QString kControls = QStringLiteral("editor controls: ");
const QString kMenu = QStringLiteral("all filters menu: ");
const QString kCatalogue = QStringLiteral("catalogue rows: ");

QString describe(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// A pixel of the panel's light grey texts (titles, read-outs, button labels).
bool isText(QRgb p)
{
    const int high = std::max({qRed(p), qGreen(p), qBlue(p)}), low = std::min({qRed(p), qGreen(p), qBlue(p)});
    return high > 110 && high - low < 40;
}

// The bands of rows of `box` in `shot` that hold text pixels, top to bottom, as [first, last] rows.
QList<std::pair<int, int>> textBands(const QImage& shot, const QRect& box)
{
    QList<std::pair<int, int>> bands;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        bool text = false;
        for (int x = box.left(); x <= box.right() && !text; ++x)
            text = isText(shot.pixel(x, y));
        if (!text)
            continue;
        if (!bands.isEmpty() && bands.last().second == y - 1)
            bands.last().second = y;
        else
            bands.append({y, y});
    }
    return bands;
}

class EditorPanelAudit : public EditorOnScreenTest {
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
    // The newest centre logged as "control <name> at X,Y" (the window chrome's controls).
    QPoint loggedPoint(const QString& name) const
    {
        return editor.controlAt(name).value_or(QPoint());
    }
    // The panel header's title button, left on the strip that holds "+ Add Filters".
    QPoint titlePoint(const QRect& firstRow) const
    {
        return QPoint(firstRow.x() + 37, addFiltersPoint(editor, firstRow).y());
    }
    // The all-filters menu opened from the title button; the rows it logged.
    QList<std::pair<QString, QRect>> openAllFiltersMenu(const QRect& firstRow)
    {
        const int menus = editor.logCount(kMenu);
        editor.clickAt(titlePoint(firstRow), {}, 0.8);
        if (!editor.waitForLogCount(kMenu, menus + 1, 5))
            return {};
        return editor.lastLoggedBoxes(kMenu);
    }
    // `item` of the all-filters menu chosen; the filter rows logged after it.
    QList<std::pair<QString, QRect>> chooseFromAllFiltersMenu(const QRect& firstRow, const QString& item)
    {
        const auto menu = openAllFiltersMenu(firstRow);
        const auto box = lastNamed(menu, item);
        EXPECT_TRUE(box) << item.toStdString() << " not in " << namesOf(menu).join(u'|').toStdString();
        if (!box)
            return {};
        const int rows = editor.logCount(kRows);
        editor.clickAt(box->center(), {}, 1.0);
        editor.waitForLogCount(kRows, rows + 1, 10);
        editor.settle(0.8);
        return editor.lastLoggedBoxes(kRows);
    }
};

// The largest distance between the tops of two neighbouring filter rows.
int widestRowStep(const QList<std::pair<QString, QRect>>& rows)
{
    int widest = 0;
    for (qsizetype i = 1; i < rows.size(); ++i)
        widest = std::max(widest, rows[i].second.top() - rows[i - 1].second.top());
    return widest;
}

TEST_F(EditorPanelAudit, TheAllFiltersMenuFoldsSavesAndEmptiesTheFilters)
{
    const QString photo = home.path() + QStringLiteral("/grey.jpg");
    ASSERT_TRUE(writeFlatPhoto(photo));
    ASSERT_TRUE(editor.openOnScreen({photo})) << editor.log().toStdString();
    const auto opened = editor.lastLoggedBoxes(kRows);
    ASSERT_GE(opened.size(), 3) << editor.log().right(3000).toStdString();
    const QRect first = opened.first().second;
    ASSERT_GT(widestRowStep(opened), 60) << "the filters open with their sliders";

    // The image's own layer cannot be rasterized; the rest of the menu is there.
    const auto menu = openAllFiltersMenu(first);
    editor.screenshot(QStringLiteral("audit-all-filters-menu.png"));
    EXPECT_TRUE(lastNamed(menu, QStringLiteral("Rasterize All (disabled)"))) << namesOf(menu).join(u'|').toStdString();
    EXPECT_TRUE(lastNamed(menu, QStringLiteral("\u0421ollapse All"))) << namesOf(menu).join(u'|').toStdString();
    editor.key(QStringLiteral("Escape"), 0.8);

    // Collapse All leaves the headers alone, one under the other; Expand All opens them again.
    const auto collapsed = chooseFromAllFiltersMenu(first, QStringLiteral("\u0421ollapse All"));
    editor.screenshot(QStringLiteral("audit-collapsed.png"));
    ASSERT_EQ(collapsed.size(), opened.size());
    EXPECT_LE(widestRowStep(collapsed), 40) << editor.lastLoggedLine(kRows).toStdString();
    const auto expanded = chooseFromAllFiltersMenu(first, QStringLiteral("Expand All"));
    editor.screenshot(QStringLiteral("audit-expanded.png"));
    EXPECT_GT(widestRowStep(expanded), 60) << editor.lastLoggedLine(kRows).toStdString();

    // The save-look item asks for the look's name first; Return saves it under that name.
    const int windows = int(editor.visibleWindows().size());
    const auto save = lastNamed(openAllFiltersMenu(first), QStringLiteral("Save as Look..."));
    ASSERT_TRUE(save) << editor.lastLoggedLine(kMenu).toStdString();
    editor.clickAt(save->center(), {}, 1.0);
    EXPECT_TRUE(editor.waitForWindowCount(windows + 1, 5)) << "no window asks for the look's name";
    editor.screenshot(QStringLiteral("audit-look-name.png"));
    editor.key(QStringLiteral("Return"), 1.0);
    EXPECT_TRUE(editor.waitForLog(QStringLiteral("look \"Untitled\" saved"), 10)) << editor.log().right(2000).toStdString();

    // Delete All leaves the image's develop filter alone, as one step that Undo takes back.
    const auto emptied = chooseFromAllFiltersMenu(first, QStringLiteral("Delete All"));
    editor.screenshot(QStringLiteral("audit-deleted.png"));
    EXPECT_EQ(namesOf(emptied), QStringList{QStringLiteral("Develop")});
    const QPoint undo = loggedPoint(QStringLiteral("undoButton"));
    ASSERT_FALSE(undo.isNull()) << editor.log().right(2000).toStdString();
    int rowLines = editor.logCount(kRows);
    editor.clickAt(undo, {}, 1.0);
    editor.waitForLogCount(kRows, rowLines + 1, 10);
    editor.settle(0.8);
    EXPECT_EQ(namesOf(editor.lastLoggedBoxes(kRows)), namesOf(opened)) << "Undo brings the filters back";

    // Edit > Remove All Adjustments does the same.
    const QPoint edit = loggedPoint(QStringLiteral("menu title Edit"));
    ASSERT_FALSE(edit.isNull()) << editor.log().right(2000).toStdString();
    editor.clickAt(edit, {}, 0.8);
    const QPoint remove = loggedPoint(QStringLiteral("menu item Remove All Adjustments"));
    ASSERT_FALSE(remove.isNull()) << editor.log().right(2000).toStdString();
    rowLines = editor.logCount(kRows);
    editor.clickAt(remove, {}, 1.0);
    editor.waitForLogCount(kRows, rowLines + 1, 10);
    editor.settle(0.8);
    editor.screenshot(QStringLiteral("audit-removed-from-menu.png"));
    EXPECT_EQ(namesOf(editor.lastLoggedBoxes(kRows)), QStringList{QStringLiteral("Develop")});
}

TEST_F(EditorPanelAudit, RasterizeAllBakesTheFiltersOfALayerAboveTheImage)
{
    const QString photo = home.path() + QStringLiteral("/grey.jpg");
    ASSERT_TRUE(writeFlatPhoto(photo));
    ASSERT_TRUE(editor.openOnScreen({photo})) << editor.log().toStdString();
    ASSERT_TRUE(editor.lookOnANewLayer()) << editor.log().right(3000).toStdString();
    editor.settle(1.5);
    const auto filters = editor.lastLoggedBoxes(kRows);
    ASSERT_FALSE(filters.isEmpty()) << "the look on the new layer brings filters";
    const QRect frame = editor.mainFrame();
    const double looked = canvasBrightness(QImage(editor.screenshot(QStringLiteral("audit-rasterize-before.png"))), frame);

    // The new layer's filters become its pixels: the list empties, the picture stays.
    chooseFromAllFiltersMenu(filters.first().second, QStringLiteral("Rasterize All"));
    editor.settle(2.0);
    const double rasterized = canvasBrightness(QImage(editor.screenshot(QStringLiteral("audit-rasterized.png"))), frame);
    EXPECT_TRUE(editor.lastLoggedBoxes(kRows).isEmpty()) << editor.lastLoggedLine(kRows).toStdString();
    EXPECT_NEAR(rasterized, looked, 3);
}

TEST_F(EditorPanelAudit, EachPresetSwatchShowsThePictureOfItsPreset)
{
    // Red on the left, blue on the right: a red filter lightens the left half, a blue one the right.
    const QString photo = home.path() + QStringLiteral("/halves.png");
    ASSERT_TRUE(writePhoto(photo, {QStringLiteral("xc:#2040d0"), QStringLiteral("-fill"), QStringLiteral("#d02020"),
                                   QStringLiteral("-draw"), QStringLiteral("rectangle 0,0 599,799")}));
    ASSERT_TRUE(editor.openOnScreen({photo})) << editor.log().toStdString();
    ASSERT_TRUE(editor.addFilter(QStringLiteral("black"), QStringLiteral("Black & White"))) << editor.log().toStdString();
    const auto red = shownBox(kControls, QStringLiteral("Black & White/preset 1"));
    const auto blue = shownBox(kControls, QStringLiteral("Black & White/preset 4"));
    ASSERT_TRUE(red && blue) << editor.lastLoggedLine(kControls).toStdString();
    const QRect frame = editor.mainFrame();
    const double canvasBefore = canvasBrightness(QImage(editor.screenshot(QStringLiteral("audit-presets-added.png"))), frame);

    // The left and right halves of a swatch's picture, inside its colour frame.
    const auto halves = [](const QImage& shot, const QRect& swatch) {
        const QRect inner = swatch.adjusted(6, 7, -6, -7);
        const QRect left(inner.topLeft(), QSize(inner.width() / 2 - 1, inner.height()));
        const QRect right(QPoint(inner.center().x() + 2, inner.top()), QSize(inner.width() / 2 - 1, inner.height()));
        return std::pair(meanBrightness(shot, left), meanBrightness(shot, right));
    };
    QImage shot;
    std::pair<double, double> redHalves, blueHalves;
    editor.waitUntil(
        [&] {
            shot = QImage(editor.screenshot(QStringLiteral("audit-preset-pictures.png")));
            redHalves = halves(shot, *red);
            blueHalves = halves(shot, *blue);
            return redHalves.first > redHalves.second + 30 && blueHalves.second > blueHalves.first + 30;
        },
        15);
    EXPECT_GT(redHalves.first, redHalves.second + 30)
        << "Red Filter swatch " << describe(*red).toStdString() << ": left " << redHalves.first << ", right " << redHalves.second;
    EXPECT_GT(blueHalves.second, blueHalves.first + 30)
        << "Blue Filter swatch " << describe(*blue).toStdString() << ": left " << blueHalves.first << ", right " << blueHalves.second;
    // The pictures come from a copy: the document's picture is as it was.
    EXPECT_NEAR(canvasBrightness(shot, frame), canvasBefore, 3);
}

TEST_F(EditorPanelAudit, TheTemperatureTitleStandsBelowTheAsShotPopUpAndTheSearchFieldShowsItsMagnifier)
{
    const QString photo = home.path() + QStringLiteral("/grey.jpg");
    ASSERT_TRUE(writeFlatPhoto(photo));
    ASSERT_TRUE(editor.openOnScreen({photo})) << editor.log().toStdString();

    // White Balance scrolled into view: its As Shot pop-up, then the Temperature slider under it.
    editor.scrollToControls(kControls, QStringLiteral("White Balance/"), 6);
    const auto temperature = shownBox(kControls, QStringLiteral("White Balance/Temperature"));
    ASSERT_TRUE(temperature) << editor.lastLoggedLine(kControls).toStdString();
    const QImage shot(editor.screenshot(QStringLiteral("audit-white-balance.png")));
    // The texts of the left part, from the pop-up's row down to the slider's track: "As Shot", then
    // the title, with a clear gap between them.
    const QRect column(temperature->left(), temperature->top() - 24, 90, temperature->height() + 24 - 14);
    const auto bands = textBands(shot, column);
    ASSERT_GE(bands.size(), 2) << "As Shot and Temperature in " << describe(column).toStdString();
    EXPECT_GE(bands[1].first - bands[0].second - 1, 8)
        << "As Shot ends at row " << bands[0].second << ", the Temperature title begins at row " << bands[1].first;

    // The catalogue's search field: a black square with a white glass at its start.
    const auto rows = editor.lastLoggedBoxes(kRows);
    ASSERT_FALSE(rows.isEmpty());
    const int catalogueLines = editor.logCount(kCatalogue);
    editor.clickAt(addFiltersPoint(editor, rows.first().second), {}, 1.0);
    ASSERT_TRUE(editor.waitForLogCount(kCatalogue, catalogueLines + 1, 10)) << editor.log().right(2000).toStdString();
    const auto field = lastNamed(editor.lastLoggedBoxes(kCatalogue), QStringLiteral("search field"));
    ASSERT_TRUE(field);
    const QImage catalogue(editor.screenshot(QStringLiteral("audit-search-field.png")));
    const QImage start = catalogue.copy(QRect(field->x() + 1, field->y() + 1, 22, field->height() - 2));
    const QRect glass = boxOf(start, [](QRgb p) { return std::min({qRed(p), qGreen(p), qBlue(p)}) > 200; });
    EXPECT_GT(shareOf(start, [](QRgb p) { return std::max({qRed(p), qGreen(p), qBlue(p)}) < 12; }), 0.25)
        << "no black square at the field's start " << describe(*field).toStdString();
    EXPECT_GE(glass.width(), 5) << describe(glass).toStdString();
    EXPECT_GE(glass.height(), 5) << describe(glass).toStdString();
}

} // namespace
