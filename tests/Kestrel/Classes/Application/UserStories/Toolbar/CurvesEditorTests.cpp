// The tone curve model, the curve view's editing by mouse and the curves editor over a real curves
// filter.
#include "PanelTestSupport.h"

#include "Controllers/RVAdjustViewController/RVEffectViewModel.h"
#include "Controllers/RVCurvesEditor/RVCurveEffectViewController.h"
#include "Controllers/RVCurvesEditor/RVCurveView.h"
#include "Controllers/RVCurvesEditor/RVToneCurve.h"

#include "Common/Controls/RVButton.h"
#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVToneCurveOptionalData.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"

#include <QCoreApplication>
#include <QMouseEvent>

namespace {

using Points = QList<QPointF>;

// Where a relative point of the curve box is, in the view's widget coordinates.
QPoint atRelative(const RVCurveView& view, double x, double y)
{
    // The mouse works in whole pixels, so toPoint() rounds the place and a knot may land slightly
    // off the requested value. That is why the tests compare knot positions with a small
    // tolerance.
    return view.widgetPointFromView(RVCurveView::convertRelativePoint({x, y}, RVCurveView::curveBounds())).toPoint();
}

// Centre of an adjuster's handle: the tests use index 0 for the black point and 1 for the mid-tone
// point. The rectangle is read at the time of the call, so a point taken before the handle moved
// does not follow it.
QPoint atAdjuster(const RVCurveView& view, int index)
{
    return view.widgetPointFromView(view.rectForAdjusterIndex(index).center()).toPoint();
}

void mouse(RVCurveView& view, QEvent::Type type, const QPoint& at)
{
    // In Qt the buttons value is the state after the event, so a release has to report no button
    // held while the button that caused it is still the left one.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), view.mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
    // sendEvent runs the handler before it returns, so a test can check the view on the next line
    // without spinning an event loop. It takes no ownership, which allows an event on the stack.
    QCoreApplication::sendEvent(&view, &event);
}

void drag(RVCurveView& view, const QPoint& from, const QPoint& to, const QPoint& releaseAt)
{
    mouse(view, QEvent::MouseButtonPress, from);
    mouse(view, QEvent::MouseMove, to);
    mouse(view, QEvent::MouseButtonRelease, releaseAt);
}

// Drives a bare view with no editor or document behind it. GoogleTest builds a new fixture for
// each test, so the action count starts at zero and the view has its initial knots.
class CurveViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.setAction([this](RVCurveView*) { ++actions; });
    }
    RVCurveView view;
    int actions = 0;
};

TEST_F(CurveViewTest, PressOutsideTheEndKnotsAddsNothingButReports)
{
    // End knots at 0.2 and 0.8 leave a strip free on both sides, and the presses at 0.1 and 0.9
    // fall into those strips.
    view.setKnots({{0.2, 0.2}, {0.8, 0.8}}, 0.5);
    for (double x : {0.1, 0.9}) {
        mouse(view, QEvent::MouseButtonPress, atRelative(view, x, 0.5));
        mouse(view, QEvent::MouseButtonRelease, atRelative(view, x, 0.5));
    }
    EXPECT_EQ(view.knots().size(), 2);
    // One action for a whole click: two presses and two releases give 2, even though the knots did
    // not change.
    EXPECT_EQ(actions, 2);
    // Inside the span a press adds a knot where it was.
    mouse(view, QEvent::MouseButtonPress, atRelative(view, 0.5, 0.3));
    ASSERT_EQ(view.knots().size(), 3);
    EXPECT_NEAR(view.knots()[1].x(), 0.5, 0.01);
    EXPECT_NEAR(view.knots()[1].y(), 0.3, 0.01);
    // The new knot is inserted by its x, between 0.2 and 0.8, and becomes the active one.
    EXPECT_EQ(view.activeKnotIndex(), 1);
}

TEST_F(CurveViewTest, TenKnotsAtMostAndAPressOnAKnotPicksIt)
{
    Points ten;
    for (int i = 0; i < 10; ++i)
        ten << QPointF(i / 9.0, i / 9.0);
    view.setKnots(ten, 0.5);
    // x 0.5 lies inside the span, between the knots at 4/9 and 5/9, and y 0.1 is far below both.
    // No knot is hit, so it is the limit of ten that stops the insertion.
    mouse(view, QEvent::MouseButtonPress, atRelative(view, 0.5, 0.1));
    EXPECT_EQ(view.knots().size(), 10);
    mouse(view, QEvent::MouseButtonRelease, atRelative(view, 0.5, 0.1));
    // The press is 3 pixels right and 2 up from the knot's centre: a knot is picked within some
    // distance, not just on the exact pixel.
    mouse(view, QEvent::MouseButtonPress, atRelative(view, 3 / 9.0, 3 / 9.0) + QPoint(3, -2));
    EXPECT_EQ(view.activeKnotIndex(), 3);
    EXPECT_EQ(view.knots().size(), 10);
}

