// The group index rules of the looks panel and its picker, the name sheet and the pack alert.
#include "Application/UserStories/Looks/RVPresetCreationWindow.h"
#include "Application/UserStories/Looks/RVPresetGroupIndex.h"
#include "Application/UserStories/Looks/RVPresetGroupSelectionController.h"
#include "Application/UserStories/Looks/RVPresetGroupView.h"
#include "Application/UserStories/Looks/RVPresetPackImport.h"
#include "Application/UserStories/Looks/RVWorkspaceSelectionController.h"
#include "RVCore/RVWorkspaceService.h"

#include "RVCore/RVPresetModel.h"
#include "TestPaths.h"

#include <QApplication>
#include <QEnterEvent>
#include <QCheckBox>
#include <QDir>
#include <QTemporaryDir>
#include <QToolButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The id doubles as the display name, so a cell can be looked up by the same text that serves as
// its identifier.
RVPresetGroupPtr group(const QString& id, bool editable, const QString& path = {})
{
    return std::make_shared<RVPresetGroup>(id, id, editable, path);
}

// The order matters to the numbers below. Without "Custom" the places are A 0, B 1, E 2, D 3,
// which gives stored indexes 4, 5, 6 and 7, since 0 to 3 belong to the fixed cells.
QList<RVPresetGroupPtr> sample()
{
    return {group("A", false), group("Custom", true), group("B", true), group("E", true), group("D", false)};
}

TEST(RVPresetGroupIndex, FixedGroupsThenUserGroupsReversedThenTheFourFixedCells)
{
    QStringList shown;
    // A cell without a group is one of the fixed cells and is written as "#" plus its type.
    for (const auto& cell : RVPresetGroupIndex::pickerCells(sample()))
        shown << (cell.group ? cell.group->identifier() : QStringLiteral("#%1").arg(cell.type));
    // The non-editable A and D keep their list order. The editable B and E come out reversed, and
    // "Custom" gets no cell of its own.
    EXPECT_EQ(shown, (QStringList{"A", "D", "E", "B", "#0", "#1", "#2", "#3"}));

    QStringList without;
    for (const auto& g : RVPresetGroupIndex::groupsWithoutCustom(sample()))
        without << g->identifier();
    // Unlike the picker cells, this list keeps the original order. Stored indexes count along it,
    // so a cell's position on screen is not its index.
    EXPECT_EQ(without, (QStringList{"A", "B", "E", "D"}));
    // The stored index of E is 4 + its place without "Custom".
    const auto cells = RVPresetGroupIndex::pickerCells(sample());
    EXPECT_EQ(RVPresetGroupIndex::indexForCell(cells[2], sample()), 6);
    // A fixed cell's index is its type, so the last cell gives 3 and not its position 7.
    EXPECT_EQ(RVPresetGroupIndex::indexForCell(cells[7], sample()), 3);
}

