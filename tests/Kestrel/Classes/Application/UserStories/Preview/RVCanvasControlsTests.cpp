// The canvas's conversions and its on-canvas controls: zoom commands, the transform bar, gradient
// and sun positions through the EXIF orientations, the gradient control, the transform frame and
// the sun of sun rays.
#include "Controllers/AdditionalToolbar/RVFocusBlurAdditionalToolbar.h"
#include "Controllers/RVPreviewViewController/RVPreviewCanvasMath.h"
#include "Views/RVBlurProgressView/RVBlurProgressView.h"
#include "Views/RVControlCursors/RVControlCursors.h"
#include "Views/RVImageView/RVCropCursors.h"
#include "Views/RVGradientControlView/RVAdjustableGradientControlView.h"
#include "Views/RVGradientControlView/RVGradientControlView.h"
#include "Views/RVGradientControlView/RVGraduatedNDControlView.h"
#include "Views/RVSunLightRaysControlView/RVSunLightRaysControlView.h"
#include "Views/RVTransformView/RVTransformView.h"

#include "Service/Protocols/RVAppStateNotifications.h"
#include "Service/Settings/RVTransformSettings.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>

#include <cmath>

#include <gtest/gtest.h>

namespace {
constexpr double kPi = 3.141592653589793;
} // namespace

// Checks how a menu's user info becomes a zoom command. An unknown type, a missing type or a
// percentage that is not positive has to end as None, while the animated flag stays true unless
// the info turns it off.
TEST(RVCanvasMath, ZoomCommandsByType)
{
    struct Case {
        QVariantMap info;
        RVZoomCommand::Action action;
        bool animated;
        double percent;
    };
    // Type 4 carries its own 200 percent and needs no percent key, whereas type 5 reads the key.
    // The zero and negative rows keep a zoom that would collapse or flip the picture from getting
    // through.
    for (const Case& c : {
             Case{{{kRVZoomTypeKey, 0}}, RVZoomCommand::ZoomIn, true, 0},
             Case{{{kRVZoomTypeKey, 1}}, RVZoomCommand::ZoomOut, true, 0},
             Case{{{kRVZoomTypeKey, 2}}, RVZoomCommand::ActualSize, true, 0},
             Case{{{kRVZoomTypeKey, 3}}, RVZoomCommand::Fit, true, 0},   // no "animated": animates
             Case{{{kRVZoomTypeKey, 3}, {kRVZoomAnimatedKey, false}}, RVZoomCommand::Fit, false, 0},
             Case{{{kRVZoomTypeKey, 4}}, RVZoomCommand::Percentage, true, 200},
             Case{{{kRVZoomTypeKey, 5}, {kRVZoomPercentKey, 50.0}}, RVZoomCommand::Percentage, true, 50},
             Case{{{kRVZoomTypeKey, 5}, {kRVZoomPercentKey, 0.0}}, RVZoomCommand::None, true, 0},
             Case{{{kRVZoomTypeKey, 5}, {kRVZoomPercentKey, -20.0}}, RVZoomCommand::None, true, 0},
             Case{{{kRVZoomTypeKey, 9}}, RVZoomCommand::None, true, 0},
             Case{{}, RVZoomCommand::None, true, 0},
         }) {
        const RVZoomCommand z = RVZoomCommandForUserInfo(c.info);
        // A missing key converts to 0 here, so a failure on the empty map is labelled like one on
        // type 0.
        EXPECT_EQ(z.action, c.action) << c.info.value(kRVZoomTypeKey).toInt();
        EXPECT_EQ(z.animated, c.animated);
        EXPECT_EQ(z.percent, c.percent);
    }
}

TEST(RVCanvasMath, TypedTransformSizesFollowTheLockedRatio)
{
    struct Case {
        QSizeF current;
        double ratio;
        bool locked;
        // Each row sets one of the two, standing for the field that was typed; the other side is
        // either derived from the ratio or left alone.
        std::optional<double> width, height;
        QSizeF result;
    };
    // The ratio is width over height. Typing width 1 at ratio 4 gives height 0.25, which rounds to
    // 0; the height is then raised to 1 and the width recomputed as 4, so the ratio wins over the
    // typed number. With the lock off, width 10 leaves the height at 100.
    for (const Case& c : {
             Case{{400, 100}, 4, true, 1.0, std::nullopt, {4, 1}},     // height rounds to 0: 4 × 1
             Case{{400, 100}, 4, true, 202.0, std::nullopt, {202, 51}}, // 50.5 rounds away from zero
             Case{{400, 100}, 0.25, true, std::nullopt, 1.0, {1, 4}},   // width rounds to 0
             Case{{400, 100}, 4, false, 10.0, std::nullopt, {10, 100}},
             Case{{400, 100}, 4, true, std::nullopt, 30.0, {120, 30}},
         }) {
        EXPECT_EQ(RVTransformBarSize(c.current, c.ratio, c.locked, c.width, c.height), c.result);
    }
}

