// Re-rendering against the scripted engine on the test clock: pass order, stale answers, timers.
#include "Controllers/RVPreviewViewController/RVPreviewRenderer.h"

#include "CoreTestSupport.h"
#include "PreviewTestProcessor.h"
#include "RVCore/Protocols/RVImageProtocol.h"
#include "RVCore/RVCoreNotifications.h"

#include "RVFoundation/RVScheduler.h"

#include <gtest/gtest.h>

namespace {

using rvtest::ScriptedAnswer;
using rvtest::ScriptedImageProcessor;

// Stands in for the canvas: it hands the renderer the geometry it asks for and records what comes
// back, so a test can change the geometry between a request and its answer. By default a 4000 x
// 2000 region is seen at 800 x 400; both are 2:1, so a full render comes out at exactly the
// visible size.
struct FakeTarget : RVPreviewRenderTarget {
    QRectF region{0, 0, 4000, 2000};
    QSizeF size{800, 400};
    double sizeScale = 1.0;
    std::vector<QSizeF> previews;
    std::vector<double> croppedLowResTimes;
    int notCropped = 0;
    QRectF croppedImageRegion() const override { return region; }
    QSizeF croppedImageSize() const override { return size; }
    double croppedImageLayerSizeScale() const override { return sizeScale; }
    void setPreviewImage(const RVImagePtr& image, const QRectF&) override { previews.push_back(image->size()); }
    std::vector<QRectF> draggedRegions;
    bool dragging = false;
    // Drag renders go to a list of their own, which tells them from full passes. The region kept
    // is the one passed with the image, not the canvas's present one.
    void setPreviewImageOfRegion(const RVImagePtr&, const QRectF& r) override { draggedRegions.push_back(r); }
    bool isDraggingImage() const override { return dragging; }
    void setProcessedCroppedLowRes(const RVImagePtr&) override { croppedLowResTimes.push_back(RVScheduler::main().now()); }
    void setProcessedNotCroppedLowResImage(const RVImagePtr&) override { ++notCropped; }
};

std::shared_ptr<ScriptedImageProcessor> makeProcessor() { return rvtest::makePreviewProcessor(); }

const QVariantMap kParameterChange{{"kRVChangeTypeStateInfoKey", "kRVParameterStateInfoType"}};

// What the engine tells the preview of a mask change: the state notice a real processor posts
// when a layer's mask is inverted (none at all leaves the canvas as it was).
QVariantMap engineNoticeOfAMaskChange()
{
    auto p = rvtest::makeLoadedProcessor();
    // The recorder has to exist before the mask is inverted, or the notice would be posted with
    // nobody listening.
    rvtest::NotificationRecorder rec({kRVImageProcessorStateDidChange});
    p->activeLayer()->mask()->invert();
    // The cast compares the address of the protocol part of the object, which can differ from that
    // of the whole object when a class has several bases. The first notice sent by this processor
    // wins.
    for (const rvtest::Posted& post : rec.posted)
        if (post.sender == static_cast<const RVImageProcessorProtocol*>(p.get()))
            return post.userInfo;
    // An empty map stands for no notice; MaskChangesRenderByModeAndStroke asserts against it
    // before it runs its cases.
    return {};
}

class RVPreviewRendererTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The main scheduler is shared by the tests, so it goes on the manual clock before the
        // renderer gets a processor. From then on timers move when a test advances the clock.
        RVScheduler::main().setManualClock(true);
        processor = makeProcessor();
        renderer.setWorkingProcessor(processor);
    }
    void TearDown() override
    {
        // Work still queued is run out while the renderer and target are alive and the clock is
        // still manual. Left in the shared scheduler, it could fire during the next test or after
        // the fixture is gone.
        RVScheduler::main().runUntilIdle();
        RVScheduler::main().setManualClock(false);
    }
    // Declared before the renderer, which is built with its address, and so destroyed after it.
    FakeTarget target;
    RVPreviewRenderer renderer{&target};
    std::shared_ptr<ScriptedImageProcessor> processor;
};

