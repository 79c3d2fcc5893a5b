// The looks strip tried as a new user would: thumbnails of the open photo, one click applies a
// look, the amount slider weakens it, and the user's own looks are saved, renamed, favourited,
// exported as a pack, deleted and imported again. Each step keeps a screenshot.
#include "EditorProcess.h"
#include "Screenshots.h"
#include "TestPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Drives a running editor with synthetic mouse and keyboard input and reads the results back from
// its log, its screenshots and the files it writes. Points are worked out from the window's
// geometry at the moment of use, and fixed waits after the input give the editor time to react.
// The long test is one chain: the look saved in the middle is the one renamed, favourited,
// exported and deleted, and the exported pack is then imported. Its steps therefore can't be
// reordered, and fatal assertions stop the chain where a later step needs an earlier result.
class LooksOnScreen : public testing::Test {
protected:
    // A skip or a fatal failure in here keeps the test body from running, so the tests can count
    // on a display and a finished photo.
    void SetUp() override
    {
        if (!hasDisplay())
            GTEST_SKIP() << "no display (the _X11 run has one)";
        // A colourful photo, so that every look changes it visibly.
        photo = home.path() + QStringLiteral("/meadow.jpg");
        // The exit code must be 0: a missing or failing convert stops the test here instead of
        // leaving the editor without a picture. The green rectangle covers rows 520 to 799 of 800,
        // below the blue and yellow of the gradient.
        ASSERT_EQ(QProcess::execute(QStringLiteral("convert"),
                                    {QStringLiteral("-size"), QStringLiteral("1200x800"), QStringLiteral("gradient:#3070e0-#e0b040"),
                                     QStringLiteral("-fill"), QStringLiteral("#30a040"), QStringLiteral("-draw"),
                                     QStringLiteral("rectangle 0,520 1199,799"), photo}),
                  0);
    }
    // A point of the looks panel, from the window's left edge and the panel's top (the panel is the
    // bottom 110 points of the window).
    QPoint panelPoint(EditorProcess& editor, int dx, int dy)
    {
        // The geometry is asked for again on each call, so a moved or resized window is still hit.
        // The first listed window is taken to be the editor's.
        const QStringList windows = editor.visibleWindows();
        const QRect frame = windows.isEmpty() ? QRect() : editor.windowGeometry(windows.first());
        // QRect::bottom() is the last row inside the rectangle, hence the + 1. For a window at
        // left 100, top 50 and 800 high, bottom() is 849, the panel starts at 740, and the middle
        // of cell 0 is at (314, 780).
        return {frame.left() + dx, frame.bottom() + 1 - 110 + dy};
    }
    void click(EditorProcess& editor, QPoint at, const QString& button = QStringLiteral("1"))
    {
        editor.xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
        // The pause lets the editor see the pointer arrive before the button goes down.
        editor.settle(0.3);
        editor.xdotool({QStringLiteral("click"), button});
        editor.settle(0.8);
    }
    // Sends the keys one at a time with a pause after each, so a menu or dialog can follow before
    // the next key.
    void keys(EditorProcess& editor, const QStringList& names)
    {
        for (const QString& key : names) {
            editor.xdotool({QStringLiteral("key"), key});
            editor.settle(0.3);
        }
    }
    void type(EditorProcess& editor, const QString& text)
    {
        editor.xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text});
        editor.settle(0.5);
    }
    // The middle of a cell: cells start 129 points in, repeat every 175, and 85 is half of a
    // cell's 170. Index 0 gives 214, index 1 gives 389.
    QPoint cell(EditorProcess& editor, int index) { return panelPoint(editor, 129 + 85 + 175 * index, 40); }
    QPoint groupButton(EditorProcess& editor) { return panelPoint(editor, 65, 16); }
    QPoint settingsButton(EditorProcess& editor) { return panelPoint(editor, 65, 49); }

    // GoogleTest builds a new fixture for each test, so the photo, the pack and this home are not
    // carried over from one test to the next.
    rvtest::ScopedHome home;
    QString photo;
};

TEST_F(LooksOnScreen, TheStripShowsThumbnailsOfTheOpenPhoto)
{
    EditorProcess editor;
    editor.start({photo}, QStringLiteral("xcb"));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("to mode 2 ended"))) << editor.log().toStdString();
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("look thumbnails:"), 20)) << editor.log().toStdString();
    editor.settle(4);
    const QImage shot(editor.screenshot(QStringLiteral("looks-strip.png")));
    ASSERT_FALSE(shot.isNull());
    editor.terminate(3);
}