TEST(RVCanvasMath, GradientValuesThroughEachOrientation)
{
    struct Case {
        std::int64_t orientation;
        RVGradientValues expected;
    };
    // The first value is an angle in radians, the other two a position in fractions. Orientation 2
    // mirrors the horizontal one, 0.2 to 0.8, and negates the angle; orientations 5 to 8 also swap
    // the two fractions, so 6 gives 1 - 0.7 = 0.3 and then 0.2.
    const RVGradientValues v{0.3, 0.2, 0.7};
    // Angles are compared without wrapping, so the conversion must return exactly these
    // representatives: 3π/2 - 0.3 would not match the equivalent -π/2 - 0.3. Orientations outside
    // 1 to 8 yield zeros instead of passing the input through.
    for (const Case& c : {
             Case{1, {0.3, 0.2, 0.7}}, Case{2, {-0.3, 0.8, 0.7}}, Case{3, {0.3 + kPi, 0.8, 0.3}},
             Case{4, {kPi - 0.3, 0.2, 0.3}}, Case{5, {3 * kPi / 2 - 0.3, 0.3, 0.8}},
             Case{6, {0.3 + 3 * kPi / 2, 0.3, 0.2}}, Case{7, {kPi / 2 - 0.3, 0.7, 0.2}},
             Case{8, {0.3 + kPi / 2, 0.7, 0.8}}, Case{0, {0, 0, 0}}, Case{9, {0, 0, 0}},
         }) {
        const RVGradientValues r = ConvertGradientValues(c.orientation, v);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(r[size_t(i)], c.expected[size_t(i)], 1e-12) << "orientation " << c.orientation << " value " << i;
    }
}

TEST(RVCanvasMath, TheSunComesBackWhereItWasPlacedInEveryOrientation)
{
    // The second point lies outside the unit square, so a conversion that clamped to the picture
    // would fail the round trip.
    for (std::int64_t o = 1; o <= 8; ++o)
        for (const QPointF p : {QPointF(0.2, 0.7), QPointF(1.3, -0.4)}) {
            const QPointF back = RVDisplayedPositionForSunShift(o, RVSunShiftForDisplayedPosition(o, p));
            EXPECT_NEAR(back.x(), p.x(), 1e-12) << "orientation " << o;
            EXPECT_NEAR(back.y(), p.y(), 1e-12) << "orientation " << o;
        }
    // A round trip would still pass if both directions shared the same mistake, so this pins one
    // absolute result for orientation 1.
    const RVSunShift upright = RVSunShiftForDisplayedPosition(1, QPointF(0.25, 0.75));
    EXPECT_DOUBLE_EQ(upright.horizontal, 25);
    EXPECT_DOUBLE_EQ(upright.vertical, 25);
}

TEST(RVCanvasMath, TheTransformFrameFitsThreeCorners)
{
    // A 200 × 100 rectangle centred at (150, 100) in a 300 × 200 view.
    const auto frame = RVTransformFrameFitToCorners({50, 150}, {50, 50}, {250, 50}, {300, 200});
    // Corners go in as top left, bottom left, bottom right with y upwards, and the result is in
    // fractions of the view: the centre is 150/300 and 100/200, the size 200/300 and 100/200.
    ASSERT_TRUE(frame);
    EXPECT_NEAR(frame->center.x(), 0.5, 1e-9);
    EXPECT_NEAR(frame->center.y(), 0.5, 1e-9);
    EXPECT_NEAR(frame->size.width(), 0.667, 0.001);
    EXPECT_NEAR(frame->size.height(), 0.5, 1e-9);
    EXPECT_NEAR(frame->angle, 0, 1e-12);
    // Two coinciding corners leave the frame without a height, and a view of zero size leaves
    // nothing to divide by; both must give an empty result rather than a degenerate frame.
    EXPECT_FALSE(RVTransformFrameFitToCorners({50, 50}, {50, 50}, {250, 50}, {300, 200}));
    EXPECT_FALSE(RVTransformFrameFitToCorners({50, 150}, {50, 50}, {250, 50}, {0, 0}));
}