TEST(RVPreviewRequest, SizesAreClampedToTheRegionAndBoundedForLowResolution)
{
    FakeTarget target;
    RVPreviewRenderer renderer(&target);
    // The region's fractions are cut off: 10.7, 20.2, 300.9 x 150.5 becomes 10, 20, 300 x 150. The
    // asked 600 x 300 exceeds those pixels, so the request shrinks to 300 x 150 and carries the
    // lost factor, 600 / 300 = 2, as its size scale.
    target.region = QRectF(10.7, 20.2, 300.9, 150.5);
    target.size = QSizeF(600, 300);
    auto full = renderer.obtainPreviewRequestParametersForScale(1);
    EXPECT_EQ(full.roi, QRectF(10, 20, 300, 150));
    EXPECT_EQ(full.size, QSizeF(300, 150));
    EXPECT_EQ(full.sizeScale, QPointF(2, 2));

    // An empty size stays empty. Small sizes are raised and large ones reduced with their
    // proportions kept: 100 x 50 grows four times, 3400 x 1000 is halved, and 800 x 600 passes as
    // it is.
    EXPECT_EQ(RVProperLowResSize(QSizeF()), QSizeF());
    EXPECT_EQ(RVProperLowResSize(QSizeF(100, 50)), QSizeF(400, 200));
    EXPECT_EQ(RVProperLowResSize(QSizeF(3400, 1000)), QSizeF(1700, 500));
    EXPECT_EQ(RVProperLowResSize(QSizeF(800, 600)), QSizeF(800, 600));
}

TEST_F(RVPreviewRendererTest, AChangeShowsLowResolutionThenTheFullPass)
{
    // The low-resolution image arrives inside this call, before the clock moves; the full pass
    // waits on a timer that has run out by 0.2 s.
    renderer.updateImagesWithInfo(kParameterChange);
    ASSERT_EQ(target.previews.size(), 1u);
    EXPECT_EQ(target.previews[0], QSizeF(680, 340));   // 0.85 of the visible size
    EXPECT_TRUE(renderer.lowResPreview());
    RVScheduler::main().advance(0.2);
    ASSERT_EQ(target.previews.size(), 2u);
    EXPECT_EQ(target.previews[1], QSizeF(800, 400));
    EXPECT_FALSE(renderer.lowResPreview());
}

TEST_F(RVPreviewRendererTest, ALowResolutionAnswerAfterTheFullPassStartedIsNotShown)
{
    renderer.updateLowResPreview();               // the copy answers at once, the render is kept
    auto lowRes = std::dynamic_pointer_cast<ScriptedImageProcessor>(renderer.lowResPreviewProcessor());
    ASSERT_TRUE(lowRes);
    // The copy made by the first call is now told to hold its answer. The second low-resolution
    // request therefore stays open while the full pass, on the working processor, is asked and
    // answered; answering it afterwards must not put the coarser image over the sharp one.
    lowRes->setAnswer(ScriptedAnswer::Later);
    renderer.updateLowResPreview();
    renderer.updatePreview();
    EXPECT_EQ(target.previews.size(), 2u);       // first low-res and the full one
    lowRes->answerPending();
    ASSERT_EQ(target.previews.size(), 2u);
    EXPECT_EQ(target.previews.back(), QSizeF(800, 400));
}

TEST_F(RVPreviewRendererTest, AnswersForAnOldRegionOrSizeAreDropped)
{
    struct Case { const char* name; QRectF region; QSizeF size; bool shown; };
    // The visible size is compared with a tolerance: 800.0005 is 0.0005 off and still counts as
    // the same, 800.01 is 0.01 off and makes the answer stale.
    const Case cases[] = {
        {"unchanged", QRectF(0, 0, 4000, 2000), QSizeF(800, 400), true},
        {"within 0.001", QRectF(0, 0, 4000, 2000), QSizeF(800.0005, 400), true},
        {"panned", QRectF(100, 0, 4000, 2000), QSizeF(800, 400), false},
        {"resized", QRectF(0, 0, 4000, 2000), QSizeF(800.01, 400), false},
    };
    for (const Case& c : cases) {
        // Assigning over the target resets its records and geometry but keeps its address, which
        // the renderer holds.
        target = FakeTarget{};
        processor->setAnswer(ScriptedAnswer::Later);
        renderer.updatePreview();
        // The geometry changes after the request and before its answer, the moment at which an
        // answer can go stale.
        target.region = c.region;
        target.size = c.size;
        processor->answerPending();
        EXPECT_EQ(target.previews.size(), c.shown ? 1u : 0u) << c.name;
    }
}

