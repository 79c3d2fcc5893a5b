// The denoise bar over mocked processors: the first preset follows the photo's ISO speed and sets
// the noise reduction's strength, the amount slider sets the layer's amount, and leaving with
// Done ends the mode's hold when the engine fails or never answers, adding no layer.
#include "Application/UserStories/Option/Controllers/RVDenoiseModeViewController.h"
#include "Application/UserStories/Option/Controllers/RVOptionControllersFactory.h"
#include "Application/UserStories/Preview/Controllers/Tools/RVCanvasToolRegistry.h"

#include "Application/Document/Model/RVCorDocument.h"
#include "Service/Protocols/RVModes.h"
#include "Service/Services/RVAppStateService.h"
#include "Service/Settings/RVToolSettings.h"

#include "RVCoreMocks.h"

#include "RVFoundation/RVScheduler.h"
#include "RVServices/Views/RVAbstractButton.h"

#include <gtest/gtest.h>

namespace {

using testing::_;
using testing::NiceMock;
using testing::Return;
using rvtest::MockEffectParameter;
using rvtest::MockImageEffect;
using rvtest::MockImageProcessor;
using rvtest::MockLayer;

// Builds a preset from its ISO range and the strength it stands for. The upper bound belongs to
// the range: 3200 is still Medium in the fixture's list.
RVDenoisePreset preset(const char* name, std::int64_t low, std::int64_t high, std::int64_t value)
{
    RVDenoisePreset p;
    p.name = QString::fromLatin1(name);
    p.iSOMinValue = low;
    p.iSOMaxValue = high;
    p.discreteValue = value;
    return p;
}

// Enters the denoise mode on a real app state and puts mocks where the engine and the layers would
// be. The view is not opened here, because opening it already picks a preset; a test can set its
// expectations first.
class DenoiseBar : public testing::Test {
protected:
    DenoiseBar()
    {
        RVScheduler::main().setManualClock(true);
        document->setImageProcessor(processor);
        // The speed is given as text, and 3200 lies on the edge between Medium (801 to 3200) and
        // High (from 3201).
        ON_CALL(*processor, exifInfo()).WillByDefault(Return(QVariantMap{{QStringLiteral("ISO"), QStringLiteral("3200")}}));
        ON_CALL(*effect, identifier()).WillByDefault(Return(QStringLiteral("VESKBrennicEffect")));
        // The strength is reached step by step: the effect layer lists the effect, the effect
        // lists the parameter, and the identifiers tell which they are.
        ON_CALL(*effect, parameters()).WillByDefault(Return(QList<RVEffectParameterPtr>{strength}));
        ON_CALL(*strength, identifier()).WillByDefault(Return(QStringLiteral("DullParameter")));
        ON_CALL(*effectLayer, effects()).WillByDefault(Return(QList<RVImageEffectPtr>{effect}));
        // Hand comes first so that there is a mode to go back to when Done ends the denoise mode.
        state()->transitStartWithRelease(RVModeHand);
        RVScheduler::main().runUntilIdle();
        state()->transitStartWithRelease(RVModeDenoise);
        RVScheduler::main().runUntilIdle();
        // The working processor and both layers are in place before the bar gets the document, as
        // the bar works on what the state holds.
        state()->setWorkingProcessor(working);
        state()->denoiseSettings().setDenoiseLayer(layer);
        state()->denoiseSettings().setDenoiseEffectLayer(effectLayer);
        bar = std::make_unique<RVDenoiseModeViewController>();
        // The presets have to be there before view(), which chooses among them.
        bar->setStrengthPresets({preset("Low", 0, 800, 25), preset("Medium", 801, 3200, 50), preset("High", 3201, 25600, 75)});
        bar->setMainModel(document);
    }
    ~DenoiseBar() override
    {
        // The bar is destroyed and its queued work drained while the clock is still manual; then
        // the shared scheduler gets its normal clock back.
        bar.reset();
        RVScheduler::main().runUntilIdle();
        RVScheduler::main().setManualClock(false);
    }
    std::shared_ptr<RVAppStateService> state() { return document->appStateService(); }