// A frame fitted to a mirrored layer's corners reads the layer's turn, puts each handle on the
// corner it belongs to, and draws its corner marks inwards along the edges.
TEST(RVCanvasMath, AMirroredFrameKeepsItsTurnAndItsMarksPointInwards)
{
    const QSizeF layer(300, 200);
    // The loops cover both turns with no mirror, one mirror and both, because a mirrored layer's
    // corners run round in the opposite sense.
    for (double turn : {0.0, 30.0})
        for (bool horizontal : {false, true})
            for (bool vertical : {false, true}) {
                SCOPED_TRACE(testing::Message() << "h " << horizontal << " v " << vertical << " turn " << turn);
                // 120 x 80 about (150, 100) in a 300 x 200 view (y up).
                QTransform t = RVLayerPlacement::resized(QTransform(0.4, 0, 0, 0.4, 90, 60), layer, {120, 80}, turn);
                if (horizontal)
                    t = RVLayerPlacement::mirroredHorizontally(t, layer);
                if (vertical)
                    t = RVLayerPlacement::mirroredVertically(t, layer);
                // These are the layer's own corners after placement. Once mirrored horizontally,
                // its top left lies on the right of the view, and the handle of type 1 has to
                // follow it there.
                const QPointF topLeft = t.map(QPointF(0, 200)), bottomLeft = t.map(QPointF(0, 0)),
                              bottomRight = t.map(QPointF(300, 0));
                RVTransformView view;
                view.resize(300, 200);
                ASSERT_TRUE(view.adjustParametersForPoints({{1, topLeft}, {7, bottomLeft}, {5, bottomRight}}));
                // Mirroring on both axes equals a half turn, so 30 degrees reads as 210. A single
                // mirror cannot be expressed as a turn and must leave the angle as it was.
                const double expected = horizontal && vertical ? turn + 180 : turn;
                // The remainder folds the difference into -180 to 180, so angles a full turn apart
                // count as equal.
                EXPECT_NEAR(std::remainder(view.angle() * 180 / M_PI - expected, 360.0), 0, 1e-9);
                for (const auto& [type, corner] : {std::pair{1, topLeft}, {7, bottomLeft}, {5, bottomRight}}) {
                    EXPECT_NEAR(view.handlePosition(type).x(), corner.x(), 1e-6) << type;
                    EXPECT_NEAR(view.handlePosition(type).y(), corner.y(), 1e-6) << type;
                }

                QImage shot(view.size(), QImage::Format_ARGB32_Premultiplied);
                // A new QImage has undefined contents; without this fill the alpha checks below
                // would read leftovers.
                shot.fill(Qt::transparent);
                view.render(&shot);
                // Beyond each corner, on the lines of its two edges, nothing is drawn.
                const QPointF centre = (topLeft + bottomRight) / 2;
                // The fourth corner follows by point symmetry about the centre: unturned and
                // unmirrored, 2 * (150, 100) - (90, 60) = (210, 140).
                const QPointF topRight = centre * 2 - bottomLeft;
                for (const QPointF& c : {topLeft, bottomLeft, bottomRight, topRight}) {
                    const QPointF toCentre = centre * 2 - c;   // the opposite corner
                    for (const QPointF& neighbour : {topLeft, bottomLeft, bottomRight, topRight}) {
                        // Skips the corner itself and the diagonal, which leaves the two
                        // neighbours that share an edge with it. QPointF compares with a
                        // tolerance, so the recomputed opposite corner still matches.
                        if (neighbour == c || neighbour == toCentre)
                            continue;
                        // A unit vector from the neighbour towards the corner, which therefore
                        // points out of the frame along their shared edge.
                        const QPointF along = (c - neighbour) / std::hypot((c - neighbour).x(), (c - neighbour).y());
                        const QPointF beyond = c + along * 12;
                        // The frame has y upwards while image rows run downwards, hence 200 - y.
                        // For the unturned top left (90, 140) the probe along the top edge is (78,
                        // 140), which is pixel (78, 60). Even at 30 degrees the probes stay inside
                        // the 300 x 200 image.
                        const QPoint pixel(int(std::lround(beyond.x())), int(std::lround(200 - beyond.y())));
                        EXPECT_EQ(qAlpha(shot.pixel(pixel)), 0) << "a mark points outwards at " << c.x() << "," << c.y();
                    }
                }
            }
}

namespace {

// Keeps the low-resolution flag of each report in order, which is enough to tell the drafts during
// a drag from the final render on release.
struct Reports {
    std::vector<bool> lowRes;
    void attach(RVGradientControlView& view)
    {
        // The lambda holds this, so the Reports object must stay at its address for as long as the
        // view may call back.
        view.setCallback([this](bool, bool low, double, double, QPointF) { lowRes.push_back(low); });
    }
};

} // namespace

TEST(RVGradientControl, DrawingAcrossTheViewMakesAGradientReportedLowThenFull)
{
    RVGradientControlView view;
    view.resize(400, 200);
    Reports reports;
    reports.attach(view);
    view.pressAt({200, 150});
    view.dragTo({200, 120});
    view.dragTo({200, 50});
    view.releaseAt();
    // Two drags give two low-resolution reports and the release gives one at full resolution; the
    // press adds none.
    EXPECT_EQ(reports.lowRes, (std::vector<bool>{true, true, false}));
    // The origin is the midpoint of the stroke: from (200, 150) to (200, 50) that is (200, 100),
    // or half of each view dimension.
    EXPECT_NEAR(view.relativeOrigin().x(), 0.5, 1e-12);
    EXPECT_NEAR(view.relativeOrigin().y(), 0.5, 1e-12);
    EXPECT_NEAR(view.relativeHeight(), 0.25, 1e-12);   // 100 points apart, half of it each side
    EXPECT_NEAR(view.tilt(), 0, 1e-12);                 // a downward stroke: lines run level
    // The stroke ended on the lower line, and the view still holds that line's stretch state after
    // the release.
    EXPECT_EQ(view.state(), RVGradientControlView::StretchLower);
}

TEST(RVGradientControl, AClickWithoutADragDrawsNothing)
{
    RVGradientControlView view;
    view.resize(400, 200);
    Reports reports;
    reports.attach(view);
    view.pressAt({100, 100});
    view.releaseAt();
    EXPECT_FALSE(view.exists());
    // The untouched origin lies beyond the view's 0 to 1 range, so an undrawn gradient has its
    // handle out of sight.
    EXPECT_EQ(view.relativeOrigin(), QPointF(1.2, 1.2));
    EXPECT_EQ(view.state(), RVGradientControlView::Draw);
    EXPECT_TRUE(reports.lowRes.empty());
}