TEST_F(RVPreviewRendererTest, ADragRendersOneRegionAtATimeAndShowsEachWhereItWasAsked)
{
    auto& clock = RVScheduler::main();
    target.dragging = true;
    processor->setAnswer(ScriptedAnswer::Later);
    // With nothing running, the first drag request starts its render at once, for the region as it
    // is now.
    renderer.updateDraggedPreview();
    const QRectF first = target.region;
    // The hand moves on twice while the engine works: one more render, of the region then, a
    // render's interval after the first began.
    target.region = QRectF(100, 0, 4000, 2000);
    renderer.updateDraggedPreview();
    target.region = QRectF(200, 0, 4000, 2000);
    renderer.updateDraggedPreview();
    // The two later requests have not reached the engine; they are folded into one that waits for
    // the running render.
    EXPECT_EQ(processor->pendingCount(), 1);
    clock.advance(0.04);
    processor->answerPending();
    ASSERT_EQ(target.draggedRegions, std::vector<QRectF>{first}) << "shown where it was asked, though the hand moved on";
    EXPECT_TRUE(target.previews.empty());
    // The answer came after 0.04 s, sooner than the interval, so the waiting request is not
    // started yet.
    EXPECT_EQ(processor->pendingCount(), 0);
    // The interval counts from the start of the first render: 0.04 + (interval - 0.06) leaves 0.02
    // s to go, and the next 0.04 s passes the end by 0.02 s. The render then takes the newest
    // region, at x = 200, and the one at x = 100 is never drawn.
    clock.advance(RVPreviewRenderer::kDraggedRenderInterval - 0.06);   // 0.02 s before the interval ends
    EXPECT_EQ(processor->pendingCount(), 0);
    clock.advance(0.04);
    ASSERT_EQ(processor->pendingCount(), 1);
    processor->answerPending();
    EXPECT_EQ(target.draggedRegions.back(), QRectF(200, 0, 4000, 2000));

    // Released while a render runs: it is still shown, and no other follows it.
    target.draggedRegions.clear();
    // A whole interval passes first, so the next request starts at once, at x = 200, and the one
    // at x = 300 has to wait behind it.
    clock.advance(RVPreviewRenderer::kDraggedRenderInterval);
    renderer.updateDraggedPreview();
    target.region = QRectF(300, 0, 4000, 2000);
    renderer.updateDraggedPreview();
    target.dragging = false;
    processor->answerPending();
    // Gives the waiting request time to start, had the release not dropped it.
    clock.advance(1);
    EXPECT_EQ(target.draggedRegions, std::vector<QRectF>{QRectF(200, 0, 4000, 2000)});
    EXPECT_EQ(processor->pendingCount(), 0);

    // A failed answer lets the next drag render start.
    target.dragging = true;
    // If a failure left the renderer believing that a render was still running, the request after
    // it would wait for ever and the pending count would stay 0.
    processor->setAnswer(ScriptedAnswer::Failure);
    renderer.updateDraggedPreview();
    clock.advance(RVPreviewRenderer::kDraggedRenderInterval);
    processor->setAnswer(ScriptedAnswer::Later);
    renderer.updateDraggedPreview();
    EXPECT_EQ(processor->pendingCount(), 1);
}

TEST_F(RVPreviewRendererTest, AnAnswerFittedInsideTheAskedSizeIsShown)
{
    // The visible size is a pixel wider than the region's proportions; the engine keeps them.
    target.size = QSizeF(801, 400);
    // The 2:1 region fits into 801 x 400 as 800 x 400, a whole pixel narrower than asked.
    // Staleness therefore has to be judged by the size that was asked for, not by that of the
    // returned image, or this canvas would stay blank.
    renderer.updatePreview();
    ASSERT_EQ(target.previews.size(), 1u);
    EXPECT_EQ(target.previews[0], QSizeF(800, 400));
}

TEST_F(RVPreviewRendererTest, TwoEditsApartGiveOneBackgroundRenderAfterTheSecond)
{
    renderer.updateImagesWithInfo(kParameterChange);
    // The second edit restarts the wait of about 0.5 s. It falls at 0.3 s, so nothing has come at
    // 0.79 s and the render is there at 0.81 s; counted from the first edit it would have been due
    // at 0.5 s.
    RVScheduler::main().advance(0.3);
    renderer.updateImagesWithInfo(kParameterChange);
    RVScheduler::main().advance(0.49);
    EXPECT_TRUE(target.croppedLowResTimes.empty());
    RVScheduler::main().advance(0.02);
    ASSERT_EQ(target.croppedLowResTimes.size(), 1u);
    RVScheduler::main().advance(2.0);
    EXPECT_EQ(target.croppedLowResTimes.size(), 1u);
    EXPECT_EQ(target.notCropped, 1);               // 1.0 s after the second edit
    EXPECT_TRUE(renderer.croppedBackgroundValid());
}

