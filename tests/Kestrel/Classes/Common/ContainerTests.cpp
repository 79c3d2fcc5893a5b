/*
 * Checks how the containers place, replace and animate the widgets given to them. The plain
 * container is tested through resulting geometry and parent links, the collapsing one through its
 * height and alpha while a manual clock steps the main scheduler through the animations.
 */
#include "Common/Containers/RVCollapsedContainer.h"
#include "Common/Containers/RVContainer.h"

#include "RVFoundation/RVScheduler.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

TEST(Container, FittedContentFollowsTheContainerAndEarlierContentStays)
{
    QWidget top;     // a child resizes at once; a window waits for the platform
    RVContainer container(&top);
    container.resize(300, 200);
    top.show();
    auto* first = new QLabel;
    auto* second = new QLabel;
    container.addContentWithFitToSize(first);
    container.addContentWithFitToSize(second);
    // A null widget is accepted and ignored.
    container.addContentWithFitToSize(nullptr);
    EXPECT_EQ(first->parentWidget(), &container);
    EXPECT_EQ(second->parentWidget(), &container);
    container.resize(400, 250);
    EXPECT_EQ(second->geometry(), QRect(0, 0, 400, 250));

    container.updateContentWithFitToSize(second);     // already inside: nothing changes
    EXPECT_EQ(first->parentWidget(), &container);
    auto* third = new QLabel;
    // Unlike adding, updating replaces: the earlier content is taken out but not deleted.
    container.updateContentWithFitToSize(third);
    EXPECT_EQ(first->parentWidget(), nullptr);
    EXPECT_EQ(third->parentWidget(), &container);
    // Without a parent nothing else frees the label, so whoever had its content replaced has to
    // delete it.
    delete first;
    delete second;
}

TEST(Container, CentredContentKeepsItsSizeAndShifts)
{
    RVContainer container;
    container.resize(200, 100);
    auto* view = new QLabel;
    view->resize(40, 20);
    container.addContentWithAlignCenter(view, 0.5, 0);
    // The shift scales the centre: x = 100 × (1 + 0.5) = 150, less half the width of 40 gives 130.
    // The unshifted y is 50 − 10 = 40.
    EXPECT_EQ(view->geometry(), QRect(130, 40, 40, 20));    // centre x = 100 × 1.5
}

TEST(Container, DisabledInteractionHidesTheContentFromTheMouse)
{
    RVContainer container;
    container.resize(100, 100);
    auto* view = new QLabel;
    container.addContentWithFitToSize(view);
    container.setUserInteractionDisabled(true);
    EXPECT_TRUE(container.testAttribute(Qt::WA_TransparentForMouseEvents));
    container.setUserInteractionDisabled(false);
    EXPECT_EQ(container.childAt(10, 10), view);
}

class CollapsedContainerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RVScheduler::main().setManualClock(true);
        content = new QLabel(QStringLiteral("panel"));
        // A height of 40 plus the gap of 6 passed below makes the 46 that the tests expect when
        // the content is shown.
        content->setFixedHeight(40);
        container.addContentView(content, 6);
    }
    void TearDown() override
    {
        // Runs before the members are destroyed, so animation steps still queued find the
        // container alive.
        RVScheduler::main().runUntilIdle();
        RVScheduler::main().setManualClock(false);
    }
    RVCollapsedContainer container;
    QLabel* content = nullptr;
};

TEST_F(CollapsedContainerTest, ShowsWithTheGapAndCollapsesToNothing)
{
    EXPECT_EQ(container.height(), 0);
    container.setContentVisible(true, true);
    RVScheduler::main().advance(0.35);
    EXPECT_EQ(container.height(), 46);
    EXPECT_DOUBLE_EQ(container.contentAlpha(), 1.0);
    container.setContentVisible(false, true);
    // The time has to pass before the checks: the container gives up its height as part of the
    // animated hide.
    RVScheduler::main().advance(0.35);
    EXPECT_TRUE(container.isCollapsed());
    EXPECT_EQ(container.height(), 0);
}

// The show arrives 0.1 s into the fade. The collapse belonging to that hide must no longer take
// effect, and the 0.5 s that follow leave it time to show up if it did.
TEST_F(CollapsedContainerTest, AShowDuringAHidesFadeWins)
{
    container.setContentVisible(true);
    RVScheduler::main().advance(0.1);
    container.setContentVisible(false, true);
    RVScheduler::main().advance(0.1);
    container.setContentVisible(true, true);
    RVScheduler::main().advance(0.5);
    EXPECT_FALSE(container.isCollapsed());
    EXPECT_TRUE(container.isContentVisible());
    EXPECT_EQ(container.height(), 46);
}

TEST_F(CollapsedContainerTest, AnUnanimatedHideAlwaysCollapses)
{
    container.setContentVisible(true);
    RVScheduler::main().advance(0.1);
    container.setContentVisible(false);
    RVScheduler::main().advance(0.1);
    EXPECT_TRUE(container.isCollapsed());
    EXPECT_DOUBLE_EQ(container.contentAlpha(), 1.0);   // the alpha only fades when animated
}

} // namespace
