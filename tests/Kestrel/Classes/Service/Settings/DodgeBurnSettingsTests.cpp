// Dodge and burn: the per-state brush values, the relative radius, and strokes on a real processor
// that lighten and darken the picture where they are painted, one named step each.
#include "CoreTestSupport.h"

#include "Service/Settings/RVDodgeBurnSettings.h"

#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/Protocols/RVImageProtocol.h"
#include "RVCore/Protocols/RVMaskProtocol.h"
#include "RVCore/RVBlendMode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace rvtest;

namespace {

// Bound to the filter layer as the editor binds it.
struct Bound : RVDodgeBurnSettings {
    // Null until a test sets it, which is how the test without layers gets its case.
    RVLayerPtr bound;
    RVLayerPtr layer() const override { return bound; }
};

// Counts by name because one recorder listens to several notifications at once; the comparison
// adds 1 or 0.
int countOf(const NotificationRecorder& r, const QString& name)
{
    int n = 0;
    for (const auto& p : r.posted)
        n += p.name == name;
    return n;
}

} // namespace

TEST(DodgeBurnSettings, EachStateKeepsItsOwnValuesAndEraseAlwaysPaintsAtFullStrength)
{
    RVDodgeBurnSettings s;
    EXPECT_EQ(s.state(), RVDodgeBurnSettings::Dodge);
    EXPECT_EQ(s.brushRadius(), 50);
    EXPECT_EQ(s.strength(), 50);
    EXPECT_EQ(s.softness(), 100);

    // The radius is changed in Dodge only. Burn must still show its default of 50, and coming back
    // to Dodge must show 80 again.
    s.setBrushRadius(80);
    s.setState(RVDodgeBurnSettings::Burn);
    EXPECT_EQ(s.brushRadius(), 50);
    s.setState(RVDodgeBurnSettings::Dodge);
    EXPECT_EQ(s.brushRadius(), 80);

    // The 30 belongs to Dodge. Erase reads as 100 whatever was stored, and a step down in Erase
    // must neither lower that nor leak into the 30 checked at the end.
    s.setStrength(30);
    s.setState(RVDodgeBurnSettings::Erase);
    EXPECT_EQ(s.strength(), 100);
    s.changeStrengthWithStep(-1);
    EXPECT_EQ(s.strength(), 100);
    s.setState(RVDodgeBurnSettings::Dodge);
    EXPECT_EQ(s.strength(), 30);
}

