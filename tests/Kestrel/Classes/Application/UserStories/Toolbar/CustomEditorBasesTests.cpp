// The bases of the filter editors with layouts of their own: the parameter lookup over a layer
// tree, row placement, and the operation button of the tuning-mode editors against the real mode
// machine of a document.
#include "EscReaction.h"
#include "PanelTestSupport.h"
#include "RVCore/RVCoreMocks.h"

#include "Controllers/RVCustomEffectViewController/RVCustomEffectViewController.h"
#include "Controllers/RVCustomEffectViewController/RVEffectWithOrientationViewController.h"
#include "Controllers/RVCustomEffectViewController/RVFilterSettings.h"
#include "Controllers/RVCustomEffectViewController/RVSegmentModeEffectViewController.h"
#include "Controllers/RVParamViewController/RVParamViewController.h"

#include "Application/Document/Model/RVDocument.h"
#include "Common/Containers/RVContainer.h"
#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/RVCoreNotifications.h"
#include "RVServices/Views/RVAbstractButton.h"
#include "Service/Protocols/RVModes.h"
#include "Service/Services/RVActiveFilterModel.h"
#include "Service/Services/RVAppStateService.h"
#include "Service/Settings/RVFilterSettings.h"
#include "Service/Protocols/RVUIReactionProtocol.h"

#include <gmock/gmock.h>

using ::testing::NiceMock;
using ::testing::Return;

namespace {

// Tests tell parameters with the same identifier apart by pointer, so each call makes a new
// object. A NiceMock returns 0 for a double that has no default, so both maxima are set to keep a
// row built on the mock from getting an upper bound of 0.
std::shared_ptr<NiceMock<rvtest::MockEffectParameter>> mockParameter(const QString& identifier)
{
    auto p = std::make_shared<NiceMock<rvtest::MockEffectParameter>>();
    ON_CALL(*p, identifier()).WillByDefault(Return(identifier));
    ON_CALL(*p, maxValue()).WillByDefault(Return(100.0));
    ON_CALL(*p, visibleMax()).WillByDefault(Return(100.0));
    return p;
}

// Return() stores its own copy of the list, so the mock effect shares ownership of its parameters
// and they live at least as long as it does.
std::shared_ptr<NiceMock<rvtest::MockImageEffect>> mockEffect(const QList<RVEffectParameterPtr>& parameters)
{
    auto e = std::make_shared<NiceMock<rvtest::MockImageEffect>>();
    ON_CALL(*e, identifier()).WillByDefault(Return(QStringLiteral("MockEffect")));
    ON_CALL(*e, parameters()).WillByDefault(Return(parameters));
    return e;
}

// Like the effect, a mock layer holds strong references to what it is given. A test that wants an
// effect to expire must drop the layer too.
std::shared_ptr<NiceMock<rvtest::MockLayer>> mockLayer(const QList<RVImageEffectPtr>& effects,
                                                      const RVLayerList& sublayers = {})
{
    auto l = std::make_shared<NiceMock<rvtest::MockLayer>>();
    ON_CALL(*l, effects()).WillByDefault(Return(effects));
    ON_CALL(*l, subLayers()).WillByDefault(Return(sublayers));
    return l;
}

class PlainCustomEditor : public RVCustomEffectViewController {};

// A pipette editor as the white balance and skin editors are.
class PipetteEditor : public RVSegmentModeEffectViewController {
public:
    // The mode a click on the operation button enters; the button shows as pushed only while this
    // mode runs for this editor's own effect.
    std::uint64_t modeForEffect() const override { return RVModePipette; }
    std::shared_ptr<RVFilterSettingsProtocol> makeEffectSettings() const override
    {
        return std::make_shared<RVBoundFilterSettings<RVPipetSettings>>();
    }
    // Names the slot of the app state that receives the settings; the tests read it back through
    // state->pipetSettings().
    QString effectSettingsPropertyName() const override { return QStringLiteral("pipetSettings"); }
};

// Unlike the pipette editor it names no settings property. Its effect reaches the mode through the
// active filter model, and currentModeFilterSettings() stays null while the mode runs.
class BiColorEditor : public RVSegmentModeEffectViewController {
public:
    std::uint64_t modeForEffect() const override { return RVModeBiColor; }
    std::shared_ptr<RVFilterSettingsProtocol> makeEffectSettings() const override
    {
        return std::make_shared<RVBoundFilterSettings<RVBiColorSettings>>();
    }
};

class OrientationEditor : public RVEffectWithOrientationViewController {};

} // namespace