TEST(RVPresetGroupIndex, IdentifiersStoredIndexesAndShifts)
{
    const auto groups = sample();
    // Both spellings of the user group lead to the fixed index 2, even though "Custom" also stands
    // in the list. D is at place 3 without it, hence 7, and an unknown identifier gives -1.
    struct Id {
        const char* identifier;
        int64_t index;
    } ids[] = {{"Custom", 2}, {"User Presets", 2}, {"Favorite", 1}, {"D", 7}, {"nothing", -1}};
    for (const auto& c : ids)
        EXPECT_EQ(RVPresetGroupIndex::indexForGroupIdentifier(c.identifier, groups), c.index) << c.identifier;

    // Four groups make 4 to 7 valid, so 8 is the first index past the end and falls back to 0.
    // Index 3 falls back as well: that cell can be clicked but does not stay selected.
    struct Stored {
        int64_t stored, valid;
    } stored[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {7, 7}, {8, 0}, {300, 0}, {-5, 0}};
    for (const auto& c : stored)
        EXPECT_EQ(RVPresetGroupIndex::validIndex(c.stored, groups), c.valid) << c.stored;

    // A group index moves with the change in the group count: 6 becomes 5 when five groups turn
    // into four. The fixed indexes 2 and 3 stay put, and 4 does not drop to 3, where it would mean
    // a fixed cell.
    struct Shift {
        int64_t index, oldCount, newCount, shifted;
    } shifts[] = {{6, 5, 4, 5}, {4, 5, 4, 4}, {2, 5, 4, 2}, {4, 5, 6, 5}, {3, 5, 6, 3}, {6, 5, 5, 6}};
    for (const auto& c : shifts)
        EXPECT_EQ(RVPresetGroupIndex::shiftedIndex(c.index, c.oldCount, c.newCount), c.shifted) << c.index;

    // The expected 6 is 4 + 2, the last pack in the list, and not 5 for the first one.
    EXPECT_EQ(RVPresetGroupIndex::defaultIndex({group("bundle.X", false), group("pack.P", true), group("pack.Q", true)}), 6);
    // Indexes past a byte are kept as they are.
    QList<RVPresetGroupPtr> many;
    for (int i = 0; i < 300; ++i)
        many << group(QStringLiteral("g%1").arg(i), false);
    // Cut to a byte, 294 would turn into 38, which is also a valid index among 300 groups. The
    // exact value is therefore compared, not just its validity.
    EXPECT_EQ(RVPresetGroupIndex::validIndex(4 + 290, many), 294);
}

TEST(RVPresetCreationWindow, RefusesEmptyBlankAndTakenNamesAndCancelNeverCalls)
{
    QWidget owner;
    QStringList asked;
    // The sheet is on the heap because it deletes itself on closing. The callback's return value
    // decides whether the name is taken: false keeps the sheet open with the error, true lets it
    // finish.
    auto* sheet = new RVPresetCreationWindow(&owner, "New look name:", "Untitled", "Create", [&](bool, const QString& name, uint64_t) {
        asked << name;
        return name != QLatin1String("Warm");
    });
    sheet->setOption(0);
    EXPECT_TRUE(sheet->okButton()->isEnabled());
    for (const QString& blank : {QString(), QString("   ")}) {
        sheet->nameTextField()->setText(blank);
        EXPECT_FALSE(sheet->okButton()->isEnabled());
        // Calling the handler directly goes past the disabled button, so the blank name has to be
        // refused in onOk itself too.
        sheet->onOk();
    }
    EXPECT_TRUE(asked.isEmpty());

    sheet->nameTextField()->setText("  Warm ");
    sheet->onOk();
    EXPECT_EQ(asked, QStringList{"Warm"}) << "the name is trimmed";
    EXPECT_FALSE(sheet->errorLabel()->isHidden());
    EXPECT_EQ(sheet->errorLabel()->text(), "This name is already taken");
    // The field keeps the text as typed, spaces included, and selects all of it so that the next
    // keystroke replaces it. Only the name handed to the callback is trimmed.
    EXPECT_EQ(sheet->nameTextField()->selectedText(), "  Warm ");
    EXPECT_EQ(sheet->result(), 0);

    sheet->nameTextField()->setText("Warm 2");
    sheet->onOk();
    // The result can still be read here because Qt puts off a delete on close until the event loop
    // runs.
    EXPECT_EQ(sheet->result(), int(QDialog::Accepted));

    int calls = 0;
    RVPresetCreationWindow cancelled(&owner, "t", "x", "ok", [&](bool, const QString&, uint64_t) { return ++calls, true; });
    // This sheet lives on the stack, so it must not delete itself when it closes.
    cancelled.setAttribute(Qt::WA_DeleteOnClose, false);
    cancelled.onCancel();
    EXPECT_EQ(calls, 0);
}