TEST_F(RVPreviewRendererTest, LargeSizeScaleAndLayerSwitchesSkipTheLowResolutionPass)
{
    struct Case { const char* name; double sizeScale; QString type; };
    // The size scale of 1.5 itself already skips the low-resolution pass. The clock is not
    // advanced, so the single 800 x 400 image shows that the full pass ran inside the call, with
    // no 680 x 340 one before it.
    const Case cases[] = {
        {"zoomed past 1.5", 1.5, "kRVParameterStateInfoType"},
        {"layer switched", 1.0, kRVImageLayerEnableStateDidChange},
    };
    for (const Case& c : cases) {
        target = FakeTarget{};
        target.sizeScale = c.sizeScale;
        renderer.updateImagesWithInfo({{"kRVChangeTypeStateInfoKey", c.type}});
        ASSERT_EQ(target.previews.size(), 1u) << c.name;
        EXPECT_EQ(target.previews[0], QSizeF(800, 400)) << c.name;
    }
}

TEST_F(RVPreviewRendererTest, CloneAndStampFiresTheCroppedTimerButRendersNothing)
{
    renderer.setCurrentModeProvider([] { return uint64_t(3); });
    renderer.updateCroppedBackground();
    // This goes beyond the background delay of about 0.5 s, so an empty list means that mode 3
    // held the render back and not that it was still to come.
    RVScheduler::main().advance(0.6);
    EXPECT_TRUE(target.croppedLowResTimes.empty());
}

TEST_F(RVPreviewRendererTest, UnloadedOrReplacedProcessorsRenderNothing)
{
    auto unloaded = std::make_shared<ScriptedImageProcessor>();
    renderer.updatePreviewWithQualityScale(1, true, unloaded);
    EXPECT_TRUE(target.previews.empty());

    processor->setAnswer(ScriptedAnswer::Later);
    renderer.updatePreview();
    // The fixture still holds the old processor, which can therefore answer after the renderer has
    // moved to another one.
    renderer.setWorkingProcessor(makeProcessor());
    processor->answerPending();
    EXPECT_TRUE(target.previews.empty());
}

TEST_F(RVPreviewRendererTest, ReplacingACopyCancelsTheOldOnesQueueAndTheSameCopyIsKept)
{
    auto first = makeProcessor();
    auto second = makeProcessor();
    // Setting the same copy twice must not cancel its own work; the one cancel comes when the
    // second copy takes its place.
    EXPECT_CALL(*first, cancelProcessingQueue()).Times(1);
    // Holds for the body of the test: the expectation is verified and cleared at the end, before
    // the fixture is torn down.
    EXPECT_CALL(*second, cancelProcessingQueue()).Times(0);
    renderer.setLowResPreviewProcessor(first);
    renderer.setLowResPreviewProcessor(first);
    renderer.setLowResPreviewProcessor(second);
    renderer.setLowResPreviewProcessor(second);
    EXPECT_EQ(renderer.lowResPreviewProcessor(), second);
    ::testing::Mock::VerifyAndClearExpectations(second.get());
}

TEST_F(RVPreviewRendererTest, OnlyAFullRenderOfTheWholeImageIsReportedAsHiResPreview)
{
    int reported = 0;
    renderer.setHiResPreviewHandler([&](RVImagePtr) { ++reported; });
    target.region = QRectF(0, 0, 4000, 2000);
    renderer.updatePreview();
    EXPECT_EQ(reported, 1);
    // Neither a full render of a part of the image nor a low-resolution one may raise the count.
    target.region = QRectF(100, 0, 2000, 1000);
    renderer.updatePreview();
    renderer.updateLowResPreview();
    EXPECT_EQ(reported, 1);
}

TEST_F(RVPreviewRendererTest, AnAnswerForAnotherMainModelIsDropped)
{
    // The two numbers merely lend distinct addresses, since an identity here is a pointer.
    int documentA = 0, documentB = 0;
    renderer.setMainModelIdentity(&documentA);
    processor->setAnswer(ScriptedAnswer::Later);
    renderer.updatePreview();
    renderer.setMainModelIdentity(&documentB);
    processor->answerPending();
    EXPECT_TRUE(target.previews.empty());
}

