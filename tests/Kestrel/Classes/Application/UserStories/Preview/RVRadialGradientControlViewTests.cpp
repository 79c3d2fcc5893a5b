// The radial control: what the pointer's place selects, how a new ellipse is drawn, and the limits
// of its drags and commands.
#include "Views/RVRadialGradientControlView/RVRadialGradientControlView.h"

#include "RVFoundation/RVNotificationCenter.h"

#include <QCoreApplication>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Keeps the numbers of the control's callback that the tests compare; its two leading flags and
// its first number are left out.
struct Report {
    bool lowRes = false;
    double inner = 0, outer = 0, aspect = 0, x = 0, y = 0;
};

// A 400 × 200 control with its ellipse at the centre: inner radius 40, outer 80 points.
class RadialControl : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.resize(400, 200);
        // The radii are relative to the shorter side, here the height: 0.2 x 200 = 40 and 0.4 x
        // 200 = 80 points.
        view.setRelativeInnerRadiusX(0.2);
        view.setRelativeOuterRadiusX(0.4);
        // Set last, so that nothing from the setup is collected.
        view.setCallback([this](bool, bool, bool lowRes, double, double inner, double outer, double aspect, double x, double y) {
            reports.push_back({lowRes, inner, outer, aspect, x, y});
        });
    }
    RVRadialGradientControlView view;
    std::vector<Report> reports;
};

TEST_F(RadialControl, HoverPicksTheStateOfThePointersPlace)
{
    using S = RVRadialGradientControlView;
    struct Case { QPointF at; int state; const char* where; };
    // Where places overlap, a handle wins over the ring it sits on. The ring points lie at 45
    // degrees, away from the handles: 40 / √2 = 28.3 and 80 / √2 = 56.6 from the centre.
    const Case cases[] = {
        {{200, 100}, S::Move, "centre handle"},
        {{240, 100}, S::InnerRight, "inner right handle, on the inner ring too"},
        {{160, 100}, S::InnerLeft, "inner left handle"},
        {{200, 140}, S::InnerTop, "inner top handle (y up)"},
        {{200, 60}, S::InnerBottom, "inner bottom handle"},
        {{280, 100}, S::OuterRight, "outer right handle"},
        {{200, 180}, S::OuterTop, "outer top handle"},
        {{228.3, 128.3}, S::InnerRing, "on the inner ring off the handles"},
        {{256.6, 156.6}, S::OuterRing, "on the outer ring off the handles"},
        {{222, 115}, S::Move, "inside the inner ellipse, off the axes"},
        {{202, 130}, S::Rotate, "near an axis"},
        {{350, 180}, S::Rotate, "outside the outer ellipse"},
        {{-5, 100}, S::None, "outside the view"},
    };
    for (const Case& c : cases) {
        view.hoverAt(c.at);
        EXPECT_EQ(view.state(), c.state) << c.where;
    }
    view.setWaitForBeginning(true);
    // The centre would give Move, as in the first case above.
    view.hoverAt({200, 100});
    EXPECT_EQ(view.state(), S::Waiting) << "waiting beats every handle";
}

TEST_F(RadialControl, TheTallerAspectMovesTheTopHandles)
{
    // An aspect of 2 doubles the vertical radii, so the inner top handle rises from 40 to 80 above
    // the centre. It now lies at (200, 180), where the outer top handle was, and the outer one has
    // left the view.
    view.setAspectRatio(2);
    EXPECT_EQ(view.handlePoint(RVRadialGradientControlView::InnerTop), QPointF(0, 80));
    view.hoverAt({200, 180});
    EXPECT_EQ(view.state(), RVRadialGradientControlView::InnerTop);
}

TEST_F(RadialControl, ANewEllipseStartsAtTheClickAndGrowsWithTheDrag)
{
    view.setWaitForBeginning(true);
    view.reset();
    view.hoverAt({100, 50});
    view.pressAt({100, 50});
    // A click leaves a small ellipse, radii 3 and 6, centred at 100 / 400 and 50 / 200 of the
    // view.
    view.releaseAt();
    EXPECT_TRUE(reports.empty()) << "a click alone reports nothing";
    EXPECT_NEAR(view.innerRadiusX(), 3, 1e-9);
    EXPECT_NEAR(view.outerRadiusX(), 6, 1e-9);
    EXPECT_EQ(view.relativeOrigin(), QPointF(0.25, 0.25));

    view.pressAt({100, 50});
    view.dragTo({130, 50});   // the first drag turns into an inner-ring drag
    EXPECT_EQ(view.state(), RVRadialGradientControlView::InnerRing);
    view.dragTo({130, 50});
    view.releaseAt();
    // Two drags and the release make three reports: the first is marked low resolution and the
    // last is not, which ends the change with a full one. The pointer is 30 points from the
    // centre, so the inner radius is 30.
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_TRUE(reports[0].lowRes);
    EXPECT_FALSE(reports.back().lowRes);
    EXPECT_NEAR(view.innerRadiusX(), 30, 1e-9);
    EXPECT_NEAR(view.outerRadiusX(), 60, 1e-9) << "the outer ring keeps twice the radius";
}

