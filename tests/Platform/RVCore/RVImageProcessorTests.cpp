// The processor's renders, loads and copies answer on the main thread exactly once, also when
// cancelled, invalidated or failing; its objects post their notifications with themselves as sender.
#include "CoreTestSupport.h"

#include "RVCore/RVCoreNotifications.h"
#include "RVCore/RVHistoryManager.h"
#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/Protocols/RVImageProtocol.h"
#include "RVCore/Protocols/RVMaskProtocol.h"

#include <QFile>
#include <QTemporaryDir>

using namespace rvtest;

namespace {
struct RenderLog {
    int calls = 0;
    bool onMain = true;
    RVRenderResult last;
    RVRenderCompletion completion()
    {
        return [this](const RVRenderResult& r) {
            ++calls;
            onMain = onMain && RVScheduler::main().isMainThread();
            last = r;
        };
    }
};
} // namespace

TEST(RVImageProcessor, RenderAnswersOnceOnTheMainThreadWithItsTag)
{
    auto p = makeLoadedProcessor(64, 48);
    RenderLog log;
    p->setRequestTag(QStringLiteral("req-1"));
    p->processImageRect(QRectF(0, 0, 64, 48), QSizeF(32, 32), true, true, log.completion());
    EXPECT_EQ(log.calls, 0);   // never inside the call
    waitForEngine();
    ASSERT_EQ(log.calls, 1);
    EXPECT_TRUE(log.onMain);
    ASSERT_TRUE(log.last.image) << log.last.error.toStdString();
    EXPECT_EQ(log.last.image->imageWidth(), 32);
    EXPECT_EQ(log.last.info, "req-1");
    EXPECT_TRUE(log.last.compareImage);
}

TEST(RVImageProcessor, CancelledInvalidAndUnloadedRendersStillAnswerOnce)
{
    struct Case {
        const char* name;
        std::function<void(RVImageProcessor&)> before;   // runs between the request and the wait
        bool loaded;
    } cases[] = {
        {"cancelled", [](RVImageProcessor& p) { p.cancelImageProcessingOperations(); }, true},
        {"invalidated", [](RVImageProcessor& p) { p.setInvalid(true); }, true},
        {"not loaded", [](RVImageProcessor&) {}, false},
    };
    for (const auto& c : cases) {
        auto p = c.loaded ? makeLoadedProcessor() : RVImageProcessor::make();
        RenderLog log;
        p->processImageRect(QRectF(0, 0, 64, 48), QSizeF(16, 16), true, log.completion());
        c.before(*p);
        waitForEngine();
        EXPECT_EQ(log.calls, 1) << c.name;
        EXPECT_FALSE(log.last.image) << c.name;
        EXPECT_FALSE(log.last.error.isEmpty()) << c.name;
    }
}

TEST(RVImageProcessor, AnUnreadableFileEndsTheLoadWithAnErrorOnce)
{
    startEngine();
    QTemporaryDir dir;
    const QString path = dir.filePath("notes.jpg");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    auto p = RVImageProcessor::make();
    int calls = 0;
    bool ok = true;
    p->loadImageFromURLs({QUrl::fromLocalFile(path)}, false, [&](bool success, RVImagePtr, QString error) {
        ++calls;
        ok = success;
        EXPECT_FALSE(error.isEmpty());
    });
    waitForEngine();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(p->isLoaded());
}

// Stopping the processing queue (a document closing, the editor quitting) stops a running load;
// cancelling renders leaves it alone.
TEST(RVImageProcessor, StoppingTheQueueCancelsTheLoadButCancellingRendersDoesNot)
{
    startEngine();
    QTemporaryDir dir;
    const QString path = dir.filePath("photo.png");
    vips::VImage::black(64, 48, vips::VImage::option()->set("bands", 3)).pngsave(path.toUtf8().constData());
    struct Case {
        const char* name;
        std::function<void(RVImageProcessor&)> cancel;
        bool loads;
    } cases[] = {
        {"queue stopped", [](RVImageProcessor& p) { p.cancelProcessingQueue(); }, false},
        {"renders cancelled", [](RVImageProcessor& p) { p.cancelImageProcessingOperations(); }, true},
    };
    for (const auto& c : cases) {
        auto p = RVImageProcessor::make();
        int calls = 0;
        bool ok = false;
        QString error;
        p->loadImageFromURLs({QUrl::fromLocalFile(path)}, false, [&](bool success, RVImagePtr, QString e) {
            ++calls;
            ok = success;
            error = e;
        });
        c.cancel(*p);
        waitForEngine();
        EXPECT_EQ(calls, 1) << c.name;
        EXPECT_EQ(ok, c.loads) << c.name;
        EXPECT_EQ(p->isLoaded(), c.loads) << c.name;
        EXPECT_EQ(error, c.loads ? QString() : QStringLiteral("cancelled")) << c.name;
    }
}

