// A mask's density and feather: applied when the layer renders (the painted buffer stays), undoable,
// and kept by layer entries and stored histories.
#include "CoreTestSupport.h"

#include "RVCore/RVCoreNotifications.h"
#include "RVCore/RVHistoryManager.h"
#include "RVCore/RVMask.h"
#include "RVCore/Protocols/RVImageProtocol.h"
#include "RVCore/Protocols/RVMaskProtocol.h"
#include "RVFoundation/RVPropertyList.h"

#include <QFile>

#include <cmath>

using namespace rvtest;

namespace {

// A processor with an exposure layer whose mask is painted fully on the left half, empty on the right.
struct MaskedEdit {
    // Renders in these tests ask for this same size, so a render column and a mask column share
    // one index: 0 to 99 are painted, 100 to 199 are empty.
    static constexpr int kWidth = 200, kHeight = 100;
    std::shared_ptr<RVImageProcessor> processor = makeLoadedProcessor(kWidth, kHeight);
    // Members initialise in declaration order, so the processor has to stay above this line.
    RVHistoryManagerPtr history = processor->historyManager();
    RVLayerPtr filter;
    RVMaskPtr mask;

    MaskedEdit()
    {
        // Registration stays off until the layer, its exposure and its mask are in place, so the
        // set-up adds no steps and an undo in a test takes back only what that test did.
        history->setDisableHistoryRegistration(true);
        filter = processor->effectsProvider().makeAdjustmentLayerWithIdentifier(QStringLiteral("ExposureAdjustmentLayer"),
                                                                                 processor->activeLayer().get());
        processor->activeLayer()->addLayer(filter);
        filter->effects().first()->parameterWithIdentifier(QStringLiteral("Exposure"))->setValue(2);
        mask = filter->mask();
        std::vector<unsigned char> pixels(size_t(kWidth) * kHeight, 0);
        for (int y = 0; y < kHeight; ++y)
            std::fill_n(pixels.begin() + y * kWidth, kWidth / 2, 255);
        auto painted = std::make_shared<vesk::MaskBuffer>(vesk::MaskBuffer::fromPixels(kWidth, kHeight, pixels.data()));
        mask->setBuffer(painted);
        history->setDisableHistoryRegistration(false);
    }

    // The cast is unchecked and holds only as long as the layer's mask really is an RVMask. Tests
    // need it to reach rendered().
    RVMask& engineMask() const { return static_cast<RVMask&>(*mask); }

    // The red channel of the middle row of a full-size render.
    std::vector<int> renderedRow() const
    {
        // The callback writes into this local by reference, so the engine has to finish before the
        // function goes on. A failed render gives an empty row, which is why callers check the
        // size before they use front() or back().
        RVRenderResult result;
        processor->processImageRect(QRectF(0, 0, kWidth, kHeight), QSizeF(kWidth, kHeight), false, false,
                                    [&](const RVRenderResult& r) { result = r; });
        waitForEngine();
        EXPECT_TRUE(result.image) << result.error.toStdString();
        std::vector<int> row;
        if (!result.image)
            return row;
        const QImage picture = result.image->CGImage();
        for (int x = 0; x < picture.width(); ++x)
            row.push_back(qRed(picture.pixel(x, picture.height() / 2)));
        return row;
    }
};

} // namespace

TEST(RVMaskValues, ARenderFeathersThePaintedMaskThenCapsItByDensity)
{
    MaskedEdit edit;
    const std::vector<int> hard = edit.renderedRow();
    ASSERT_EQ(hard.size(), size_t(MaskedEdit::kWidth));
    // Column 199 is unpainted and shows the picture without the exposure; column 0 is painted and
    // shows all of it. The later bounds are measured between these two.
    const int base = hard.back(), full = hard.front();
    ASSERT_GT(full, base + 40);   // the exposure shows where the mask is painted
    EXPECT_EQ(hard[101], base);   // a hard edge

    edit.mask->setDensity(50);
    edit.mask->setFeather(100);
    const std::vector<int> soft = edit.renderedRow();
    ASSERT_EQ(soft.size(), size_t(MaskedEdit::kWidth));
    // The feather must not reach the far end: column 199 lies 100 columns from the edge.
    EXPECT_EQ(soft.back(), base);
    EXPECT_GT(soft.front(), base + 10);   // density 50: part of the way
    EXPECT_LT(soft.front(), full - 10);
    EXPECT_GT(soft[101], base);           // feathered across the edge
    // The blur also lowers the painted side, so column 98, just inside the edge, applies less than
    // column 0.
    EXPECT_LT(soft[98], soft.front());
    // The painted buffer is kept as it was.
    EXPECT_EQ(edit.mask->buffer()->at(MaskedEdit::kWidth / 2 + 1, 0), 0);
    EXPECT_EQ(edit.mask->buffer()->at(MaskedEdit::kWidth / 2 - 2, 0), 255);
}

