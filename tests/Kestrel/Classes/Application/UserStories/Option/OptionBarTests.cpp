// The option bars above the canvas: the host that swaps them with the mode, the mask brush bar
// mirroring the brush settings, the mask functions, and the gradient bars' one undo step.
#include "Application/UserStories/Option/Controllers/RVBrushControlController.h"
#include "Application/UserStories/Option/Controllers/RVDrawingModeController.h"
#include "Application/UserStories/Option/Controllers/RVLuminocityMaskToolController.h"
#include "Application/UserStories/Option/Controllers/RVGradientModeController.h"
#include "Application/UserStories/Option/Controllers/RVMaskFunctionsController.h"
#include "Application/UserStories/Option/Controllers/RVOptionBarKit.h"
#include "Application/UserStories/Option/Controllers/RVOptionControllersFactory.h"
#include "Application/UserStories/Preview/Controllers/Tools/RVCanvasToolRegistry.h"
#include "Application/UserStories/Option/Controllers/RVOptionSegmentViewController.h"
#include "Application/UserStories/Option/Controllers/RVTopBottomTuningModeViewController.h"

#include "Application/DocumentActions/RVDocumentMaskCommands.h"
#include "Application/Document/Model/RVCorDocument.h"
#include "Common/Controls/RVCorvaneSliderView.h"
#include "Common/Menus/RVSingleSliderPopoverController.h"
#include "Service/Protocols/RVAppStateNotifications.h"
#include "Service/Protocols/RVModes.h"
#include "Service/Services/RVAppStateService.h"
#include "Service/Settings/RVBrushSettings.h"
#include "Service/Settings/RVToolSettings.h"

#include "CoreTestSupport.h"
#include "RVCoreMocks.h"

#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVMaskProtocol.h"
#include "RVCore/RVGradientMaskController.h"
#include "RVCore/RVRadialGradientMask.h"
#include "RVFoundation/RVScheduler.h"
#include "RVServices/Views/RVAbstractButton.h"

#include <gtest/gtest.h>

namespace {

using testing::_;
using testing::NiceMock;
using testing::Return;
using rvtest::MockHistoryManager;
using rvtest::MockEffectParameter;
using rvtest::MockImageEffect;
using rvtest::MockImageProcessor;
using rvtest::MockLayer;
using rvtest::MockMask;

// Puts the shared scheduler on a manual clock, so that delayed work such as fades runs only when a
// test drains the queue or advances the time. As a base class it outlives the members of the
// fixtures derived from it.
class ManualClock : public testing::Test {
protected:
    ManualClock() { RVScheduler::main().setManualClock(true); }
    ~ManualClock() override
    {
        // The queue is emptied while the clock is still manual. The scheduler is shared by the
        // whole process, so a block left in it could run in the middle of a later test.
        RVScheduler::main().runUntilIdle();
        RVScheduler::main().setManualClock(false);
    }
};

// A document over a mocked processor whose edited layer has a mask.
class MockedDocument : public ManualClock {
protected:
    // The stubs are defaults set with ON_CALL, so a test can replace one with a later ON_CALL, as
    // the tests without an edited layer and with another mask size do.
    MockedDocument()
    {
        document->setImageProcessor(processor);
        ON_CALL(*processor, editedLayer()).WillByDefault(Return(layer));
        ON_CALL(*processor, layers()).WillByDefault(Return(RVLayerList{layer}));
        ON_CALL(*layer, mask()).WillByDefault(Return(mask));
        // The name is visible in the results: the brush reset puts it in front of its history
        // step, as in "Exposure: Brush Reset".
        ON_CALL(*layer, name()).WillByDefault(Return(QStringLiteral("Exposure")));
        ON_CALL(*mask, size()).WillByDefault(Return(QSize(40, 30)));
    }
    RVBrushSettings& brush() { return document->appState()->brushSettings(); }

