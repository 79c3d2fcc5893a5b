// The preview controller against a real mode machine, the scripted engine, tool doubles and the
// test clock: which transition steps it holds, until when, and what each mode sets up.
#include "FakeImage.h"
#include "PreviewTestProcessor.h"
#include "TestPaths.h"

#include "Controllers/RVPreviewViewController/RVPreviewCloneAndStamp.h"
#include "Controllers/RVPreviewViewController/RVPreviewNotifications.h"
#include "Controllers/RVPreviewViewController/RVPreviewViewController.h"
#include "Controllers/Tools/RVCanvasToolContext.h"
#include "Controllers/Tools/RVCanvasToolRegistry.h"

#include "Application/Protocols/RVDocumentNotification.h"
#include "Application/Protocols/RVTransitHold.h"
#include "Application/Document/Model/RVDocumentProtocol.h"
#include "Application/Protocols/RVWindowDocumentProtocol.h"
#include "Service/Protocols/RVAppStateNotifications.h"
#include "Service/Services/RVAppStateService.h"
#include "Service/Settings/RVToolSettings.h"

#include "RVCore/RVCoreNotifications.h"
#include "RVFoundation/RVScheduler.h"

#include <QCoreApplication>
#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QMouseEvent>
#include <QWidget>

#include <thread>

#include <gtest/gtest.h>

namespace {

using rvtest::ScriptedAnswer;
using rvtest::ScriptedImageProcessor;

// Serves both as the model the controller binds and as the window's document. The app state
// service is the real one, so mode changes run through the real transition machine, while the
// processor is scripted and the histories are mocks. Tests reach straight into the public fields
// to swap the processor's content or read what the controller left behind.
class FakePreviewDocument : public RVDocumentProtocol, public RVWindowDocumentProtocol {
public:
    FakePreviewDocument() : state(std::make_shared<RVAppStateService>()), processor(rvtest::makePreviewProcessor()) {}
    std::shared_ptr<RVAppStateProtocol> applicationState() const override { return state; }
    QString originalImagePath() const override { return QStringLiteral("/tmp/image.jpg"); }
    QString originalImageName() const override { return QStringLiteral("image.jpg"); }
    void setOriginalImageName(const QString&) override {}
    QUrl originalImageURL() override { return {}; }
    QUrl fileURL() const override { return {}; }
    RVImageProcessorPtr imageProcessor() const override { return processor; }
    RVImagePtr processedThumbnail() const override { return thumbnail; }
    void setProcessedThumbnail(const RVImagePtr& image) override { thumbnail = image; }
    RVHistoryManagerPtr historyManager() override { return history; }
    RVHistoryManagerPtr alternateHistoryManager() const override { return alternate; }
    RVHistoryManagerPtr newHistoryManager() override { return std::make_shared<::testing::NiceMock<rvtest::MockHistoryManager>>(); }
    void setAlternateHistoryManager(const RVHistoryManagerPtr& manager) override { alternate = manager; }
    // Runs the block at once on the caller's stack, so its effects are visible as soon as the call
    // returns.
    void runBlockWithoutHistoryRegistration(const std::function<void()>& block) override { block(); }
    bool hasChanges() override { return false; }
    void resetChanges() override {}
    bool documentLoaded() const override { return true; }
    void loadModel() override {}
    bool hasImageProcessor() const override { return true; }
    bool isDocumentEdited() const override { return false; }
    // Marks are kept in the order they arrive, so back() is the latest one and a test that cares
    // about the exact list clears it first.
    void reactionMark(std::int64_t mark) override { reactions.push_back(mark); }

    std::shared_ptr<RVAppStateService> state;
    std::shared_ptr<ScriptedImageProcessor> processor;
    RVImagePtr thumbnail = FakeImage::make(40, 20, 0.5f);
    RVHistoryManagerPtr history = std::make_shared<::testing::NiceMock<rvtest::MockHistoryManager>>();
    RVHistoryManagerPtr alternate;
    std::vector<std::int64_t> reactions;
};

// A configurator whose completion the test runs; it clears the tools' pointer to it when dropped.
struct FakeConfigurator : RVToolConfiguratorProtocol {
    // The slot is overwritten with the newest configurator of its kind, which is how a test finds
    // an object that the controller owns.
    FakeConfigurator(int* made, FakeConfigurator** slot) : slot(slot) { ++*made; *slot = this; }
    // The comparison matters when a replacement is built before the old one is destroyed: the slot
    // then already points at the new object and must not be cleared by the old one.
    ~FakeConfigurator() override { if (*slot == this) *slot = nullptr; }
    // Points into FakeTools::last, so the tools have to outlive each configurator. The fixture
    // keeps them in a shared pointer and resets the controller first.
    FakeConfigurator** slot;
    // Only stores the completion. The entry into the mode therefore stays held until a test calls
    // it, which lets the tests look at the state in between.
    void configure(std::function<void(std::shared_ptr<RVCloneAndStampProcessorProtocol>)> c) override { completion = std::move(c); }
    std::function<void(std::shared_ptr<RVCloneAndStampProcessorProtocol>)> completion;
};

// Accepts every crop as valid, so a refusal seen in a test comes from the controller's own checks
// and not from the settings.
struct FakeCropSettings : RVPreviewCropSettingsProtocol {
    RVTCropDescription crop;
    RVTCropDescription cropDescription() const override { return crop; }
    void setCropDescription(const RVTCropDescription& d) override { crop = d; }
    bool isValidCropDescription(const RVTCropDescription&) const override { return true; }
};

// Hands out one fixed layer but builds a new preview and background image on each call, so tests
// compare the layer by pointer and not the images.
struct FakeTransformSettings : RVPreviewTransformSettingsProtocol {
    RVLayerPtr layer = std::make_shared<::testing::NiceMock<rvtest::MockLayer>>();
    RVLayerPtr transformLayer() const override { return layer; }
    RVImagePtr previewImage() const override { return FakeImage::make(20, 10, 1); }
    RVImagePtr backgroundImage() const override { return FakeImage::make(40, 20, 0.3f); }
    RVImagePtr maskImage() const override { return nullptr; }
    bool isLocked() const override { return false; }
    double aspectRatio() const override { return 2; }
};

struct FakeTools : RVPreviewToolsProtocol {
    std::unique_ptr<RVToolConfiguratorProtocol> makeConfigurator(RVToolConfiguratorKind kind,
                                                                 const std::shared_ptr<RVMainModelProtocol>&) override
    {
        // The kind is used directly as an index into both arrays, so its integer value has to stay
        // within 0 to 3. A further kind needs both arrays to grow.
        return std::make_unique<FakeConfigurator>(&made[int(kind)], &last[int(kind)]);
    }
    RVPreviewCropSettingsProtocol* cropSettings() override { return &crop; }
    RVPreviewTransformSettingsProtocol* transformSettings() override { return &transform; }
    // Answers for whatever layer is passed. The flag alone decides whether leaving the brush
    // counts as applied or cancelled.
    bool isMaskStrokeInProgress(const RVLayerPtr&) override { return strokeInProgress; }