TEST(RVPresetCreationWindow, TheProfileChoiceFollowsItsOption)
{
    QWidget owner;
    // 99 is none of the options, so a callback that did not run would show up in the last check.
    uint64_t handed = 99;
    RVPresetCreationWindow sheet(&owner, "t", "Name", "ok", [&](bool, const QString&, uint64_t option) { return handed = option, true; });
    sheet.setAttribute(Qt::WA_DeleteOnClose, false);
    // Option 0 hides the check box, 1 shows it checked and 2 shows it unchecked.
    struct Case {
        uint64_t option;
        bool shown, checked;
    } cases[] = {{0, false, false}, {1, true, true}, {2, true, false}};
    for (const auto& c : cases) {
        sheet.setOption(c.option);
        EXPECT_EQ(!sheet.saveDCPButton()->isHidden(), c.shown) << c.option;
        EXPECT_EQ(sheet.saveDCPButton()->isChecked(), c.checked) << c.option;
    }
    sheet.setOption(2);
    sheet.saveDCPButton()->setChecked(true);
    sheet.onOk();
    // The callback gets the state of the box at the time of OK, not the option set earlier: the
    // sheet started with 2, the box was then checked, and 1 comes out.
    EXPECT_EQ(handed, 1u);
}

TEST(RVPresetPackImport, TheAlertNamesThePackOrTellsTheFailure)
{
    // The pack's name is the file name without its folder and extension.
    EXPECT_EQ(RVPresetPackImport::messageText(QUrl::fromLocalFile("/tmp/Travel.crvlooks"), true), "'Travel' has been successfully added.");
    EXPECT_EQ(RVPresetPackImport::messageText(QUrl::fromLocalFile("/tmp/Travel.crvlooks"), false), "Oops. Something went wrong.");
    // A "%@" left in the text would be a format placeholder that was not filled in.
    EXPECT_FALSE(RVPresetPackImport::informativeText(true).contains("%@"));
    EXPECT_FALSE(RVPresetPackImport::informativeText(false).contains("%@"));
}

TEST(RVWorkspaceSelectionController, NamesAreComparedIgnoringCaseAndBuiltInsByTheirStoredName)
{
    rvtest::ScopedHome home;
    RVWorkspaceService::reloadLocalWorkspaceInfos();
    // The saved name is asserted because the checks below mean nothing if "Portraits" was not
    // stored.
    ASSERT_TRUE(RVWorkspaceService::save(RVWorkspaceService::createWithName("Portraits", {})));
    EXPECT_TRUE(RVWorkspaceSelectionController::hasWorkspaceName("portraits"));
    EXPECT_TRUE(RVWorkspaceSelectionController::hasWorkspaceName("ESSENTIALS")) << "the stored name of a built-in workspace";
    EXPECT_FALSE(RVWorkspaceSelectionController::hasWorkspaceName("Landscapes"));

    // Both infos hold the same layers in a different order, so the order alone tells them apart. A
    // list that is just part of an info's layers matches neither and gives an empty map.
    const QVariantList infos{QVariantMap{{"RVWorkspaceInfoIdKey", "a"}, {"RVWorkspaceInfoLayersKey", QStringList{"X", "Y"}}},
                             QVariantMap{{"RVWorkspaceInfoIdKey", "b"}, {"RVWorkspaceInfoLayersKey", QStringList{"Y", "X"}}}};
    EXPECT_EQ(RVWorkspaceSelectionController::workspaceInfoFromInfos(infos, {"Y", "X"}).value("RVWorkspaceInfoIdKey"), "b");
    EXPECT_TRUE(RVWorkspaceSelectionController::workspaceInfoFromInfos(infos, {"X"}).isEmpty());

    // 30 letters are cut to the first 21 plus three dots, 24 characters in all; a short name
    // passes through unchanged.
    EXPECT_EQ(RVWorkspaceSelectionController::menuLabel(QString(30, 'w')), QString(21, 'w') + "...");
    EXPECT_EQ(RVWorkspaceSelectionController::menuLabel("Short"), "Short");
}

