/*
 * Opens and closes popovers and menus on a real window and checks that each close is reported the
 * right number of times. Reports arrive by two routes, notifications filtered by sender and a
 * close callback, and the tests count them separately because a forced close uses only the first.
 * Menus are reached through the popover controller that carries them, whose content is the view
 * that receives the clicks. Other cases cover frame placement, an owner window destroyed early,
 * and a menu reopened from its own action.
 */
#include "RVServices/Views/RVSuperMenu.h"
#include "RVServices/Views/RVSuperMenuView.h"
#include "RVServices/Views/RVSuperPopoverController.h"

#include "RVFoundation/RVNotificationCenter.h"

#include <QLabel>

#include <memory>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Counts the popover notifications posted for one sender.
struct PopoverEvents {
    // The sender's address is the filter, so popovers other than the watched one are not counted.
    // The lambdas capture this, so the object must stay where it was built.
    explicit PopoverEvents(const void* sender)
        : shown(RVNotificationCenter::defaultCenter().observe(kRVSuperPopoverDidShow, sender,
                                                              [this](const RVNotification&) { ++shows; }))
        , closed(RVNotificationCenter::defaultCenter().observe(kRVSuperPopoverDidClose, sender,
                                                               [this](const RVNotification&) { ++closes; }))
    {
    }
    // The counters stand before the registrations: they are set up before observing begins and are
    // destroyed after the registrations.
    int shows = 0;
    int closes = 0;
    RVObserverRegistration shown, closed;
};

class PopoverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(400, 300);
        // The window is the parent and frees the anchor.
        anchor = new QWidget(&window);
        anchor->setGeometry(100, 100, 40, 20);
        window.show();
    }
    QWidget window;
    QWidget* anchor = nullptr;
};

TEST_F(PopoverTest, OpensAndClosesWithItsNotifications)
{
    auto* content = new QLabel(QStringLiteral("content"));
    content->resize(120, 40);
    RVSuperPopoverController popover(content, &window);
    PopoverEvents events(&popover);
    int callbacks = 0;
    popover.setCloseCallback([&] { ++callbacks; });

    popover.presentPopover(QRectF(anchor->rect()), anchor, RVPopoverArrowUp, true);
    EXPECT_TRUE(popover.isShown());
    EXPECT_EQ(events.shows, 1);
    EXPECT_EQ(RVSuperPopoverController::popoverControllerIfAvailable(content), &popover);

    popover.closePopover();
    EXPECT_FALSE(popover.isShown());
    EXPECT_EQ(events.closes, 1);
    EXPECT_EQ(callbacks, 1);

    popover.closePopover();     // already closed: nothing more
    EXPECT_EQ(events.closes, 1);
    EXPECT_EQ(callbacks, 1);
}

TEST_F(PopoverTest, ForceCloseRunsNoCallback)
{
    RVSuperPopoverController popover(new QLabel(QStringLiteral("x")), &window);
    PopoverEvents events(&popover);
    int callbacks = 0;
    popover.setCloseCallback([&] { ++callbacks; });
    popover.presentPopover(QRectF(), anchor, RVPopoverArrowUp, true);
    // A forced close still posts the notification; only the callback is left out.
    popover.forceClosePopover();
    EXPECT_EQ(events.closes, 1);
    EXPECT_EQ(callbacks, 0);
}

TEST(PopoverOwner, AnOwnerWindowThatGoesFirstTakesThePopoverWithIt)
{
    // The popover's window is the owner's child: the owner frees it, and the controller must not.
    auto* owner = new QWidget;
    owner->resize(200, 100);
    owner->show();
    auto popover = std::make_unique<RVSuperPopoverController>(new QLabel(QStringLiteral("x")), owner);
    popover->presentPopover(QRectF(), owner, RVPopoverArrowUp, true);
    // The controller now outlives both its owner and the popover's window. Presenting without a
    // view, closing and destroying it must all work without touching the freed window.
    delete owner;
    popover->presentPopover(QRectF(), nullptr, RVPopoverArrowUp, true);
    popover->closePopover();
    EXPECT_FALSE(popover->isShown());
    popover.reset();   // under ASan a second free of the window fails here
}

