// The looks panel's neighbours tried as a new user would: the workspace selector at the top of the
// adjustment list changes which filters it shows, the save-as-look footer adds a look that the
// strip then lists, and the grid group picker switches groups and shows a picture per group. The
// editor's debug lines say where each control is; each step keeps a screenshot.
#include "EditorProcess.h"
#include "Screenshots.h"
#include "TestPaths.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

class LooksPanelOnScreen : public HarbourOnScreenTest {
protected:
    // The centre of the last logged box `name` under `prefix`, waiting for the line first.
    std::optional<QPoint> control(EditorProcess& editor, const QString& prefix, const QString& name)
    {
        if (!editor.waitForLog(prefix + QStringLiteral(": "), 10))
            return std::nullopt;
        const auto box = lastNamed(editor.lastLoggedBoxes(prefix + QStringLiteral(": ")), name);
        return box ? std::optional<QPoint>(box->center()) : std::nullopt;
    }
    QStringList filterRows(EditorProcess& editor)
    {
        QStringList names;
        for (const auto& [name, box] : editor.lastLoggedBoxes(QStringLiteral("filter rows: ")))
            names << name;
        return names;
    }
};

TEST_F(LooksPanelOnScreen, AWorkspaceChangesTheFilterListAndTheFooterSavesALookIntoTheStrip)
{
    start();
    const auto workspace = control(editor, QStringLiteral("workspace selector"), QStringLiteral("workspaceButton"));
    ASSERT_TRUE(workspace) << editor.log().toStdString();
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("filter rows: "), 10));
    const QStringList before = filterRows(editor);
    editor.screenshot(QStringLiteral("looks-panel-workspace-before.png"));

    // The menu: "Clear Workspace", then "Default Workspace" and "Essentials".
    editor.clickAt(*workspace, {}, 1);
    editor.screenshot(QStringLiteral("looks-panel-workspace-menu.png"));
    editor.key(QStringLiteral("Down"));
    editor.key(QStringLiteral("Down"));
    editor.key(QStringLiteral("Down"));
    editor.key(QStringLiteral("Return"), 2);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("workspace Essentials on the active layer"), 10)) << editor.log().toStdString();
    editor.settle(1.5);
    const QStringList after = filterRows(editor);
    EXPECT_NE(after, before);
    EXPECT_TRUE(after.contains(QStringLiteral("Curves"))) << after.join(QStringLiteral(", ")).toStdString();
    editor.screenshot(QStringLiteral("looks-panel-workspace-essentials.png"));

    // A changed exposure, then the footer makes a look of the active layer; the user's own looks
    // then list it.
    editor.settle(1);
    const auto exposure = lastNamed(editor.lastLoggedBoxes(QStringLiteral("editor controls: ")), QStringLiteral("Exposure/Exposure"));
    ASSERT_TRUE(exposure) << editor.log().toStdString();
    editor.drag(exposure->center(), exposure->center() + QPoint(60, 0), 12, 0.03);
    editor.settle(1.5);
    const auto save = control(editor, QStringLiteral("save-as-look footer"), QStringLiteral("saveButton"));
    ASSERT_TRUE(save) << editor.log().toStdString();
    editor.clickAt(*save, {}, 1.5);
    editor.screenshot(QStringLiteral("looks-panel-footer-sheet.png"));
    editor.key(QStringLiteral("ctrl+a"));
    editor.type(QStringLiteral("Harbour Essentials"));
    editor.key(QStringLiteral("Return"), 1.5);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("look \"Harbour Essentials\" saved"), 10)) << editor.log().toStdString();

    const auto groups = control(editor, QStringLiteral("looks panel"), QStringLiteral("groupButton"));
    ASSERT_TRUE(groups);
    editor.clickAt(*groups, {}, 1.5);
    const auto mine = control(editor, QStringLiteral("look groups"), QStringLiteral("group My Looks"));
    ASSERT_TRUE(mine) << editor.log().toStdString();
    editor.clickAt(*mine, {}, 1);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("look group 2 shown with 1 looks"), 10)) << editor.log().toStdString();
    editor.settle(3);
    editor.screenshot(QStringLiteral("looks-panel-footer-look-in-strip.png"));
    editor.terminate(3);
}

TEST_F(LooksPanelOnScreen, TheGroupPickerShowsGroupPicturesAndSwitchesGroups)
{
    start();
    const auto groups = control(editor, QStringLiteral("looks panel"), QStringLiteral("groupButton"));
    ASSERT_TRUE(groups) << editor.log().toStdString();
    editor.clickAt(*groups, {}, 4);   // the group pictures render from the open photo
    const auto film = control(editor, QStringLiteral("look groups"), QStringLiteral("group Film"));
    ASSERT_TRUE(film) << editor.log().toStdString();
    const QImage shot(editor.screenshot(QStringLiteral("looks-panel-group-picker.png")));
    ASSERT_FALSE(shot.isNull());
    // The Film group's picture is the photo with its first look, not an empty frame.
    const auto picture = lastNamed(editor.lastLoggedBoxes(QStringLiteral("look groups: ")), QStringLiteral("groupImageView"));
    ASSERT_TRUE(picture);
    const QRect filmBox = *lastNamed(editor.lastLoggedBoxes(QStringLiteral("look groups: ")), QStringLiteral("group Film"));
    const QColor top = shot.pixelColor(filmBox.center().x(), filmBox.top() + 12);
    EXPECT_GT(top.blue(), top.red() + 30) << "the photo's blue sky";
    editor.clickAt(*film, {}, 1);
    // Film comes second among the application's groups: 4 + its place.
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("look group 5 shown with"), 10)) << editor.log().toStdString();
    EXPECT_EQ(editor.logCount(QStringLiteral("look group 5 shown with 0 looks")), 0);
    editor.settle(3);
    editor.screenshot(QStringLiteral("looks-panel-film-group.png"));
    // A second click on the group button while the picker is open only closes it.
    editor.clickAt(*groups, {}, 1);
    editor.clickAt(*groups, {}, 1);
    editor.screenshot(QStringLiteral("looks-panel-picker-closed.png"));
    editor.terminate(3);
}

} // namespace