TEST(RVGraduatedNDControl, TheCentreLineBreaksAroundTheHandleAndFlatGradientsCoincide)
{
    // Segments come back in a fixed order that the checks rely on: bottom line, top line, then the
    // centre line's part before the handle and the part after it. With origin y 100 and a relative
    // height of 0.25, the outer lines lie 50 points away.
    RVGraduatedNDControlView view;
    view.resize(400, 200);
    view.setRelativeOrigin({0.5, 0.5});
    view.setRelativeHeight(0.25);
    const double gap = view.centerControlImage().width() - 14;
    auto lines = view.lineSegments();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_DOUBLE_EQ(lines[0].p1().y(), 50) << "bottom line";
    EXPECT_DOUBLE_EQ(lines[1].p1().y(), 150) << "top line";
    // At tilt 0 the gap is level, (image width - 14) wide and centred on the handle.
    EXPECT_NEAR(lines[2].p2().x(), 200 - gap / 2, 1e-9);
    EXPECT_NEAR(lines[3].p1().x(), 200 + gap / 2, 1e-9);
    EXPECT_NEAR(lines[2].p2().y(), 100, 1e-9);
    EXPECT_NEAR(lines[3].p1().y(), 100, 1e-9);
    // The line starts 1000 points left of the handle at x 200, two view widths outside the view.
    EXPECT_NEAR(lines[2].p1().x(), -800, 1e-9) << "the lines still cross the view when turned";

    // Turned, the gap stays on the centre line, symmetric about the handle.
    view.setTilt(0.5, false);
    // Segments are returned by value, so they have to be fetched again after every change to the
    // tilt or height.
    lines = view.lineSegments();
    EXPECT_NEAR(QLineF(lines[2].p2(), QPointF(200, 100)).length(), gap / 2, 1e-9);
    EXPECT_NEAR(QLineF(lines[3].p1(), QPointF(200, 100)).length(), gap / 2, 1e-9);
    // Equal distances alone would also hold if both ends lay on the same side; the midpoint shows
    // that they lie on opposite sides of the handle.
    EXPECT_NEAR((lines[2].p2() + lines[3].p1()).x() / 2, 200, 1e-9);

    // At zero height both outer lines fall onto the centre line, still at the tilt of 0.5, and
    // share its starting point.
    view.setRelativeHeight(0);
    lines = view.lineSegments();
    EXPECT_EQ(lines[0], lines[1]);
    EXPECT_EQ(lines[0].p1(), lines[2].p1());
}

TEST(RVGraduatedNDControl, AShiftPlacesTheOriginOnlyWhenItChanges)
{
    RVGraduatedNDControlView view;
    view.resize(400, 200);
    view.setShift(0.3);
    EXPECT_NEAR(view.relativeOrigin().y(), 0.7, 1e-12);
    EXPECT_EQ(view.relativeOrigin().x(), 0.5);
    // Moves the origin away from where the shift put it, so that a second placement would show.
    view.setRelativeOrigin({0.1, 0.1});
    view.setShift(0.3);
    EXPECT_EQ(view.relativeOrigin(), QPointF(0.1, 0.1)) << "the same shift leaves the origin";
    // The second argument requests the new placement. The y of 0.7 comes from the stored shift of
    // 0.3, although the origin was at 0.1 just before.
    view.setTilt(1.0, true);
    EXPECT_NEAR(view.relativeOrigin().y(), 0.7, 1e-12) << "a tilt that asks for it places the origin again";
    EXPECT_TRUE(view.angleOnlyAboveZero());
    EXPECT_EQ(view.deltaAngleForShowing(), 0);
    EXPECT_FALSE(view.invertAngleTitle());
}

TEST(RVAdjustableGradientControl, APlacedControlMovesItsGradientAtOnce)
{
    QWidget window;
    window.resize(400, 200);
    // The window owns the view and deletes it. Being created with a parent is also what starts the
    // control in its move state.
    auto* view = new RVAdjustableGradientControlView(&window);
    view->resize(400, 200);
    view->setRelativeOrigin({0.5, 0.5});
    view->setRelativeHeight(0.25);
    Reports reports;
    reports.attach(*view);
    view->updateStateForPoint({200, 100});
    EXPECT_EQ(view->state(), RVGradientControlView::Move) << "no drawing press first";
    view->pressAt({200, 100});
    view->dragTo({240, 120});
    view->releaseAt();
    EXPECT_EQ(reports.lowRes, (std::vector<bool>{true, false}));
    // The drag of 40 points across a 400-point view adds 0.1 to the origin's 0.5.
    EXPECT_NEAR(view->relativeOrigin().x(), 0.6, 1e-12);
    EXPECT_NEAR(view->relativeHeight(), 0.25, 1e-12) << "moved, not drawn anew";

    // Declared after the window, so it is destroyed first and detaches itself; the window never
    // tries to delete this stack object.
    RVAdjustableGradientControlView loose;
    EXPECT_EQ(loose.state(), RVGradientControlView::Draw);
    loose.setParent(&window);
    EXPECT_EQ(loose.state(), RVGradientControlView::Move) << "placing it later turns it to the move state";
}

