/*
 * Tests a menu item that carries a slider, mostly through the Qt row it builds: the tests move or
 * press the row's QSlider, then look at the item's blocks and the row's label. requestWidget
 * builds the row from the item's current state, whereas the change block may still be set
 * afterwards. Item and row have separate lifetimes, so two tests destroy one while the other
 * remains. The last test places the item in an open menu.
 */
#include "Common/Menus/RVASuperMenu.h"
#include "Common/Menus/RVMenuItemSlider.h"
#include "Common/Menus/RVMenuStyles.h"

#include "RVServices/Views/RVSuperMenuView.h"

#include <QLabel>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

QSlider* sliderIn(QWidget* row)
{
    return row->findChild<QSlider*>();
}

QString valueShownIn(QWidget* row)
{
    // The label is found by its object name, so renaming it in the row makes findChild return null
    // here.
    return row->findChild<QLabel*>("value")->text();
}

TEST(MenuItemSlider, ARowShowsTheValueAskedForWhenItIsMade)
{
    QWidget parent;
    RVMenuItemSlider item("Size", {2, 1000, 100});
    double stored = 100;
    item.updateValueBlock = [&] { return stored; };
    // Changed after the block was set, so 40 can reach the row only if the block is asked while
    // the row is made.
    stored = 40;
    QWidget* row = item.requestWidget(&parent);
    EXPECT_EQ(sliderIn(row)->value(), 40);
    EXPECT_EQ(valueShownIn(row), "40");
    EXPECT_EQ(row->findChild<QLabel*>("title")->text(), "Size");
}

TEST(MenuItemSlider, AMoveReachesTheChangeBlockWithinTheRangeAndShowsItsCursor)
{
    QWidget parent;
    RVMenuItemSlider item("Opacity", {0, 100, 100});
    QList<double> changes;
    item.didChangeBlock = [&](double value) -> std::optional<QCursor> {
        changes << value;
        return QCursor(Qt::CrossCursor);
    };
    QWidget* row = item.requestWidget(&parent);
    EXPECT_EQ(item.value(), 100);   // the default

    item.setValue(250);   // set by the program: shown, not reported
    // 250 is cut to the maximum of 100.
    EXPECT_EQ(item.value(), 100);
    EXPECT_TRUE(changes.isEmpty());

    // Moving the QSlider itself counts as a move by the user, so unlike item.setValue it is
    // reported. The cursor the block returns is then set on the slider.
    sliderIn(row)->setValue(30);
    EXPECT_EQ(changes, QList<double>{30});
    EXPECT_EQ(valueShownIn(row), "30");
    EXPECT_EQ(sliderIn(row)->cursor().shape(), Qt::CrossCursor);
}

TEST(MenuItemSlider, ADragBeginsAndEndsOnceEvenWhenTheMenuClosesDuringIt)
{
    RVMenuItemSlider item("Density", {0, 100, 100});
    int begun = 0, ended = 0;
    item.dragDidBeginBlock = [&] { ++begun; };
    item.dragDidEndBlock = [&] { ++ended; };
    // The first pass releases the slider before the row goes, so destruction must not end the drag
    // again. The second never releases it, so destruction has to deliver the end.
    for (const bool closesMidDrag : {false, true}) {
        begun = ended = 0;
        auto parent = std::make_unique<QWidget>();
        QSlider* slider = sliderIn(item.requestWidget(parent.get()));
        emit slider->sliderPressed();
        // Two moves in one drag show that the begin block is tied to the press, not to each
        // change.
        slider->setValue(40);
        slider->setValue(60);
        if (!closesMidDrag)
            emit slider->sliderReleased();
        parent.reset();   // the menu goes with its row
        EXPECT_EQ(begun, 1) << closesMidDrag;
        EXPECT_EQ(ended, 1) << closesMidDrag;
    }
}

TEST(MenuItemSlider, AnItemDeletedBeforeItsRowEndsTheDragOnceAndHearsNothingAfter)
{
    // The sanitizer build catches a slider calling back into the deleted item.
    QWidget parent;
    int ended = 0;
    auto item = std::make_unique<RVMenuItemSlider>("Flow", RVMenuItemSliderParameters{0, 100, 50});
    item->dragDidEndBlock = [&] { ++ended; };
    QSlider* slider = sliderIn(item->requestWidget(&parent));
    emit slider->sliderPressed();
    // The row still belongs to parent. Destroying the item has to end the open drag itself, and
    // its block writes to ended, which therefore is declared before the item.
    item.reset();
    EXPECT_EQ(ended, 1);
}

TEST(MenuItemSlider, TheTenthsTypeMovesInTenthsAndTakesAFormatter)
{
    QWidget parent;
    RVMenuItemSlider item("Feather", {0, 10, 0});
    item.setSliderType(RVMenuItemSlider::RVMenuItemSliderTypeTenths);
    // 2.5 * 9.99 is 24.975, which rounds to the 25 expected in the label.
    item.setValueFormatter([](double v) { return QString::number(std::lround(v * 9.99)); });
    item.setValue(2.5);
    QWidget* row = item.requestWidget(&parent);
    // QSlider holds whole numbers, so this type counts in tenths: 2.5 becomes position 25, and
    // position 31 is reported as 3.1.
    EXPECT_EQ(sliderIn(row)->value(), 25);
    EXPECT_EQ(valueShownIn(row), "25");
    double changed = -1;
    item.didChangeBlock = [&](double v) -> std::optional<QCursor> {
        changed = v;
        return std::nullopt;
    };
    sliderIn(row)->setValue(31);
    EXPECT_DOUBLE_EQ(changed, 3.1);
}

TEST(MenuItemSlider, ASuperMenuShowsTheRowInItsPlaceAndStaysOpenWhileItSlides)
{
    QWidget window;
    window.resize(300, 200);
    auto* anchor = new QWidget(&window);
    anchor->setGeometry(10, 10, 30, 20);
    window.show();
    RVASuperMenu menu;
    menu.setSettings(RVSuperMenuSettingsApplicationStyle::applicationToolBarStyle());
    menu.addItem(RVAppStyleMenuItem::itemWithTitle("BRUSH SETTINGS"));
    auto* slider = new RVMenuItemSlider("Size", {2, 1000, 100});
    menu.addItem(new RVASuperMenuWidgetItem(slider));
    int changes = 0;
    slider->didChangeBlock = [&](double) -> std::optional<QCursor> {
        ++changes;
        return std::nullopt;
    };

    menu.show(anchor);
    ASSERT_TRUE(menu.isOpen());
    auto* rows = qobject_cast<RVSuperMenuView*>(menu.popoverController()->content());
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->findChildren<QSlider*>().size(), 1);
    QWidget* row = rows->findChild<QSlider*>()->parentWidget();
    // Index 0 is the heading. The widget has to cover exactly the rectangle that the view keeps
    // for item 1.
    EXPECT_EQ(row->geometry(), rows->rectForItem(menu.itemAtIndex(1)));
    EXPECT_GE(rows->width(), row->sizeHint().width());

    // The value 100 in 2..1000 puts the handle about a tenth of the way along, so a click in the
    // centre lands beside it and moves the slider.
    QTest::mouseClick(sliderIn(row), Qt::LeftButton, {}, sliderIn(row)->rect().center());
    EXPECT_TRUE(menu.isOpen());
    EXPECT_GT(changes, 0);
    menu.close();
}

} // namespace