TEST_F(RadialControl, DragsStopAtTheirLimits)
{
    view.hoverAt({256.6, 156.6});
    ASSERT_EQ(view.state(), RVRadialGradientControlView::OuterRing);
    view.pressAt({256.6, 156.6});
    // The pointer goes to the centre, asking for a radius of 0; the ring stops at 40 + 6 = 46.
    view.dragTo({200, 100});
    EXPECT_NEAR(view.outerRadiusX(), 46, 1e-9) << "the outer ring stops 6 points beyond the inner one";

    // A move past the right edge pins the centre; coming back moves it only from the pinning spot.
    view.hoverAt({200, 100});
    ASSERT_EQ(view.state(), RVRadialGradientControlView::Move);
    view.pressAt({200, 100});
    // The pointer took hold of the centre itself, so the centre is wanted at x = 700 and is pinned
    // at 400. At 500 the pointer is still beyond the edge; at 300 the centre follows again, 300 /
    // 400 = 0.75.
    view.dragTo({700, 100});
    EXPECT_DOUBLE_EQ(view.relativeOrigin().x(), 1.0);
    view.dragTo({500, 100});
    EXPECT_DOUBLE_EQ(view.relativeOrigin().x(), 1.0);
    view.dragTo({300, 100});
    EXPECT_DOUBLE_EQ(view.relativeOrigin().x(), 0.75);
}

TEST_F(RadialControl, RotationStaysWithinAFullTurn)
{
    view.hoverAt({350, 100});
    ASSERT_EQ(view.state(), RVRadialGradientControlView::Rotate);
    view.pressAt({350, 100});
    // Forty steps of 0.5 radians make 20, more than three full turns, so a tilt that merely added
    // up would break the limit.
    for (int step = 1; step <= 40; ++step) {
        const double a = step * 0.5;
        view.dragTo({200 + 150 * std::cos(a), 100 + 150 * std::sin(a)});
        ASSERT_LT(std::abs(view.tilt()), 2 * 3.141592653589793);
    }
}

TEST_F(RadialControl, CommandsChangeTheEllipseUnlessTheyWouldCollapseIt)
{
    auto post = [](const char* name, QVariantMap info) {
        RVNotificationCenter::defaultCenter().post(QString::fromLatin1(name), nullptr, info);
    };
    // Growing the inner radius by 10 keeps the proportion of the rings: 40 and 80 become 50 and
    // 100.
    post("kRVChangeRadialGradientSize", {{"step", 10.0}});
    EXPECT_NEAR(view.innerRadiusX(), 50, 1e-6);
    EXPECT_NEAR(view.outerRadiusX(), 100, 1e-6);
    // 50 - 47 is exactly 3, which is already refused.
    post("kRVChangeRadialGradientSize", {{"step", -47.0}});
    EXPECT_NEAR(view.innerRadiusX(), 50, 1e-6) << "an inner radius of 3 points or less is refused";
    // The feather is the gap between the rings: 100 - 50 - 45 leaves 5 points.
    post("kRVChangeRadialGradientFeather", {{"step", -45.0}});
    EXPECT_NEAR(view.outerRadiusX(), 100, 1e-6) << "a feather of 6 points or less is refused";
    post("kRVChangeRadialGradientRotate", {{"step", 0.5}});
    EXPECT_DOUBLE_EQ(view.tilt(), -0.5);
    // The move is subtracted from the centre at (200, 100): x would be 1200 and is held at the
    // right edge, y becomes 80, 0.4 of the height.
    post("kRVRadialGradientMoveMask", {{"moveMask", QPointF(-1000, 20)}});
    EXPECT_EQ(view.relativeOrigin(), QPointF(1.0, 0.4));
    const size_t before = reports.size();
    post("kRVChangeRadialGradientSize", {});
    EXPECT_EQ(reports.size(), before) << "no step, no change";
    // The size, rotation and move commands reported once each; the two refused ones reported
    // nothing.
    EXPECT_EQ(before, 3u);
}

TEST_F(RadialControl, TheWheelStopsAtTheControl)
{
    QWheelEvent wheel({10, 10}, {10, 10}, {}, {0, 120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // Qt creates events as accepted, so the flag is cleared first; otherwise the check would pass
    // even if the control ignored the wheel.
    wheel.setAccepted(false);
    QCoreApplication::sendEvent(&view, &wheel);
    EXPECT_TRUE(wheel.isAccepted());
}

} // namespace