TEST(RVGradientControl, ThePointerPicksWhatADragDoes)
{
    RVGradientControlView view;
    view.resize(400, 200);
    view.setRelativeOrigin({0.5, 0.5});
    view.setRelativeHeight(0.25);   // outer lines 50 points above and below
    // A new view starts in the drawing state. This gradient was set by values rather than drawn,
    // so the view has to be switched over before the pointer can pick a line.
    view.turnToDragState();
    struct Case {
        QPointF at;
        RVGradientControlView::State state;
    };
    // The lines are at 50, 100 and 150. Five points from the handle means moving; 4 points off the
    // centre line but far from the handle means turning; 2 points from an outer line stretches it;
    // y 75 is 25 points from both nearby lines and picks nothing.
    for (const Case& c : {Case{{205, 100}, RVGradientControlView::Move}, Case{{300, 104}, RVGradientControlView::Rotate},
                          Case{{300, 148}, RVGradientControlView::StretchUpper},
                          Case{{300, 52}, RVGradientControlView::StretchLower}, Case{{300, 75}, RVGradientControlView::Away}}) {
        view.updateStateForPoint(c.at);
        EXPECT_EQ(view.state(), c.state) << c.at.x() << "," << c.at.y();
    }
    // With the lines nearly together the centre line stretches instead of turning.
    view.setRelativeHeight(0.02);
    // The upper line is now at 104, so y 102 is 2 points from both it and the centre line.
    // Stretching has to win, or a nearly flat gradient could not be opened again there.
    view.updateStateForPoint({300, 102});
    EXPECT_EQ(view.state(), RVGradientControlView::StretchUpper);
}

TEST(RVGradientControl, TheOriginStopsAtTheEdgeUntilTheOvershootIsDraggedBack)
{
    RVGradientControlView view;
    view.resize(400, 200);
    view.setRelativeOrigin({0.9, 0.5});
    view.setRelativeHeight(0.2);
    view.turnToDragState();
    view.updateStateForPoint({360, 100});
    ASSERT_EQ(view.state(), RVGradientControlView::Move);
    view.pressAt({360, 100});
    // The position before clamping is 440/400 = 1.1. The view must remember that excess, because
    // the origin alone reads 1.0 from here on.
    view.dragTo({440, 100});   // 40 points past the right edge
    EXPECT_DOUBLE_EQ(view.relativeOrigin().x(), 1.0);
    view.dragTo({420, 100});   // half of the overshoot back: still at the edge
    EXPECT_DOUBLE_EQ(view.relativeOrigin().x(), 1.0);
    // 380/400 = 0.95: the handle is under the pointer again, just as when it was grabbed. Had the
    // excess been dropped at the clamp, the handle would now run ahead of the pointer.
    view.dragTo({380, 100});
    EXPECT_DOUBLE_EQ(view.relativeOrigin().x(), 0.95);
}

TEST(RVGradientControl, StretchingTheUpperLinePastTheLowerFlipsTheGradient)
{
    RVGradientControlView view;
    view.resize(400, 200);
    view.setRelativeOrigin({0.5, 0.5});
    view.setRelativeHeight(0.1);   // lines at 80, 100 and 120
    view.turnToDragState();
    // The pointer must choose a line before the press, since the press and drag act on the state
    // set here.
    view.updateStateForPoint({300, 120});
    ASSERT_EQ(view.state(), RVGradientControlView::StretchUpper);
    view.pressAt({300, 120});
    // The pointer goes from the upper line at 120 to 40, well below the lower line at 80. A
    // negative height would be the naive result; the height stays at or above zero and the tilt
    // turns by π instead.
    view.dragTo({300, 40});
    EXPECT_GE(view.relativeHeight(), 0);
    EXPECT_NEAR(view.tilt(), kPi, 1e-9);
}