    std::shared_ptr<RVCorDocument> document = RVCorDocument::newInstance();
    std::shared_ptr<NiceMock<MockImageProcessor>> processor = std::make_shared<NiceMock<MockImageProcessor>>();
    std::shared_ptr<NiceMock<MockLayer>> layer = std::make_shared<NiceMock<MockLayer>>();
    std::shared_ptr<NiceMock<MockMask>> mask = std::make_shared<NiceMock<MockMask>>();
};

TEST_F(MockedDocument, TheFactoryMakesTheBarOfEachMaskMode)
{
    RVCanvasToolRegistry::registerStandardTools();
    RVOptionControllersFactory factory;
    struct Case {
        std::uint64_t mode;
        const char* className;   // nullptr: the mode has no bar
    } cases[] = {{RVModeBrush, "RVDrawingModeController"},      {RVModeGradient, "RVGradientModeController"},
                 {RVModeRadial, "RVRadialGradientModeController"}, {RVModeHand, nullptr},
                 {RVModeBiColor, "RVTopBottomTuningModeViewController"},
                 {RVModeAdjGradient, "RVTopBottomTuningModeViewController"},
                 {RVModeVingette, "RVVignetteModeController"},    {RVModeSunLightRays, "RVSunLightRaysModeController"},
                 {RVModePipette, nullptr},                        {RVModeUnknown, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // The factory hands out a raw pointer that the caller owns. The unique_ptr also copes with
        // the null given for a mode without a bar.
        std::unique_ptr<RVViewController> bar(factory.optionControllerForMode(c.mode, document));
        if (!c.className) {
            EXPECT_EQ(bar, nullptr);
            continue;
        }
        ASSERT_NE(bar, nullptr);
        // The name of the dynamic class is compared, because a cast would be too weak:
        // RVRadialGradientModeController derives from RVGradientModeController and would pass for
        // it.
        EXPECT_STREQ(bar->metaObject()->className(), c.className);
        EXPECT_EQ(bar->mainModel(), document);
    }
}

// The host that swaps the bars, over the mocked document. Tests drive it in two steps, enter() to
// start a transition and finishFades() to let it end, so that they can look at the state between
// the two.
class Host : public MockedDocument {
protected:
    Host()
    {
        RVCanvasToolRegistry::registerStandardTools();   // the bars come from the tools
        host.setMainModel(document);
        host.view();
    }
    // Starts the transition and runs the work that is due now. No time passes here, so a fade
    // begun by the transition is still under way on return.
    void enter(std::uint64_t mode)
    {
        document->appState()->transitStartWithRelease(mode);
        RVScheduler::main().runUntilIdle();
    }
    // The extra tenth of a second carries the clock past the end of the fade, so the result
    // doesn't hang on a comparison at the exact end time.
    void finishFades() { RVScheduler::main().advance(RVOptionSegmentViewController::kFadeDuration + 0.1); }
    RVOptionSegmentViewController host;
};

TEST_F(Host, AModeIsEnteredOnlyOnceItsBarHasFadedIn)
{
    enter(RVModeBrush);
    ASSERT_NE(host.currentContainer(), nullptr);
    EXPECT_NE(document->appState()->currentMode(), RVModeBrush);   // held by the fade
    finishFades();
    EXPECT_EQ(document->appState()->currentMode(), RVModeBrush);
    EXPECT_DOUBLE_EQ(host.alpha(), 1);
    // QPointer turns null when the bar is deleted. A raw pointer could compare equal to the next
    // bar if that one were allocated at the same address.
    QPointer<RVViewController> first = host.currentContainer();

    // Into a mode without a bar: the brush bar fades out at the change check, nothing replaces it.
    enter(RVModeHand);
    finishFades();
    EXPECT_EQ(document->appState()->currentMode(), RVModeHand);
    EXPECT_EQ(host.currentContainer(), nullptr);
    EXPECT_DOUBLE_EQ(host.alpha(), 0);

    enter(RVModeBrush);
    finishFades();
    RVScheduler::main().runUntilIdle();
    EXPECT_NE(host.currentContainer(), nullptr);
    EXPECT_NE(host.currentContainer(), first.data());   // a fresh bar for every entry
}

// The Option release happened while the canvas was in another mode: entering the brush must
// not leave it erasing.
TEST_F(Host, EnteringTheBrushResynchronisesTheOptionKey)
{
    // The flag is set directly and no key is held down, so entering the brush has to find the
    // difference and clear it. Draw state 0 is drawing, 1 is erasing.
    brush().setAltPressed(true);
    ASSERT_TRUE(brush().isEraseBrush());
    enter(RVModeBrush);
    finishFades();
    EXPECT_FALSE(brush().altPressed());
    EXPECT_EQ(brush().drawState(), 0);
    EXPECT_FALSE(brush().isEraseBrush());
}

// The brush bar alone, without the host. forceTransit() puts the mode in place at once, with no
// fade to wait for, and it comes before the bar is given the document.
class BrushBar : public MockedDocument {
protected:
    BrushBar()
    {
        document->appState()->forceTransit(RVModeBrush);
        bar.setMainModel(document);
        bar.view();
    }
    RVDrawingModeController bar;
};

TEST_F(BrushBar, ButtonsMirrorTheSettingsFromAnywhere)
{
    // The title is the diameter, twice the radius of 50. Each step adds 6 to the radius here, so
    // three steps give 68 and the title 136.
    EXPECT_EQ(bar.btnSize()->text(), QStringLiteral("100"));
    for (int i = 0; i < 3; ++i)
        brush().changeBrushRadiusWithStep(1);   // "]"
    EXPECT_EQ(bar.btnSize()->text(), QStringLiteral("136"));
    // The title rounds to whole percent: 37.6 is shown as 38%.
    brush().setSoftness(37.6);
    EXPECT_EQ(bar.btnSoftness()->text(), QStringLiteral("38%"));
    brush().changeOpacityWithStep(-1);
    EXPECT_EQ(bar.btnOpacity()->text(), QStringLiteral("99%"));
}

TEST_F(BrushBar, TheSizePopoverWorksInDiameters)
{
    // The slider's limits are diameters too, so 10 to 400 stands for a radius of 5 to 200, and the
    // initial 100 for the radius 50.
    bar.btnSizePressed(bar.btnSize());
    RVSingleSliderPopoverController* popover = bar.sizeSliderPopoverController();
    ASSERT_NE(popover, nullptr);
    EXPECT_EQ(popover->minValue, 10);
    EXPECT_EQ(popover->maxValue, 400);
    EXPECT_EQ(popover->initialValue, 100);
    // Calling the block stands in for the user moving the slider. The diameter 155 is halved to
    // 77.5, and the settings keep a whole radius.
    popover->valueDidChangeBlock(155);
    EXPECT_EQ(brush().brushRadius(), 78);   // 77.5 rounded
    // A change from elsewhere moves the open popover's slider too.
    brush().changeBrushRadiusWithStep(1);
    // The step takes the rounded radius 78 to 84, and the slider shows it doubled. Going on from
    // the 155 given above would have led to 167 instead.
    EXPECT_DOUBLE_EQ(popover->sliderView()->value(), 168);
    popover->closePopover();
}

TEST_F(BrushBar, DrawEraseAndOptionSwapThePushedButtons)
{
    bar.buttonEraseClick();
    EXPECT_TRUE(bar.eraseButton()->pushed());
    EXPECT_FALSE(bar.drawButton()->pushed());
    // The draw button reporting itself unpushed after a click sets the erase state.
    bar.drawButton()->setPushed(false);
    // The handler reads the pushed state of the button it is given, rather than toggling the draw
    // state itself. That is why the button is unpushed by hand first, while click() below does the
    // toggling on its own.
    bar.buttonDrawClick(bar.drawButton());
    EXPECT_EQ(brush().drawState(), 1);
    bar.drawButton()->click();   // toggles to pushed: draw
    EXPECT_EQ(brush().drawState(), 0);
    EXPECT_TRUE(bar.drawButton()->pushed());
    // Option swaps the pushed buttons without any click on the bar: the state was draw just
    // before, and now the erase button is the one held.
    brush().setAltPressed(true);
    EXPECT_TRUE(bar.eraseButton()->pushed());
    EXPECT_FALSE(bar.drawButton()->pushed());
}

TEST_F(BrushBar, DragLabelsChangeTheRadiusNotTheDiameter)
{
    // A drag of 10 goes to the radius, 50 to 60, so the title moves by 20. This differs from the
    // popover, whose values are diameters and are halved on the way in.
    bar.sizeLabel()->dragBy(10);
    EXPECT_EQ(brush().brushRadius(), 60);
    EXPECT_EQ(bar.btnSize()->text(), QStringLiteral("120"));
    // The drag is far longer than the range of softness, so the value has to stop at 0 rather than
    // go negative.
    bar.softnessLabel()->dragBy(-300);
    EXPECT_EQ(brush().softness(), 0);
}

TEST_F(BrushBar, ResetPutsBackTheMaskOfWhenEditingBegan)
{
    // The buffer can stay empty because only its identity counts: applyMask() is expected to
    // receive this very pointer.
    auto initial = std::make_shared<vesk::MaskBuffer>();
    EXPECT_CALL(*layer, getMask()).WillRepeatedly(Return(initial));
    // The mask to return to is taken here, so getMask() has to be stubbed before this call. A
    // later stub would come too late for the reset.
    bar.saveInitialMask();
    auto history = std::make_shared<NiceMock<MockHistoryManager>>();
    // The history is replaced by a mock only for the reset. The two expectations below ask for one
    // call each and fix no order between them.
    document->setHistoryManager(history);
    EXPECT_CALL(*history, registerHistoryWithActionName(QStringLiteral("Exposure: Brush Reset")));
    EXPECT_CALL(*layer, applyMask(RVMaskBufferPtr(initial), _));
    bar.onReset();
}

TEST_F(MockedDocument, MaskFunctionsReachTheEditedMask)
{
    RVMaskFunctionsController functions;
    // The values are stubbed before the controller gets the document, because its sliders are
    // filled from the mask. Feather is shown at a tenth, 50 as 5, while density is shown as it is.
    ON_CALL(*mask, feather()).WillByDefault(Return(50));
    ON_CALL(*mask, density()).WillByDefault(Return(80));
    functions.setMainModel(document);
    functions.view();
    EXPECT_DOUBLE_EQ(functions.sliderViewFeather()->value(), 5);
    EXPECT_DOUBLE_EQ(functions.sliderViewDensity()->value(), 80);
    // The way back multiplies by ten: the slider position 7 writes a feather of 70. The label
    // shows the mask's number, 70, not the position.
    EXPECT_CALL(*mask, setFeather(70.0));
    functions.sliderViewFeather()->userSetValue(7);
    EXPECT_EQ(functions.sliderViewFeather()->displayedValueText(), QStringLiteral("70"));
    EXPECT_CALL(*mask, setDensity(40.0));
    functions.sliderViewDensity()->userSetValue(40);

    // A separate button plays the sender, pushed as a click would leave it. The handler has to
    // release it and leave it enabled, so that the next click inverts again.
    RVAbstractButton button;
    EXPECT_CALL(*mask, invert());
    button.setPushed(true);
    functions.btnInvertPressed(&button);
    EXPECT_TRUE(button.isEnabled());
    EXPECT_FALSE(button.pushed());
}

TEST_F(MockedDocument, WithoutAnEditedLayerTheMaskFunctionsDoNothing)
{
    // This default replaces the one of the fixture. The layer and its mask still exist but can't
    // be reached through the processor, so a call on the mask would show that the guard is gone.
    ON_CALL(*processor, editedLayer()).WillByDefault(Return(nullptr));
    RVMaskFunctionsController functions;
    functions.setMainModel(document);
    functions.view();
    // The zero counts must be set before the actions. Without them the nice mock would let an
    // unwanted call pass silently.
    EXPECT_CALL(*mask, invert()).Times(0);
    EXPECT_CALL(*mask, fill(_)).Times(0);
    EXPECT_CALL(*mask, setDensity(_)).Times(0);
    // A null sender is passed on purpose, so the handlers have to cope with both no layer and no
    // button.
    functions.btnInvertPressed(nullptr);
    functions.btnFillPressed(nullptr);
    functions.sliderViewDensity()->userSetValue(10);
    EXPECT_FALSE(functions.btnPaste()->isEnabled());
}

// Pasting needs a copied mask of the same image size.
TEST_F(MockedDocument, PasteIsOfferedOnlyForAMaskOfTheSameSize)
{
    RVMaskFunctionsController functions;
    functions.setMainModel(document);
    functions.view();
    // The copy is taken from the 40 by 30 mask, which is also the target at this point, so pasting
    // is offered straight away.
    functions.btnCopyPressed(nullptr);
    EXPECT_TRUE(functions.btnPaste()->isEnabled());
    ON_CALL(*mask, size()).WillByDefault(Return(QSize(80, 60)));
    // The stub changes the size without telling anyone, so the button has to be checked again by
    // hand. The copied 40 by 30 mask no longer fits one of 80 by 60.
    functions.validateBtnPaste();
    EXPECT_FALSE(functions.btnPaste()->isEnabled());
    EXPECT_CALL(*layer, applyMask(_, _)).Times(0);
    // The handler is called directly, past the disabled button. It therefore has to check the size
    // itself and not rely on the button's state.
    functions.btnPastePressed(nullptr);
}

// A real processor with a brightening layer, so that the gradient's history steps are real.
class GradientBar : public testing::Test {
protected:
    GradientBar()
    {
        // Registration is off while the layer is added, so the set-up leaves no steps of its own,
        // and it is switched on again before the bars start to work.
        history->setDisableHistoryRegistration(true);
        filter = processor->effectsProvider().makeAdjustmentLayerWithIdentifier(QStringLiteral("ExposureAdjustmentLayer"),
                                                                                 processor->activeLayer().get());
        processor->activeLayer()->addLayer(filter);
        // The bar takes the edited layer as its own when its view is made, so the filter has to be
        // the edited one before that.
        processor->setEditedLayer(filter);
        history->setDisableHistoryRegistration(false);
        document->setImageProcessor(processor);
        document->setHistoryManager(history);
        document->appState()->forceTransit(RVModeGradient);
    }
    // The radial control's drawing: no step of its own, the bar's apply is the step.
    void drawRadial()
    {
        RVRadialGradientMask radial(filter);
        RVRadialGradientGeometry g;
        g.origin = QPointF(0.5, 0.5);
        g.innerRadius = 0.2;
        g.outerRadius = 0.4;
        radial.apply(g, 1.0, false, false);
        // The engine works in the background. Waiting here lets the callers read the mask and the
        // number of history levels right after the drawing.
        rvtest::waitForEngine();
    }
    // Two linear gradients on the same layer, the second in place of the first. Unlike the radial
    // drawing, each of them registers a history step, so there are two steps to fold into one when
    // the bar is left.
    void drawTwoDrags()
    {
        RVGradientMaskController gradient(filter);
        gradient.applyLinearGradient(QPointF(0.5, 0.9), QPointF(0.5, 0.5), false);
        gradient.applyLinearGradient(QPointF(0.5, 0.8), QPointF(0.5, 0.2), false);
        rvtest::waitForEngine();
    }
    // Names the levels from the given one up to the newest. With a start of 3 and 4 levels in the
    // history it returns the name of level 3 alone, and with nothing added the list is empty.
    QStringList stepsSince(std::int64_t level) const
    {
        QStringList names;
        for (std::int64_t l = level; l < history->levelsOfHistory(); ++l)
            names << history->actionNameOfLevel(l);
        return names;
    }

    // The order of these members matters: history is initialised from processor, so processor has
    // to be declared before it.
    std::shared_ptr<RVImageProcessor> processor = rvtest::makeLoadedProcessor(40, 20);
    RVHistoryManagerPtr history = processor->historyManager();
    std::shared_ptr<RVCorDocument> document = RVCorDocument::newInstance();
    RVLayerPtr filter;
};

TEST_F(GradientBar, LeavingTheModeLeavesExactlyOneNamedStep)
{
    struct Case {
        const char* route;
        bool radial;
        std::function<void(RVGradientModeController&, RVCorDocument&)> leave;
        const char* step;
    } cases[] = {
        {"pre-escape of any transition", false,
         [](RVGradientModeController&, RVCorDocument& d) {
             // The notification is posted with the document's own sender, the one a bar of this
             // document listens to. The route by another edited layer sends no such notification
             // and has to end in the same step.
             RVNotificationCenter::defaultCenter().post(kRVTransitPreEscapeNotification, d.appStateSender());
         },
         "Gradient Mask: Apply"},
        {"another edited layer", false,
         [](RVGradientModeController&, RVCorDocument& d) { d.imageProcessor()->setEditedLayer(nullptr); }, "Gradient Mask: Apply"},
        {"radial mask", true,
         [](RVGradientModeController&, RVCorDocument& d) {
             RVNotificationCenter::defaultCenter().post(kRVTransitPreEscapeNotification, d.appStateSender());
         },
         "Radial Mask: Apply"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        // The layer is set again for each case, because the second route leaves the processor with
        // no edited layer.
        processor->setEditedLayer(filter);
        std::unique_ptr<RVGradientModeController> bar(c.radial ? new RVRadialGradientModeController : new RVGradientModeController);
        bar->setMainModel(document);
        bar->view();
        ASSERT_EQ(bar->layer(), filter);
        // Counting starts from the current level and not from zero, since the step of an earlier
        // case is still in the history.
        const std::int64_t start = history->levelsOfHistory();
        if (c.radial) {
            drawRadial();
            ASSERT_EQ(history->levelsOfHistory(), start);
        } else {
            drawTwoDrags();
            ASSERT_EQ(history->levelsOfHistory(), start + 2);
        }
        // The pointer is kept for two checks: the pixels must be the same after leaving, and the
        // layer must no longer hold this buffer after the undo.
        const RVMaskBufferPtr drawn = filter->getMask();
        ASSERT_TRUE(drawn);
        c.leave(*bar, *document);
        rvtest::waitForEngine();
        // For the linear cases this means that both drag steps are gone and one named step stands
        // in their place. For the radial case it is the first step at all.
        EXPECT_EQ(stepsSince(start), QStringList{QString::fromLatin1(c.step)});
        ASSERT_TRUE(filter->getMask());
        EXPECT_EQ(filter->getMask()->pixels(), drawn->pixels());   // the drawn gradient stays
        // Letting go of the layer is what makes the exit final: a second notification finds no
        // layer and adds nothing.
        EXPECT_EQ(bar->layer(), nullptr);
        // A second exit has nothing left to apply.
        RVNotificationCenter::defaultCenter().post(kRVTransitPreEscapeNotification, document->appStateSender());
        EXPECT_EQ(stepsSince(start).size(), 1);
        // One undo takes the applied gradient alone back.
        history->undo();
        rvtest::waitForEngine();
        EXPECT_NE(filter->getMask(), drawn);
        // Redo puts the step back, so the next case starts from a history with nothing left to
        // redo.
        history->redo();
        rvtest::waitForEngine();
    }
}

TEST_F(GradientBar, ResetRestoresTheMaskOfWhenTheBarTookTheLayer)
{
    RVGradientModeController bar;
    bar.setMainModel(document);
    bar.view();
    // The mask is read after the bar has taken the layer and before any drawing. The check at the
    // end compares pointers, so the reset has to bring back this same buffer, or null if there was
    // none.
    const RVMaskBufferPtr before = filter->getMask();
    int cleared = 0;
    RVObserverRegistration clear = RVNotificationCenter::defaultCenter().observe(
        RVDocumentMaskCommands::kRadialGradientMaskClearNotification, document->appStateSender(),
        [&](const RVNotification&) { ++cleared; });
    // Two drags are drawn, so a reset that took back only the last one would leave the first
    // gradient on the layer and fail.
    drawTwoDrags();
    ASSERT_TRUE(filter->getMask());
    bar.onReset();
    rvtest::waitForEngine();
    EXPECT_EQ(filter->getMask(), before);
    // The bar here is the linear one, yet its reset also posts the radial clear notification, and
    // exactly once.
    EXPECT_EQ(cleared, 1);
}

TEST_F(BrushBar, PresetsSetSizeSoftnessAndOpacityAndStayChosen)
{
    RVBrushControlController presets;
    presets.setMainModel(document);
    presets.view();
    // The size is asserted first because the buttons are reached by index below, up to 12.
    ASSERT_EQ(presets.buttons().size(), RVBrushControlController::kPresetCount);
    int announced = 0;
    // The sender observed is the clone and stamp settings object, even though the mode is the
    // brush and the values go to the brush settings.
    RVObserverRegistration preset = RVNotificationCenter::defaultCenter().observe(
        kRVBrushControlPresetButtonPressedNotification, &document->appState()->cloneAndStampSettings(),
        [&](const RVNotification&) { ++announced; });
    struct Case {
        const char* name;
        int index;   // in the order made: the bottom row first
        double radius, softness, opacity;
    } cases[] = {{"top left (pictogram 1)", 12, 38, 0, 100}, {"bottom right (pictogram 18)", 5, 135, 75, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presets.buttonPushed(c.index);
        EXPECT_EQ(brush().brushRadius(), c.radius);
        EXPECT_EQ(brush().softness(), c.softness);
        EXPECT_EQ(brush().opacity(), c.opacity);
        // The panel's slider shows the diameter: 76 for the radius 38 and 270 for 135.
        EXPECT_DOUBLE_EQ(presets.brushRadiusSlider()->value(), 2 * c.radius);
        EXPECT_TRUE(presets.buttons()[c.index]->pushed());
    }
    // The second case pushed button 5, which has to release button 12 from the first.
    EXPECT_FALSE(presets.buttons()[12]->pushed());   // one preset at a time
    EXPECT_EQ(announced, 2);
    // The chosen preset clicked again stays chosen and changes nothing.
    brush().setOpacity(70);
    // Opacity was moved to 70 after the preset had set 50. A second click on the same preset
    // neither restores 50 nor sends a third announcement.
    presets.buttonPushed(5);
    EXPECT_TRUE(presets.buttons()[5]->pushed());
    EXPECT_EQ(brush().opacity(), 70);
    EXPECT_DOUBLE_EQ(presets.opacitySlider()->value(), 70);   // the slider follows the settings
    EXPECT_EQ(announced, 2);
}

TEST(LuminosityTool, ElevenZonesFromBlackToWhite)
{
    // The tool works without a document or a delegate, which is enough for its cells and buttons.
    RVLuminocityMaskToolController tool;
    RVLuminocityMaskNumbersBarView* bar = tool.numbersBarView();
    ASSERT_EQ(bar->cells().size(), 11);
    for (int k = 0; k < 11; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(bar->cells()[k]->number(), k);
        EXPECT_EQ(bar->cells()[k]->button()->text(), QString::number(k));
        // The text changes colour between zones 5 and 6 to stay readable: white on the darker
        // cells, dark grey on the lighter ones. Only the two darkest cells, 0 and 1, have a
        // border.
        EXPECT_EQ(bar->cells()[k]->button()->fontColor(), k < 6 ? QColor(255, 255, 255) : QColor(64, 64, 64));
        EXPECT_EQ(bar->cells()[k]->styleSheet().contains(QStringLiteral("border")), k < 2);
    }
    // Setting the numbers replaces the selection as a whole: with 3 and 7 chosen, 9 of the 11
    // cells are left unselected.
    bar->setEnabledNumbers({3, 7});
    EXPECT_EQ(bar->enabledNumbers(), (QList<std::int64_t>{3, 7}));
    EXPECT_EQ(bar->unselectedCells().size(), 9);
    tool.selectAllZonesClicked();
    EXPECT_EQ(bar->selectedCells().size(), 11);
    // Without a delegate Apply and Cancel do nothing; the show-mask toggle follows its state.
    tool.applyButtonClicked();
    tool.cancelButtonClicked();
    tool.showMaskButtonClicekd();
    EXPECT_TRUE(tool.showMaskEnabled());
    EXPECT_TRUE(tool.showMaskButton()->pushed());
}

// A tuned effect with the four split parameters, each remembering what was written.
class TopBottom : public ManualClock {
protected:
    TopBottom()
    {
        for (const char* id : {"Rotation", "HorizontalShift", "VerticalShift", "Blend"}) {
            auto p = std::make_shared<NiceMock<MockEffectParameter>>();
            ON_CALL(*p, identifier()).WillByDefault(Return(QString::fromLatin1(id)));
            // value() goes on returning 10 whatever is written. A changed value read back in a
            // test therefore comes from the view model, and the writes themselves are found in the
            // written map.
            ON_CALL(*p, value()).WillByDefault(Return(10));
            ON_CALL(*p, setValue(_)).WillByDefault([this, id](double v) { written[QString::fromLatin1(id)] << v; });
            parameters << p;
        }
        // Return() keeps a copy of the list, so this has to come after the loop that fills it.
        ON_CALL(*effect, parameters()).WillByDefault(Return(parameters));
        ON_CALL(*effect, identifier()).WillByDefault(Return(QStringLiteral("VESKBiColorEffect")));
        // The effect is given to the model last, when its identifier and parameters already
        // answer.
        model->setTopBottomEffect(effect);
    }
    std::shared_ptr<RVActiveFilterModel> model = std::make_shared<RVActiveFilterModel>();
    std::shared_ptr<NiceMock<MockImageEffect>> effect = std::make_shared<NiceMock<MockImageEffect>>();
    QList<RVEffectParameterPtr> parameters;
    QMap<QString, QList<double>> written;
};

TEST_F(TopBottom, DragsStopAtTheRangesAndTheSameValueWritesOnce)
{
    RVTopBottomTuningModeViewController bar;
    bar.viewModel().setActiveFilterModel(model);
    bar.view();
    // The bar shows the title in capitals, while the view model gives it as "Bi-Color Toning".
    EXPECT_EQ(bar.titleLabel()->text(), QStringLiteral("BI-COLOR TONING"));
    EXPECT_EQ(bar.rotationButton()->text(), QStringLiteral("10°"));
    // Rotation starts at 10 and is held within -180 to 180: 10 + 400 stops at 180, and from there
    // -500 asks for -320 and stops at -180.
    bar.rotationLabel()->dragBy(400);
    EXPECT_EQ(bar.viewModel().rotation(), 180);
    EXPECT_EQ(bar.rotationButton()->text(), QStringLiteral("180°"));
    bar.rotationLabel()->dragBy(-500);
    EXPECT_EQ(bar.viewModel().rotation(), -180);
    // Blend has a range of its own, 0 to 200. 10 - 50 stops at 0, and 500 more stops at 200.
    bar.blendLabel()->dragBy(-50);
    EXPECT_EQ(bar.viewModel().blend(), 0);
    bar.blendLabel()->dragBy(500);
    EXPECT_EQ(bar.viewModel().blend(), 200);
    // The drags above have written values as well, so the record is emptied to count only the two
    // calls that follow.
    written.clear();
    bar.viewModel().setHorizontalShift(40);
    bar.viewModel().setHorizontalShift(40);
    EXPECT_EQ(written.value(QStringLiteral("HorizontalShift")), QList<double>{40});
    // The first call writes all four parameters, so Rotation gets one write although only the
    // shift changed. The second call brings the same 40 and writes none of them.
    EXPECT_EQ(written.value(QStringLiteral("Rotation")).size(), 1);   // all four are written
}

TEST_F(TopBottom, TheTitleNamesTheTunedFilter)
{
    struct Case {
        const char* identifier;
        const char* title;
    } cases[] = {{"VESKAdjustableGraduatedEffect", "Adjustable Gradient"},
                 {"VESKAdjustableGraduatedEffectHDR", "Adjustable Gradient"},
                 {"VESKToolGraduatedNaturalDensityEffect", "Top & Bottom Lighting"},
                 {"VESKBiColorEffect", "Bi-Color Toning"},
                 {"VESKOtherEffect", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identifier);
        // Only the identifier is stubbed, so the title has to come from it alone. An identifier
        // that isn't known gives an empty title.
        auto other = std::make_shared<NiceMock<MockImageEffect>>();
        ON_CALL(*other, identifier()).WillByDefault(Return(QString::fromLatin1(c.identifier)));
        auto fresh = std::make_shared<RVActiveFilterModel>();
        fresh->setTopBottomEffect(other);
        RVTopBottomViewModel viewModel;
        viewModel.setActiveFilterModel(fresh);
        EXPECT_EQ(viewModel.title(), QString::fromLatin1(c.title));
    }
}

TEST(AutohideView, TheGroupShowsOnlyWithTheRoomItNeeds)
{
    auto* content = new QWidget;
    content->setMinimumSize(100, 20);
    RVAutohideView view(content);
    // The widths lie around the content's minimum of 100: one pixel less hides the group, the
    // exact width shows it.
    struct Case {
        int width;
        bool shown;
    } cases[] = {{98, false}, {99, false}, {100, true}, {300, true}};
    // The view itself has to be shown first, because Qt reports a child of a hidden widget as not
    // visible whatever its own state.
    view.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        view.resize(c.width, 30);
        view.validateVisibility();
        EXPECT_EQ(content->isVisible(), c.shown);
    }
}

TEST(RadialBar, TheInvertButtonIsNeverLeftDisabledOrHeld)
{
    // The bar has no document and so nothing to invert. The handler still has to release the
    // button it was given rather than return before that.
    RVRadialGradientModeController bar;
    RVAbstractButton button;
    button.setPushed(true);
    bar.invertButtonClicked(&button);
    EXPECT_TRUE(button.isEnabled());
    EXPECT_FALSE(button.pushed());
}

} // namespace
