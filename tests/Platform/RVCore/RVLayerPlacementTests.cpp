// An image layer's placement: what the engine is handed, its history steps, and its trip through
// the stored layer entry (a tampered entry places nothing).
#include "CoreTestSupport.h"

#include "RVCore/RVAdjustmentLayer.h"
#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageProtocol.h"
#include "RVCore/Protocols/RVMaskProtocol.h"
#include "vesk/LayerAffine.h"

#include <QColor>

using namespace rvtest;

namespace {

struct PlacedLayerFixture {
    std::shared_ptr<RVImageProcessor> processor = makeLoadedProcessor(64, 48);
    RVLayerPtr layer;
    RVAdjustmentLayer* adjustment = nullptr;

    PlacedLayerFixture()
    {
        layer = processor->createLayerAtIndex(1);
        adjustment = dynamic_cast<RVAdjustmentLayer*>(layer.get());
        vips::VImage red = vips::VImage::black(64, 48, vips::VImage::option()->set("bands", 3)).cast(VIPS_FORMAT_FLOAT) + 0.5;
        auto content = vesk::sourceFromLinear(red, QStringLiteral("layer.tif"));
        EXPECT_TRUE(bool(content));
        if (adjustment && content)
            adjustment->rasterizeWithContent(*content.value);
    }
};

TEST(RVLayerPlacement, TheEngineGetsThePlacementCountedFromTheTop)
{
    PlacedLayerFixture f;
    ASSERT_TRUE(f.adjustment);
    EXPECT_EQ(f.adjustment->imageSize(), QSizeF(64, 48));
    EXPECT_FALSE(dynamic_cast<const vesk::PlacedContent*>(f.adjustment->engineState().content.get()));
    // Moved 10 right and 5 up, with y up: 5 rows nearer the top in the engine's terms.
    // The state is kept: the placed content lives as long as the state that holds it.
    f.adjustment->setAffineTransform(QTransform::fromTranslate(10, 5));
    vesk::LayerState state = f.adjustment->engineState();
    const auto* placed = dynamic_cast<const vesk::PlacedContent*>(state.content.get());
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->affine(), (vesk::LayerAffine{1, 0, 0, 1, 10, -5}));
    // Halved about the bottom left: the engine halves about the bottom left too.
    f.adjustment->setAffineTransform(QTransform::fromScale(0.5, 0.5));
    state = f.adjustment->engineState();
    placed = dynamic_cast<const vesk::PlacedContent*>(state.content.get());
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->affine(), (vesk::LayerAffine{0.5, 0, 0, 0.5, 0, 24}));
}

TEST(RVLayerPlacement, ATransformThatCannotBeUndoneIsRefused)
{
    PlacedLayerFixture f;
    ASSERT_TRUE(f.adjustment);
    const QTransform start = QTransform::fromScale(0.5, 0.5);
    f.adjustment->setAffineTransform(start);
    for (const QTransform& bad : {QTransform(0, 0, 0, 0, 0, 0), QTransform(1, 2, 2, 4, 0, 0), QTransform(1, 0, 0, 1, qInf(), 0)})
        f.adjustment->setAffineTransform(bad);
    EXPECT_EQ(f.adjustment->affineTransform(), start);
}

TEST(RVLayerPlacement, PlacementsAreHistoryStepsThatACancelledSessionTakesBack)
{
    PlacedLayerFixture f;
    ASSERT_TRUE(f.adjustment);
    const RVHistoryManagerPtr history = f.processor->historyManager();
    history->startTemporaryHistoryMode();
    f.adjustment->setAffineTransform(QTransform::fromTranslate(10, 5));
    f.adjustment->setAffineTransform(QTransform::fromTranslate(20, 5));
    history->cancelTemporaryHistory();
    EXPECT_TRUE(f.adjustment->affineTransform().isIdentity());

    const int64_t levels = history->levelsOfHistory();
    history->startTemporaryHistoryMode();
    f.adjustment->setAffineTransform(QTransform::fromTranslate(10, 5));
    f.adjustment->setAffineTransform(QTransform::fromTranslate(20, 5));
    history->applyTemporaryHistory();
    EXPECT_EQ(history->levelsOfHistory(), levels + 1);
    EXPECT_EQ(f.adjustment->affineTransform(), QTransform::fromTranslate(20, 5));
    history->undo();
    EXPECT_TRUE(f.adjustment->affineTransform().isIdentity());
}

TEST(RVLayerPlacement, TheStoredEntryKeepsThePlacementAndATamperedOnePlacesNothing)
{
    PlacedLayerFixture f;
    ASSERT_TRUE(f.adjustment);
    const QTransform placement(0.5, 0.2, -0.2, 0.5, 12, 7);
    f.adjustment->setAffineTransform(placement);
    const QVariantMap entry = f.adjustment->serializeWithOptions({{kRVSerializationOptionsHistoryKey, true}});
    auto copy = f.adjustment->copyLayer();
    copy->setAffineTransform(QTransform::fromTranslate(1, 1));
    copy->restore(entry);
    EXPECT_EQ(copy->affineTransform(), placement);

    const QVariantList tampered[] = {
        {0, 0, 0, 0, 0, 0}, {1, 0, 0, 1, 5}, {"a", 0, 0, 1, 0, 0}, {1, 0, 0, 1, qInf(), 0}, {1e308, 1e308, 1e308, 1e308, 0, 0},
    };
    for (const QVariantList& bad : tampered) {
        QVariantMap changed = entry;
        changed.insert(QStringLiteral("AffineTransform"), bad);
        copy->restore(changed);
        EXPECT_TRUE(copy->affineTransform().isIdentity());
    }
}

// The edited layer's mask shown in red over the canvas lies on the placed layer, not over the image.
TEST(RVLayerPlacement, TheShownMaskOfAPlacedLayerLiesOnTheLayer)
{
    PlacedLayerFixture f;
    ASSERT_TRUE(f.adjustment);
    // The layer's own top half masked in, then the layer halved about the bottom left: its pixels
    // land in the image's bottom left quarter, its masked-in half in rows 24..35 (top-left origin).
    std::vector<unsigned char> maskPixels(size_t(64) * 48, 0);
    std::fill(maskPixels.begin(), maskPixels.begin() + 64 * 24, 255);
    auto mask = std::make_shared<vesk::MaskBuffer>(vesk::MaskBuffer::fromPixels(64, 48, maskPixels.data()));
    f.layer->mask()->setBuffer(mask);
    f.adjustment->setAffineTransform(QTransform::fromScale(0.5, 0.5));
    f.processor->setEditedLayer(f.layer);
    f.processor->setShowMask(true);
    RVRenderResult shown;
    f.processor->processImageRect(QRectF(0, 0, 64, 48), QSizeF(64, 48), false, [&](const RVRenderResult& r) { shown = r; });
    waitForEngine();
    ASSERT_TRUE(shown.image) << shown.error.toStdString();
    const QImage picture = shown.image->CGImage();
    ASSERT_EQ(picture.size(), QSize(64, 48));
    auto red = [&](int x, int y) {
        const QColor c = picture.pixelColor(x, y);
        return c.red() > c.green() + 50;
    };
    EXPECT_TRUE(red(10, 28)) << "on the layer's masked-in half";
    EXPECT_FALSE(red(10, 42)) << "on the layer's masked-out half";
    EXPECT_FALSE(red(10, 6)) << "above the layer, where the unplaced mask would lie";
    EXPECT_FALSE(red(50, 28)) << "beside the layer";
}

} // namespace