TEST_F(CurveViewTest, DragKeepsKnotsOrderedAndApart)
{
    struct Case {
        const char* name;
        Points knots;
        int knot;
        QPointF to;
        Points expected;   // empty: unchanged
        // Index in the order after the move. Dragging knot 1 from 0.2 to 0.8 passes the knots at
        // 0.4 and 0.6, so the same knot is then number 3.
        int activeAfter;
    };
    const Points four{{0, 0}, {0.3, 0.3}, {0.6, 0.6}, {1, 1}};
    const Points five{{0, 0}, {0.2, 0.2}, {0.4, 0.4}, {0.6, 0.6}, {1, 1}};
    const Case cases[] = {
        {"into a neighbour's guard column", four, 1, {0.58, 0.4}, {}, 1},
        {"freely between neighbours", four, 1, {0.45, 0.4}, {{0, 0}, {0.45, 0.4}, {0.6, 0.6}, {1, 1}}, 1},
        {"past two neighbours", five, 1, {0.8, 0.5}, {{0, 0}, {0.4, 0.4}, {0.6, 0.6}, {0.8, 0.5}, {1, 1}}, 3},
        {"past the last knot", {{0, 0}, {0.5, 0.5}, {0.8, 0.8}}, 1, {0.95, 0.5}, {}, 1},
    };
    // A refused move leaves the knot where it was instead of clamping it. In the first case 0.58
    // is just 0.02 from the neighbour at 0.6; in the last one 0.95 lies beyond the end knot at
    // 0.8.
    for (const Case& c : cases) {
        view.setKnots(c.knots, 0.5);
        // Pressing right on the knot picks it up. A press that missed would insert another knot,
        // and the size check below would stop the test.
        mouse(view, QEvent::MouseButtonPress, atRelative(view, c.knots[c.knot].x(), c.knots[c.knot].y()));
        mouse(view, QEvent::MouseMove, atRelative(view, c.to.x(), c.to.y()));
        EXPECT_EQ(view.activeKnotIndex(), c.activeAfter) << c.name;
        const Points expected = c.expected.isEmpty() ? c.knots : c.expected;
        ASSERT_EQ(view.knots().size(), expected.size()) << c.name;
        for (int i = 0; i < expected.size(); ++i) {
            EXPECT_NEAR(view.knots()[i].x(), expected[i].x(), 0.006) << c.name << " knot " << i;
            EXPECT_NEAR(view.knots()[i].y(), expected[i].y(), 0.006) << c.name << " knot " << i;
        }
        mouse(view, QEvent::MouseButtonRelease, atRelative(view, c.to.x(), c.to.y()));
    }
}

TEST_F(CurveViewTest, ReleaseFarOutsideRemovesOnlyAnOldInteriorKnot)
{
    // Widget y grows downwards, so this is 40 pixels below the point of relative y 0.
    const QPoint farBelow = atRelative(view, 0.5, 0) + QPoint(0, 40);
    // A knot made by this press survives.
    drag(view, atRelative(view, 0.5, 0.3), farBelow, farBelow);
    // The two end knots the view starts with and the new one, which stays although its button was
    // released outside.
    EXPECT_EQ(view.knots().size(), 3);
    // The same knot, now an old one, goes.
    const QPointF knot = view.knots()[1];
    // The first drag carried the knot along, so its position is read back from the view. Pressing
    // at the old 0.5, 0.3 could miss it and insert a new one.
    drag(view, atRelative(view, knot.x(), knot.y()), farBelow, farBelow);
    EXPECT_EQ(view.knots().size(), 2);
    // End knots stay.
    drag(view, atRelative(view, 0, 0), farBelow, farBelow);
    drag(view, atRelative(view, 1, 1), farBelow, farBelow);
    EXPECT_EQ(view.knots().size(), 2);
}