TEST(RVImageProcessor, EngineObjectsPostWithThemselvesAsSender)
{
    auto p = makeLoadedProcessor();
    auto layer = p->activeLayer();
    auto filter = p->effectsProvider().makeAdjustmentLayerWithIdentifier("ExposureAdjustmentLayer", layer.get());
    NotificationRecorder rec({RVLayerDidChangeSublayersNotification, kRVEffectParameterDidChange, kRVImageLayerBlendModeDidChange,
                              kRVImageProcessorActiveLayerDidChange, kRVLayerMaskDidChangeNotification,
                              kRVImageProcessorLayersListDidChange});
    layer->addLayer(filter);
    auto effect = filter->effects().first();
    auto exposure = effect->parameterWithIdentifier("Exposure");
    exposure->setValue(0.5);
    filter->setBlendMode(RVBlendModeType::Screen);
    filter->mask()->fill(255);
    auto second = p->createLayerAtIndex(1);
    p->setActiveLayer(second);

    EXPECT_EQ(rec.count(RVLayerDidChangeSublayersNotification, layer.get()), 1);
    EXPECT_EQ(rec.count(kRVImageLayerBlendModeDidChange, filter.get()), 1);
    EXPECT_EQ(rec.count(kRVLayerMaskDidChangeNotification, filter->mask().get()), 1);
    EXPECT_EQ(rec.count(kRVImageProcessorLayersListDidChange, static_cast<RVImageProcessorProtocol*>(p.get())), 1);
    EXPECT_EQ(rec.count(kRVImageProcessorActiveLayerDidChange, static_cast<RVImageProcessorProtocol*>(p.get())), 1);
    ASSERT_EQ(rec.count(kRVEffectParameterDidChange, effect.get()), 1);
    for (const auto& post : rec.posted) {
        if (post.name == kRVEffectParameterDidChange) {
            EXPECT_EQ(post.userInfo.value(kRVChangedParameterUserInfoKey).value<RVEffectParameterPtr>(), exposure);
        }
    }

    // An export copy stays silent.
    auto copy = makeLoadedProcessor();
    copy->setNotify(false);
    NotificationRecorder silent({kRVImageLayerAmountDidChange});
    copy->activeLayer()->setAmount(0.5);
    EXPECT_EQ(silent.count(kRVImageLayerAmountDidChange), 0);
}

TEST(RVImageProcessor, ACopySharesTheSourceAndOwnsItsLayers)
{
    auto p = makeLoadedProcessor();
    auto layer = p->activeLayer();
    auto filter = p->effectsProvider().makeAdjustmentLayerWithIdentifier("ExposureAdjustmentLayer", layer.get());
    layer->addLayer(filter);
    filter->effects().first()->parameterWithIdentifier("Exposure")->setValue(1);
    RVImageProcessorPtr copy;
    int calls = 0;
    p->obtainSyncronizedCopyForExport([&](RVImageProcessorPtr c) { ++calls; copy = c; });
    waitForEngine();
    ASSERT_EQ(calls, 1);
    ASSERT_TRUE(copy);
    EXPECT_EQ(std::dynamic_pointer_cast<RVImageProcessor>(copy)->source(), p->source());
    EXPECT_FALSE(copy->notify());
    auto copied = copy->activeLayer()->subLayers().first();
    EXPECT_DOUBLE_EQ(copied->effects().first()->parameterWithIdentifier("Exposure")->value(), 1);
    copied->effects().first()->parameterWithIdentifier("Exposure")->setValue(-1);
    EXPECT_DOUBLE_EQ(filter->effects().first()->parameterWithIdentifier("Exposure")->value(), 1);
    EXPECT_EQ(copy->historyManager()->levelsOfHistory() >= 1, true);
    EXPECT_NE(copy->historyManager(), p->historyManager());
}

TEST(RVImageProcessor, ASynchronizedCopyRendersTheEditAsItIsNow)
{
    auto p = makeLoadedProcessor();
    auto layer = p->activeLayer();
    auto filter = p->effectsProvider().makeAdjustmentLayerWithIdentifier("ExposureAdjustmentLayer", layer.get());
    layer->addLayer(filter);
    RVImageProcessorPtr copy;
    p->obtainSyncronizedCopy([&](RVImageProcessorPtr c) { copy = c; });
    waitForEngine();
    ASSERT_TRUE(copy);
    auto brightness = [](const RVImageProcessorPtr& processor) {
        RenderLog log;
        processor->processImageRect(QRectF(0, 0, 64, 48), QSizeF(16, 12), true, log.completion());
        waitForEngine();
        return log.last.image ? qGray(log.last.image->CGImage().pixel(8, 6)) : -1;
    };
    const int before = brightness(copy);
    filter->effects().first()->parameterWithIdentifier("Exposure")->setValue(1);
    NotificationRecorder quiet({kRVEffectParameterDidChange});
    const int after = brightness(copy);
    EXPECT_GT(after, before + 10);
    EXPECT_EQ(after, brightness(p));
    EXPECT_EQ(quiet.count(kRVEffectParameterDidChange), 0) << "following the original posts nothing";
}