    std::shared_ptr<RVCorDocument> document = RVCorDocument::newInstance();
    std::shared_ptr<NiceMock<MockImageProcessor>> processor = std::make_shared<NiceMock<MockImageProcessor>>();
    std::shared_ptr<NiceMock<MockImageProcessor>> working = std::make_shared<NiceMock<MockImageProcessor>>();
    std::shared_ptr<NiceMock<MockLayer>> layer = std::make_shared<NiceMock<MockLayer>>();
    std::shared_ptr<NiceMock<MockLayer>> effectLayer = std::make_shared<NiceMock<MockLayer>>();
    std::shared_ptr<NiceMock<MockImageEffect>> effect = std::make_shared<NiceMock<MockImageEffect>>();
    std::shared_ptr<NiceMock<MockEffectParameter>> strength = std::make_shared<NiceMock<MockEffectParameter>>();
    std::unique_ptr<RVDenoiseModeViewController> bar;
};

TEST_F(DenoiseBar, TheFirstPresetFollowsTheISOAndSetsTheStrength)
{
    RVCanvasToolRegistry::registerStandardTools();
    // Set before view(), which makes the call. Being limited to one call, it also fails if
    // choosing the selected preset again writes the strength a second time.
    EXPECT_CALL(*strength, setValue(50)).Times(1);
    bar->view();
    EXPECT_TRUE(bar->isTuned());
    EXPECT_EQ(bar->selectedStrengthPreset(), 1);
    EXPECT_EQ(bar->btnStrenthPresets()->text(), QStringLiteral("Medium"));
    EXPECT_TRUE(state()->compareEnabled());
    bar->applyStrengthPreset(1);   // the selected one again: nothing
    // The slider counts in percent and the layer in fractions: 63.7 / 100 = 0.637.
    EXPECT_CALL(*layer, setAmount(0.637)).Times(1);
    bar->setAmountFromSlider(63.7);
    std::unique_ptr<RVViewController> made(RVOptionControllersFactory().optionControllerForMode(RVModeDenoise, document));
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->metaObject()->className(), "RVDenoiseModeViewController");
}

TEST_F(DenoiseBar, DoneEndsTheHoldWhenTheEngineFails)
{
    bar->view();
    EXPECT_CALL(*processor, createLayerAtIndex(_)).Times(0);
    // The failure is reported before exportToFile() returns, so the bar has to cope with an answer
    // that arrives during its own call.
    EXPECT_CALL(*working, exportToFile(_, _)).WillOnce([](const RVExportFileRequest&, RVRenderCompletion done) {
        RVRenderResult failed;
        failed.error = QStringLiteral("no memory");
        failed.errorKind = RVRenderErrorKind::Failed;
        done(failed);
    });
    bar->btnDonePressed();
    RVScheduler::main().runUntilIdle();
    // Reached without advancing the clock: a failure ends the hold at once and does not wait for
    // the timeout.
    EXPECT_EQ(state()->currentMode(), RVModeHand);
}

TEST_F(DenoiseBar, DoneEndsTheHoldWhenTheEngineStaysSilent)
{
    bar->view();
    EXPECT_CALL(*processor, createLayerAtIndex(_)).Times(0);
    // Keeps the completion instead of calling it, which makes the engine silent for now and lets
    // the test answer later.
    RVRenderCompletion late;
    EXPECT_CALL(*working, exportToFile(_, _)).WillOnce([&](const RVExportFileRequest&, RVRenderCompletion done) { late = done; });
    bar->btnDonePressed();
    RVScheduler::main().runUntilIdle();
    // The mode is held in transit as long as the answer may still come.
    EXPECT_EQ(state()->currentMode(), RVModeTransit);
    // Goes just past the limit on the manual clock; the drain after it lets the timeout end the
    // hold.
    RVScheduler::main().advance(RVDenoiseModeViewController::kApplyTimeout + 0.1);
    RVScheduler::main().runUntilIdle();
    EXPECT_EQ(state()->currentMode(), RVModeHand);
    ASSERT_TRUE(late);
    // The result carries no error set by the test, yet the mode has already been left. The ban on
    // createLayerAtIndex still holds here, so adding a layer now would fail the test.
    late(RVRenderResult{});   // a late answer adds nothing
}

} // namespace
