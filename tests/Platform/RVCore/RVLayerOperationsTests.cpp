// Operations of the document's mask and layer commands over the real engine: resetting filters,
// the luminosity mask and rasterizing a layer, with their history steps.
#include "CoreTestSupport.h"

#include "RVCore/RVHistoryManager.h"
#include "RVCore/RVLayerContent.h"
#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/Protocols/RVImageProtocol.h"
#include "RVCore/Protocols/RVMaskProtocol.h"

#include <QFile>
#include <QTemporaryDir>

using namespace rvtest;

namespace {

// The provider only makes the filter with this layer as its parent; addLayer is what puts it into
// the stack. The filter is returned so that a test can keep hold of it, and it is the same object
// the layer holds.
RVLayerPtr addFilter(const RVImageProcessorPtr& p, const RVLayerPtr& layer, const char* identifier)
{
    auto filter = p->effectsProvider().makeAdjustmentLayerWithIdentifier(identifier, layer.get());
    layer->addLayer(filter);
    return filter;
}

// Looks at the first effect alone, so it fits filters whose first effect carries an "Exposure"
// parameter. The parameter is the live one: setValue on it changes what the engine renders next
// and what the history has to bring back.
RVEffectParameterPtr exposureOf(const RVLayerPtr& filter)
{
    return filter->effects().first()->parameterWithIdentifier("Exposure");
}

// Renders the whole 64 × 48 picture down to 16 × 12, a quarter each way, so pixel (8, 6) stands
// for (32, 24), the middle. The callback writes into a local, which is why the engine is waited
// for before returning. When no image arrives the result stays -1, a value no grey can have.
int centreGrey(const RVImageProcessorPtr& p)
{
    int grey = -1;
    p->processImageRect(QRectF(0, 0, 64, 48), QSizeF(16, 12), true, [&](const RVRenderResult& r) {
        if (r.image)
            grey = qGray(r.image->CGImage().pixel(8, 6));
    });
    waitForEngine();
    return grey;
}

// Also checks the rule that a request gets one answer and that the mask is as large as the image.
// Without a mask it returns -1, so a caller's comparison fails and nothing is read through null.
int luminosityAtCentre(const RVImageProcessorPtr& p)
{
    RVMaskBufferPtr mask;
    int answers = 0;
    p->obtainLuminosityMask([&](RVMaskBufferPtr m) {
        ++answers;
        mask = m;
    });
    waitForEngine();
    EXPECT_EQ(answers, 1);
    if (!mask)
        return -1;
    EXPECT_EQ(QSize(mask->width(), mask->height()), QSize(64, 48));
    return mask->at(32, 24);
}

} // namespace

TEST(RVLayerOperations, ResettingAllFiltersIsOneStepThatUndoes)
{
    auto p = makeLoadedProcessor();
    auto layer = p->activeLayer();
    auto first = addFilter(p, layer, "ExposureAdjustmentLayer");
    auto second = addFilter(p, layer, "ExposureAdjustmentLayer");
    exposureOf(first)->setValue(1);
    exposureOf(second)->setValue(-1);
    // Counted after the two values are set, so the difference below comes from the reset alone.
    const int64_t levels = p->historyManager()->levelsOfHistory();

    layer->resetAdjustmentLayers();
    EXPECT_TRUE(exposureOf(first)->isDefault());
    EXPECT_TRUE(exposureOf(second)->isDefault());
    EXPECT_EQ(p->historyManager()->levelsOfHistory(), levels + 1);
    // A single undo has to bring back both filters. Their values have opposite signs, so restoring
    // one into the other would show too.
    p->historyManager()->undo();
    EXPECT_DOUBLE_EQ(exposureOf(first)->value(), 1);
    EXPECT_DOUBLE_EQ(exposureOf(second)->value(), -1);
}

TEST(RVLayerOperations, TheLuminosityMaskFollowsTheImageThroughTheEnabledLayers)
{
    auto p = makeLoadedProcessor();
    const int plain = luminosityAtCentre(p);
    // In numbers: 0.2 linear encodes to about 0.484, and 0.484 × 255 is about 123.5, hence 124
    // with 2 to spare either way.
    EXPECT_NEAR(plain, 124, 2);   // linear 0.2 is about 48 % in display encoding

    auto layer = p->createLayerAtIndex(1);
    auto brighter = addFilter(p, layer, "ExposureAdjustmentLayer");
    exposureOf(brighter)->setValue(1);
    const int brightened = luminosityAtCentre(p);
    EXPECT_GT(brightened, plain + 20);
    layer->setEnabled(false);
    // Compared exactly: a disabled layer must leave no trace in the mask, not even a rounding one.
    EXPECT_EQ(luminosityAtCentre(p), plain);
}

