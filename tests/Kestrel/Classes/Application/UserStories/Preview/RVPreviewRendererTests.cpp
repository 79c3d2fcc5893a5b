// Re-rendering against the scripted engine on the test clock: pass order, stale answers, timers.
#include "Controllers/RVPreviewViewController/RVPreviewRenderer.h"

#include "RVCoreFakes.h"
#include "RVCore/Protocols/RVImageProtocol.h"
#include "RVCore/RVCoreNotifications.h"

#include "RVFoundation/RVScheduler.h"

#include <gtest/gtest.h>

namespace {

using rvtest::ScriptedAnswer;
using rvtest::ScriptedImageProcessor;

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
    void setProcessedCroppedLowRes(const RVImagePtr&) override { croppedLowResTimes.push_back(RVScheduler::main().now()); }
    void setProcessedNotCroppedLowResImage(const RVImagePtr&) override { ++notCropped; }
};

// A loaded scripted processor whose copies are scripted too, the clamped whole-image render included.
std::shared_ptr<ScriptedImageProcessor> makeProcessor()
{
    using ::testing::_;
    auto p = std::make_shared<ScriptedImageProcessor>();
    QImage picture(400, 200, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    p->setPicture(picture);
    p->setImageSize(QSizeF(4000, 2000));
    p->loadImageFromURLs({}, false, [](bool, RVImagePtr, QString) {});
    ScriptedImageProcessor* raw = p.get();
    ON_CALL(*p, processLowResAndClampResultWithCompletionHandler(_)).WillByDefault([raw](RVRenderCompletion c) {
        raw->processLowResWithCompletionHandler(std::move(c));
    });
    ON_CALL(*p, obtainSyncronizedCopy(_)).WillByDefault([](RVProcessorCompletion c) { c(makeProcessor()); });
    return p;
}

const QVariantMap kParameterChange{{"kRVChangeTypeStateInfoKey", "kRVParameterStateInfoType"}};

class RVPreviewRendererTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RVScheduler::main().setManualClock(true);
        processor = makeProcessor();
        renderer.setWorkingProcessor(processor);
    }
    void TearDown() override
    {
        RVScheduler::main().runUntilIdle();
        RVScheduler::main().setManualClock(false);
    }
    FakeTarget target;
    RVPreviewRenderer renderer{&target};
    std::shared_ptr<ScriptedImageProcessor> processor;
};

TEST(RVPreviewRequest, SizesAreClampedToTheRegionAndBoundedForLowResolution)
{
    FakeTarget target;
    RVPreviewRenderer renderer(&target);
    target.region = QRectF(10.7, 20.2, 300.9, 150.5);
    target.size = QSizeF(600, 300);
    auto full = renderer.obtainPreviewRequestParametersForScale(1);
    EXPECT_EQ(full.roi, QRectF(10, 20, 300, 150));
    EXPECT_EQ(full.size, QSizeF(300, 150));
    EXPECT_EQ(full.sizeScale, QPointF(2, 2));

    EXPECT_EQ(RVProperLowResSize(QSizeF()), QSizeF());
    EXPECT_EQ(RVProperLowResSize(QSizeF(100, 50)), QSizeF(400, 200));
    EXPECT_EQ(RVProperLowResSize(QSizeF(3400, 1000)), QSizeF(1700, 500));
    EXPECT_EQ(RVProperLowResSize(QSizeF(800, 600)), QSizeF(800, 600));
}

TEST_F(RVPreviewRendererTest, AChangeShowsLowResolutionThenTheFullPass)
{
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
    const Case cases[] = {
        {"unchanged", QRectF(0, 0, 4000, 2000), QSizeF(800, 400), true},
        {"within 0.001", QRectF(0, 0, 4000, 2000), QSizeF(800.0005, 400), true},
        {"panned", QRectF(100, 0, 4000, 2000), QSizeF(800, 400), false},
        {"resized", QRectF(0, 0, 4000, 2000), QSizeF(800.01, 400), false},
    };
    for (const Case& c : cases) {
        target = FakeTarget{};
        processor->setAnswer(ScriptedAnswer::Later);
        renderer.updatePreview();
        target.region = c.region;
        target.size = c.size;
        processor->answerPending();
        EXPECT_EQ(target.previews.size(), c.shown ? 1u : 0u) << c.name;
    }
}

TEST_F(RVPreviewRendererTest, TwoEditsApartGiveOneBackgroundRenderAfterTheSecond)
{
    renderer.updateImagesWithInfo(kParameterChange);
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
    renderer.setWorkingProcessor(makeProcessor());
    processor->answerPending();
    EXPECT_TRUE(target.previews.empty());
}

} // namespace