TEST_F(LooksOnScreen, ALookIsAppliedOnceWeakenedSavedRenamedFavouritedExportedDeletedAndImported)
{
    EditorProcess editor;
    editor.start({photo}, QStringLiteral("xcb"));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("to mode 2 ended"))) << editor.log().toStdString();
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("look thumbnails:"), 20)) << editor.log().toStdString();
    editor.settle(3);

    // One click applies the look as one step; a second click on it does nothing.
    click(editor, cell(editor, 1));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("installed with"), 10)) << editor.log().toStdString();
    editor.settle(2);
    editor.screenshot(QStringLiteral("looks-applied.png"));
    click(editor, cell(editor, 1));
    // Time for an unwanted second install to reach the log; counting at once could miss it.
    editor.settle(1.5);
    EXPECT_EQ(editor.logCount(QStringLiteral("installed with")), 1);

    // The amount slider of the applied cell, dragged to its left end.
    const QPoint slider = panelPoint(editor, 129 + 175 + 85, 88);
    // The press lands 60 to the right of the cell's middle, at 449, and the release 25 to the
    // left, at 364. The moves between go out with the button held, which makes it a drag rather
    // than a click.
    editor.xdotool({QStringLiteral("mousemove"), QString::number(slider.x() + 60), QString::number(slider.y())});
    editor.xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    editor.xdotool({QStringLiteral("mousemove"), QString::number(slider.x() - 20), QString::number(slider.y())});
    editor.xdotool({QStringLiteral("mousemove"), QString::number(slider.x() - 25), QString::number(slider.y())});
    editor.xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    editor.settle(2.5);
    editor.screenshot(QStringLiteral("looks-weakened.png"));

    // Save the current edit as a look of the user's own.
    click(editor, settingsButton(editor));
    // Menu entries are picked by position, here the first one. A new or moved entry in either menu
    // means changing the key counts in this test.
    keys(editor, {QStringLiteral("Down"), QStringLiteral("Return")});
    editor.settle(1);
    editor.screenshot(QStringLiteral("looks-name-sheet.png"));
    // Selects the text already in the field, so that typing replaces it instead of adding to it.
    keys(editor, {QStringLiteral("ctrl+a")});
    type(editor, QStringLiteral("My Meadow"));
    keys(editor, {QStringLiteral("Return")});
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("look \"My Meadow\" saved"), 10)) << editor.log().toStdString();
    editor.settle(3);
    editor.screenshot(QStringLiteral("looks-my-looks.png"));

    // Rename it from its menu.
    click(editor, cell(editor, 0), QStringLiteral("3"));
    keys(editor, {QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Return")});
    editor.settle(1);
    keys(editor, {QStringLiteral("ctrl+a")});
    type(editor, QStringLiteral("Meadow Gold"));
    keys(editor, {QStringLiteral("Return")});
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("look renamed to \"Meadow Gold\""), 10)) << editor.log().toStdString();
    editor.settle(1.5);

    // Favourite it with its star.
    const QPoint star = panelPoint(editor, 129 + 170 - 32, 78);
    // Rests the pointer inside cell 0 first, at (227, 48) in the panel, then goes to the star at
    // (267, 78).
    editor.xdotool({QStringLiteral("mousemove"), QString::number(star.x() - 40), QString::number(star.y() - 30)});
    editor.settle(0.5);
    click(editor, star);
    // Not fatal, as the export and the later steps don't need the favourite mark.
    EXPECT_TRUE(editor.waitForLog(QStringLiteral("look \"Meadow Gold\" is a favourite"), 5)) << editor.log().toStdString();
    editor.settle(1);
    editor.screenshot(QStringLiteral("looks-renamed-favourite.png"));

    // Export it as a pack.
    const QString pack = home.path() + QStringLiteral("/Meadow Gold.crvlooks");
    click(editor, cell(editor, 0), QStringLiteral("3"));
    // Up enters the menu from its end, so the export entry is reached without counting the ones
    // above it.
    keys(editor, {QStringLiteral("Up"), QStringLiteral("Return")});
    editor.settle(1.5);
    editor.screenshot(QStringLiteral("looks-export-dialog.png"));
    keys(editor, {QStringLiteral("ctrl+a")});
    type(editor, pack);
    keys(editor, {QStringLiteral("Return")});
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("exported to"), 10)) << editor.log().toStdString();
    // Checks the disk as well as the log, since the import below reads this same path.
    EXPECT_TRUE(QFileInfo::exists(pack));

    // Delete it, then import the pack again.
    click(editor, cell(editor, 0), QStringLiteral("3"));
    keys(editor, {QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Return")});
    editor.settle(1);
    editor.screenshot(QStringLiteral("looks-delete-alert.png"));
    // Return accepts the alert's default button, and the log line below confirms that this deleted
    // the look.
    keys(editor, {QStringLiteral("Return")});
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("look \"Meadow Gold\" deleted"), 10)) << editor.log().toStdString();
    editor.settle(1.5);
    editor.screenshot(QStringLiteral("looks-deleted.png"));

    click(editor, settingsButton(editor));
    keys(editor, {QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Return")});
    editor.settle(1.5);
    keys(editor, {QStringLiteral("ctrl+a")});
    type(editor, pack);
    keys(editor, {QStringLiteral("Return")});
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("added"), 10)) << editor.log().toStdString();
    editor.settle(1.5);
    editor.screenshot(QStringLiteral("looks-pack-alert.png"));
    keys(editor, {QStringLiteral("Return")});
    editor.settle(3);
    editor.screenshot(QStringLiteral("looks-pack-imported.png"));
    editor.terminate(3);
}

} // namespace