    FakeConfigurator* configurator(RVToolConfiguratorKind kind) { return last[int(kind)]; }
    int made[4] = {};
    FakeConfigurator* last[4] = {};
    FakeCropSettings crop;
    FakeTransformSettings transform;
    bool strokeInProgress = false;
};

struct RecordingControls : RVPreviewCanvasControlsProtocol {
    void fireUsageEvent(const QString& event) override { events.push_back(event); }
    // Parks the callback where a real canvas would run it once the blur is visible. A test decides
    // when that moment comes by calling blurShown.
    void showBlur(std::function<void()> shown) override { blurShown = std::move(shown); }
    void hideBlur() override { ++blurHidden; }
    std::vector<QString> events;
    std::function<void()> blurShown;
    int blurHidden = 0;
};

class RVPreviewViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The manual clock comes before the controller is built, so that timers it starts from its
        // constructor onwards run on test time and not on real time.
        RVScheduler::main().setManualClock(true);
        tools = std::make_shared<FakeTools>();
        controls = std::make_shared<RecordingControls>();
        document = std::make_shared<FakePreviewDocument>();
        document->processor->setLayers({std::make_shared<::testing::NiceMock<rvtest::MockLayer>>()});
        controller = std::make_unique<RVPreviewViewController>();
        // Tools and canvas controls are in place before the document is bound and the first mode
        // is entered, since both steps may already ask for them.
        controller->setTools(tools);
        controller->setCanvasControls(controls);
        controller->view()->resize(800, 600);
        controller->view()->show();
        // The working processor is published before the document is bound. The assertion below
        // then shows that binding picks it up directly, without a turn of the scheduler.
        document->state->setWorkingProcessor(document->processor);
        controller->setMainModel(document);
        ASSERT_EQ(controller->workingProcessor(), document->processor);
        // Each test starts from a finished hand mode with its first renders done. Many tests rely
        // on this and begin by leaving hand without entering it first.
        transit(RVModeHand);
        settle();
    }
    void TearDown() override
    {
        // The controller goes first, while its tools and document still exist. Draining the
        // scheduler afterwards, still on the manual clock, keeps leftover tasks from running
        // inside the next test.
        controller.reset();
        RVScheduler::main().runUntilIdle();
        RVScheduler::main().setManualClock(false);
    }
    RVAppStateService& state() { return *document->state; }
    // Checks only that the transition was started, not that it ended, because steps may be held. A
    // failed ASSERT returns from this helper alone, so the calling test carries on.
    void transit(uint64_t mode) { ASSERT_TRUE(state().transitStartWithRelease(mode)) << mode; }
    // Lets every pending background render run.
    void settle() { RVScheduler::main().advance(1.1); }
    // Enters a mode with its tool ready.
    void enter(uint64_t mode)
    {
        // Starting the transition is what makes the controller ask for a configurator, so the loop
        // below finds one only after this call.
        transit(mode);
        // Modes without a configurator leave null slots, and a finished one has an empty
        // completion; both are skipped. The completion is moved out before it is called, so it
        // runs once and stays alive even if the call destroys its configurator. It is given null,
        // meaning no clone processor.
        for (FakeConfigurator* c : tools->last)
            if (c && c->completion)
                std::exchange(c->completion, nullptr)(nullptr);
        // Completing the configurator may not be enough, since a mode can also wait for a render.
        // The time passed here covers that before the mode is checked.
        settle();
        ASSERT_EQ(state().currentMode(), mode);
    }

    rvtest::ScopedHome home;
    std::shared_ptr<FakeTools> tools;
    std::shared_ptr<RecordingControls> controls;
    std::shared_ptr<FakePreviewDocument> document;
    std::unique_ptr<RVPreviewViewController> controller;
};

TEST_F(RVPreviewViewControllerTest, EnteringCropWaitsForTheUncroppedPictureBeforeTheCanvasTurnsToCrop)
{
    // No time passes between this call and the three checks below, so they see the transition
    // exactly where the hold stopped it.
    transit(RVModeCrop);
    EXPECT_EQ(state().currentMode(), RVModeTransit);
    EXPECT_EQ(state().transitStep(), 4u);   // held at pre-enter
    EXPECT_NE(controller->imageView()->mode(), RVImageView::Crop);
    // 0.9 s is still short of the timer, and the further 0.2 s brings the total to 1.1 s. The pair
    // therefore places the timer between those two times and would notice it being shortened below
    // 0.9 s.
    RVScheduler::main().advance(0.9);
    EXPECT_EQ(state().currentMode(), RVModeTransit);
    RVScheduler::main().advance(0.2);       // the not-cropped timer fires and the render answers
    EXPECT_EQ(state().currentMode(), RVModeCrop);
    EXPECT_EQ(controller->imageView()->mode(), RVImageView::Crop);
    // A count of zero means each hold taken on the way in was given back. One left over would
    // block a later transition.
    EXPECT_EQ(state().transitCount(), 0);
}

TEST_F(RVPreviewViewControllerTest, LeavingCloneEraseOrDenoiseWaitsForTheNextCroppedBackground)
{
    for (uint64_t mode : {RVModeClone, RVModeErase, RVModeDenoise}) {
        enter(mode);
        // enter() has settled everything, so the hold seen at step 2 belongs to this departure and
        // not to a render left from the entry.
        transit(RVModeHand);
        EXPECT_EQ(state().currentMode(), RVModeTransit) << mode;
        EXPECT_EQ(state().transitStep(), 2u) << mode;   // held at pre-escape
        // Advances less than settle() does. The cropped background has to arrive within 0.6 s,
        // sooner than the uncropped picture that entering crop waits for.
        RVScheduler::main().advance(0.6);
        EXPECT_EQ(state().currentMode(), RVModeHand) << mode;
        EXPECT_EQ(state().transitCount(), 0) << mode;
        EXPECT_EQ(controller->configurator(RVToolConfiguratorKind::Clone), nullptr);
        // Lets what the departure scheduled run out, so the next mode in the list does not start
        // with an old render pending.
        settle();
    }
}