TEST(RVTransformFrame, HandlesScaleMoveAndTurnTheFrame)
{
    RVTransformView view;
    view.resize(300, 200);
    ASSERT_TRUE(view.adjustParametersForPoints({{1, {50, 150}}, {7, {50, 50}}, {5, {250, 50}}}));
    // Unlocked: the bottom-right corner follows the pointer, the top left stays.
    const QPointF topLeft = view.absoluteTopLeft();
    const QPointF centre = view.absoluteCenter();
    // This presses the bottom-right corner, whose handle has type 5, the same number used to key
    // the fitting points above.
    view.pressAt({250, 50});
    ASSERT_EQ(view.dragPointType(), 5);
    view.dragTo({260, 40});
    view.releaseAt();
    EXPECT_EQ(view.dragPointType(), 0) << "released, the frame follows the bar's edits again";
    EXPECT_NEAR(view.absoluteBottomRight().x(), 260, 1e-9);
    EXPECT_NEAR(view.absoluteBottomRight().y(), 40, 1e-9);
    EXPECT_NEAR(view.absoluteTopLeft().x(), topLeft.x(), 1e-9);
    EXPECT_NEAR(view.absoluteTopLeft().y(), topLeft.y(), 1e-9);
    // With the top left fixed, the centre moves by half the pointer's step: (10, -10) becomes (5,
    // -5).
    EXPECT_NEAR(view.absoluteCenter().x(), centre.x() + 5, 1e-9);
    EXPECT_NEAR(view.absoluteCenter().y(), centre.y() - 5, 1e-9);

    // A press inside moves, outside the frame but inside the view turns, outside the view does nothing.
    const QPointF before = view.absoluteCenter();
    view.pressAt({150, 100});
    view.dragTo({160, 110});
    view.releaseAt();
    EXPECT_NEAR(view.absoluteCenter().x(), before.x() + 10, 1e-9);
    const double angle = view.angle();
    // The frame now spans x 60 to 270 and y 50 to 160, so (290, 190) is outside it yet still
    // within the 300 x 200 view.
    view.pressAt({290, 190});
    view.dragTo({280, 195});
    view.releaseAt();
    EXPECT_NE(view.angle(), angle);
    const QPointF still = view.absoluteCenter();
    view.pressAt({400, 400});
    view.dragTo({420, 420});
    EXPECT_EQ(view.absoluteCenter(), still);
}

TEST(RVTransformFrame, ALockedEdgeKeepsTheRatio)
{
    RVTransformView view;
    view.resize(300, 200);
    // A 100 × 100 square from x 100 to 200.
    ASSERT_TRUE(view.adjustParametersForPoints({{1, {100, 150}}, {7, {100, 50}}, {5, {200, 50}}}));
    view.setLocked(true);
    // The frame is still a square when the ratio becomes 2. The drag below applies the new ratio,
    // so a width of 200 gives a height of 200 / 2 = 100, where the square's own shape would have
    // given 200.
    view.setAspectRatio(2);
    const QPointF right = view.handlePosition(4);
    view.pressAt(right);
    ASSERT_EQ(view.dragPointType(), 4);
    view.dragTo(right + QPointF(0, 30));   // a vertical push does not move a right edge
    // The frame size is a fraction of the view, so it is multiplied by the view's 300 points to
    // compare in points.
    EXPECT_NEAR(view.frameSize().width() * 300, 100, 1e-9);
    // Drag positions count from the press, not from the previous move: 100 points to the right of
    // the grabbed edge widens the frame from 100 to 200.
    view.dragTo(right + QPointF(100, 0));
    view.releaseAt();
    // Width 200 at ratio 2 gives height 100 view units.
    EXPECT_NEAR(view.frameSize().width() * 300, 200, 1e-9);
    EXPECT_NEAR(view.frameSize().height() * 200, 100, 1e-9);
}