TEST(RVMaskValues, TheRenderedMaskCapsWhatTheLayerApplies)
{
    // Left pixel painted 255, right pixel 0; no feather, so the values read exactly.
    struct Case {
        // Density caps the mask after inversion. At 50 the cap is 127.5, rounded to 128, so the
        // inverted case reads 0 on the left and 128 on the right. Capping first and inverting
        // afterwards would give 127 and 255 instead.
        const char* name;
        bool inverted;
        double density;
        int left, right;
    } cases[] = {
        {"as painted", false, 100, 255, 0},
        {"half density", false, 50, 128, 0},
        {"inverted at half density", true, 50, 0, 128},
        {"no density", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MaskedEdit edit;
        edit.mask->setInverted(c.inverted);
        edit.mask->setDensity(c.density);
        const RVMask::Rendered rendered = edit.engineMask().rendered();
        ASSERT_TRUE(rendered.buffer);
        const bool inverted = rendered.inverted;
        // The buffer alone is not the answer: with the flag set, a stored 127 counts as 128. Both
        // forms of the result are brought to the applied value here.
        const auto at = [&](int x) { return inverted ? 255 - rendered.buffer->at(x, 0) : rendered.buffer->at(x, 0); };
        EXPECT_EQ(at(0), c.left);
        EXPECT_EQ(at(MaskedEdit::kWidth - 1), c.right);
    }
}

TEST(RVMaskValues, AWideFeatherKeepsTheMasksSizeAndRampsAcrossTheEdge)
{
    // Wide enough to blur on a shrunken copy: 5% of 400 pixels.
    std::vector<unsigned char> pixels(size_t(801) * 400, 0);
    // The width is odd, so a copy shrunk by two cannot regain it by plain doubling; the size
    // checks below would catch a lost or added column.
    for (int y = 0; y < 400; ++y)
        std::fill_n(pixels.begin() + y * 801, 400, 255);
    auto painted = std::make_shared<vesk::MaskBuffer>(vesk::MaskBuffer::fromPixels(801, 400, pixels.data()));
    RVMask mask(nullptr);
    mask.setBuffer(painted);
    mask.setFeather(100);
    const RVMaskBufferPtr soft = mask.rendered().buffer;
    ASSERT_TRUE(soft);
    ASSERT_EQ(soft->width(), painted->width());
    ASSERT_EQ(soft->height(), painted->height());
    const std::vector<unsigned char> blurred = soft->pixels();
    const unsigned char* row = blurred.data() + size_t(200) * soft->width();
    EXPECT_EQ(row[0], 255);
    EXPECT_EQ(row[800], 0);
    // The painted part ends at column 399, so a blur centred here takes about half its weight from
    // 255 and half from 0. The tolerance leaves room for scaling and rounding.
    EXPECT_NEAR(row[400], 128, 20);
    // Falling or level at each step from column 370 to 430: a ripple or a seam from enlarging the
    // blurred copy would fail here.
    for (int x = 370; x < 430; ++x)
        EXPECT_GE(row[x], row[x + 1]) << x;
    EXPECT_GT(row[380], row[420] + 100);
}

TEST(RVMaskValues, TheRenderedMaskIsRemadeOnlyWhenItsBufferOrValuesChange)
{
    MaskedEdit edit;
    EXPECT_EQ(edit.engineMask().rendered().buffer, edit.mask->buffer());   // defaults: nothing to make
    edit.mask->setFeather(50);
    // Keeping this pointer holds the earlier buffer alive, so a newly made one cannot turn up at
    // the same address and pass for it.
    const RVMaskBufferPtr first = edit.engineMask().rendered().buffer;
    EXPECT_NE(first, edit.mask->buffer());
    EXPECT_EQ(edit.engineMask().rendered().buffer, first);
    edit.mask->setDensity(70);
    const RVMaskBufferPtr second = edit.engineMask().rendered().buffer;
    EXPECT_NE(second, first);
    // Feather 50 and density 70 are still set, so only the new painted buffer can cause this
    // remake.
    edit.mask->fill(255);
    EXPECT_NE(edit.engineMask().rendered().buffer, second);
}

TEST(RVMaskValues, ValuesAreClampedAndAChangePostsTheMaskChangeOnce)
{
    MaskedEdit edit;
    NotificationRecorder rec({kRVLayerMaskDidChangeNotification});
    const void* sender = edit.mask.get();
    edit.mask->setDensity(140);
    EXPECT_DOUBLE_EQ(edit.mask->density(), 100);   // already the most: no change
    edit.mask->setFeather(-5);
    EXPECT_DOUBLE_EQ(edit.mask->feather(), 0);
    // NaN compares false with every bound, so a plain range check could let it through; the
    // density has to stay at 100.
    edit.mask->setDensity(std::nan(""));
    EXPECT_DOUBLE_EQ(edit.mask->density(), 100);
    // Posts may wait on the main queue, so it is run empty before counting; otherwise a count of
    // zero would prove nothing.
    RVScheduler::main().runUntilIdle();
    EXPECT_EQ(rec.count(kRVLayerMaskDidChangeNotification, sender), 0);
    edit.mask->setDensity(40);
    edit.mask->setFeather(250);
    EXPECT_DOUBLE_EQ(edit.mask->feather(), 100);
    RVScheduler::main().runUntilIdle();
    // One post for density 40 and one for feather, where 250 is clamped to 100 but still differs
    // from the 0 before it.
    EXPECT_EQ(rec.count(kRVLayerMaskDidChangeNotification, sender), 2);
}

TEST(RVMaskValues, DensityAndFeatherAreHistorySteps)
{
    MaskedEdit edit;
    const int before = edit.history->levelsOfHistory();
    edit.mask->setDensity(40);
    edit.mask->setFeather(30);
    ASSERT_EQ(edit.history->levelsOfHistory(), before + 2);
    // Steps come back in reverse order: the feather goes first while the density stays at 40.
    edit.history->undo();
    EXPECT_DOUBLE_EQ(edit.mask->feather(), RVMaskProtocol::kDefaultFeather);
    EXPECT_DOUBLE_EQ(edit.mask->density(), 40);
    edit.history->undo();
    EXPECT_DOUBLE_EQ(edit.mask->density(), RVMaskProtocol::kDefaultDensity);
    edit.history->redo();
    edit.history->redo();
    EXPECT_DOUBLE_EQ(edit.mask->density(), 40);
    EXPECT_DOUBLE_EQ(edit.mask->feather(), 30);
}

TEST(RVMaskValues, LayerEntriesKeepTheValuesAndOlderEntriesReadTheDefaults)
{
    MaskedEdit edit;
    edit.mask->setDensity(35);
    edit.mask->setFeather(25);
    auto* layer = dynamic_cast<RVAdjustmentLayer*>(edit.filter.get());
    ASSERT_TRUE(layer);
    QVariantMap entry = layer->serializeWithOptions({{kRVSerializationOptionsHistoryKey, true}});

    const auto copy = layer->copyLayer();
    EXPECT_DOUBLE_EQ(copy->mask()->density(), 35);
    EXPECT_DOUBLE_EQ(copy->mask()->feather(), 25);

    // An entry written before masks had these values.
    entry.remove(QStringLiteral("MaskDensity"));
    entry.remove(QStringLiteral("MaskFeather"));
    // The copy holds 35 and 25 at this point, so restoring has to reset values the entry lacks;
    // merely skipping absent keys would leave the old ones.
    copy->restore(entry);
    EXPECT_DOUBLE_EQ(copy->mask()->density(), RVMaskProtocol::kDefaultDensity);
    EXPECT_DOUBLE_EQ(copy->mask()->feather(), RVMaskProtocol::kDefaultFeather);
    EXPECT_TRUE(copy->mask()->buffer());
}

TEST(RVMaskValues, AStoredHistoryKeepsTheValues)
{
    MaskedEdit edit;
    edit.mask->setDensity(60);
    edit.mask->setFeather(45);
    edit.history->saveCurrentSatateIfNeaded();
    // Through the property list a package stores.
    const QByteArray stored = RVPropertyList::toData(edit.history->historyDictWithResourcesData(false, true));
    const RVPropertyListResult read = RVPropertyList::fromData(stored);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();

    auto fresh = makeLoadedProcessor(MaskedEdit::kWidth, MaskedEdit::kHeight);
    auto history = std::make_shared<RVHistoryManager>();
    fresh->setHistoryManager(history);
    const QString masks = edit.history->historyPath() + "/masks/";
    // The dictionary travels without the mask pixels, which lie as files in the history's folder.
    // They are copied after the dictionary is made and before it is applied. QFile::copy returns
    // false rather than overwrite an existing file.
    for (const auto& file : QDir(masks).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(masks + file, history->historyPath() + "/masks/" + file));
    ASSERT_TRUE(history->applyHistoryDict(read.value.toMap(), true));
    const RVMaskPtr mask = fresh->activeLayer()->subLayers().first()->mask();
    EXPECT_DOUBLE_EQ(mask->density(), 60);
    EXPECT_DOUBLE_EQ(mask->feather(), 45);
    // Setting the feather was the last step, so one undo resets it and leaves density 60. This
    // shows that the earlier steps were stored too, not just the final state.
    history->undo();
    EXPECT_DOUBLE_EQ(mask->density(), 60);
    EXPECT_DOUBLE_EQ(mask->feather(), RVMaskProtocol::kDefaultFeather);
}