// The lookup visits the effect's own parameters, then the layer's effects, then the sublayers
// depth first, and a later hit replaces an earlier one. "Amount" is met as own, onLayer, first,
// later, so later wins; "Radius" is met as nested, then nestedLater; "Only" is met once, on the
// effect itself.
TEST(CustomEditorParamDict, TheLastParameterOfAnIdentifierInTheWalkWins)
{
    const auto own = mockParameter(QStringLiteral("Amount"));
    const auto onLayer = mockParameter(QStringLiteral("Amount"));
    const auto first = mockParameter(QStringLiteral("Amount"));
    const auto later = mockParameter(QStringLiteral("Amount"));
    const auto nested = mockParameter(QStringLiteral("Radius"));
    const auto nestedLater = mockParameter(QStringLiteral("Radius"));
    const auto only = mockParameter(QStringLiteral("Only"));
    const auto effect = mockEffect({own, only});
    // The second sublayer's own sublayer holds "Radius" after the first sublayer's.
    const auto deep = mockLayer({mockEffect({nestedLater})});
    const auto layer = mockLayer({mockEffect({onLayer})},
                                 {mockLayer({mockEffect({first, nested})}), mockLayer({mockEffect({later})}, {deep})});

    auto model = std::make_shared<RVEffectViewModel>();
    model->setEffect(effect);
    PlainCustomEditor editor;
    editor.setViewModel(model);
    EXPECT_EQ(editor.paramDict().value(QStringLiteral("Amount")), own);   // no layer: the effect's own
    // The dictionary was built by the lookup above, and giving the model a layer does not rebuild
    // it. Code that changes the layer of a bound model has to drop the dictionary itself.
    model->setLayer(layer);
    EXPECT_EQ(editor.paramDict().value(QStringLiteral("Amount")), own);   // kept until dropped
    // nullopt means "forget the built dictionary": the next paramDict() call walks the effect and
    // the layer tree again.
    editor.setParamDict(std::nullopt);
    const RVParamDict dict = editor.paramDict();
    EXPECT_EQ(dict.value(QStringLiteral("Amount")), later);
    EXPECT_EQ(dict.value(QStringLiteral("Radius")), nestedLater);
    EXPECT_EQ(dict.value(QStringLiteral("Only")), only);
    EXPECT_FALSE(dict.contains(QStringLiteral("amount")));   // exact strings
}

// Placing a row looks the identifier up in paramDict() and reuses the row already made for it, so
// a change of view model moves the existing row to the new parameter instead of stacking a second
// one.
TEST(CustomEditorRows, ARowIsMadeOnceAndRebound)
{
    const auto firstAmount = mockParameter(QStringLiteral("Amount"));
    const auto secondAmount = mockParameter(QStringLiteral("Amount"));
    const auto firstEffect = mockEffect({firstAmount});
    const auto secondEffect = mockEffect({secondAmount});
    PlainCustomEditor editor;
    RVContainer container;
    auto first = std::make_shared<RVEffectViewModel>();
    first->setEffect(firstEffect);
    editor.setViewModel(first);

    // Without a container no row is made at all, so the lookup on the next line finds nothing to
    // return.
    editor.configureContainer(nullptr, QStringLiteral("Amount"));
    EXPECT_EQ(editor.paramViewControllerForIdentifier(QStringLiteral("Amount")), nullptr);
    editor.configureContainer(&container, QStringLiteral("Missing"));
    // Only direct children are counted, because a row's view has child widgets of its own that
    // would blur the number.
    EXPECT_TRUE(container.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).isEmpty());

    editor.configureContainer(&container, QStringLiteral("Amount"));
    auto* row = qobject_cast<RVParamViewController*>(editor.paramViewControllerForIdentifier(QStringLiteral("Amount")));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->parameter(), firstAmount);

    auto second = std::make_shared<RVEffectViewModel>();
    second->setEffect(secondEffect);
    // Setting another model must also drop the old dictionary; otherwise the row would be bound to
    // firstAmount again.
    editor.setViewModel(second);
    editor.configureContainer(&container, QStringLiteral("Amount"));
    // The repeated call checks that placing a row twice in the same container leaves one child,
    // not two.
    editor.configureContainer(&container, QStringLiteral("Amount"));
    EXPECT_EQ(editor.paramViewControllerForIdentifier(QStringLiteral("Amount")), row);
    EXPECT_EQ(row->parameter(), secondAmount);
    EXPECT_EQ(container.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
}