TEST_F(RVPreviewViewControllerTest, EnteringCloneOrEraseWaitsForItsConfigurator)
{
    struct Case { uint64_t mode; RVToolConfiguratorKind kind; };
    for (const Case c : {Case{RVModeClone, RVToolConfiguratorKind::Clone}, Case{RVModeErase, RVToolConfiguratorKind::Erase}}) {
        transit(c.mode);
        // Passes all the render time, yet the mode is still in transit below. That separates the
        // hold for the configurator from any hold for a picture.
        settle();
        EXPECT_EQ(state().currentMode(), RVModeTransit) << c.mode;
        FakeConfigurator* configurator = tools->configurator(c.kind);
        ASSERT_NE(configurator, nullptr);
        // The controller owns the object and the tools only remember its address, so equal
        // pointers show that it kept the one it asked for.
        EXPECT_EQ(controller->configurator(c.kind), configurator);
        // Completing with null still ends the hold: the entry waits for the answer, not for a
        // clone processor.
        std::exchange(configurator->completion, nullptr)(nullptr);
        EXPECT_EQ(state().currentMode(), c.mode);
        transit(RVModeHand);
        settle();
        EXPECT_EQ(controller->configurator(c.kind), nullptr) << "dropped at pre-escape";
    }
}

TEST_F(RVPreviewViewControllerTest, LeavingFreeTransformWaitsForTheBlurAndTheFollowingCroppedBackground)
{
    enter(RVModeTransform);
    // The settings object itself is the sender. The controller takes its layer and background from
    // it only after this post, which enter() does not send.
    RVNotificationCenter::defaultCenter().post(kRVTransformModeConfigurationDidFinish, &tools->transform);
    EXPECT_TRUE(controller->transformModeConfigured());
    EXPECT_EQ(controller->transformLayer(), tools->transform.layer);
    EXPECT_NE(controller->imageView()->transformedImageBackgroundLayer(), nullptr);
    EXPECT_EQ(document->reactions.back(), 119);   // zoom to fit

    transit(RVModeHand);
    // Time alone must not finish the departure. After this the only thing outstanding is the blur
    // callback, which the next lines run by hand.
    settle();
    EXPECT_EQ(state().currentMode(), RVModeTransit);   // the blur is not on screen yet
    ASSERT_TRUE(controls->blurShown);
    // Running the callback starts the second wait. The background rendered before the blur does
    // not count, so the mode is still in transit right after this call and ends only within the
    // next 0.6 s.
    std::exchange(controls->blurShown, nullptr)();
    EXPECT_EQ(state().currentMode(), RVModeTransit);
    EXPECT_NE(controller->imageView()->transformedImageBackgroundLayer(), nullptr);   // until the render comes
    RVScheduler::main().advance(0.6);
    EXPECT_EQ(state().currentMode(), RVModeHand);
    EXPECT_EQ(controller->imageView()->transformedImageBackgroundLayer(), nullptr);
    EXPECT_EQ(controller->modeObservers().count(kRVLayerDidChangeTransformNotification), 0);
    // Checked as at least one, because hiding a blur that is already hidden is harmless and its
    // number is not part of the rule.
    EXPECT_GE(controls->blurHidden, 1);
}

TEST_F(RVPreviewViewControllerTest, BindingTheSameDocumentAgainKeepsTheFreeTransformObservers)
{
    enter(RVModeTransform);
    RVNotificationCenter::defaultCenter().post(kRVTransformModeConfigurationDidFinish, &tools->transform);
    // Observers are registered under this address, so it is needed to ask for the registrations of
    // exactly this settings object.
    const void* settings = tools->transform.notificationSender();
    ASSERT_EQ(controller->modeObservers().count(RVTransformVCDidChangeParam, settings), 1);
    // The very same shared pointer is bound again. Treating it as a new document would remove the
    // observers set up when the tool was configured, and nothing would configure it a second time
    // while it stays open.
    controller->setMainModel(document);   // the window binds its document again while the tool is open
    EXPECT_EQ(controller->modeObservers().count(RVTransformVCDidChangeParam, settings), 1) << "the bar's sizes still reach the layer";
    EXPECT_EQ(controller->modeObservers().count(kRVLayerDidChangeTransformNotification), 1) << "and the frame follows the layer";
    controller->setMainModel(std::make_shared<FakePreviewDocument>());
    EXPECT_EQ(controller->modeObservers().count(RVTransformVCDidChangeParam), 0) << "another document drops them";
}

TEST_F(RVPreviewViewControllerTest, LeavingBrushFiresExactlyOneUsageEvent)
{
    // Both outcomes run through the same fixture, so the events are cleared at the start of each
    // round. The one event counted then covers the entry as well as the departure, and entering
    // must add none.
    for (bool stroke : {true, false}) {
        controls->events.clear();
        tools->strokeInProgress = stroke;
        enter(RVModeBrush);
        transit(RVModeHand);
        ASSERT_EQ(controls->events.size(), 1u);
        EXPECT_EQ(controls->events[0], stroke ? "maskingBrushApplied" : "maskingBrushCancelled");
    }
}

TEST_F(RVPreviewViewControllerTest, BrushModeWithoutALayerToPaintOnReturnsToHand)
{
    // Removes the layer that SetUp installed. The transition itself is still accepted, as
    // transit() asserts, and the way back to hand is a second transition.
    document->processor->setLayers({});   // no active layer to edit
    transit(RVModeBrush);
    RVScheduler::main().runUntilIdle();   // the return starts after the end step
    EXPECT_EQ(state().currentMode(), RVModeHand);
}

// Entering the brush: it paints the active layer, or a filter of it whose mask was chosen, never a
// layer left edited from earlier work.
TEST_F(RVPreviewViewControllerTest, TheBrushPaintsTheActiveLayerOrAChosenFilterOfIt)
{
    auto active = std::make_shared<::testing::NiceMock<rvtest::MockLayer>>();
    auto other = std::make_shared<::testing::NiceMock<rvtest::MockLayer>>();
    auto filter = std::make_shared<::testing::NiceMock<rvtest::MockLayer>>();
    // This link is what makes the filter belong to the active layer. It is a raw pointer, so the
    // active layer has to stay alive for as long as the filter is asked.
    ON_CALL(*filter, superlayer()).WillByDefault(::testing::Return(active.get()));
    const struct {
        const char* name;
        RVLayerPtr edited;
        // The second case starts with a layer that has no link to the active one, so entering
        // replaces it: edited is other, painted is active. In the third the superlayer is the
        // active layer, so the chosen filter is kept.
        RVLayerPtr painted;
    } cases[] = {{"none", nullptr, active}, {"left over", other, active}, {"a filter of it", filter, filter}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first round is already in hand from SetUp. Later rounds must leave the brush first,
        // because the layer to paint is chosen on entry.
        if (state().currentMode() != RVModeHand)
            transit(RVModeHand);
        document->processor->setActiveLayer(active);
        document->processor->setEditedLayer(c.edited);
        transit(RVModeBrush);
        EXPECT_EQ(document->processor->editedLayer(), c.painted);
    }
}

