// The adjustment panel as a new user meets it: the photo's filters listed, one added from a row's
// filter menu, its blend mode brightening the picture, switched off and on, and a row dragged above
// another and the drag undone.
#include "EditorProcess.h"
#include "Screenshots.h"
#include "TestPaths.h"

#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

const QString kShown = QStringLiteral("full preview shown");
const QString kRows = QStringLiteral("filter rows: ");

struct Row {
    QString name;
    QRect header;
};

// The rows of the last "filter rows" line of the log, top to bottom.
QList<Row> lastRows(const EditorProcess& editor)
{
    QList<Row> rows;
    for (const auto& [name, header] : editor.lastLoggedBoxes(kRows))
        rows.append({name, header});
    return rows;
}

QStringList namesOf(const QList<Row>& rows)
{
    QStringList names;
    for (const Row& row : rows)
        names << row.name;
    return names;
}

// The mean brightness (0..255) of the middle of the canvas.
double canvasBrightness(const QImage& shot, const QRect& window)
{
    return screenshots::meanBrightness(shot, QRect(window.x() + window.width() * 15 / 100, window.y() + window.height() * 35 / 100,
                                                   window.width() * 30 / 100, window.height() * 25 / 100));
}

class AdjustmentPanel : public testing::Test {
protected:
    void SetUp() override
    {
        if (!hasDisplay())
            GTEST_SKIP() << "no display (the _X11 run has one)";
    }
    // Waits for the canvas to show a new full render after a change, then photographs it.
    // Waits for a "filter rows" line after `before` of them.
    QList<Row> rowsAfter(int before)
    {
        EXPECT_TRUE(editor.waitForLogCount(kRows, before + 1, 15));
        editor.settle(0.5);
        return lastRows(editor);
    }
    // The name button of a row (left part of its header) and its enable button (right part).
    static QPoint nameOf(const Row& row) { return QPoint(row.header.x() + 45, row.header.center().y()); }
    static QPoint enableOf(const Row& row) { return QPoint(row.header.right() - 39, row.header.center().y()); }

    rvtest::ScopedHome home;
    EditorProcess editor;
};

TEST_F(AdjustmentPanel, AUserListsAddsBlendsSwitchesAndReordersFilters)
{
    const QString photo = home.path() + QStringLiteral("/grey.jpg");
    ASSERT_TRUE(writeFlatPhoto(photo));
    ASSERT_TRUE(editor.openOnScreen({photo})) << editor.log().toStdString();
    const QString window = editor.visibleWindows().value(0);
    const QRect frame = editor.windowGeometry(window);

    // The panel lists the photo's filters.
    QList<Row> rows = lastRows(editor);
    const QImage opened(editor.screenshot(QStringLiteral("panel-opened.png")));
    ASSERT_GE(rows.size(), 3) << editor.log().toStdString();
    EXPECT_EQ(rows[0].name, QStringLiteral("Exposure"));
    const double plain = canvasBrightness(opened, frame);

    // The filter menu of Exposure, its last item: Duplicate.
    int rowLines = editor.logCount(kRows);
    editor.clickAt(nameOf(rows[0]));
    editor.screenshot(QStringLiteral("panel-filter-menu.png"));
    editor.key(QStringLiteral("Up"));
    editor.key(QStringLiteral("Return"));
    rows = rowsAfter(rowLines);
    ASSERT_EQ(rows.size() >= 2 ? rows[1].name.toStdString() : std::string(), "Exposure")
        << namesOf(rows).join(u',').toStdString();
    const int filterCount = int(rows.size());
    editor.screenshot(QStringLiteral("panel-duplicated.png"));

    // Blend of the new Exposure: Screen brightens the picture.
    int renders = editor.logCount(kShown);
    editor.clickAt(nameOf(rows[1]));
    editor.key(QStringLiteral("Up"));   // Duplicate
    editor.key(QStringLiteral("Up"));   // Mask
    editor.key(QStringLiteral("Up"));   // Blend
    editor.key(QStringLiteral("Right"));
    editor.screenshot(QStringLiteral("panel-blend-menu.png"));
    for (int i = 0; i < 5; ++i)   // Normal | Darken, Multiply, Color Burn | Lighten, Screen
        editor.key(QStringLiteral("Down"));
    editor.key(QStringLiteral("Return"));
    const double screened = canvasBrightness(editor.shotAfterRender(QStringLiteral("panel-screen-blend.png"), renders), frame);
    EXPECT_GT(screened, plain + 20) << "plain " << plain << ", screened " << screened << "\n"
                                    << editor.log().right(4000).toStdString();

    // Switched off from its header the picture returns; switched on it brightens again.
    renders = editor.logCount(kShown);
    editor.moveTo(rows[1].header.center(), 0.3);
    editor.clickAt(enableOf(rows[1]));
    const double off = canvasBrightness(editor.shotAfterRender(QStringLiteral("panel-filter-off.png"), renders), frame);
    EXPECT_NEAR(off, plain, 3);
    renders = editor.logCount(kShown);
    editor.clickAt(enableOf(rows[1]));
    const double on = canvasBrightness(editor.shotAfterRender(QStringLiteral("panel-filter-on.png"), renders), frame);
    EXPECT_NEAR(on, screened, 3);

    // The third row (the first below the two Exposures, on screen however tall the editors are)
    // dragged onto the first: the engine's order changes; Ctrl+Z undoes the drag.
    const QStringList before = namesOf(rows);
    ASSERT_EQ(before.last(), QStringLiteral("Develop"));
    rowLines = editor.logCount(kRows);
    const Row last = rows[2];
    const QPoint start(last.header.x() + 140, last.header.center().y());
    const QPoint target(rows[0].header.x() + 140, rows[0].header.top() + 4);
    editor.moveTo(start, 0.3);
    editor.xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    // A hand starts slowly: the first steps stay on the header that is picked up.
    for (int dy : {3, 6, 9})
        editor.moveTo(start - QPoint(0, dy), 0.3);
    for (int step = 1; step <= 10; ++step)
        editor.moveTo(start + (target - start) * step / 10, 0.3);
    editor.xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    rows = rowsAfter(rowLines);
    editor.screenshot(QStringLiteral("panel-dragged.png"));
    ASSERT_EQ(int(rows.size()), filterCount);
    // It now stands above an Exposure it was below; the filters are the same ones.
    const QStringList after = namesOf(rows);
    EXPECT_LT(after.indexOf(last.name), 2) << after.join(u',').toStdString();
    QStringList sortedBefore = before, sortedAfter = after;
    sortedBefore.sort();
    sortedAfter.sort();
    EXPECT_EQ(sortedAfter, sortedBefore);

    rowLines = editor.logCount(kRows);
    editor.moveTo(QPoint(frame.x() + frame.width() / 3, frame.y() + frame.height() / 2), 0.3);
    editor.key(QStringLiteral("ctrl+z"));
    rows = rowsAfter(rowLines);
    editor.screenshot(QStringLiteral("panel-drag-undone.png"));
    EXPECT_EQ(namesOf(rows).join(u','), before.join(u','));

    // The edit is not lost silently: ending the session asks about saving it first.
    editor.requestTermination();
    EXPECT_TRUE(editor.waitForWindowCount(2)) << "the save question";
    editor.settle(0.5);
    editor.screenshot(QStringLiteral("panel-save-question.png"));
    editor.waitForExit(15);
}

} // namespace