TEST_F(CurveViewTest, BlackPointStretchesInteriorKnotsUntilTheSpanIsTooSmall)
{
    view.setKnots({{0, 0}, {0.5, 0.5}, {1, 1}}, 0.5);
    // The y is taken once, before the handle moves; the moves below then change x alone.
    const QPoint stripY = atAdjuster(view, 0);
    const auto stripPoint = [&](double f) {
        return QPoint(int(std::lround(RVCurveView::adjustersBounds().x() + f * 199)), stripY.y());
    };
    mouse(view, QEvent::MouseButtonPress, atAdjuster(view, 0));
    mouse(view, QEvent::MouseMove, stripPoint(0.2));
    ASSERT_EQ(view.knots().size(), 3);
    EXPECT_NEAR(view.knots()[0].x(), 0.2, 0.006);
    EXPECT_NEAR(view.knots()[1].x(), 0.6, 0.006);   // 0.5 of the new span [0.2, 1]
    // The stretch acts on x alone: 0.2 + 0.5 * 0.8 gives 0.6, while y keeps its 0.5.
    EXPECT_NEAR(view.knots()[1].y(), 0.5, 0.006);
    // 0.97 would leave a span of 0.03. The move is dropped as a whole, so the knot stays at 0.2
    // and is not pulled to the nearest allowed place at 0.9.
    mouse(view, QEvent::MouseMove, stripPoint(0.97));
    EXPECT_NEAR(view.knots()[0].x(), 0.2, 0.006);   // a span under 0.1 is refused
    mouse(view, QEvent::MouseButtonRelease, stripPoint(0.97));
}

TEST_F(CurveViewTest, DoubleClickOnTheMidTonePointRestoresTheNeutralWarp)
{
    view.setKnots({{0, 0}, {0.5, 0.5}, {1, 1}}, 0.5);
    view.setPower(0.8);
    // Changing the power shifts interior knots sideways, which gives the double click something to
    // restore.
    EXPECT_GT(std::abs(view.knots()[1].x() - 0.5), 0.05);
    mouse(view, QEvent::MouseButtonPress, atAdjuster(view, 1));
    mouse(view, QEvent::MouseButtonRelease, atAdjuster(view, 1));
    // Qt sends a double click in place of the second press, so the sequence is press, release,
    // double click, release. The handle's place is asked for again before each event in case it
    // has moved.
    mouse(view, QEvent::MouseButtonDblClick, atAdjuster(view, 1));
    mouse(view, QEvent::MouseButtonRelease, atAdjuster(view, 1));
    EXPECT_DOUBLE_EQ(view.power(), 0.5);
    EXPECT_NEAR(view.knots()[1].x(), 0.5, 1e-9);
}

TEST(ToneCurve, IdentityAndStoredForm)
{
    const auto identity = RVToneCurve::curveWithPoints({{0, 0}, {1, 1}}, 0.2);
    EXPECT_TRUE(identity->isIdentical());   // the power is not consulted
    // The edited flag alone makes the curve count as changed, with the same points as before.
    identity->setIsEdited(true);
    EXPECT_FALSE(identity->isIdentical());
    EXPECT_FALSE(RVToneCurve::curveWithPoints({{0, 0}, {0.5, 0.5}, {1, 1}}, 0.5)->isIdentical());

    // Neutral points with the neutral power 0.5 have no stored form at all: an invalid QVariant
    // stands for an untouched curve.
    EXPECT_FALSE(RVToneCurve::curveWithPoints({{0, 0}, {1, 1}}, 0.5)->optionalData().isValid());
    // The stored form is a flat list, the power first and then x and y of each point. A deviation
    // of 0.001 is enough for a curve to be stored.
    EXPECT_EQ(RVToneCurve::curveWithPoints({{0, 0}, {1, 0.999}}, 0.5)->optionalData().toList(),
              (QVariantList{0.5, 0.0, 0.0, 1.0, 0.999}));
    // A power other than 0.5 is stored even with neutral points, although isIdentical() ignores
    // it.
    EXPECT_EQ(RVToneCurve::curveWithPoints({{0, 0}, {1, 1}}, 0.2)->optionalData().toList(), (QVariantList{0.2, 0.0, 0.0, 1.0, 1.0}));
    // identity was marked as edited above and still equals an unedited curve: neither the
    // comparison nor the hash takes the flag into account.
    EXPECT_TRUE(*RVToneCurve::curveWithPoints({{0, 0}, {1, 1}}, 0.2) == *identity);
    EXPECT_EQ(RVToneCurve::curveWithPoints({{0, 0}, {1, 1}}, 0.2)->hash(), identity->hash());
}