// The picker over [A fixed, "Custom", B user, E user, D fixed] plus a look pack P with its icon.
class GroupPicker : public ::testing::Test {
protected:
    // The icon is written before the groups are set, so it is on disk when the cells look for it.
    // Its red and the provider's green tell the source of a cell's picture.
    GroupPicker()
    {
        QImage icon(390, 270, QImage::Format_RGB32);
        icon.fill(Qt::red);
        icon.save(QDir(packFolder.path()).filePath("icon@2x.png"));
        groups = sample();
        groups << std::make_shared<RVPresetGroup>("pack.P", "P", true, packFolder.path());
        picker.setGroups(groups);
        picker.setSelectionCallback([this](int64_t index) { reported << index; });
        picker.setDeleteCallback([this](int64_t index) { deleted << index; });
        // The picture is delivered inside the call, so the cells can be checked without waiting.
        picker.setGroupImageProvider([this](const RVPresetGroupPtr& g, std::function<void(const QImage&)> deliver) {
            asked << g->identifier();
            QImage thumb(34, 23, QImage::Format_RGB32);
            thumb.fill(Qt::green);
            deliver(thumb);
        });
        // The reload comes last, when groups, callbacks and the picture provider are all in place.
        picker.reloadData();
    }
    // Finds the first cell with this display name, or null. Fixed cells are found by their
    // localized name.
    RVPresetGroupCell* cell(const QString& name) const
    {
        for (const auto& c : picker.cells())
            if (c->name() == name)
                return c;
        return nullptr;
    }
    // Sends the enter or leave event straight to the widget, so no real pointer is needed.
    void hover(QWidget* w, bool in)
    {
        QEvent leave(QEvent::Leave);
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(w, in ? static_cast<QEvent*>(&enter) : &leave);
    }

    // Declared ahead of the picker and so destroyed after it, which keeps the icon's folder on
    // disk as long as the cells exist.
    QTemporaryDir packFolder;
    QList<RVPresetGroupPtr> groups;
    RVPresetGroupSelectionController picker;
    QList<int64_t> reported, deleted;
    QStringList asked;
};