namespace {
void sendMouse(QWidget& view, QEvent::Type type, QPointF at)
{
    // As in real Qt events, a move names no causing button and a release no longer lists the
    // button as held. Moves sent before a press also report the left button as held.
    QMouseEvent event(type, at, view.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers synchronously, so the caller can check the view's state and reports on
    // the next line.
    QCoreApplication::sendEvent(&view, &event);
}
} // namespace

// The sun may stand half a picture beyond its edges and no further; a press beside it is not a drag.
TEST(RVSunLightRaysControl, TheHandleIsGrabbedWithinItsSquareAndStopsHalfAPictureOut)
{
    RVSunLightRaysControlView view;
    view.resize(400, 400);
    view.setImageBounds(QRectF(100, 100, 200, 100));
    view.setRelativeOrigin({0.5, 0.5});
    // The origin is relative to the picture, not to the view: 100 + 0.5 * 200 = 200 and 100 + 0.5
    // * 100 = 150.
    EXPECT_EQ(view.sunCenter(), QPointF(200, 150));
    // 14 points off on both axes grabs the handle; 15 on either axis does not.
    for (const auto& [offset, grabbed] : {std::pair{QPointF(14, -14), true}, std::pair{QPointF(15, 0), false},
                                          std::pair{QPointF(0, -15), false}, std::pair{QPointF(-14, 14), true}}) {
        view.updateStateForPoint(QPointF(200, 150) + offset);
        EXPECT_EQ(view.state() == RVSunLightRaysControlView::OnHandle, grabbed) << offset.x() << "," << offset.y();
    }

    std::vector<std::pair<bool, QPointF>> reports;
    view.setCallback([&](bool lowRes, QPointF origin) { reports.emplace_back(lowRes, origin); });
    // Hovering comes first because the pointer's position decides whether the handle is active
    // when the press arrives. It is 5 points off the centre, and that offset has to survive the
    // drag.
    sendMouse(view, QEvent::MouseMove, {205, 150});
    sendMouse(view, QEvent::MouseButtonPress, {205, 150});
    sendMouse(view, QEvent::MouseMove, {255, 175});
    // One report for one drag; neither the hover nor the press sends any.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].first);
    // The step of (50, 25) is a quarter of the 200 x 100 picture on both axes. Jumping the handle
    // to the pointer would have given an x of 0.775.
    EXPECT_EQ(reports[0].second, QPointF(0.75, 0.75)) << "the handle moves by the pointer's step";
    sendMouse(view, QEvent::MouseMove, {2000, 175});
    EXPECT_EQ(view.relativeOrigin().x(), 1.5) << "pinned 1.5 widths from the picture's left edge";
    // Back from far out: it moves only once the pointer returns to where the clamp began.
    sendMouse(view, QEvent::MouseMove, {1900, 175});
    EXPECT_EQ(view.relativeOrigin().x(), 1.5);
    sendMouse(view, QEvent::MouseMove, {385, 175});
    // The sun is pinned at x 400 and was grabbed 5 points to its right, so the clamp ends at
    // pointer x 405. At 385 the sun is at 380, and (380 - 100) / 200 = 1.4.
    EXPECT_NEAR(view.relativeOrigin().x(), 1.4, 1e-9) << "20 points back from where it was pinned";
    sendMouse(view, QEvent::MouseButtonRelease, {385, 175});
    EXPECT_FALSE(reports.back().first) << "the release reports at full resolution";
}

TEST(RVSunLightRaysControl, EveryReleaseReportsAndAMissedPressDragsNothing)
{
    RVSunLightRaysControlView view;
    view.resize(400, 400);
    view.setImageBounds(QRectF(100, 100, 200, 100));
    view.setRelativeOrigin({0.5, 0.5});
    std::vector<std::pair<bool, QPointF>> reports;
    view.setCallback([&](bool lowRes, QPointF origin) { reports.emplace_back(lowRes, origin); });
    sendMouse(view, QEvent::MouseMove, {20, 20});
    sendMouse(view, QEvent::MouseButtonPress, {20, 20});
    // The pointer passes right over the handle, yet nothing is grabbed, because the press decided
    // that.
    sendMouse(view, QEvent::MouseMove, {200, 150});
    EXPECT_TRUE(reports.empty()) << "a press away from the handle drags nothing";
    sendMouse(view, QEvent::MouseButtonRelease, {200, 150});
    // A release reports even when no drag took place, at full resolution and with the origin
    // unchanged.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FALSE(reports[0].first);
    EXPECT_EQ(reports[0].second, QPointF(0.5, 0.5));

    view.reset();
    EXPECT_EQ(view.sunCenter(), QPointF(100 + 1.2 * 200, 100 + 1.2 * 100)) << "after a reset it waits off the picture";
}

namespace {
// Both callbacks write into one list, so a test can check the order between them as well as their
// arguments.
struct BlurAreaDelegate : RVFocusBlurAdditionalToolbarDelegate {
    std::vector<std::pair<std::string, bool>> calls;
    void focusButtonDidClick(bool pushed) override { calls.emplace_back("focus", pushed); }
    void applyButtonDidClick(bool pushed) override { calls.emplace_back("apply", pushed); }
};
} // namespace

TEST(RVFocusBlurAdditionalToolbar, ShowingPressesTheToggleAndApplyReleasesItFirst)
{
    QWidget window;
    auto* bar = new RVFocusBlurAdditionalToolbar(&window);
    BlurAreaDelegate delegate;
    // The delegate must be set before the window is shown, because showing sends the first call.
    bar->setDelegate(&delegate);
    window.show();
    ASSERT_EQ(delegate.calls.size(), 1u);
    EXPECT_EQ(delegate.calls[0], std::pair(std::string("focus"), true)) << "shown: the blur area shows";
    EXPECT_TRUE(bar->focusAreaButton()->isChecked());
    delegate.calls.clear();
    bar->applyButton()->click();
    ASSERT_EQ(delegate.calls.size(), 2u);
    // Applying first releases the toggle, so the delegate hears that the blur area goes away
    // before it is told to apply.
    EXPECT_EQ(delegate.calls[0], std::pair(std::string("focus"), false));
    EXPECT_EQ(delegate.calls[1].first, "apply");
    EXPECT_FALSE(bar->focusAreaButton()->isChecked());
    delegate.calls.clear();
    // The toggle is already released at this point, yet hiding the bar still sends its own call.
    bar->hide();
    ASSERT_EQ(delegate.calls.size(), 1u);
    EXPECT_EQ(delegate.calls[0], std::pair(std::string("focus"), false)) << "hidden: the blur area hides";
}

TEST(RVBlurProgressView, RunsItsCompletionAtOnceAndLetsClicksThrough)
{
    QWidget root;
    RVBlurProgressView cover(&root);
    bool ran = false;
    cover.showWithContentsOfView(&root, [&] { ran = true; });
    EXPECT_TRUE(ran) << "before it returns";
    // With this attribute Qt sends mouse events to the widgets beneath the cover.
    EXPECT_TRUE(cover.testAttribute(Qt::WA_TransparentForMouseEvents));
    cover.show();
    cover.hide();
    // The root is never shown, so isVisible would be false even without the hide; isHidden
    // reflects the explicit call.
    EXPECT_TRUE(cover.isHidden());
}

TEST(RVControlCursors, HandleCursorsTurnAboutTheirCentre)
{
    // The picture is turned by the angle, which may change its size, so the hot spot is checked
    // against the resulting image and not a fixed point.
    for (double angle : {0.0, 0.5, 2.0}) {
        const RVControlCursors::Image image = RVControlCursors::imageWithName(QStringLiteral("gr_rotate_icon"), angle);
        ASSERT_FALSE(image.image.isNull());
        EXPECT_EQ(image.hotSpot, QPoint(image.image.width() / 2, image.image.height() / 2)) << angle;
    }
    // A quarter turn of an upright arrow lies on its side.
    const QImage upright = RVControlCursors::imageWithName(QStringLiteral("cursor-resize-n"), 0).image;
    // The angle is in radians; this is π/2, which swaps the picture's width and height.
    const QImage side = RVControlCursors::imageWithName(QStringLiteral("cursor-resize-n"), 1.5707963267948966).image;
    EXPECT_EQ(upright.size(), side.size().transposed());
    EXPECT_EQ(RVControlCursors::polygonalImage().hotSpot, QPoint(15, 15));
}

TEST(RVCropCursors, TheSizePopupSitsAwayFromTheDraggedEdgesAndKeepsTheHotSpot)
{
    QImage arrow(20, 12, QImage::Format_ARGB32_Premultiplied);
    arrow.fill(Qt::red);
    const RVCropCursors::Image cursor{arrow, QPoint(10, 6)};
    const QSizeF size(1200, 800);
    const QImage popup = RVCropCursors::popupWithSize(size);
    ASSERT_FALSE(popup.isNull());
    // The popup's size depends on the rendered text, so the expected positions below are computed
    // from these four values rather than written as fixed numbers.
    const int pw = popup.width(), ph = popup.height(), cw = arrow.width(), ch = arrow.height();
    EXPECT_GT(RVCropCursors::popupWithSize(QSizeF(120000, 80000)).width(), pw) << "longer values, a wider tag";

    // Rows run downwards: the top edge (4) puts the popup below the cursor, the bottom edge (16) above.
    struct Case { RVCropSideType side; QPoint popupAt; };
    // The popup goes to the side opposite the dragged edge and is centred on an axis without one.
    // For a 60 x 20 popup the canvas would be 140 x 52, and dragging the top edge would put the
    // popup at ((60 + 20) / 2, 20 + 12) = (40, 32).
    const Case cases[] = {
        {RVCropSideRight | RVCropSideBottom, {0, 0}},
        {RVCropSideTop, {(pw + cw) / 2, ph + ch}},
        {RVCropSideLeft, {pw + cw, (ph + ch) / 2}},
        {RVCropSideLeft | RVCropSideTop, {pw + cw, ph + ch}},
        {RVCropSideOutside | RVCropSideRight, {0, (ph + ch) / 2}},   // turning near an edge
    };
    for (const Case& c : cases) {
        const RVCropCursors::Image with = RVCropCursors::imageByAddingSizePopup(cursor, size, c.side);
        // The canvas leaves room for a popup on every side of the cursor, so its size and hot spot
        // are the same whichever edge is dragged.
        EXPECT_EQ(with.image.size(), QSize(2 * pw + cw, 2 * ph + ch)) << c.side;
        EXPECT_EQ(with.hotSpot, QPoint(10 + pw, 6 + ph)) << c.side;
        // One pixel inside the cursor's top-left corner, which lies at (pw, ph).
        EXPECT_EQ(with.image.pixelColor(pw + 1, ph + 1), QColor(Qt::red)) << "the cursor in the middle, " << c.side;
        EXPECT_EQ(with.image.copy(QRect(c.popupAt, popup.size())), popup) << c.side;
    }
    // No edge, nothing to size: the very cursor.
    for (RVCropSideType side : {RVCropSideNone, RVCropSideOutside, RVCropSideInside}) {
        // Equal cache keys mean that the images share the same data; a copy with identical pixels
        // would fail here.
        EXPECT_EQ(RVCropCursors::imageByAddingSizePopup(cursor, size, side).image.cacheKey(), arrow.cacheKey()) << side;
        const QCursor hand(Qt::OpenHandCursor);
        EXPECT_EQ(RVCropCursors::cursorByAddingSizePopup(hand, size, side).shape(), Qt::OpenHandCursor) << side;
    }
    // The system's resize arrows have no picture; the popup gets a drawn one turned the same way.
    const QImage horizontal = RVCropCursors::imageOfCursor(QCursor(Qt::SizeHorCursor)).image;
    const QImage vertical = RVCropCursors::imageOfCursor(QCursor(Qt::SizeVerCursor)).image;
    // Finds the bounds of the clearly visible pixels. The threshold ignores faint edges, and
    // uniting with the initially null rectangle simply yields the first pixel found.
    auto opaqueBox = [](const QImage& image) {
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).alpha() > 128)
                    box |= QRect(x, y, 1, 1);
        return box;
    };
    const QRect across = opaqueBox(horizontal), upright = opaqueBox(vertical);
    // Comparing the sides of the drawn shape proves the turn even when both pictures have the same
    // outer size.
    EXPECT_GT(across.width(), across.height());
    EXPECT_GT(upright.height(), upright.width());
}