TEST(ToneCurve, TheArchiveRoundTripsAndStoredArchivesAreCheckedAndCapped)
{
    const auto edited = RVToneCurve::curveWithPoints({{0, 0.1}, {0.4, 0.6}, {1, 0.9}}, 0.3);
    edited->setIsEdited(true);
    const auto back = RVToneCurve::curveWithArchive(edited->archive());
    EXPECT_TRUE(*back == *edited);
    // Checked separately, because == would not notice a lost flag.
    EXPECT_TRUE(back->isEdited());

    QVariantList eleven, withBad;
    Points firstTen;
    // Eleven points from 0 to 1.0 in steps of 0.1. The limit keeps the first ten, so the curve
    // read back ends at 0.9 and the point at 1.0 is dropped.
    for (int i = 0; i <= 10; ++i) {
        eleven << QVariant(QVariantList{i / 10.0, i / 10.0});
        if (i < 10)
            firstTen << QPointF(i / 10.0, i / 10.0);
    }
    // Just the first and last pairs are usable. The NaN, the single number and the number given as
    // text are skipped one by one without rejecting the rest.
    withBad << QVariant(QVariantList{0.0, 0.0}) << QVariant(QVariantList{qQNaN(), 0.5}) << QVariant(QVariantList{0.5})
            << QVariant(QVariantList{QStringLiteral("0.5"), 0.5}) << QVariant(QVariantList{1.0, 1.0});
    QVariantList huge;
    for (int i = 0; i < 200001; ++i)
        huge << QVariant(QVariantList{0.5, 0.5});
    const Points neutral{{0, 0}, {1, 1}};
    // Bad input falls back field by field: a finite power of 7 is clamped to 1.0 but an infinite
    // one becomes 0.5, and a single point is too few, so the neutral pair replaces it. Repeated
    // points are kept, as the last case shows.
    const struct {
        const char* name;
        QVariant archive;
        Points points;
        double power;
        bool edited;
    } cases[] = {
        {"not a map", QVariantList{1, 2, 3}, neutral, 0.5, false},
        {"empty map", QVariantMap(), neutral, 0.5, false},
        {"mistyped keys", QVariantMap{{"controlPoints", "x"}, {"power", "0.2"}, {"isEdited", 1}}, neutral, 0.5, false},
        {"power out of range", QVariantMap{{"power", 7.0}}, neutral, 1.0, false},
        {"power not finite", QVariantMap{{"power", qInf()}}, neutral, 0.5, false},
        {"one point", QVariantMap{{"controlPoints", QVariantList{QVariant(QVariantList{0.5, 0.5})}}}, neutral, 0.5, false},
        {"bad pairs skipped", QVariantMap{{"controlPoints", withBad}, {"isEdited", true}}, Points{{0, 0}, {1, 1}}, 0.5, true},
        {"eleven points", QVariantMap{{"controlPoints", eleven}}, firstTen, 0.5, false},
        {"200 001 points", QVariantMap{{"controlPoints", huge}}, Points(10, QPointF(0.5, 0.5)), 0.5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto curve = RVToneCurve::curveWithArchive(c.archive);
        EXPECT_EQ(curve->controlPoints(), c.points);
        EXPECT_DOUBLE_EQ(curve->power(), c.power);
        EXPECT_EQ(curve->isEdited(), c.edited);
    }
}

// Puts the editor over a real filter, with the effect and layer set on the model before the editor
// receives it.
class CurvesEditorTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        filter = addFilter(QStringLiteral("CurvesAdjustmentLayer"));
        effect = filter->effects().at(0);
        auto model = std::make_shared<RVEffectViewModel>(document);
        model->setEffect(effect);
        model->setLayer(filter);
        editor.setViewModel(model);
        // The result is dropped: the call makes sure the view exists before a test reaches for its
        // buttons or curve view.
        editor.view();
    }
    // Parameters and channels share their index: 0 is the combined RGB curve, 1 red and 2 green.
    RVEffectParameterPtr parameter(int i) const { return effect->parameters().at(i); }

    RVLayerPtr filter;
    RVImageEffectPtr effect;
    // Declared last and so destroyed first, while the filter, the effect and the document in the
    // base class are still there.
    RVCurveEffectViewController editor;
};