TEST_F(GroupPicker, ShowsTheGroupsInPickerOrderWithTheirPicturesAndTheFixedCellsLast)
{
    QStringList names;
    for (const auto& c : picker.cells())
        names << c->name();
    // P was added last, so it leads the reversed user groups, ahead of E and B.
    EXPECT_EQ(names, (QStringList{"A", "D", "P", "E", "B", RVPresetGroupGetLocalizedName(0), RVPresetGroupGetLocalizedName(1),
                                  RVPresetGroupGetLocalizedName(2), RVPresetGroupGetLocalizedName(3)}));
    EXPECT_TRUE(RVPresetGroupGetLocalizedName(4).isEmpty());
    // The pack's own icon; the others without artwork ask for a picture of the photo.
    EXPECT_EQ(cell("P")->image().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_FALSE(asked.contains("pack.P"));
    EXPECT_EQ(cell("E")->image().pixelColor(0, 0), QColor(Qt::green));
    for (uint64_t type = 0; type < 4; ++type)
        EXPECT_FALSE(cell(RVPresetGroupGetLocalizedName(type))->image().isNull()) << type;
}

TEST_F(GroupPicker, ClicksReportTheIndexAndGetMoreLeavesTheSelection)
{
    picker.setSelectedIndex(4);
    picker.selectGroupCell(cell("E"));   // 4 + its place without "Custom"
    picker.selectGroupCell(cell(RVPresetGroupGetLocalizedName(1)));
    picker.selectGroupCell(cell(RVPresetGroupGetLocalizedName(3)));
    // Setting index 4 from code is not in the list: the callback reports clicks, not selections
    // made by the program.
    EXPECT_EQ(reported, (QList<int64_t>{6, 1, 3}));
    // The last click reported 3 but left the selection on the cell clicked before it.
    EXPECT_EQ(picker.selectedIndex(), 1);
    EXPECT_TRUE(cell(RVPresetGroupGetLocalizedName(1))->isSelected());
    EXPECT_EQ(cell(RVPresetGroupGetLocalizedName(1))->nameColor(), QColor(0xF8, 0xA9, 0x2A));
    EXPECT_FALSE(cell("E")->isSelected());

    // The order of the rows counts: "gone" is unknown and leaves the selection alone, so it still
    // finds the 7 set by "D".
    struct Case {
        const char* identifier;
        int64_t index;
    } cases[] = {{"Custom", 2}, {"User Presets", 2}, {"Favorite", 1}, {"D", 7}, {"gone", 7}};
    for (const auto& c : cases) {
        picker.selectGroup(c.identifier);
        EXPECT_EQ(picker.selectedIndex(), c.index) << c.identifier;
    }
    EXPECT_TRUE(cell("D")->isSelected());
    // A stored index past the groups marks nothing new and does not crash.
    picker.setSelectedIndex(40);
    picker.validateSelection();
    EXPECT_TRUE(cell("D")->isSelected());
}

TEST_F(GroupPicker, OnlyALookPacksCellOffersDeleteAndItReportsItsIndex)
{
    for (const char* name : {"P", "E", "A"}) {
        hover(cell(name), true);
        // The picker is not shown here, so isVisible would be false in any case. isVisibleTo asks
        // whether the button would appear if its cell did.
        EXPECT_EQ(cell(name)->deleteButton()->isVisibleTo(cell(name)), QString(name) == "P") << name;
        hover(cell(name), false);
        EXPECT_FALSE(cell(name)->deleteButton()->isVisibleTo(cell(name)));
    }
    hover(cell(RVPresetGroupGetLocalizedName(0)), true);
    EXPECT_FALSE(cell(RVPresetGroupGetLocalizedName(0))->deleteButton()->isVisibleTo(cell(RVPresetGroupGetLocalizedName(0))));
    // A selected cell keeps its colour under the pointer.
    picker.selectGroupCell(cell("A"));
    hover(cell("A"), true);
    EXPECT_EQ(cell("A")->nameColor(), QColor(0xF8, 0xA9, 0x2A));

    // The pointer has left P, so its button is hidden again, but click() needs it to be enabled,
    // not visible.
    cell("P")->deleteButton()->click();
    EXPECT_EQ(deleted, (QList<int64_t>{8}));   // [A, B, E, D, P]: P at 4
}

TEST_F(GroupPicker, APictureGrowsUnderThePointerInAnAnimationAndShrinksBack)
{
    const int resting = RVPresetGroupCell::restingImageHeight(), hovered = RVPresetGroupCell::hoveredImageHeight();
    ASSERT_GT(hovered, resting);
    // E shows a delivered picture and P its own icon, so both sources go through the animation.
    for (const char* name : {"E", "P"}) {
        RVPresetGroupCell* c = cell(name);
        EXPECT_EQ(c->imageHeight(), resting) << name;
        hover(c, true);
        EXPECT_LT(c->imageHeight(), hovered) << name << ": grows over time, not at once";
        // The wait runs the event loop, which drives the animation, and is long enough for it to
        // end.
        QTest::qWait(150);
        EXPECT_EQ(c->imageHeight(), hovered) << name;
        EXPECT_EQ(c->findChild<QLabel*>("groupImageView")->pixmap().height(), hovered) << name;
        hover(c, false);
        QTest::qWait(150);
        EXPECT_EQ(c->imageHeight(), resting) << name;
    }
    // Leaving before the growth ends shrinks from where it got to.
    RVPresetGroupCell* e = cell("E");
    hover(e, true);
    hover(e, false);
    QTest::qWait(150);
    EXPECT_EQ(e->imageHeight(), resting);
}

// A swipe with a horizontal part over the picker scrolls the view behind it; a vertical one
// scrolls the picker's own rows.
TEST(GroupScrollView, HandsHorizontalSwipesOnAndScrollsOnlyVertically)
{
    // Showing the area lets Qt lay it out, and without that the scroll bars would have no range to
    // move in.
    auto scrollable = [](QScrollArea& area, QSize content, QSize shown) {
        auto* w = new QWidget;
        w->setFixedSize(content);
        area.setWidget(w);
        area.resize(shown);
        area.show();
    };
    QScrollArea behind;
    scrollable(behind, {2000, 40}, {300, 80});
    RVPresetGroupScrollView picker;
    scrollable(picker, {300, 1000}, {320, 100});
    QApplication::processEvents();
    // The delta goes in as the angle delta, where 120 is one wheel notch and a negative value
    // raises the scroll bar. The event goes to the viewport, where a scroll area receives its
    // wheel events.
    auto swipe = [&](QPoint delta) {
        QWheelEvent wheel(QPointF(20, 20), picker.viewport()->mapToGlobal(QPointF(20, 20)), QPoint(), delta, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(picker.viewport(), &wheel);
        return wheel.isAccepted();
    };
    // The second row shows that a swipe is not split: with a horizontal part it goes to the view
    // behind, and its vertical -40 does not move the picker.
    struct Case {
        const char* what;
        bool withNextResponder;
        QPoint delta;
        bool behindMoves, pickerMoves;
    } cases[] = {
        {"sideways, with the view behind", true, {-120, 0}, true, false},
        {"mostly sideways, with the view behind", true, {-120, -40}, true, false},
        {"down", true, {0, -120}, false, true},
        {"sideways, without a view behind", false, {-120, 0}, false, false},
    };
    for (const Case& c : cases) {
        // Both bars return to 0 first, so a value above 0 comes from this swipe.
        behind.horizontalScrollBar()->setValue(0);
        picker.verticalScrollBar()->setValue(0);
        picker.setNextResponder(c.withNextResponder ? behind.viewport() : nullptr);
        const bool accepted = swipe(c.delta);
        EXPECT_EQ(behind.horizontalScrollBar()->value() > 0, c.behindMoves) << c.what;
        EXPECT_EQ(picker.verticalScrollBar()->value() > 0, c.pickerMoves) << c.what;
        if (!c.withNextResponder) {
            // Qt passes a wheel event that was not accepted on to the parent widget.
            EXPECT_FALSE(accepted) << c.what << ": left to the parent";
        }
    }
}

TEST(RVPresetGroupView, TheDeleteBadgeShowsOnHoverOnlyWithACallbackAndTellsTheTag)
{
    QWidget window;
    auto* button = new RVPresetGroupView(&window);
    button->resize(118, 26);
    button->setTag(9);
    window.show();
    QApplication::processEvents();
    QToolButton* badge = button->deleteGroupButton();
    // The badge is 11 by 11 and keeps 4 from the top and right edges: 118 - 4 - 11 puts its left
    // side at 103.
    EXPECT_EQ(badge->geometry(), QRect(118 - 4 - 11, 4, 11, 11));
    auto hover = [&](bool in) {
        QEvent leave(QEvent::Leave);
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(button, in ? static_cast<QEvent*>(&enter) : &leave);
    };
    hover(true);
    EXPECT_FALSE(badge->isVisible()) << "no callback: no badge";
    hover(false);
    QList<int64_t> told;
    button->setDeleteCallback([&](int64_t tag) { told << tag; });
    hover(true);
    EXPECT_TRUE(badge->isVisible());
    badge->click();
    EXPECT_EQ(told, (QList<int64_t>{9}));
    hover(false);
    EXPECT_FALSE(badge->isVisible());
    hover(true);
    // The pointer is still over the view here, so the badge has to go without waiting for a leave
    // event.
    button->setDeleteCallback(nullptr);
    EXPECT_FALSE(badge->isVisible()) << "a group that stops being a pack loses its badge at once";
    button->deleteGroup();
    // Without a callback deleteGroup does nothing, and the single entry is still the one from the
    // click.
    EXPECT_EQ(told.size(), 1);
}

TEST(GroupPickerSize, RowsOfFiveAtLeastOneRowAndAtMostTheGivenHeight)
{
    const double cellHeight = 72, insets = 6;
    // The four fixed cells count too: 10 groups make 14 cells, so 3 rows and 3 * 72 + 6 = 222. The
    // height is capped at 100 in the third row. In the last, one full row of 78 wins over the
    // smaller limit of 10.
    struct Case {
        int64_t groups;
        double maxHeight, height;
    } cases[] = {{10, 1000, 3 * cellHeight + insets}, {1, 1000, cellHeight + insets}, {10, 100, 100}, {30, 10, cellHeight + insets}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(RVPresetGroupSelectionController::gridHeight(c.groups, c.maxHeight, cellHeight, insets), c.height) << c.groups << " " << c.maxHeight;
}

} // namespace