TEST_F(RVPreviewViewControllerTest, ModesWithoutACanvasOfTheirOwnBehaveLikeHand)
{
    auto layer = std::make_shared<::testing::NiceMock<rvtest::MockLayer>>();
    // Hand is in the list as the reference: the two plain numbers must leave the canvas in the
    // same state as it does.
    for (uint64_t mode : {uint64_t(8), uint64_t(1004), uint64_t(RVModeHand)}) {
        // Each round comes from the brush with a layer set by hand, so there is a canvas mode to
        // reset and an edited layer to clear. Coming from hand, the checks would hold without
        // anything being done.
        transit(RVModeBrush);
        document->processor->setEditedLayer(layer);
        transit(mode);
        EXPECT_EQ(state().currentMode(), mode);
        EXPECT_EQ(controller->imageView()->mode(), RVImageView::Idle) << mode;
        EXPECT_EQ(document->processor->editedLayer(), nullptr) << mode;
        // The segment reports the mode that was asked for and not hand, although the canvas
        // behaves the same for all three.
        EXPECT_EQ(controller->segmentMode(), mode);
    }
}

TEST_F(RVPreviewViewControllerTest, LeavingEraseKeepsFollowingTheWorkingProcessorOfTheWindow)
{
    auto eraseCopy = rvtest::makePreviewProcessor();
    enter(RVModeErase);
    // This counts the registration that belongs to the mode. It exists beside the one bound to the
    // document, which is tested at the end.
    EXPECT_EQ(controller->modeObservers().count(kRVWorkingProcessorDidChange), 1);
    state().setWorkingProcessor(eraseCopy);
    // No time is advanced: the change is taken on the next turn of the scheduler and does not
    // depend on a timer.
    RVScheduler::main().runUntilIdle();
    EXPECT_EQ(controller->workingProcessor(), eraseCopy);

    transit(RVModeHand);
    settle();
    // Leaving erase puts the document's own processor back, even though the copy was the last one
    // published to the state.
    EXPECT_EQ(controller->workingProcessor(), document->processor);
    EXPECT_EQ(controller->modeObservers().count(kRVWorkingProcessorDidChange), 0);
    // The registration bound to the document outlives the mode's own.
    auto next = rvtest::makePreviewProcessor();
    // If leaving had also removed the document's registration, this change would go unnoticed and
    // the canvas would stay on the old processor.
    state().setWorkingProcessor(next);
    RVScheduler::main().runUntilIdle();
    EXPECT_EQ(controller->workingProcessor(), next);
}

TEST_F(RVPreviewViewControllerTest, InDenoiseTheWorkingProcessorIsTakenAtOnceElseOnTheNextTurn)
{
    auto copy = rvtest::makePreviewProcessor();
    state().setWorkingProcessor(copy);
    // Outside denoise the old processor is still in use right after the change. Code that
    // publishes a processor must not expect the canvas to have followed before the next turn.
    EXPECT_EQ(controller->workingProcessor(), document->processor);
    RVScheduler::main().runUntilIdle();
    EXPECT_EQ(controller->workingProcessor(), copy);

    // Goes back to the document's processor before entering denoise, so the second half starts
    // from the same state as the first.
    state().setWorkingProcessor(document->processor);
    RVScheduler::main().runUntilIdle();
    enter(RVModeDenoise);
    auto denoised = rvtest::makePreviewProcessor();
    state().setWorkingProcessor(denoised);
    // No turn of the scheduler lies between publishing and this check, which is the whole
    // difference from the first half.
    EXPECT_EQ(controller->workingProcessor(), denoised);
}

TEST_F(RVPreviewViewControllerTest, ANewWorkingProcessorDropsTheCopiesAndIsObservedAlone)
{
    // Builds a low resolution copy first, so that there is something for the change of processor
    // to drop.
    controller->renderer().updateLowResPreview();
    ASSERT_NE(controller->renderer().lowResPreviewProcessor(), nullptr);
    auto next = rvtest::makePreviewProcessor();
    controller->setWorkingProcessor(next);
    EXPECT_EQ(controller->renderer().lowResPreviewProcessor(), nullptr);
    // An engine change of the old processor renders nothing any more.
    next->setAnswer(ScriptedAnswer::Later);
    RVNotificationCenter::defaultCenter().post(kRVImageProcessorStateDidChange, document->processor.get(),
                                               {{"kRVChangeTypeStateInfoKey", "kRVParameterStateInfoType"}});
    EXPECT_EQ(next->pendingCount(), 0);
}

TEST_F(RVPreviewViewControllerTest, TheCloneProcessorIsObservedOnlyWhileItIsSet)
{
    auto first = std::make_shared<::testing::NiceMock<rvtest::MockCloneAndStampProcessor>>();
    auto second = std::make_shared<::testing::NiceMock<rvtest::MockCloneAndStampProcessor>>();
    controller->setCloneAndStampProcessor(first);
    // The count is taken for one sender address, so it tells the two clone processors apart.
    // Without that, the observers of the second would hide ones left on the first.
    EXPECT_EQ(controller->modeObservers().count(RVCloneAndStampBeginDraw, first.get()), 1);
    controller->setCloneAndStampProcessor(second);
    EXPECT_EQ(controller->modeObservers().count(RVCloneAndStampBeginDraw, first.get()), 0);
    EXPECT_EQ(controller->modeObservers().count(RVCloneAndStampClonePointUpdated, second.get()), 1);
    // Null is a valid value here: it removes the last observers and adds none.
    controller->setCloneAndStampProcessor(nullptr);
    EXPECT_EQ(controller->modeObservers().count(RVCloneAndStampHistoryUpdated), 0);
}

TEST_F(RVPreviewViewControllerTest, ACropOfTheOverlayIsAcceptedOnlyWhenItChangesTheSettings)
{
    RVTCropDescription crop = tools->crop.crop;
    // The crop equals the one in the settings. The fake calls every crop valid, so only the
    // comparison can refuse it.
    EXPECT_FALSE(controller->imageViewDidModifyCropDescription(controller->imageView(), crop));
    crop.setCropRect(QRectF(0, 0, 2000, 1000));
    // Same changed crop, but reported by the compare view. This has to come before the accepted
    // call, since afterwards the crop would match the settings and be refused for that reason
    // instead.
    EXPECT_FALSE(controller->imageViewDidModifyCropDescription(controller->compareImageView(), crop));
    EXPECT_TRUE(controller->imageViewDidModifyCropDescription(controller->imageView(), crop));
    EXPECT_EQ(tools->crop.crop, crop);
}

