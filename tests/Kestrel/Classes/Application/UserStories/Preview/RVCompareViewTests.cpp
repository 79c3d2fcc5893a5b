// The split line of the before/after compare: its range over the picture, dragging and resetting.
#include "Views/RVCompareView/RVSCompareViewController.h"
#include "Views/RVCompareView/RVSSplitLineView.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A host 1200 points wide showing a picture 1000 points wide at x 0, with a 2-point line.
class CompareView : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The host is 200 points wider than the picture, so a limit taken from the host instead of
        // the content frame would show up as a wrong far end in the tests.
        host.resize(1200, 600);
        compare = new RVSCompareViewController(&host, &host);
        compare->splitLineView()->resize(2, 600);
        compare->setMainViewContentFrame(QRectF(0, 0, 1000, 600));
    }
    QWidget host;
    RVSCompareViewController* compare = nullptr;
};

TEST_F(CompareView, TheLineKeepsAMarginOfTheContentFrame)
{
    // The range ends at 52 + 898 = 950, 50 points short of the picture's right edge. It starts at
    // 52 while the centre below pins at 50, so the range's start is not the smallest centre.
    EXPECT_EQ(compare->positionRange().location, 52u);
    EXPECT_EQ(compare->positionRange().length, 898u);
    struct Case { double dragX; double centre; };
    const Case cases[] = {
        {-300, 50},    // pinned at the near end
        {0, 50},
        {500, 500},
        {950, 950},
        {2000, 950},   // pinned at the far end
    };
    for (const Case& c : cases) {
        compare->updateScaleFactorWithSplitLinePosition(c.dragX);
        EXPECT_DOUBLE_EQ(compare->splitLinePosition(), c.centre) << c.dragX;
    }
}

TEST_F(CompareView, ADoubleClickCentresTheLineAndASingleOneDoesNothing)
{
    // The line first leaves the middle, or the reset to 0.5 could not be told from no change. The
    // argument of splitLinePressed is the click count.
    compare->updateScaleFactorWithSplitLinePosition(900);
    const double moved = compare->splitFactor();
    compare->splitLinePressed(1);
    EXPECT_DOUBLE_EQ(compare->splitFactor(), moved);
    compare->splitLinePressed(2);
    EXPECT_DOUBLE_EQ(compare->splitFactor(), 0.5);
}

TEST_F(CompareView, ModesShowTheirParts)
{
    // Qt reports a child as not visible while its window is hidden, so without this the checks for
    // true would fail whatever the mode.
    host.show();
    compare->setCompareMode(1);
    EXPECT_TRUE(compare->splitLineView()->isVisible());
    EXPECT_TRUE(compare->compareContainer()->isVisible());
    EXPECT_TRUE(compare->beforeLabel()->isVisible());
    EXPECT_EQ(compare->compareContainer()->width(), int(compare->splitLinePosition()))
        << "the before picture shows left of the line";
    // The mode is still 1 here, so it is this flag alone that hides the label.
    compare->setBeforeAfterLabelsVisible(false);
    EXPECT_FALSE(compare->beforeLabel()->isVisible());
    compare->setCompareMode(2);
    EXPECT_TRUE(compare->splitLineView()->isVisible());
    EXPECT_FALSE(compare->compareContainer()->isVisible());
    compare->setCompareMode(0);
    EXPECT_FALSE(compare->splitLineView()->isVisible());
}

TEST_F(CompareView, ARangeChangeMovesTheLineOnlyWhenItFallsOutside)
{
    compare->updateScaleFactorWithSplitLinePosition(100);
    const QRect before = compare->splitLineView()->geometry();
    compare->setMainViewContentFrame(QRectF(0, 0, 1100, 600));   // 100 stays inside
    EXPECT_EQ(compare->splitLineView()->geometry(), before);
    // The picture now starts at x 400, so a line at 100 lies outside it whatever the margin.
    compare->setMainViewContentFrame(QRectF(400, 0, 600, 600));  // 100 falls outside
    EXPECT_NE(compare->splitLineView()->geometry(), before);
}

} // namespace