TEST_F(CurvesEditorTest, AnEditIsStoredInTheSelectedChannelAndTheNeutralCurveClearsIt)
{
    editor.changeCurve(editor.channelButtons().at(2));
    ASSERT_EQ(editor.sourceCurveIndex(), 2);
    mouse(*editor.curveView(), QEvent::MouseButtonPress, atRelative(*editor.curveView(), 0.5, 0.75));
    mouse(*editor.curveView(), QEvent::MouseButtonRelease, atRelative(*editor.curveView(), 0.5, 0.75));
    EXPECT_EQ(parameter(2)->optionalDataType(), kRVOptionalDataTypeToneCurve);
    const QVariantList stored = parameter(2)->optionalData().toList();
    // One power and three points of two numbers make 7. Entries 3 and 4 are therefore x and y of
    // the middle knot.
    ASSERT_EQ(stored.size(), 7);
    EXPECT_NEAR(stored[3].toDouble(), 0.5, 0.01);
    EXPECT_NEAR(stored[4].toDouble(), 0.75, 0.01);
    EXPECT_FALSE(parameter(0)->optionalData().isValid());
    // The view follows the value read back from the parameter, in single precision.
    EXPECT_EQ(editor.curveView()->knots().size(), 3);
    EXPECT_EQ(editor.curveView()->knots()[1].y(), double(float(stored[4].toDouble())));

    editor.curveView()->setKnots({{0, 0}, {1, 1}}, 0.5);
    // Called by hand in place of the view's own action, so the new knots reach the parameter.
    editor.curveChanged(editor.curveView());
    // The neutral curve has no stored form, so the parameter ends up empty instead of holding a
    // list of default values.
    EXPECT_FALSE(parameter(2)->optionalData().isValid());
}

TEST_F(CurvesEditorTest, OtherChannelsAreDrawnBehindAndFollowChangesMadeElsewhere)
{
    // Written straight to the parameter, past the editor: power 0.3 and the points 0, 0.1 and 1,
    // 1.
    parameter(1)->setOptionalData(QVariantList{0.3, 0.0, 0.1, 1.0, 1.0}, kRVOptionalDataTypeToneCurve);
    EXPECT_EQ(editor.sourceCurveIndex(), 0);
    EXPECT_FLOAT_EQ(float(editor.curves().at(1)->power()), 0.3f);
    const auto behind = editor.curveView()->additionalCurves();
    // The selected curve is left out of those behind. With channel 0 selected, channel 1 is
    // therefore at position 0 in this list.
    ASSERT_EQ(behind.size(), editor.curves().size() - 1);
    EXPECT_FALSE(behind.at(0)->isIdentical());   // red, changed
    EXPECT_TRUE(behind.at(1)->isIdentical());    // green, untouched

    // Unreadable data shows the neutral curve.
    parameter(1)->setOptionalData(QVariantList{0.3, 0.0, 0.1, 1.0}, kRVOptionalDataTypeToneCurve);
    EXPECT_EQ(editor.curves().at(1)->controlPoints(), (Points{{0, 0}, {1, 1}}));
    // Four values are a power and one and a half points. The whole list is refused, so even its
    // readable power of 0.3 is not used.
    EXPECT_DOUBLE_EQ(editor.curves().at(1)->power(), 0.5);
}

TEST_F(CurvesEditorTest, WithNoButtonPushedTheRgbCurveIsSelected)
{
    // Channel 3 is chosen first because the editor starts on 0; otherwise the check below would
    // pass without any change.
    editor.changeCurve(editor.channelButtons().at(3));
    editor.changeCurve(nullptr);
    EXPECT_EQ(editor.sourceCurveIndex(), 0);
    EXPECT_EQ(editor.curveView()->curveColor(), RVCurveEffectViewController::colorForCurveAtIndex(0));
}

TEST_F(CurvesEditorTest, OneDragIsOneUndoStep)
{
    RVCurveView& view = *editor.curveView();
    // The press inserts a knot on the diagonal and the four moves lift it from 0.5 to 0.7.
    mouse(view, QEvent::MouseButtonPress, atRelative(view, 0.5, 0.5));
    for (double y : {0.55, 0.6, 0.65, 0.7})
        mouse(view, QEvent::MouseMove, atRelative(view, 0.5, y));
    mouse(view, QEvent::MouseButtonRelease, atRelative(view, 0.5, 0.7));
    ASSERT_TRUE(parameter(0)->optionalData().isValid());
    document->historyManager()->undo();
    waitForEngine();
    EXPECT_FALSE(parameter(0)->optionalData().isValid());
    // A single undo takes back the insertion together with the moves, and the view follows the
    // parameter back to its two end knots.
    EXPECT_EQ(editor.curveView()->knots().size(), 2);
}

} // namespace
