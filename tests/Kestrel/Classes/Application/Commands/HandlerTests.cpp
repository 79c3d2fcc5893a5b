// The command handlers with numbers: crop nudges and turns, brush steps, parameters, the bracket
// layer's progress sheet and the full-screen preview.
#include "CommandFixture.h"

#include "Service/Protocols/RVImageLayerCreationProtocol.h"
#include "Service/Settings/RVBrushSettings.h"
#include "Service/Settings/RVEraseSettings.h"
#include "Service/Settings/RVFilterSettings.h"
#include "Service/Settings/RVToolSettings.h"

#include <numbers>

namespace rvtest {
namespace {

using testing::NiceMock;
using testing::Return;

constexpr double kPi = std::numbers::pi;

using Handlers = CommandTest;

// Crop on a 200×150 canvas, starting from the rectangle (40, 20, 100, 80).
struct CropRow {
    // Also used as the suffix of the generated test's name, so it has to be unique in the list and
    // made of letters and digits.
    const char* name;
    std::int64_t mark;
    // An empty value means that no object is sent, and the handler then takes its default step of
    // 10.
    QVariant step;
    QRectF expected;
};

class CropNudges : public CommandTest, public testing::WithParamInterface<CropRow> {};

TEST_P(CropNudges, KeepTheCropInsideTheCanvasAndAtLeastTheMinimumSize)
{
    RVTCropDescription crop;
    crop.setCropRect(QRectF(40, 20, 100, 80));
    state->cropModeSettings().setCropDescription(crop);
    // Created after the starting crop is set, so that only the dispatch is counted. A nudge
    // stopped by an edge still posts exactly once.
    PostCounter changed(RVUIReactionNotification::kCropDescParamDidChange);
    const CropRow row = GetParam();
    EXPECT_TRUE(reaction().reactionMarkForMode(row.mark, RVModeCrop, false, row.step));
    EXPECT_EQ(state->cropModeSettings().cropDescription()->cropRect(), row.expected);
    EXPECT_EQ(changed.count, 1);
}

// Moves keep the size and stop at the canvas: right by 90 would give x = 130, but 200 - 100 leaves
// 100 at most. Up raises y, so 20 + 100 is held at 150 - 80 = 70. A size step moves every side:
// growing by 80 would give 260×240 and is cut to 200×150, while shrinking by 40 puts the origin at
// (80, 60) and would leave 20×0, which is raised to 50×50.
INSTANTIATE_TEST_SUITE_P(
    Canvas200x150, CropNudges,
    testing::Values(CropRow{"LeftByTen", RVUIIdCropLeft, {}, QRectF(30, 20, 100, 80)},
                    CropRow{"LeftPastTheEdge", RVUIIdCropLeft, 50, QRectF(0, 20, 100, 80)},
                    CropRow{"RightPastTheFarEdge", RVUIIdCropRight, 90, QRectF(100, 20, 100, 80)},
                    CropRow{"UpPastTheFarEdge", RVUIIdCropUp, 100, QRectF(40, 70, 100, 80)},
                    CropRow{"DownByTen", RVUIIdCropDown, {}, QRectF(40, 10, 100, 80)},
                    CropRow{"GrowPastTheCanvas", RVUIIdAdjustCropSize, 80, QRectF(0, 0, 200, 150)},
                    CropRow{"ShrinkBelowTheMinimum", RVUIIdAdjustCropSize, -40, QRectF(80, 60, 50, 50)}),
    [](const testing::TestParamInfo<CropRow>& info) { return info.param.name; });

// With π/4 at about 0.785, a turn of 0.8 is pulled back to it while 0.5 stays. A turn of 4.0 lies
// between π and 7π/4, about 5.50, and goes up to the latter. The last row ends near -31.2 and
// keeps that value, since whole turns are not taken off.
TEST_F(Handlers, RotationStepsArePulledIntoTheirBandsAndNeverWrapped)
{
    struct Row {
        double from, change, expected;
    };
    // Between π/4 and π down to π/4, between π and 7π/4 up to 7π/4; below zero and π itself stay.
    for (const Row& row : {Row{0, 0.8, kPi / 4}, Row{0, 0.5, 0.5}, Row{0, -0.8, -0.8},
                           Row{0, -0.5, -0.5}, Row{0, 4.0, 7 * kPi / 4}, Row{0, kPi, kPi},
                           Row{7 * kPi / 4, 0.5, 7 * kPi / 4 + 0.5}, Row{0.2, -10 * kPi, 0.2 - 10 * kPi}}) {
        RVTCropDescription crop;
        crop.setRotation(row.from);
        state->cropModeSettings().setCropDescription(crop);
        reaction().reactionCropRotateChange(row.change);
        EXPECT_NEAR(state->cropModeSettings().cropDescription()->rotation(), row.expected, 1e-9)
            << row.from << " + " << row.change;
    }
    // The last row left a rotation far from zero, so the reset has something to undo.
    reaction().forceReactionMark(RVUIIdResetCropRotate);
    EXPECT_EQ(state->cropModeSettings().cropDescription()->rotation(), 0);
}

// Only the size is replaced. The result reaches to (205, 156), past the 200×150 canvas, so this
// reset does not pull the rectangle back inside as the nudges do.
TEST_F(Handlers, ResetCropSizeTakesTheCanvasAndKeepsTheOrigin)
{
    RVTCropDescription crop;
    crop.setCropRect(QRectF(5, 6, 10, 10));
    state->cropModeSettings().setCropDescription(crop);
    reaction().reactionResetCropSize();
    EXPECT_EQ(state->cropModeSettings().cropDescription()->cropRect(), QRectF(5, 6, 200, 150));
}

// One size step is worth 6 and one softness step 10. The brush goes from 50 by half a step to 53,
// and later by two steps to 65. The clone tool drops the fraction of its step, so 0.5 changes
// nothing and -2 gives 50 - 12 = 38. Dodge and burn stops at a radius of 200 and a softness of
// 100.
TEST_F(Handlers, BrushSizeAndSoftnessStepsPerMode)
{
    // Put in place before dodgeBurnSettings() is asked for below, so that the handlers and the
    // test work on the same settings object.
    state->setCurrentModeFilterSettings(std::make_shared<RVDodgeBurnSettings>());
    auto& brush = state->brushSettings();
    auto& clone = state->cloneAndStampSettings();
    auto& erase = state->eraseSettings();
    auto dodge = state->dodgeBurnSettings();
    reaction().reactionChangeBrushSize(RVModeBrush, 0.5);
    EXPECT_EQ(brush.brushRadius(), 53);
    reaction().reactionChangeBrushSize(RVModeClone, 0.5);   // truncates to 0
    EXPECT_EQ(clone.brushRadius(), 50);
    reaction().reactionChangeBrushSize(RVModeClone, -2);
    EXPECT_EQ(clone.brushRadius(), 38);
    reaction().reactionChangeBrushSize(RVModeErase, 1);
    EXPECT_EQ(erase.brushRadius(), 16);
    reaction().reactionChangeBrushSize(RVModeDodgeBurn, 100);
    EXPECT_EQ(dodge->brushRadius(), 200);
    // The hand mode has no brush of its own, and the step must not land on the brush mode's
    // settings.
    reaction().reactionChangeBrushSize(RVModeHand, 1);
    EXPECT_EQ(brush.brushRadius(), 53);

    reaction().reactionChangeBrushSoftnes(RVModeBrush, -1);
    EXPECT_EQ(brush.softness(), 90);
    reaction().reactionChangeBrushSoftnes(RVModeDodgeBurn, 10);
    EXPECT_EQ(dodge->softness(), 100);

    // The marks: a step of one in the dispatch's mode.
    clone.setSoftness(50);
    EXPECT_TRUE(reaction().reactionMarkForMode(RVUIIdBrushSoftInc, RVModeClone, true));
    EXPECT_EQ(clone.softness(), 60);
    EXPECT_TRUE(reaction().reactionMarkForMode(RVUIIdChangeBrushSize, RVModeBrush, true, 2.0));
    EXPECT_EQ(brush.brushRadius(), 65);

    reaction().reactionRVUIIdBrushReset(RVModeBrush);
    EXPECT_EQ(brush.brushRadius(), 50);
    EXPECT_EQ(brush.softness(), 100);
    reaction().reactionRVUIIdBrushReset(RVModeDodgeBurn);   // nothing to reset there
    EXPECT_EQ(dodge->brushRadius(), 200);
}

// Erase settings are checked by their radius: a softness step in this mode must not end up
// changing the size.
TEST_F(Handlers, SoftnessInTheEraseModeDoesNothing)
{
    auto& erase = state->eraseSettings();
    const double before = erase.brushRadius();
    reaction().reactionChangeBrushSoftnes(RVModeErase, 1);
    EXPECT_EQ(erase.brushRadius(), before);
}

// The toggle only swaps 1 and 2, starting here from the fresh settings and reaching 2 first. A
// state of 0 is neither of them and is left as it is.
TEST_F(Handlers, LightenAndDarkenTakeTurnsAndOtherStatesStay)
{
    auto dodge = std::make_shared<RVDodgeBurnSettings>();
    state->setCurrentModeFilterSettings(dodge);
    reaction().reactionRVUIIdDodgeBurnLightenDarken();
    EXPECT_EQ(dodge->state(), 2);
    reaction().reactionRVUIIdDodgeBurnLightenDarken();
    EXPECT_EQ(dodge->state(), 1);
    dodge->setState(0);
    reaction().reactionRVUIIdDodgeBurnLightenDarken();
    EXPECT_EQ(dodge->state(), 0);
}

// The active layer has one effect, "Exposure", with the parameter "Amount" in [-5, 5].
class Parameters : public CommandTest {
protected:
    // The layer and effect are answered by mocks, so a handler finds the parameter by going from
    // the active layer to its effects and on to their parameters, matching identifiers on the way.
    Parameters()
    {
        ON_CALL(*effect, identifier()).WillByDefault(Return(QStringLiteral("Exposure")));
        ON_CALL(*effect, parameters()).WillByDefault(Return(QList<RVEffectParameterPtr>{parameter}));
        ON_CALL(*layer, effects()).WillByDefault(Return(QList<RVImageEffectPtr>{effect}));
        processor->setLayers({layer});
        processor->setActiveLayer(layer);
    }
    std::shared_ptr<NiceMock<MockLayer>> layer = std::make_shared<NiceMock<MockLayer>>();
    std::shared_ptr<NiceMock<MockImageEffect>> effect = std::make_shared<NiceMock<MockImageEffect>>();
    // The last three arguments are the lower limit, the upper limit and the default that a reset
    // goes back to.
    std::shared_ptr<FakeEffectParameter> parameter = std::make_shared<FakeEffectParameter>(QStringLiteral("Amount"), -5, 5, 0);
};

TEST_F(Parameters, ADeltaStepsWithinTheLimitsAndAResetGoesBackToTheDefault)
{
    EXPECT_TRUE(reaction().reactionEffectIdentifier(QStringLiteral("Exposure"), QStringLiteral("Amount"), 1.5));
    EXPECT_EQ(parameter->current, 1.5);
    EXPECT_TRUE(reaction().reactionEffectIdentifier(QStringLiteral("Exposure"), QStringLiteral("Amount"), 10));
    EXPECT_EQ(parameter->current, 5);
    EXPECT_TRUE(reaction().reactionEffectIdentifier(QStringLiteral("Exposure"), QStringLiteral("Amount"), -20));
    EXPECT_EQ(parameter->current, -5);
    EXPECT_FALSE(reaction().reactionEffectIdentifier(QStringLiteral("Exposure"), QStringLiteral("Gamma"), 1));
    // The order of arguments is the reverse of reactionEffectIdentifier: here the parameter comes
    // first and the effect second.
    EXPECT_FALSE(reaction().reactionResetParameter(QStringLiteral("Amount"), QStringLiteral("Contrast")));
    // By mark, the same reset takes both names from a map, so the two keys have to be spelled
    // exactly like this.
    EXPECT_TRUE(reaction().reactionMarkWithObject(
        RVUIIdResetEffectParameter,
        QVariantMap{{QStringLiteral("parameterID"), QStringLiteral("Amount")}, {QStringLiteral("effectID"), QStringLiteral("Exposure")}}));
    EXPECT_EQ(parameter->current, 0);
}

TEST_F(Parameters, ATabSwitchWithoutAnEffectPostsNothing)
{
    PostCounter tab(RVUIReactionNotification::kChangeEffectTabGroup);
    reaction().reactionChangeTabParameter(QStringLiteral("Color"), QString());
    EXPECT_EQ(tab.count, 0);
    reaction().reactionChangeTabParameter(QStringLiteral("Color"), QStringLiteral("Exposure"));
    EXPECT_EQ(tab.count, 1);
    EXPECT_EQ(tab.userInfo.value(QStringLiteral("tabName")).toString(), QStringLiteral("Color"));
}

// A processor that adds bracket layers, answering as the test says.
class LayerMakingProcessor : public ScriptedImageProcessor, public RVImageLayerCreationProtocol {
public:
    RVLayerPtr createOriginalImageLayerAtIndex(std::int64_t, const QString&) override { return made; }
    void createBracketImageLayerAtIndex(std::int64_t, const QString&, const QUrl&,
                                        std::function<void(RVLayerPtr)> completion) override
    {
        // Called before the function returns, with whatever the test has put in made, so the
        // handler has to cope with an answer that arrives while it is still in the call.
        completion(made);
    }
    // Null until a test sets it, which stands for an image that could not be read.
    RVLayerPtr made;
};

class BracketLayer : public CommandTest {
protected:
    // The base constructor scripted the canvas size on its own processor, so the replacement needs
    // the size set again.
    BracketLayer()
    {
        document->setImageProcessor(maker);
        ON_CALL(*maker, canvasSize()).WillByDefault(Return(QSizeF(200, 150)));
    }
    // Returns whether the progress sheet is still up once the queue has run dry, so false is the
    // wanted answer.
    bool add()
    {
        reaction().reactionRVUIIdAddBracketItemImageLayer(QVariantMap{
            {QStringLiteral("name"), QStringLiteral("bracket 2")},
            {QStringLiteral("url"), QUrl::fromLocalFile(QStringLiteral("/tmp/b2.jpg"))}});
        RVScheduler::main().runUntilIdle();
        return RVProgress::isProgressActive(&window);
    }
    std::shared_ptr<LayerMakingProcessor> maker = std::make_shared<LayerMakingProcessor>();
};

// Three endings are tried: a null layer, a made layer, which also becomes the active one, and a
// processor without the layer creation interface. The sheet must be gone after each, or the window
// would stay covered.
TEST_F(BracketLayer, TheProgressSheetEndsOnFailureAsOnSuccess)
{
    EXPECT_FALSE(add());   // the image could not be read
    maker->made = std::make_shared<NiceMock<MockLayer>>();
    EXPECT_FALSE(add());
    EXPECT_EQ(maker->activeLayer(), maker->made);
    document->setImageProcessor(processor);   // cannot make layers at all
    EXPECT_FALSE(add());
}

// In the crop mode the toggle does nothing. From the brush mode it turns the preview on and also
// moves to the hand mode, which is read after the queue has run.
TEST_F(Handlers, TheFullScreenPreviewTogglesOnlyInHandAndBrush)
{
    state->forceTransit(RVModeCrop);
    reaction().reactionRVUIIdToggleFullScreenPreview();
    EXPECT_FALSE(state->isImageFullScreen());
    state->forceTransit(RVModeBrush);
    reaction().reactionRVUIIdToggleFullScreenPreview();
    RVScheduler::main().runUntilIdle();
    EXPECT_TRUE(state->isImageFullScreen());
    EXPECT_EQ(state->toMode(), RVModeHand);
}

// An empty value shows the catalogue here, and asking for it again with true keeps it shown
// instead of toggling it. In the crop mode even an explicit true leaves it hidden.
TEST_F(Handlers, TheFilterCatalogueShowsOnlyInHandAndMaskModesWithTheAdjustmentsPanel)
{
    reaction().reactionRVUIIdChangeFilterCatalogVisibility({});
    EXPECT_TRUE(state->isFilterCatalogVisible());
    reaction().reactionRVUIIdChangeFilterCatalogVisibility(true);
    EXPECT_TRUE(state->isFilterCatalogVisible());
    state->forceTransit(RVModeCrop);
    reaction().reactionRVUIIdChangeFilterCatalogVisibility(true);
    EXPECT_FALSE(state->isFilterCatalogVisible());
}

} // namespace
} // namespace rvtest
