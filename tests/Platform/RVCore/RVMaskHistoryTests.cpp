// A session of brush strokes in the history: a step holds only the tiles its stroke changed, steps
// far from the current one spill to the tile store, undo and redo bring every mask back to its
// exact pixels, and mask files keep their format both ways.
#include "CoreTestSupport.h"

#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/Protocols/RVMaskProtocol.h"
#include "RVCore/RVHistoryManager.h"
#include "RVCore/RVMaskBrushController.h"
#include "RVCore/RVMaskFile.h"

#include <QCryptographicHash>
#include <QTemporaryDir>

#include <cmath>
#include <map>

using namespace rvtest;

namespace {

// A picture of 3 × 3 tiles with two layers, each painted by its own brush.
struct Session {
    static constexpr int kWidth = 700, kHeight = 520;
    std::shared_ptr<RVImageProcessor> processor = makeLoadedProcessor(kWidth, kHeight);
    std::shared_ptr<RVHistoryManager> history = std::dynamic_pointer_cast<RVHistoryManager>(processor->historyManager());
    std::vector<RVLayerPtr> layers;
    std::vector<std::unique_ptr<RVMaskBrushController>> brushes;
    RVEffectParameterPtr exposure;

    Session()
    {
        history->setDisableHistoryRegistration(true);
        for (const char* id : {"ExposureAdjustmentLayer", "ContrastAdjustmentLayer"}) {
            RVLayerPtr layer = processor->effectsProvider().makeAdjustmentLayerWithIdentifier(id, processor->activeLayer().get());
            processor->activeLayer()->addLayer(layer);
            layers.push_back(layer);
            brushes.push_back(std::make_unique<RVMaskBrushController>(layer));
        }
        exposure = layers[0]->effects().first()->parameterWithIdentifier(QStringLiteral("Exposure"));
        history->setDisableHistoryRegistration(false);
    }

    // Stroke `k`: a short wavy line on layer k % 2, painted as the pointer moves.
    void stroke(int k, bool erase = false)
    {
        RVMaskBrushController& brush = *brushes[size_t(k % 2)];
        brush.setEraseMode(erase);
        brush.beginStrokeUpdatePreview(false);
        const double x0 = 0.1 + 0.07 * (k % 11), y0 = 0.15 + 0.06 * (k % 13);
        for (int i = 0; i < 6; ++i) {
            brush.updateAtRelativePoint(QPointF(x0 + 0.03 * i, y0 + 0.02 * std::sin(i + k)), 0.04, 100, 40);
            RVScheduler::main().runUntilIdle();
        }
        brush.endStroke();
    }

    // The pixels of both masks ("everywhere" for a layer without one).
    QByteArray fingerprint() const
    {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        for (const RVLayerPtr& layer : layers) {
            const RVMaskBufferPtr mask = layer->mask()->buffer();
            if (!mask) {
                hash.addData(QByteArrayView("everywhere"));
                continue;
            }
            const std::vector<unsigned char> pixels = mask->pixels();
            hash.addData(QByteArrayView(reinterpret_cast<const char*>(pixels.data()), qsizetype(pixels.size())));
        }
        return hash.result();
    }
};

int masksInFolder(const RVHistoryManager& history)
{
    return int(QDir(history.historyPath() + QStringLiteral("/masks")).entryList(QDir::Files).size());
}

} // namespace

TEST(RVMaskHistory, EveryStepsMaskComesBackExactlyAlsoFromTheSpill)
{
    Session s;
    std::map<int64_t, QByteArray> expected{{s.history->currentLevelOfHistory(), s.fingerprint()}};
    // The second layer's mask filled (tiles of one value, 255) and erased stroke by stroke.
    s.layers[1]->mask()->fill(255);
    expected[s.history->currentLevelOfHistory()] = s.fingerprint();
    for (int k = 0; k < 60; ++k) {
        s.stroke(k, k % 2 == 1 || k % 7 == 6);
        expected[s.history->currentLevelOfHistory()] = s.fingerprint();
        if (k % 3 == 2) {
            s.exposure->setValue(0.1 * (k % 10) + 0.05);
            expected[s.history->currentLevelOfHistory()] = s.fingerprint();
        }
    }
    const int64_t last = s.history->currentLevelOfHistory();
    ASSERT_EQ(int64_t(expected.size()), last + 1);
    waitForEngine();   // the far steps spill at the next turn of the main queue
    EXPECT_LE(s.history->stepsInMemory(), RVHistoryManager::kStepsInMemory + 1);
    EXPECT_GT(s.history->spilledBytes(), 0);

    // All the way back and forth again, letting the spill follow now and then.
    for (int64_t level = last - 1; level >= 0; --level) {
        s.history->undo();
        ASSERT_EQ(s.fingerprint(), expected[level]) << "undone to " << level;
        if (level % 9 == 0)
            waitForEngine();
    }
    for (int64_t level = 1; level <= last; ++level) {
        s.history->redo();
        ASSERT_EQ(s.fingerprint(), expected[level]) << "redone to " << level;
        if (level % 9 == 0)
            waitForEngine();
    }
    // Jumps across the history, as the history popover makes them.
    for (const int64_t level : {int64_t(3), last, int64_t(0), last / 2}) {
        s.history->setCurrentLevelOfHistory(level);
        waitForEngine();
        EXPECT_EQ(s.fingerprint(), expected[level]) << "moved to " << level;
    }
    EXPECT_LE(s.history->stepsInMemory(), RVHistoryManager::kStepsInMemory + 1);
}