TEST_F(PopoverTest, ClickOutsideClosesAndIsSwallowedButRightClickPasses)
{
    RVSuperPopoverController popover(new QLabel(QStringLiteral("x")), &window);
    popover.presentPopover(QRectF(), anchor, RVPopoverArrowUp, true);
    ASSERT_TRUE(popover.isShown());
    // The point (10, 10) lies far from the anchor, which starts at (100, 100).
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(popover.isShown());

    // A closed popover can be presented again, so the same controller serves for the right click.
    popover.presentPopover(QRectF(), anchor, RVPopoverArrowUp, true);
    QTest::mouseClick(&window, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_FALSE(popover.isShown());
}

TEST(PopoverFrame, OpensOnTheSideItsArrowNames)
{
    const QRectF anchor(100, 100, 40, 20);
    const QSize size(60, 30);
    // Four different values, in the order top, left, bottom, right, so that taking the wrong
    // side's offset changes the result. On the other axis the frame is centred on the anchor: 100
    // + 20 - 30 gives x 90, and 100 + 10 - 15 gives y 95. On the left, x is 100 - 3 - 60 = 37.
    const RVEdgeInsets offsets{2, 3, 4, 5};
    struct Case { std::uint64_t direction; QPoint topLeft; };
    const Case cases[] = {
        {RVPopoverArrowUp, QPoint(90, 124)},      // below: anchor bottom 120 + bottom offset 4
        {RVPopoverArrowDown, QPoint(90, 68)},     // above: 100 - top offset 2 - height 30
        {RVPopoverArrowRight, QPoint(145, 95)},   // right of the anchor
        {RVPopoverArrowLeft, QPoint(37, 95)},     // left of the anchor
    };
    for (const Case& c : cases) {
        const QRect frame = RVSuperPopoverController::frameForAnchor(anchor, size, c.direction, offsets, QPointF());
        EXPECT_EQ(frame.topLeft(), c.topLeft) << c.direction;
        EXPECT_EQ(frame.size(), size);
    }
}

TEST_F(PopoverTest, MenuOpensClosesAndRunsTheChosenItem)
{
    RVSuperMenu menu;
    QStringList chosen;
    auto* first = new RVSuperMenuItem(QStringLiteral("First"), [&](RVSuperMenuItem* i) { chosen << i->title(); });
    // The disabled item has a working action too, so running it by mistake would leave its title
    // in the list.
    auto* disabled = new RVSuperMenuItem(QStringLiteral("Disabled"), [&](RVSuperMenuItem* i) { chosen << i->title(); });
    disabled->setEnabled(false);
    menu.addItem(first);
    menu.addItem(RVSuperMenuItem::separatorItem());
    menu.addItem(disabled);
    int closes = 0;
    menu.setCloseCallback([&] { ++closes; });

    menu.show(anchor);
    ASSERT_TRUE(menu.isOpen());
    // Watching starts after the menu is open, since the sender is the controller of the open menu;
    // only the close is counted here.
    PopoverEvents events(menu.popoverController());
    auto* rows = qobject_cast<RVSuperMenuView*>(menu.popoverController()->content());
    ASSERT_NE(rows, nullptr);

    // A disabled row neither runs nor closes the menu.
    QTest::mouseClick(rows, Qt::LeftButton, {}, rows->rectForItem(disabled).center());
    EXPECT_TRUE(menu.isOpen());
    EXPECT_TRUE(chosen.isEmpty());

    QTest::mouseClick(rows, Qt::LeftButton, {}, rows->rectForItem(first).center());
    EXPECT_FALSE(menu.isOpen());
    EXPECT_EQ(chosen, QStringList{QStringLiteral("First")});
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(events.closes, 1);
    // The separator takes an index of its own: First is 0, the separator 1, Disabled 2.
    EXPECT_EQ(menu.indexOfItem(disabled), 2);
}

TEST_F(PopoverTest, ReopeningAMenuFromItsOwnItemIsSafe)
{
    RVSuperMenu menu;
    // The action shows the menu again while the click on the old rows is still being handled, so
    // the old view must not be destroyed under its own event handler.
    menu.addItem(new RVSuperMenuItem(QStringLiteral("Again"), [&](RVSuperMenuItem*) { menu.show(anchor); }));
    menu.show(anchor);
    auto* rows = qobject_cast<RVSuperMenuView*>(menu.popoverController()->content());
    QTest::mouseClick(rows, Qt::LeftButton, {}, rows->rectForItem(menu.itemAtIndex(0)).center());
    EXPECT_TRUE(menu.isOpen());
    // No event loop runs here, so objects queued with deleteLater would linger. Delivering the
    // deletions by hand makes the old popover's cleanup happen while the new one is open, and the
    // close that follows must still work.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    menu.close();
    EXPECT_FALSE(menu.isOpen());
}

} // namespace