TEST_F(RVPreviewViewControllerTest, DroppingTheControllerMidTransitionLetsTheTransitionGoOn)
{
    transit(RVModeCrop);
    EXPECT_EQ(state().currentMode(), RVModeTransit);
    // No time passes after this line. Destroying the controller must itself give back the hold
    // taken for the uncropped picture, or the window would stay in transit with nobody left to
    // release it.
    controller.reset();
    EXPECT_EQ(state().currentMode(), RVModeCrop);
    EXPECT_EQ(state().transitCount(), 0);
}

TEST_F(RVPreviewViewControllerTest, FollowsShiftFromEveryKeyEventOfTheApplication)
{
    // This widget has no parent and no link to the controller's view, so the key can only be
    // noticed by watching events of the whole application.
    QWidget elsewhere;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    QCoreApplication::sendEvent(&elsewhere, &press);
    EXPECT_TRUE(controller->shiftPressed());
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    QCoreApplication::sendEvent(&elsewhere, &release);
    EXPECT_FALSE(controller->shiftPressed());
}

TEST_F(RVPreviewViewControllerTest, EngineChangesRenderByTheModeTheCanvasIsSetUpFor)
{
    // fullPasses counts the full renders asked for by the time the post returns, before the clock
    // moves. Hand expects 0 there because it answers with the low resolution copy first; denoise
    // skips that copy and asks for 1 full pass directly.
    struct Case { uint64_t mode; bool lowResFirst; int fullPasses; };
    const Case cases[] = {
        {RVModeHand, true, 0},
        {RVModeDenoise, false, 1},
        {RVModeTransform, false, 0},   // the transform preview shows the change itself
    };
    for (const Case& c : cases) {
        if (c.mode != RVModeHand)
            enter(c.mode);
        // Clears a copy left from earlier, so that one found after the post was made by the post.
        controller->renderer().setLowResPreviewProcessor(nullptr);
        // Postponed answers keep each requested pass in the pending count until it has been read.
        document->processor->setAnswer(ScriptedAnswer::Later);
        RVNotificationCenter::defaultCenter().post(kRVImageProcessorStateDidChange, document->processor.get(),
                                                   {{"kRVChangeTypeStateInfoKey", "kRVParameterStateInfoType"}});
        EXPECT_EQ(controller->renderer().lowResPreviewProcessor() != nullptr, c.lowResFirst) << c.mode;
        EXPECT_EQ(document->processor->pendingCount(), c.fullPasses) << c.mode;
        // Switched back before the pending passes are answered, so that a render started by one of
        // those answers does not get parked again.
        document->processor->setAnswer(ScriptedAnswer::Immediately);
        document->processor->answerPending();
        if (c.mode != RVModeHand)
            transit(RVModeHand);
        settle();
        // A timer started late in settle()'s 1.1 s can fall due after it. Together the two
        // advances cover 2.2 s, so the next mode starts with nothing outstanding.
        RVScheduler::main().advance(1.1);
    }
}

} // namespace

namespace {
// Posts from whichever thread calls it, with no hop to the main thread. The worker thread test
// depends on that.
void post(const QString& name, const void* sender, const QVariantMap& info = {})
{
    RVNotificationCenter::defaultCenter().post(name, sender, info);
}
} // namespace

TEST_F(RVPreviewViewControllerTest, TheProcessingIndicatorWaitsATenthOfASecondAndNeverShowsInBrushMode)
{
    const void* engine = document->processor.get();
    // A burst shorter than 0.1 s shows nothing.
    post(RVImageProcessorDidStartProcessingNotification, engine);
    // Start and end lie 0.05 s apart, inside the 0.1 s delay. The next 0.2 s passes the moment at
    // which the indicator would have appeared, so the end has to cancel the pending show.
    RVScheduler::main().advance(0.05);
    post(RVImageProcessorDidEndProcessingNotification, engine);
    RVScheduler::main().advance(0.2);
    EXPECT_FALSE(controller->isProgressInfoVisible());
    // Longer work shows it until it ends.
    post(RVImageProcessorDidStartProcessingNotification, engine);
    // 0.15 s is past the 0.1 s delay, so the indicator is up while the engine is still at work.
    RVScheduler::main().advance(0.15);
    EXPECT_TRUE(controller->isProgressInfoVisible());
    post(RVImageProcessorDidEndProcessingNotification, engine);
    RVScheduler::main().advance(0.15);
    EXPECT_FALSE(controller->isProgressInfoVisible());
    // While the brush paints, never.
    transit(RVModeBrush);
    settle();
    post(RVImageProcessorDidStartProcessingNotification, engine);
    // Five times the usual delay, so a merely slower indicator would be caught here too.
    RVScheduler::main().advance(0.5);
    EXPECT_FALSE(controller->isProgressInfoVisible());
    // Balances the start above, so the engine does not count as busy when the test is torn down.
    post(RVImageProcessorDidEndProcessingNotification, engine);
    settle();
}

TEST_F(RVPreviewViewControllerTest, AnEnginePostFromAnotherThreadReachesTheCanvasLaterOnTheMainThread)
{
    const void* engine = document->processor.get();
    // The lambda captures only the address and touches nothing of the fixture, so the worker
    // shares no test state with the main thread.
    std::thread worker([engine] { post(RVImageProcessorDidStartProcessingNotification, engine); });
    // Joining first means the post has certainly been made when the next line looks. A false
    // result then shows that delivery was queued, not that the worker was slow.
    worker.join();
    EXPECT_FALSE(controller->isProcessing());   // not run on the worker
    // Runs the queued delivery on this thread. The same state change therefore becomes visible
    // only when the main scheduler gets its turn.
    RVScheduler::main().runUntilIdle();
    EXPECT_TRUE(controller->isProcessing());
    post(RVImageProcessorDidEndProcessingNotification, engine);
    settle();
}

TEST_F(RVPreviewViewControllerTest, ZoomCommandsReachTheCanvas)
{
    RVImageView* view = controller->imageView();
    // Gives a known starting scale, which is also the value the last command has to return to.
    view->fitToScreenAnimated(false);
    settle();
    const double fit = view->imageScale();
    // The percentage is 0, so the command must leave the scale as it is. The comparison is exact
    // because nothing may have been recomputed.
    post(kRVPreviewDidSelectedZoomNotification, document->state.get(), {{kRVZoomTypeKey, 5}, {kRVZoomPercentKey, 0.0}});
    settle();
    EXPECT_EQ(view->imageScale(), fit) << "no percentage: nothing";
    // The percentage is divided by 100 to give the scale: 50.0 becomes 0.5. Settling afterwards
    // lets an animated zoom reach its end before it is read.
    post(kRVPreviewDidSelectedZoomNotification, document->state.get(), {{kRVZoomTypeKey, 5}, {kRVZoomPercentKey, 50.0}});
    settle();
    EXPECT_NEAR(view->imageScale(), 0.5, 1e-9);
    // This type needs no percentage and brings back the fitted scale measured at the start.
    post(kRVPreviewDidSelectedZoomNotification, document->state.get(), {{kRVZoomTypeKey, 3}, {kRVZoomAnimatedKey, false}});
    settle();
    EXPECT_NEAR(view->imageScale(), fit, 1e-9);
}