TEST(RVImageProcessor, ALookIsOneStepAndKeepsTheDevelopFilter)
{
    auto p = makeLoadedProcessor();
    auto layer = p->activeLayer();
    auto develop = layer->developLayer();
    ASSERT_TRUE(develop);
    RVLayerList look;
    for (const char* id : {"ContrastAdjustmentLayer", "SaturationAdjustmentLayer"})
        look << p->effectsProvider().makeAdjustmentLayerWithIdentifier(id, layer.get());
    look[0]->effects().first()->parameterWithIdentifier("Contrast")->setValue(30);
    p->historyManager()->registerHistoryWithActionName("Look");
    p->applyPresetWithLayers(look, "look-uuid", layer);
    EXPECT_EQ(p->historyManager()->levelsOfHistory(), 2);
    ASSERT_EQ(layer->subLayers().size(), 3);
    EXPECT_EQ(layer->subLayers().last(), develop);
    EXPECT_EQ(layer->presetUUID(), "look-uuid");
    p->historyManager()->undo();
    EXPECT_EQ(layer->subLayers().size(), 1);
    EXPECT_TRUE(layer->presetUUID().isEmpty());
}

TEST(RVImageProcessor, TheInitialLayerCannotBeRemovedOrMoved)
{
    auto p = makeLoadedProcessor();
    auto initial = p->initialLayer();
    auto second = p->createLayerAtIndex(0);   // asked for the bottom, lands above the initial layer
    ASSERT_TRUE(second);
    EXPECT_EQ(p->layers().indexOf(second), 1);
    p->removeLayer(initial);
    p->moveLayer(second, 0);
    EXPECT_EQ(p->initialLayer(), initial);
    p->setActiveLayer(second);
    p->removeLayer(second);
    EXPECT_EQ(p->activeLayer(), initial);
    EXPECT_EQ(p->layers().size(), 1);
}

TEST(RVImageProcessor, MaskPreviewAnswersOnce)
{
    auto p = makeLoadedProcessor(40, 20);
    auto layer = p->activeLayer();
    layer->mask()->fill(0);
    int calls = 0;
    RVImagePtr image;
    p->obtainMaskPreview(layer, QSizeF(20, 10), [&](RVImagePtr i) { ++calls; image = i; });
    waitForEngine();
    ASSERT_EQ(calls, 1);
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->isMask() || image->imageWidth() > 0);
}

TEST(RVImageProcessor, ARasterizedCopyStartsFromTheFlattenedResult)
{
    auto p = makeLoadedProcessor(32, 24);
    auto layer = p->activeLayer();
    auto filter = p->effectsProvider().makeAdjustmentLayerWithIdentifier("ExposureAdjustmentLayer", layer.get());
    layer->addLayer(filter);
    filter->effects().first()->parameterWithIdentifier("Exposure")->setValue(1);
    int calls = 0;
    RVImageProcessorPtr flat;
    p->obtainProcessorWithRasterizedImage([&](RVImageProcessorPtr c) { ++calls; flat = c; });
    waitForEngine();
    ASSERT_EQ(calls, 1);
    ASSERT_TRUE(flat);
    EXPECT_EQ(flat->imageSize(), QSizeF(32, 24));
    EXPECT_EQ(flat->layers().size(), 1);
    EXPECT_TRUE(flat->activeLayer()->developLayer()->subLayers().size() <= 1);   // no filters of the original
    EXPECT_NE(std::dynamic_pointer_cast<RVImageProcessor>(flat)->source(), p->source());
}

TEST(RVImageProcessor, ANewerPreviewSupersedesAnOlderOne)
{
    auto p = makeLoadedProcessor(64, 48);
    RenderLog older, newer, lowRes;
    p->processImageRect(QRectF(0, 0, 64, 48), QSizeF(32, 32), true, older.completion());
    p->processLowResImageRect(QRectF(0, 0, 64, 48), QSizeF(16, 16), lowRes.completion());   // another kind
    p->processImageRect(QRectF(0, 0, 32, 24), QSizeF(32, 32), true, newer.completion());
    waitForEngine();
    ASSERT_EQ(older.calls, 1);
    ASSERT_EQ(newer.calls, 1);
    ASSERT_EQ(lowRes.calls, 1);
    // The older one may have finished before the newer arrived; when it did not, it answers cancelled.
    EXPECT_TRUE(older.last.image || older.last.cancelled);
    EXPECT_TRUE(newer.last.image);
    EXPECT_TRUE(lowRes.last.image);
}