// The settings given to a tuning mode look parameters up as the editors do, but must not prolong
// the life of the filter they were made for.
TEST(FilterSettingsBinding, HoldsItsFilterWeaklyAndKeepsTheDictionaryItBuilt)
{
    RVFilterSettings settings;
    EXPECT_TRUE(settings.paramDict().isEmpty());   // asked before the effect is set
    const auto amount = mockParameter(QStringLiteral("Amount"));
    // Two parameters share an identifier inside one effect, so the later one, amount, is the
    // expected result.
    auto effect = mockEffect({mockParameter(QStringLiteral("Amount")), amount});
    auto layer = mockLayer({effect});
    settings.setEffect(effect);
    settings.setLayer(layer);
    // The empty dictionary from the early question is kept like any other, so setting the effect
    // and layer changes nothing until it is dropped.
    EXPECT_TRUE(settings.paramDict().isEmpty());
    settings.setParamDict(std::nullopt);
    EXPECT_EQ(settings.paramDict().value(QStringLiteral("Amount")), amount);
    EXPECT_EQ(settings.layer(), layer);
    // The mock layer holds the effect strongly, so the effect expires only once both references
    // are gone. Had the settings held either one strongly, the checks below would get a live
    // object.
    effect.reset();
    layer.reset();
    EXPECT_EQ(settings.effect(), nullptr);
    EXPECT_EQ(settings.layer(), nullptr);
}

// Two pipette editors on two filters of one document share one mode machine. Transitions finish on
// the main scheduler, so the helpers drain it before a test looks at the mode.
class SegmentModeEditors : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        // A fatal assertion in the base SetUp leaves only that function. Without this check the
        // body would go on with a document that may not exist.
        if (HasFatalFailure())
            return;
        filter = addFilter();
        otherFilter = addFilter();
        RVScheduler::main().runUntilIdle();
        state = document->appStateService();
        ASSERT_TRUE(state);
        reaction = std::make_shared<EscReaction>(state);
        // The factory hands out the very object the fixture holds, so a test can afterwards read
        // the marks recorded on it.
        RVDocumentFactory::shared().makeReaction = [this](RVDocument&) { return reaction; };
        // Hand is a mode from which tuning modes may be entered, so every test starts with the
        // operation buttons enabled.
        state->transitStartWithRelease(RVModeHand);
        RVScheduler::main().runUntilIdle();
        bind(first, filter);
        bind(second, otherFilter);
    }

    void TearDown() override
    {
        // Released before the base tears the document down, so that this reference does not
        // outlast it.
        state.reset();
        PanelTest::TearDown();
    }

    void bind(RVSegmentModeEffectViewController& editor, const RVLayerPtr& layer)
    {
        auto model = std::make_shared<RVEffectViewModel>(document);
        // value(0) yields a null effect for a layer without effects, where at(0) would assert.
        model->setEffect(layer->effects().value(0));
        model->setLayer(layer);
        editor.setViewModel(model);
    }

    void click(RVSegmentModeEffectViewController& editor)
    {
        editor.operationButton()->click();
        RVScheduler::main().runUntilIdle();
    }

    void go(std::uint64_t mode)
    {
        state->transitStartWithRelease(mode);
        RVScheduler::main().runUntilIdle();
    }

    RVLayerPtr filter, otherFilter;
    std::shared_ptr<RVAppStateService> state;
    std::shared_ptr<EscReaction> reaction;
    PipetteEditor first, second;
};