TEST_F(RVPreviewViewControllerTest, QuickCompareShowsTheUneditedPictureWhileHeld)
{
    RVImageView* view = controller->imageView();
    state().setQuickCompareEnabled(true);
    EXPECT_TRUE(view->isCompareVisible());
    state().setQuickCompareEnabled(false);
    EXPECT_FALSE(view->isCompareVisible());

    // The unedited picture of a region the canvas has left is shown at no other zoom or place.
    const RVImagePtr before = FakeImage::make(40, 20, 0.0f);
    controller->setComparePreviewImage(before);
    EXPECT_EQ(view->quickCompareImage(), before);
    // Reporting a region drops the compare picture from both the view and the controller. Clearing
    // only one would let the other bring a picture of the old region back.
    controller->imageViewDidUpdateRegion(view, QRectF(0, 0, 40, 20), 1);
    EXPECT_FALSE(view->quickCompareImage());
    EXPECT_FALSE(controller->comparePreviewImage());
}

TEST_F(RVPreviewViewControllerTest, TheSmallFirstPictureIsTheCanvasContentsAsItIsAndAShownPictureStays)
{
    // Top row red: the picture keeps its rows' order and its own size, not the photo's 4000 x 2000.
    auto picture = std::make_shared<FakeImage>(400, 200, false, 0.5f);
    // Only row 0 is painted. If the rows were turned over on the way to the layer, the red would
    // end up in row 199 and the pixel at (10, 0) would differ.
    for (int x = 0; x < 400; ++x)
        picture->m_bitmap.setPixel(x, 0, qRgb(255, 0, 0));
    struct WithSmallPicture : ScriptedImageProcessor {
        RVImagePtr picture;
        RVImagePtr originalCroppedLowResImage() const override { return picture; }
    };
    auto processor = std::make_shared<WithSmallPicture>();
    processor->picture = picture;
    processor->loadImageFromURLs({}, false, [](bool, RVImagePtr, QString) {});
    // The canvas is ten times the picture in each direction. The layer's bounds have to follow the
    // canvas while its contents keep 400 x 200, so the picture is stretched on display and not
    // resampled.
    ON_CALL(*processor, canvasSize()).WillByDefault(::testing::Return(QSizeF(4000, 2000)));
    // A separate controller without document, tools or controls, so no mode change or document
    // render can replace the contents under test.
    RVPreviewViewController fresh;
    fresh.configureWithProcessor(processor);
    RVCroppedImageLayer* layer = fresh.imageView()->croppedImageLayer();
    const QImage contents = layer->contents();
    EXPECT_EQ(contents.size(), QSize(400, 200));
    EXPECT_EQ(contents.pixel(10, 0), qRgb(255, 0, 0));
    EXPECT_NE(contents.pixel(10, 1), qRgb(255, 0, 0));
    EXPECT_EQ(layer->oBounds().size(), QSizeF(4000, 2000));

    // An edited picture shown (a background) is not traded for the unedited one on a new configure.
    QImage edited(400, 200, QImage::Format_RGB32);
    edited.fill(Qt::green);
    // Sets the contents on the layer directly, as a finished render would. Configuring the same
    // processor again offers the red picture once more, and green must survive.
    layer->setContents(edited);
    fresh.configureWithProcessor(processor);
    EXPECT_EQ(layer->contents().pixel(10, 0), qRgb(0, 255, 0));
}

TEST_F(RVPreviewViewControllerTest, EveryBrushStepDropsThePendingLowResolutionPicture)
{
    transit(RVModeBrush);
    // Ends the renders of entering the brush, so the request checked below is the one made on the
    // next line.
    settle();
    controller->renderer().updateLowResPreview();
    // A request has to be pending here, otherwise finding none after the stroke would say nothing
    // about the stroke.
    ASSERT_TRUE(controller->renderer().updateLowResRequestID());
    controller->drawAtPoint({0.5, 0.5}, 1, 1, RVPreviewBrushStroke::Move);
    EXPECT_FALSE(controller->renderer().updateLowResRequestID());
    settle();
}

// Applying clone and stamp while the window leaves the mode: the option bar holds the transition
// and the preview lets it go once the apply is done.
class RVPreviewCloneApplyTest : public RVPreviewViewControllerTest {
protected:
    void SetUp() override
    {
        // The base fixture has to be complete first, since entering the mode needs the controller
        // and its tools.
        RVPreviewViewControllerTest::SetUp();
        enter(RVModeClone);
        // Set after enter(), which completes the configurator with null; the mock would otherwise
        // risk being replaced by that answer.
        controller->setCloneAndStampProcessor(clone);
        document->processor->setHistory(history);
        // Holds a raw pointer to the controller, which is why TearDown resets this object before
        // the base destroys the controller.
        cloneAndStamp = std::make_unique<RVPreviewCloneAndStamp>(controller.get());
        cloneAndStamp->observeSettings(true);
    }
    void TearDown() override
    {
        cloneAndStamp.reset();
        RVPreviewViewControllerTest::TearDown();
    }
    // Starts the way back to hand with the option bar's hold, and applies at its first step.
    void applyWhileLeaving()
    {
        // The registration is kept in a local so that it spans the transition started at the end
        // of this function.
        RVObserverRegistration onStart = RVNotificationCenter::defaultCenter().observe(
            kRVTransitStartNotification, &state(), [this](const RVNotification&) {
                // The hold is taken before the apply is posted. An apply that ends at once, as
                // with too few changes, would otherwise have no hold to release, and one taken
                // afterwards would never be released.
                state().transitRetain(QStringLiteral("option bar"));
                RVNotificationCenter::defaultCenter().post(kRVCloneAndStampDidApply, &state().cloneAndStampSettings());
            });
        transit(RVModeHand);
    }

    std::shared_ptr<::testing::NiceMock<rvtest::MockCloneAndStampProcessor>> clone =
        std::make_shared<::testing::NiceMock<rvtest::MockCloneAndStampProcessor>>();
    std::shared_ptr<::testing::NiceMock<rvtest::MockHistoryManager>> history =
        std::make_shared<::testing::NiceMock<rvtest::MockHistoryManager>>();
    std::unique_ptr<RVPreviewCloneAndStamp> cloneAndStamp;
};