TEST(DodgeBurnSettings, StepsStopAtTheirLimits)
{
    // Each row names a setter, a stepper and a getter as member pointers, so one loop covers both
    // properties. The getters are declared on the base class and need the base's pointer type,
    // which can still be applied to the derived object.
    struct Case {
        const char* what;
        double start;
        std::int64_t step;
        double expected;
        void (RVDodgeBurnSettings::*set)(double);
        void (RVDodgeBurnSettings::*change)(std::int64_t);
        double (RVBaseSettings::*get)() const;
    };
    // Every start lies less than one step from its limit, so an unclamped step would overshoot.
    // The radius stops at 5, not at 0, while softness may go down to 0.
    const Case cases[] = {
        {"radius up to the top", 198, 1, 200, &RVDodgeBurnSettings::setBrushRadius, &RVDodgeBurnSettings::changeBrushRadiusWithStep, &RVBaseSettings::brushRadius},
        {"radius down to the bottom", 8, -1, 5, &RVDodgeBurnSettings::setBrushRadius, &RVDodgeBurnSettings::changeBrushRadiusWithStep, &RVBaseSettings::brushRadius},
        {"softness up to the top", 95, 1, 100, &RVDodgeBurnSettings::setSoftness, &RVDodgeBurnSettings::changeSoftnessWithStep, &RVBaseSettings::softness},
        {"softness down to 0", 5, -1, 0, &RVDodgeBurnSettings::setSoftness, &RVDodgeBurnSettings::changeSoftnessWithStep, &RVBaseSettings::softness},
    };
    // A new object for each row keeps one row's values from reaching the next.
    for (const Case& c : cases) {
        RVDodgeBurnSettings s;
        (s.*c.set)(c.start);
        (s.*c.change)(c.step);
        EXPECT_EQ((s.*c.get)(), c.expected) << c.what;
    }
    RVDodgeBurnSettings s;
    s.setSoftness(95);
    s.changeSoftnessWithStep(1);
    EXPECT_TRUE(s.isSoftnessMax());
    s.setStrength(98);
    s.changeStrengthWithStep(1);
    EXPECT_EQ(s.strength(), 100);
    // A value that isn't a number must not be stored, since it would spoil every later comparison
    // and step; the fresh object still reads its default 50.
    s.setBrushRadius(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(s.brushRadius(), 50);
}

TEST(DodgeBurnSettings, NotificationsFollowEffectiveChangesAndEveryStateChoice)
{
    RVDodgeBurnSettings s;
    // The recorder exists before the first call, so nothing posted by that call is missed.
    NotificationRecorder r({RVDodgeBurnStateDidChangeNotification, RVCursorDidChangeNotification,
                            RVDodgeBurnStrengthDidChangeNotification});
    s.setState(RVDodgeBurnSettings::Dodge);   // the same state still tells
    EXPECT_EQ(countOf(r, RVDodgeBurnStateDidChangeNotification), 1);
    EXPECT_EQ(countOf(r, RVCursorDidChangeNotification), 1);

    // Dropping the earlier posts makes the counts below cover only the three calls that follow. Of
    // these only the change from 50 to 200 is effective, hence one cursor notification.
    r.posted.clear();
    s.setBrushRadius(200);
    s.changeBrushRadiusWithStep(1);   // already at the top: nothing
    s.setStrength(50);                // unchanged: nothing
    EXPECT_EQ(countOf(r, RVCursorDidChangeNotification), 1);
    EXPECT_EQ(countOf(r, RVDodgeBurnStrengthDidChangeNotification), 0);
}

TEST(DodgeBurnSettings, TheRelativeRadiusIsGuardedAgainstAnEmptyCanvasAndAZeroScale)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The radius is divided by the shorter canvas side times the scale: 60 / (3000 * 0.5) = 0.04,
    // where the longer side would give 0.03. Where that divisor would be zero, negative or not a
    // number, the result is 0, so no infinite radius reaches the brush.
    struct Case {
        const char* what;
        QSizeF canvas;
        double scale;
        float expected;
    };
    const Case cases[] = {
        {"4000 by 3000 at half scale", {4000, 3000}, 0.5, 0.04f},
        {"the width not a number takes the height", {nan, 3000}, 1, 60.f / 3000},
        {"an empty canvas", {0, 0}, 1, 0},
        {"one side empty", {4000, 0}, 1, 0},
        {"scale 0", {4000, 3000}, 0, 0},
        {"a negative scale", {4000, 3000}, -1, 0},
        {"scale not a number", {4000, 3000}, nan, 0},
        {"nothing but not a number", {nan, nan}, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(RVDodgeBurnSettings::relativeRadius(60, c.canvas, c.scale), c.expected, 1e-6) << c.what;
}

TEST(DodgeBurnSettings, WithoutLayersEveryCallDoesNothing)
{
    // Its layer() returns null here, so each call has to check for a layer before using one.
    Bound s;
    s.prepareDodgeLayer();
    s.resetDodgeBurnMask();
    // These numbers are the phases of a stroke, 0 begin, 1 a point and 2 end, and not the Dodge,
    // Burn and Erase states.
    for (std::uint64_t state : {0, 1, 2})
        s.updateWithValues({state, QPointF(0.5, 0.5), 1, QSizeF(100, 100), false});
    EXPECT_EQ(s.dodgeBurnLayer(), nullptr);
    EXPECT_EQ(s.brushController(), nullptr);
}

namespace {

// A processor over mid grey with a dodge-and-burn filter on its image layer, added as the
// catalogue adds it and, unless told otherwise, prepared as the Paint button prepares it.
struct DodgeBurnEdit {
    // Relative x times 200 gives the pixel column, so 0.05 to 0.25 covers columns 10 to 50.
    // Relative y 0.5 is row 50, the row the tests read.
    static constexpr int kWidth = 200, kHeight = 100;
    // Must stay declared before history, whose initialiser calls it; members are initialised in
    // the order of their declaration.
    std::shared_ptr<RVImageProcessor> processor = makeLoadedProcessor(kWidth, kHeight);
    RVHistoryManagerPtr history = processor->historyManager();
    std::shared_ptr<Bound> settings = std::make_shared<Bound>();
    RVLayerPtr filter;
    int greenWithoutFilter = -1;
    int64_t levelsWithoutFilter = 0;

    explicit DodgeBurnEdit(bool prepare = true)
    {
        // Colour and history depth are taken before the filter goes in, so a test can tell what
        // adding the filter itself changed.
        greenWithoutFilter = green(100, 50);
        levelsWithoutFilter = history->levelsOfHistory();
        filter = processor->effectsProvider().makeAdjustmentLayerWithIdentifier(QStringLiteral("DodgeBurnAdjustmentLayer"),
                                                                                 processor->activeLayer().get());
        processor->activeLayer()->insertLayer(filter, processor->activeLayer()->subLayers().size());
        // The settings find their layers through layer(), so the filter has to be bound before
        // dodgeBurnLayer() and prepareDodgeLayer() are called below.
        settings->bound = filter;
        if (!prepare)
            return;
        // Preparing is not an edit of the user's, so it must not add a history step. Registration
        // has to be switched on again before the first stroke, or the strokes would leave no steps
        // to count and undo.
        history->setDisableHistoryRegistration(true);
        processor->setEditedLayer(settings->dodgeBurnLayer());
        settings->prepareDodgeLayer();
        history->setDisableHistoryRegistration(false);
    }

    int green(int x, int y) const
    {
        RVRenderResult result;
        // The callback writes into the local result by reference. The wait below must therefore
        // come before result is read and before this method returns, or the callback could write
        // to a variable that is gone.
        processor->processImageRect(QRectF(0, 0, kWidth, kHeight), QSizeF(kWidth, kHeight), false, false,
                                    [&](const RVRenderResult& r) { result = r; });
        waitForEngine();
        // A failed render is reported with its error and then gives -1, so the caller's comparison
        // fails as well instead of reading through a null image.
        EXPECT_TRUE(result.image) << result.error.toStdString();
        return result.image ? qGreen(result.image->CGImage().pixel(x, y)) : -1;
    }

    // A horizontal stroke at mid height from x0 to x1 (relative).
    void stroke(std::uint64_t state, double x0, double x1)
    {
        // The state is chosen before the begin event, so the whole stroke is painted, and its step
        // named, in that state.
        settings->setState(state);
        const QSizeF canvas(kWidth, kHeight);
        settings->updateWithValues({0, {}, 1, canvas, false});
        // Points are 0.02 apart, 4 pixels on this canvas, close enough for the dabs to overlap.
        // When x0 equals x1 the loop runs once and paints a single dab.
        for (double x = x0; x <= x1; x += 0.02)
            settings->updateWithValues({1, QPointF(x, 0.5), 1, canvas, false});
        // The end event closes the stroke as one history step. The wait lets the engine finish, so
        // that a test reads the picture with the stroke in it.
        settings->updateWithValues({2, {}, 1, canvas, false});
        waitForEngine();
    }
};

} // namespace

TEST(DodgeBurnStrokes, AnAddedFilterLeavesThePictureAsItWasAsOneHistoryStep)
{
    // Left unprepared, so that the one extra level can only come from inserting the filter.
    DodgeBurnEdit edit(false);
    EXPECT_EQ(edit.green(100, 50), edit.greenWithoutFilter);
    EXPECT_EQ(edit.history->levelsOfHistory(), edit.levelsWithoutFilter + 1);
}

TEST(DodgeBurnStrokes, TheFilterHasItsToneAndPaintedSublayersAndStartsNeutral)
{
    DodgeBurnEdit edit;
    EXPECT_EQ(edit.green(100, 50), edit.greenWithoutFilter);
    // The filter has a single direct sublayer, yet the tone layer and the painted layer are
    // different objects, so code that walks the direct sublayers doesn't meet both.
    ASSERT_EQ(edit.filter->subLayers().size(), 1);
    const RVLayerPtr tone = edit.settings->toneLayer();
    ASSERT_TRUE(tone);
    ASSERT_TRUE(edit.settings->dodgeBurnLayer());
    EXPECT_NE(tone, edit.settings->dodgeBurnLayer());
    EXPECT_TRUE(edit.settings->dodgeBurnLayer()->hasMask());
    EXPECT_FALSE(tone->isEnabled());   // prepared, not yet active
    // Read again before the dab, because the tone layer is still disabled here. The dab at 0.9
    // lands at column 180, 80 pixels from the column compared, so a difference could only come
    // from enabling the layers.
    const int before = edit.green(100, 50);
    edit.stroke(RVDodgeBurnSettings::Dodge, 0.9, 0.9);   // one dab far away activates the layers
    EXPECT_TRUE(tone->isEnabled());
    EXPECT_EQ(tone->blendMode(), RVBlendModeType::Overlay);
    EXPECT_EQ(edit.green(100, 50), before);   // the neutral mask changes nothing
}

TEST(DodgeBurnStrokes, DodgeLightensAndBurnDarkensOnlyWhereTheyArePaintedEachOneNamedStep)
{
    DodgeBurnEdit edit;
    const int grey = edit.green(100, 50);
    // Levels are indexed from 0, so the count before the strokes is also the index of the first
    // stroke's step, and levels + 1 that of the second.
    const int64_t levels = edit.history->levelsOfHistory();

    edit.stroke(RVDodgeBurnSettings::Dodge, 0.05, 0.25);
    edit.stroke(RVDodgeBurnSettings::Burn, 0.75, 0.95);

    // Column 30 is the middle of the dodge stroke (10 to 50) and column 170 that of the burn
    // stroke (150 to 190). Column 100 lies between them and must stay grey; a margin of 10 keeps
    // rounding from passing as an effect.
    EXPECT_GT(edit.green(30, 50), grey + 10);
    EXPECT_LT(edit.green(170, 50), grey - 10);
    EXPECT_NEAR(edit.green(100, 50), grey, 1);
    // An assertion that stops the test, because the names below are looked up by index and need
    // both levels to exist.
    ASSERT_EQ(edit.history->levelsOfHistory(), levels + 2);
    EXPECT_EQ(edit.history->actionNameOfLevel(levels), QStringLiteral("Dodge & Burn: Brush Lighten"));
    EXPECT_EQ(edit.history->actionNameOfLevel(levels + 1), QStringLiteral("Dodge & Burn: Brush Darken"));

    // A single undo must take back the burn stroke whole, all its dabs together, and leave the
    // earlier step alone.
    edit.history->undo();
    waitForEngine();
    EXPECT_NEAR(edit.green(170, 50), grey, 1);   // the burn stroke is gone
    EXPECT_GT(edit.green(30, 50), grey + 10);    // the dodge stroke stays
}

TEST(DodgeBurnStrokes, EraseAndResetBringThePictureBack)
{
    DodgeBurnEdit edit;
    const int grey = edit.green(100, 50);
    edit.stroke(RVDodgeBurnSettings::Dodge, 0.05, 0.25);
    edit.stroke(RVDodgeBurnSettings::Burn, 0.75, 0.95);
    edit.settings->setSoftness(0);
    // Runs along the same path as the dodge stroke. Only that end returns to grey; the burn stroke
    // at the other end has to survive.
    edit.stroke(RVDodgeBurnSettings::Erase, 0.05, 0.25);
    EXPECT_NEAR(edit.green(30, 50), grey, 1);
    EXPECT_LT(edit.green(170, 50), grey - 10);

    const double radius = edit.settings->brushRadius();
    // A reset clears what was painted but not the tool: state and radius stay as the user left
    // them. The tone layer is disabled again, as it was before the first stroke.
    edit.settings->resetDodgeBurnMask();
    waitForEngine();
    EXPECT_NEAR(edit.green(170, 50), grey, 1);
    EXPECT_EQ(edit.settings->state(), RVDodgeBurnSettings::Erase);
    EXPECT_EQ(edit.settings->brushRadius(), radius);
    EXPECT_FALSE(edit.settings->toneLayer()->isEnabled());
}

TEST(DodgeBurnStrokes, ABeginWhileAStrokeIsOpenEndsThatStrokeFirst)
{
    DodgeBurnEdit edit;
    const int64_t levels = edit.history->levelsOfHistory();
    const QSizeF canvas(DodgeBurnEdit::kWidth, DodgeBurnEdit::kHeight);
    edit.settings->updateWithValues({0, {}, 1, canvas, false});
    edit.settings->updateWithValues({1, QPointF(0.1, 0.5), 1, canvas, false});
    // The state changes while the dodge stroke is still open. The second begin must close that
    // stroke as its own step, and the step must keep the name of the state it was painted in,
    // Lighten, although Burn is already chosen.
    edit.settings->setState(RVDodgeBurnSettings::Burn);
    edit.settings->updateWithValues({0, {}, 1, canvas, false});   // no end event came
    edit.settings->updateWithValues({1, QPointF(0.9, 0.5), 1, canvas, false});
    edit.settings->updateWithValues({2, {}, 1, canvas, false});
    waitForEngine();
    ASSERT_EQ(edit.history->levelsOfHistory(), levels + 2);
    EXPECT_EQ(edit.history->actionNameOfLevel(levels), QStringLiteral("Dodge & Burn: Brush Lighten"));
}

TEST(DodgeBurnStrokes, AFilterResetBringsThePictureBackAndTheNextStrokePaintsAgain)
{
    DodgeBurnEdit edit;
    const int grey = edit.green(100, 50);
    edit.stroke(RVDodgeBurnSettings::Dodge, 0.05, 0.25);
    ASSERT_GT(edit.green(30, 50), grey + 10);
    edit.filter->resetAll();   // the filter row's Reset
    waitForEngine();
    // Exact equality rather than a tolerance: after the filter's reset the picture must match the
    // untouched one, in the painted column too.
    EXPECT_EQ(edit.green(100, 50), grey);
    EXPECT_EQ(edit.green(30, 50), grey);
    // No prepareDodgeLayer() call comes before this stroke, so the stroke itself must find or
    // restore the layers it needs after the reset. It paints at the other end, where nothing was
    // painted before.
    edit.stroke(RVDodgeBurnSettings::Dodge, 0.75, 0.95);
    EXPECT_GT(edit.green(170, 50), grey + 10);
}