// Both editors use the same mode, so the mode alone cannot decide which button is pushed; the
// effect and layer held in the mode's settings do.
TEST_F(SegmentModeEditors, OnlyTheEditorWhoseEffectIsTunedShowsItsButtonPushed)
{
    click(first);
    EXPECT_EQ(state->currentMode(), RVModePipette);
    EXPECT_TRUE(first.operationButton()->pushed());
    EXPECT_FALSE(second.operationButton()->pushed());
    ASSERT_NE(state->pipetSettings(), nullptr);
    EXPECT_EQ(state->pipetSettings()->layer(), filter);

    // Clicking the pushed button sends Esc: the pipette returns to navigation.
    click(first);
    EXPECT_NE(state->currentMode(), RVModePipette);
    EXPECT_FALSE(first.operationButton()->pushed());
    EXPECT_EQ(state->currentModeFilterSettings(), nullptr);
}

TEST_F(SegmentModeEditors, AClickDuringATransitionIsUndone)
{
    // Forcing the transit mode starts no real transition, so the machine stays in it for the whole
    // test.
    state->forceTransit(RVModeTransit);
    ASSERT_EQ(state->currentMode(), RVModeTransit);
    // Clicked directly and not through click(): the scheduler does not run, so the button must
    // have sprung back by the time the click returns.
    first.operationButton()->click();
    EXPECT_FALSE(first.operationButton()->pushed());
    EXPECT_EQ(state->currentModeFilterSettings(), nullptr);
    EXPECT_EQ(state->currentMode(), RVModeTransit);
}

// The enabled state depends on the current mode and not on the filter, so both buttons change
// together.
TEST_F(SegmentModeEditors, ButtonsAreEnabledOnlyFromModesThatMayEnterATuningMode)
{
    go(RVModeCrop);
    EXPECT_FALSE(first.operationButton()->buttonEnabled());
    EXPECT_FALSE(second.operationButton()->buttonEnabled());
    go(RVModeHand);
    EXPECT_TRUE(first.operationButton()->buttonEnabled());
    EXPECT_TRUE(second.operationButton()->buttonEnabled());
}

TEST_F(SegmentModeEditors, SettingsStayForAnotherTuningModeAndGoOutsideThem)
{
    click(first);
    // The local copy keeps the settings object alive, so the comparison below proves it is the
    // same object and not a new one at a reused address.
    const auto settings = state->currentModeFilterSettings();
    ASSERT_NE(settings, nullptr);
    go(RVModeVingette);
    // The pipette's settings survive the change to another tuning mode, yet the button is released
    // because the mode is no longer the editor's own.
    EXPECT_EQ(state->currentModeFilterSettings(), settings);
    EXPECT_FALSE(first.operationButton()->pushed());
    go(RVModeHand);
    EXPECT_EQ(state->currentModeFilterSettings(), nullptr);
}

TEST_F(SegmentModeEditors, ChangingTheActiveLayerEndsTheModeExceptInPainting)
{
    go(RVModeBrush);
    ASSERT_EQ(state->currentMode(), RVModeBrush);
    // The notification is posted without changing the active layer, so the outcome rests on the
    // mode's handling of the message alone. The sender has to be this document's processor.
    RVNotificationCenter::defaultCenter().post(kRVImageProcessorActiveLayerDidChange, document->imageProcessorSender());
    RVScheduler::main().runUntilIdle();
    EXPECT_EQ(state->currentMode(), RVModeBrush);
    // The same mark is found in the history test below, where the mode is ended.
    EXPECT_FALSE(reaction->marks.contains(193));

    go(RVModeHand);
    click(first);
    ASSERT_EQ(state->currentMode(), RVModePipette);
    RVNotificationCenter::defaultCenter().post(kRVImageProcessorActiveLayerDidChange, document->imageProcessorSender());
    RVScheduler::main().runUntilIdle();
    EXPECT_NE(state->currentMode(), RVModePipette);
}