TEST_F(RVPreviewCloneApplyTest, WithTooFewChangesOnlyTheHoldIsReleased)
{
    ON_CALL(*clone, enoughChangesForApply()).WillByDefault(::testing::Return(false));
    EXPECT_CALL(*clone, createResultingLayerWithCompletion(::testing::_)).Times(0);
    // The three zero counts together mean that nothing is left in the document: no layer made,
    // none inserted and no history entry.
    EXPECT_CALL(*document->processor, insertLayer(::testing::_, ::testing::_)).Times(0);
    EXPECT_CALL(*history, registerHistoryWithActionName(::testing::_)).Times(0);
    applyWhileLeaving();
    settle();
    EXPECT_EQ(state().currentMode(), RVModeHand) << "the transition went on";
}

TEST_F(RVPreviewCloneApplyTest, ApplyAddsANamedLayerAboveTheActiveOneAsOneStep)
{
    auto below = std::make_shared<::testing::NiceMock<rvtest::MockLayer>>();
    auto active = std::make_shared<::testing::NiceMock<rvtest::MockLayer>>();
    // The active layer sits at index 1, so the new layer is expected at index 2, directly above
    // it.
    document->processor->setLayers({below, active});
    ON_CALL(*document->processor, activeLayer()).WillByDefault(::testing::Return(active));
    auto made = std::make_shared<::testing::NiceMock<rvtest::MockLayer>>();
    std::function<void(RVLayerPtr)> answer;
    ON_CALL(*clone, enoughChangesForApply()).WillByDefault(::testing::Return(true));
    // Keeps the completion instead of calling it, so the test can look at the transition while the
    // engine is still making the layer.
    EXPECT_CALL(*clone, createResultingLayerWithCompletion(::testing::_)).WillOnce(::testing::SaveArg<0>(&answer));
    {
        ::testing::InSequence inOrder;
        // The order is the rule: the entry is registered and the continuous change opened before
        // the layer goes in, and closed only after it is named and active. A step outside that
        // bracket would not be undone together with the others.
        EXPECT_CALL(*history, registerHistoryWithActionName(QStringLiteral("Clone And Stamp: Apply")));
        EXPECT_CALL(*history, beginContinuousChange());
        // Matched by address: a copy of the pointer in a matcher would keep the layer alive.
        const auto isMade = ::testing::Truly([raw = made.get()](const RVLayerPtr& layer) { return layer.get() == raw; });
        EXPECT_CALL(*document->processor, insertLayer(isMade, 2));
        EXPECT_CALL(*made, setName(QStringLiteral("Clone & Stamp")));
        EXPECT_CALL(*document->processor, setActiveLayer(isMade));
        EXPECT_CALL(*history, endContinuousChange());
    }
    // Puts an alternate history in place, so that its removal by the apply can be seen at the end.
    document->alternate = std::make_shared<::testing::NiceMock<rvtest::MockHistoryManager>>();
    applyWhileLeaving();
    settle();
    // settle() has run out the render time, so what still holds the transition is the layer that
    // has not been delivered.
    EXPECT_EQ(state().currentMode(), RVModeTransit) << "held until the layer is there";
    ASSERT_TRUE(answer);
    answer(made);
    settle();
    EXPECT_FALSE(document->alternate) << "the document's own history again";
    EXPECT_EQ(state().currentMode(), RVModeHand);
}

TEST_F(RVPreviewCloneApplyTest, AnApplyTheEngineCannotMakeStillEndsTheHold)
{
    std::function<void(RVLayerPtr)> answer;
    ON_CALL(*clone, enoughChangesForApply()).WillByDefault(::testing::Return(true));
    EXPECT_CALL(*clone, createResultingLayerWithCompletion(::testing::_)).WillOnce(::testing::SaveArg<0>(&answer));
    EXPECT_CALL(*document->processor, insertLayer(::testing::_, ::testing::_)).Times(0);
    applyWhileLeaving();
    // Checked without advancing the clock: the engine is asked for the layer while the transition
    // is starting, not on a later turn.
    ASSERT_TRUE(answer);
    // Null is the engine's failed answer. Nothing may be inserted, but the hold must still go, or
    // the window could never leave clone and stamp.
    answer(nullptr);
    settle();
    EXPECT_EQ(state().currentMode(), RVModeHand);
}

// A right click inside the picture opens the brush menu in the painting modes only.
TEST_F(RVPreviewViewControllerTest, ARightClickInsideThePictureOpensTheBrushMenuWhenPainting)
{
    // One event serves all cases. Its position stays the same, and the flag passed beside it is
    // what says whether the click hit the picture.
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    const struct {
        uint64_t mode;
        bool inside;
        bool menu;
    } cases[] = {{RVModeHand, true, false}, {RVModeBrush, true, true}, {RVModeBrush, false, false}, {RVModeClone, true, true}};
    // The brush appears twice with only the flag changed, so that pair isolates the inside rule.
    // Hand inside the picture isolates the rule about the mode.
    for (const auto& c : cases) {
        if (c.mode != RVModeHand)
            enter(c.mode);
        // Cleared after entering, because entering a mode may leave marks of its own, and the
        // comparison below is against the complete list.
        document->reactions.clear();
        controller->imageViewDidReceiveRightClick(controller->imageView(), &click, c.inside);
        EXPECT_EQ(document->reactions, c.menu ? std::vector<std::int64_t>{174} : std::vector<std::int64_t>{})
            << "mode " << c.mode << (c.inside ? " inside" : " outside");
        if (c.mode != RVModeHand) {
            transit(RVModeHand);
            settle();
        }
    }
}