TEST(RVMaskHistory, AStrokeStepHoldsOnlyTheTilesItChanged)
{
    Session s;
    s.stroke(0);
    s.stroke(1);
    const RVMaskBufferPtr before = s.layers[0]->mask()->buffer();
    const RVMaskBufferPtr other = s.layers[1]->mask()->buffer();
    // Inside the middle tile only.
    RVMaskBrushController& brush = *s.brushes[0];
    brush.beginStrokeUpdatePreview(false);
    for (double x : {0.47, 0.5, 0.53}) {
        brush.updateAtRelativePoint(QPointF(x, 0.26), 0.02, 100, 0);   // mask row 385 of 520
        RVScheduler::main().runUntilIdle();
    }
    brush.endStroke();
    const RVMaskBufferPtr after = s.layers[0]->mask()->buffer();
    int changed = 0;
    for (int row = 0; row < after->rows(); ++row)
        for (int column = 0; column < after->columns(); ++column) {
            const bool same = after->tile(column, row).data == before->tile(column, row).data
                              && after->tile(column, row).value == before->tile(column, row).value;
            changed += !same;
            EXPECT_TRUE(same || (column == 1 && row == 1)) << column << "," << row;
        }
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(s.layers[1]->mask()->buffer(), other) << "the other layer's mask is the same buffer";
}

TEST(RVMaskHistory, ASaveKeepsTheCurrentMasksAsFilesUnlessTheWholeHistoryIsAskedFor)
{
    Session s;
    for (int k = 0; k < 40; ++k)
        s.stroke(k);
    waitForEngine();
    s.history->saveCurrentSatateIfNeaded();
    EXPECT_EQ(masksInFolder(*s.history), 2) << "one file per layer's current mask";

    // The size a save of the whole history would have, without writing it.
    int64_t estimate = -1;
    s.history->historySizeInBytesAllSteps(true, false, [&](int64_t bytes) { estimate = bytes; });
    waitForEngine();
    EXPECT_GE(estimate, int64_t(40) * Session::kWidth * Session::kHeight);
    EXPECT_EQ(masksInFolder(*s.history), 2);

    // The whole history: a file for every mask of every step, spilled ones too, each named once.
    const QVariantMap dict = s.history->historyDictWithResourcesData(false, true);
    EXPECT_EQ(dict.value(QStringLiteral("Steps")).toList().size(), 41);
    EXPECT_EQ(masksInFolder(*s.history), 40);
    int64_t written = -1;
    s.history->historySizeInBytesAllSteps(true, false, [&](int64_t bytes) { written = bytes; });
    waitForEngine();
    EXPECT_NEAR(double(written), double(estimate), 1 << 20) << "the estimate was the size";
}

TEST(RVMaskHistory, MaskFilesKeepTheirFormatBothWays)
{
    QTemporaryDir dir;
    const int w = 300, h = 257;   // rows past one band of tiles
    std::vector<unsigned char> pixels(size_t(w) * h);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<unsigned char>((i * 7) % 251);
    const QByteArray raw(reinterpret_cast<const char*>(pixels.data()), qsizetype(pixels.size()));

    // Written as binary PGM: the header, then the rows top first.
    const QString written = dir.filePath(QStringLiteral("written.pgm"));
    ASSERT_TRUE(RVMaskFile::write(vesk::MaskBuffer::fromPixels(w, h, pixels.data()), written));
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("P5\n300 257\n255\n") + raw);

    // A file as earlier versions wrote it, and one with other spacing, read back to the byte.
    for (const QByteArray& header : {QByteArray("P5\n300 257\n255\n"), QByteArray("P5 300\t257\n 255 ")}) {
        const QString path = dir.filePath(QStringLiteral("stored.pgm"));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(header + raw);
        out.close();
        const RVMaskBufferPtr read = RVMaskFile::read(path, QSize(w, h));
        ASSERT_TRUE(read) << header.toStdString();
        EXPECT_EQ(read->pixels(), pixels);
    }
    // Cut short or too long: refused.
    for (const QByteArray& data : {QByteArray("P5\n300 257\n255\n") + raw.left(raw.size() - 1),
                                   QByteArray("P5\n300 257\n255\n") + raw + "x", QByteArray("P5\n300 0\n255\n")}) {
        const QString path = dir.filePath(QStringLiteral("bad.pgm"));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(data);
        out.close();
        EXPECT_FALSE(RVMaskFile::read(path, QSize(w, h)));
    }
}

// A mask never covers more than the picture it belongs to, whatever its file claims.
TEST(RVMaskHistory, MaskFilesAreBoundByTheirPicture)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mask.pgm"));
    ASSERT_TRUE(RVMaskFile::write(vesk::MaskBuffer(300, 200, 7), path));
    const struct {
        const char* name;
        QSize picture;
        bool read;
    } cases[] = {
        {"the picture's size", {300, 200}, true},
        {"a larger picture", {4000, 3000}, true},
        {"the picture turned", {200, 300}, true},
        {"one column wider than the picture", {299, 200}, false},
        {"one row taller than the picture", {300, 199}, false},
        {"no picture", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RVMaskBufferPtr mask = RVMaskFile::read(path, c.picture);
        EXPECT_EQ(bool(mask), c.read);
        if (mask) {
            EXPECT_TRUE(mask->isUniform(7));
        }
    }
    // A header beyond any picture (or beyond 32 bits) is refused before any pixel is read.
    for (const QByteArray& header : {QByteArray("P5\n65536 65536\n255\n"), QByteArray("P5\n4294967297 1\n255\n")}) {
        SCOPED_TRACE(header.toStdString());
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(header + QByteArray(16, '\0'));
        out.close();
        EXPECT_FALSE(RVMaskFile::read(path, QSize(30000, 30000)));
    }
}