TEST_F(SegmentModeEditors, AHistoryStepKeepsTheModeWhileTheFilterStaysInTheActiveLayer)
{
    auto step = [this] {
        RVNotificationCenter::defaultCenter().post(RVHistoryCurrentLevelDidChangeNotification,
                                                   document->historyManagerSender());
        RVScheduler::main().runUntilIdle();
    };
    click(first);
    ASSERT_EQ(state->currentMode(), RVModePipette);
    // The mode's own edits land as steps on its filter, inside the active layer.
    step();
    step();
    EXPECT_EQ(state->currentMode(), RVModePipette);
    EXPECT_FALSE(reaction->marks.contains(193));

    // An undo that takes the filter out of the active layer ends the mode.
    activeLayer()->removeLayer(filter);
    // The filter is already out of the layer when the step is announced. The fixture still holds
    // it, so the mode must end because the layer no longer contains the filter, not because a weak
    // reference ran out.
    step();
    EXPECT_TRUE(reaction->marks.contains(193));
    EXPECT_NE(state->currentMode(), RVModePipette);
}

// For this kind of mode the effect is passed to the active filter model, and the push state still
// has to follow although there are no mode settings to compare.
TEST_F(SegmentModeEditors, TopBottomModesHandTheEffectToTheActiveFilterModel)
{
    BiColorEditor editor;
    bind(editor, filter);
    click(editor);
    EXPECT_EQ(state->activeFilterModel()->topBottomEffect(), filter->effects().value(0));
    EXPECT_EQ(state->currentModeFilterSettings(), nullptr);
    EXPECT_EQ(state->currentMode(), RVModeBiColor);
    EXPECT_TRUE(editor.operationButton()->pushed());
}

TEST_F(SegmentModeEditors, TheOrientationButtonIsForPaintingAndHandModesOnTheEffectsLayer)
{
    OrientationEditor editor;
    auto model = std::make_shared<RVEffectViewModel>(document);
    const RVLayerPtr active = activeLayer();
    // An effect of the image layer itself.
    const auto own = mockEffect({});
    // The button's state depends on which layer owns the effect. An unset mock would return a null
    // parent, so it is pointed at the active layer.
    ON_CALL(*own, parent()).WillByDefault(Return(active.get()));
    model->setEffect(own);
    model->setLayer(active);
    editor.setViewModel(model);
    EXPECT_TRUE(editor.isOrientationControlButtonEnabledForMode(RVModeHand));
    EXPECT_TRUE(editor.isOrientationControlButtonEnabledForMode(RVModeBrush));
    EXPECT_FALSE(editor.isOrientationControlButtonEnabledForMode(RVModeGradient));
    EXPECT_FALSE(editor.isOrientationControlButtonEnabledForMode(RVModeCrop));
    // Not on a filter's effect while the image layer is active.
    model->setEffect(filter->effects().value(0));
    // The model is changed in place without setting it again, so the answer has to be worked out
    // from the model at each call. Hand was accepted above; only the owning layer differs now.
    model->setLayer(filter);
    EXPECT_FALSE(editor.isOrientationControlButtonEnabledForMode(RVModeHand));
}

TEST_F(SegmentModeEditors, TheFrameFollowsTheEditedLayer)
{
    PlainCustomEditor editor;
    auto model = std::make_shared<RVEffectViewModel>(document);
    model->setEffect(filter->effects().value(0));
    model->setLayer(filter);
    editor.setViewModel(model);
    // Asking for the view creates it, so the selection frame has something to be drawn on.
    editor.view();
    processor()->setEditedLayer(filter);
    // The delegate method is called by hand, which keeps the test independent of how the processor
    // announces a change of edited layer.
    editor.effectViewModelEditedLayerDidChange(model.get());
    EXPECT_TRUE(editor.selected());
    EXPECT_EQ(editor.selectionInset(), 2);
    processor()->setEditedLayer(otherFilter);
    editor.effectViewModelEditedLayerDidChange(model.get());
    EXPECT_FALSE(editor.selected());
    // With no layer on the model and no edited layer, the two are equal as null pointers. That
    // must not count as a match, or an editor without a layer would show the frame.
    model->setLayer(nullptr);
    processor()->setEditedLayer(nullptr);
    editor.effectViewModelEditedLayerDidChange(model.get());
    EXPECT_FALSE(editor.selected());
}