// In clone and stamp the space bar lends the hand while it is held, also after a click elsewhere
// in the window took the keys: the canvas takes them back when the pointer comes over it.
TEST_F(RVPreviewViewControllerTest, TheSpaceBarLendsTheHandInCloneAndStamp)
{
    enter(RVModeClone);
    RVImageView* canvas = controller->imageView();
    QWidget* window = controller->view()->window();
    // Qt reports an application focus widget only for an active window, so without this the focus
    // checks would have nothing to compare.
    QApplication::setActiveWindow(window);
    QPushButton elsewhere(controller->view());
    elsewhere.show();
    elsewhere.setFocus();
    // Makes sure the keys really are elsewhere before the pointer arrives. If the canvas already
    // had them, the test would pass without it taking them back.
    ASSERT_EQ(QApplication::focusWidget(), &elsewhere);
    const QPoint inside = canvas->rect().center();
    // The cursor is moved as well as the event sent, so the real pointer position and the event
    // agree.
    QCursor::setPos(canvas->mapToGlobal(inside));
    QEnterEvent enterCanvas(inside, inside, canvas->mapToGlobal(inside));
    QApplication::sendEvent(canvas, &enterCanvas);
    // Keys go where the focus is, as Qt delivers them.
    auto press = [](QEvent::Type type) {
        // The target is looked up at each press. Had the canvas not taken the focus, the button
        // would get the space bar and hand mode would stay off.
        QKeyEvent key(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QApplication::sendEvent(QApplication::focusWidget(), &key);
    };
    press(QEvent::KeyPress);
    EXPECT_TRUE(state().cloneAndStampSettings().isHandMode());
    press(QEvent::KeyRelease);
    EXPECT_FALSE(state().cloneAndStampSettings().isHandMode());

    // A field being typed into keeps the keys.
    QLineEdit field(controller->view());
    field.show();
    field.setFocus();
    // The same enter event as before, but now the focus is in a text field. Taking it would send
    // the user's typing to the canvas.
    QApplication::sendEvent(canvas, &enterCanvas);
    EXPECT_EQ(QApplication::focusWidget(), &field);
}

namespace {

// A tool of a mode no editor tool uses: it notes each step it is given and keeps the entry held.
constexpr uint64_t kRecordedMode = 4242;

struct RecordedTool : RVCanvasTool {
    // Static because the canvas creates the tool itself and the test has no handle on it. Each
    // entry carries the object's address, which gives the test access to the instance. The list
    // outlives a test, so it has to be cleared before use.
    static inline std::vector<std::pair<const RecordedTool*, QString>> steps;
    static inline bool refuse = false;
    // Keeping a copy of the hold is what keeps the entry in transit until the test releases it.
    Hold enterHold;
    bool refusesEntry(RVCanvasToolContext&) override { note("refusesEntry"); return refuse; }
    void willLeave(RVCanvasToolContext&) override { note("willLeave"); }
    // Releases at once, so only the entry is held and the way back to hand runs through unaided.
    void leave(RVCanvasToolContext&, const Hold& hold) override { note("leave"); hold->release(); }
    void enter(RVCanvasToolContext&, const Hold& hold) override { note("enter"); enterHold = hold; }
    void didEnter(RVCanvasToolContext&) override { note("didEnter"); }
    void didEnd(RVCanvasToolContext&) override { note("didEnd"); }
    static RVViewController* makeOptionBar(QObject* parent) { return new RVViewController(parent); }
    void note(const char* step) const { steps.emplace_back(this, QString::fromLatin1(step)); }
};

std::vector<QString> namesOf(const std::vector<std::pair<const RecordedTool*, QString>>& steps)
{
    std::vector<QString> names;
    for (const auto& step : steps)
        names.push_back(step.second);
    return names;
}

} // namespace

TEST_F(RVPreviewViewControllerTest, ARegisteredToolTakesTheStepsOfItsModeAndServesItsBar)
{
    // The controller was built in SetUp, before this registration, so the canvas has to look up
    // the tool when the mode is entered and not when it is constructed.
    RVCanvasToolRegistry::add<RecordedTool>({kRecordedMode});
    RecordedTool::steps.clear();
    RecordedTool::refuse = true;
    // Calls the state directly because transit() asserts that the transition starts, and here the
    // entry is meant to be refused.
    state().transitStartWithRelease(kRecordedMode);
    settle();
    EXPECT_EQ(state().currentMode(), RVModeHand) << "a refused entry is called off";
    // After a refusal no other step may follow. In particular there is no leave, since the tool
    // was never entered.
    EXPECT_EQ(namesOf(RecordedTool::steps), std::vector<QString>{"refusesEntry"});

    RecordedTool::refuse = false;
    // The second round shows that a tool can be entered again after leaving, with the same steps
    // in the same order.
    for (int round = 0; round < 2; ++round) {
        RecordedTool::steps.clear();
        transit(kRecordedMode);
        settle();
        EXPECT_EQ(state().currentMode(), RVModeTransit) << "the tool holds its entry";
        ASSERT_FALSE(RecordedTool::steps.empty());
        // The last step noted so far is the entry, so its address is the tool now holding the
        // transition. note() is const and records a const pointer, hence the cast before the hold
        // can be taken out.
        auto* tool = const_cast<RecordedTool*>(RecordedTool::steps.back().first);
        // Empties the tool's hold before releasing it, so no old hold is carried into the next
        // round.
        std::exchange(tool->enterHold, nullptr)->release();
        settle();
        EXPECT_EQ(state().currentMode(), kRecordedMode);
        transit(RVModeHand);
        settle();
        EXPECT_EQ(state().currentMode(), RVModeHand);
        // didEnd closes the entry transition, which is why it precedes willLeave. When the later
        // transition to hand ends, the tool that was left gets no second didEnd.
        EXPECT_EQ(namesOf(RecordedTool::steps),
                  (std::vector<QString>{"refusesEntry", "enter", "didEnter", "didEnd", "willLeave", "leave"}));
        for (const auto& step : RecordedTool::steps)
            EXPECT_EQ(step.first, tool) << "one object of the tool per canvas, kept from one entry to the next";
    }

    // The factory returns a bare pointer, so the test takes ownership here. The bar must already
    // be bound to the document it was asked for.
    std::unique_ptr<RVViewController> bar(RVOptionControllersFactory().optionControllerForMode(kRecordedMode, document));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->mainModel(), document);
}

TEST_F(RVPreviewViewControllerTest, AMaskToolWhoseEditedLayerGoesGivesWayToTheHand)
{
    // SetUp installed one layer, and it has to be the active one here; a null layer would make the
    // later loss of the edited layer no change at all.
    const RVLayerPtr layer = document->processor->activeLayer();
    ASSERT_NE(layer, nullptr);
    struct Case { uint64_t mode; bool givesWay; };
    // Crop and vignette get the same loss of the edited layer as the mask tools but must stay, so
    // the rule depends on the tool and not on the notification alone.
    for (const Case c : {Case{RVModeBrush, true}, Case{RVModeGradient, true}, Case{RVModeRadial, true},
                         Case{RVModeCrop, false}, Case{RVModeVingette, false}}) {
        SCOPED_TRACE(c.mode);
        // Set before entering, so the mask tools find a layer to work on and do not return to hand
        // for lack of one.
        document->processor->setEditedLayer(layer);
        enter(c.mode);
        document->processor->setEditedLayer(nullptr);
        // Posted by hand with the controller's current working processor as sender, since that is
        // the one it observes.
        RVNotificationCenter::defaultCenter().post(kRVImageProcessorEditedLayerDidChange, controller->workingProcessor().get());
        settle();
        EXPECT_EQ(state().currentMode(), c.givesWay ? uint64_t(RVModeHand) : c.mode);
        // Only the modes that stayed need to be left. The next round then enters from hand in
        // either case.
        if (state().currentMode() != RVModeHand) {
            transit(RVModeHand);
            settle();
        }
    }
}