TEST(RVLayerOperations, RasterizingBakesTheFiltersIntoTheLayerKeepingThePicture)
{
    auto p = makeLoadedProcessor();
    auto layer = p->createLayerAtIndex(1);
    exposureOf(addFilter(p, layer, "ExposureAdjustmentLayer"))->setValue(1);
    layer->setAmount(0.5);   // stays adjustable after the merge
    // Measured with the filter live and the amount at one half, so the comparisons after the merge
    // cover the blended picture and not just the baked pixels.
    const int before = centreGrey(p);
    const int64_t levels = p->historyManager()->levelsOfHistory();

    int answers = 0;
    // The change is held open until the engine has finished the merge, and everything inside the
    // pair has to end up as one step: levels + 1 below.
    p->historyManager()->beginContinuousChange();
    p->mergeLayersWithIndexes({1}, RVMergeLeaveStateRasterize, [&] { ++answers; });
    waitForEngine();
    p->historyManager()->endContinuousChange();
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(layer->subLayers().isEmpty());
    EXPECT_DOUBLE_EQ(layer->amount(), 0.5);
    // One grey level is allowed between the filter computed live and the same result read from
    // baked pixels.
    EXPECT_NEAR(centreGrey(p), before, 1);
    EXPECT_EQ(p->historyManager()->levelsOfHistory(), levels + 1);

    // The baked pixels live in the history: a fresh manager reads them back from the folder.
    p->historyManager()->saveCurrentSatateIfNeaded();
    const QVariantMap dict = p->historyManager()->historyDictWithResourcesData(false, true);
    auto fresh = makeLoadedProcessor();
    auto history = std::make_shared<RVHistoryManager>();
    fresh->setHistoryManager(history);
    const QString contents = p->historyManager()->historyPath() + "/contents/";
    // The fresh manager has a folder of its own, so the pixel files must lie there under their own
    // names before the dictionary is applied.
    QDir().mkpath(history->historyPath() + "/contents");
    for (const auto& file : QDir(contents).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(contents + file, history->historyPath() + "/contents/" + file));
    ASSERT_TRUE(history->applyHistoryDict(dict, true));
    ASSERT_EQ(fresh->layers().size(), 2);
    EXPECT_TRUE(fresh->layers()[1]->subLayers().isEmpty());
    EXPECT_NEAR(centreGrey(fresh), before, 1);

    // Undo brings the filters back and the pixels go.
    p->historyManager()->undo();
    // Back in the first document, the layer object held since the start gets its filter again, and
    // the picture stays the same because both forms show the same thing.
    EXPECT_EQ(layer->subLayers().size(), 1);
    EXPECT_NEAR(centreGrey(p), before, 1);
}

// The first call names an existing layer with a state the engine does not merge, the second an
// index past the end. Both completions must still run, or a caller waiting for one would wait
// forever.
TEST(RVLayerOperations, MergesTheEngineCannotDoStillAnswerAndChangeNothing)
{
    auto p = makeLoadedProcessor();
    auto layer = p->createLayerAtIndex(1);
    addFilter(p, layer, "ExposureAdjustmentLayer");
    int answers = 0;
    p->mergeLayersWithIndexes({1}, RVMergeLeaveStateAll, [&] { ++answers; });
    p->mergeLayersWithIndexes({7}, RVMergeLeaveStateRasterize, [&] { ++answers; });
    waitForEngine();
    EXPECT_EQ(answers, 2);
    EXPECT_EQ(layer->subLayers().size(), 1);
}

TEST(RVLayerOperations, LayerPixelFilesRoundTripExactlyAndOtherFilesAreRefused)
{
    startEngine();
    QTemporaryDir dir;
    // Band 0 of xyz is the column number, 0 to 31, so the ramp runs from 0 to 3.5. Values above 1
    // would be lost if the file clipped to the display range.
    vips::VImage ramp = vips::VImage::xyz(32, 8).extract_band(0).cast(VIPS_FORMAT_FLOAT) * (3.5 / 31);
    auto source = vesk::sourceFromLinear(ramp.bandjoin(ramp).bandjoin(ramp));
    ASSERT_TRUE(bool(source)) << source.error.toStdString();
    const QString path = dir.filePath("layer.tif");
    ASSERT_TRUE(RVLayerContentFile::write(**source.value, path));
    const RVLayerContentPtr back = RVLayerContentFile::read(path, QSize(32, 8));
    ASSERT_TRUE(back);
    // A largest difference of exactly 0 rules out any loss of precision on the way through the
    // file.
    EXPECT_EQ((back->linear() - (*source.value)->linear()).abs().max(), 0.0);

    // The 32 × 8 pixels against the picture they belong to: a layer's fit within it (either way
    // round), a texture covers it with one side.
    using Fit = RVLayerContentFile::Fit;
    // 31 × 8 fails because 32 exceeds both of its sides, while 8 × 32 passes turned round. For
    // Covering, the smaller of the two side ratios is 8/8 for 16 × 8 and 8/7 for 4 × 7, which
    // pass, and 8/4 for 4 × 4, which is refused. An empty picture size is refused under both
    // rules.
    const struct {
        QSize picture;
        Fit fit;
        bool read;
    } bounds[] = {
        {{32, 8}, Fit::Within, true},   {{8, 32}, Fit::Within, true},    {{31, 8}, Fit::Within, false},
        {{32, 7}, Fit::Within, false},  {{}, Fit::Within, false},        {{16, 8}, Fit::Covering, true},
        {{4, 7}, Fit::Covering, true},  {{4, 4}, Fit::Covering, false},  {{}, Fit::Covering, false},
    };
    for (const auto& c : bounds)
        EXPECT_EQ(bool(RVLayerContentFile::read(path, c.picture, c.fit)), c.read)
            << c.picture.width() << "×" << c.picture.height() << (c.fit == Fit::Within ? " within" : " covering");

    const QString grey = dir.filePath("grey.tif");
    // A valid TIFF whose 8 × 8 pixels would fit within 32 × 8, so its single 8-bit band is what
    // has to get it refused, not its size.
    vips::VImage::black(8, 8).cast(VIPS_FORMAT_UCHAR).tiffsave(grey.toLocal8Bit().data());
    const QString text = dir.filePath("text.tif");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not an image");
    f.close();
    for (const QString& bad : {grey, text, dir.filePath("missing.tif")})
        EXPECT_FALSE(RVLayerContentFile::read(bad, QSize(32, 8))) << bad.toStdString();
}