TEST_F(RVPreviewRendererTest, MaskChangesRenderByModeAndStroke)
{
    // The last four fields are the expected counts once both background delays have passed.
    struct Case {
        const char* name;
        uint64_t segmentMode, currentMode;
        bool stroke, deleted;
        int previews, masks, cropped, notCropped;
    };
    // A stroke holds back the preview and the mask in mode 1 but not in mode 10, while the
    // backgrounds are rendered in both. Mode 5 redraws the mask alone, unless the mask was
    // deleted: then the preview and the cropped background follow, but not the uncropped one.
    const Case cases[] = {
        {"editing", 2, 2, false, false, 1, 1, 1, 1},
        {"while a brush stroke is drawn", 1, 1, true, false, 0, 0, 1, 1},
        {"stroke of a radial mask", 10, 10, true, false, 1, 1, 1, 1},
        {"erase", 5, 5, false, false, 0, 1, 0, 0},
        {"erase, mask deleted", 5, 5, false, true, 1, 1, 1, 0},
    };
    const QVariantMap notice = engineNoticeOfAMaskChange();
    ASSERT_FALSE(notice.isEmpty()) << "the engine tells the preview nothing of a mask change";
    for (const Case& c : cases) {
        // A fresh canvas and renderer for each case start the counts at zero and keep timers of
        // the case before from adding to them.
        FakeTarget canvas;
        RVPreviewRenderer r(&canvas);
        r.setWorkingProcessor(makeProcessor());
        int masks = 0;
        r.setMaskPreviewHandler([&] { ++masks; });
        r.setCurrentModeProvider([&] { return c.currentMode; });
        r.setCanvasStateProvider([&] { return RVPreviewRenderer::CanvasState{c.segmentMode, 0, c.stroke}; });
        QVariantMap info = notice;
        if (c.deleted)
            info.insert("kRVLayerMaskDeleted", true);
        r.updateImagesWithInfo(info);
        // Passes the delays of both backgrounds, about 0.5 s and 1.0 s.
        RVScheduler::main().advance(1.1);
        EXPECT_EQ(int(canvas.previews.size()), c.previews) << c.name;
        EXPECT_EQ(masks, c.masks) << c.name;
        EXPECT_EQ(int(canvas.croppedLowResTimes.size()), c.cropped) << c.name;
        EXPECT_EQ(canvas.notCropped, c.notCropped) << c.name;
    }
}

TEST_F(RVPreviewRendererTest, ALensCorrectionChangeClearsTheEngineCacheOnTheNextTurn)
{
    for (const char* parameter : {"Distortion", "Vignette"}) {
        const bool clears = QString::fromLatin1(parameter) != QLatin1String("Vignette");
        // The cache must not be cleared inside the call itself. This expectation is verified and
        // dropped before the next one is set, so the clearing is pinned to the scheduler's turn:
        // once for Distortion, not at all for Vignette.
        EXPECT_CALL(*processor, clearMemory()).Times(0);
        renderer.updateImagesWithInfo({{"kRVChangeTypeStateInfoKey", "kRVParameterStateInfoType"},
                                       {"kRVEffectIDUserInfoKey", "lensCorrection"},
                                       {"kRVParameterIDKey", parameter}});
        ::testing::Mock::VerifyAndClearExpectations(processor.get());
        EXPECT_CALL(*processor, clearMemory()).Times(clears ? 1 : 0);
        RVScheduler::main().runUntilIdle();
        ::testing::Mock::VerifyAndClearExpectations(processor.get());
        // Lets the background timers of this round run out before the next parameter.
        RVScheduler::main().advance(1.1);
    }
}

// The canvas goes with its window before the renderer: renders asked or answered later draw nowhere.
TEST_F(RVPreviewRendererTest, AfterTheCanvasWentRendersDrawNothing)
{
    // Shows one low-resolution image at once and leaves the full pass and the backgrounds waiting
    // on timers, so the drop is tested against pending work as well as new requests. The target
    // object itself lives on, and a stray draw would show in its records.
    renderer.updateImagesWithInfo(kParameterChange);
    renderer.dropTarget();
    renderer.updateImagesWithInfo(kParameterChange);
    RVScheduler::main().advance(2.0);
    EXPECT_EQ(target.previews.size(), 1u);
    EXPECT_TRUE(target.croppedLowResTimes.empty());
    EXPECT_EQ(target.notCropped, 0);
}

} // namespace
