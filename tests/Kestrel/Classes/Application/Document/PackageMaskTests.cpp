// Masks through a saved package and back, with the real engine's history: every step's masks come
// back to the byte after a long session of strokes (spilled steps too), and the package keeps
// them as whole PGM files under "History/masks".
#include "Application/Document/Package/RVDocumentPackageFormat.h"
#include "Application/Document/Package/RVDocumentPackageReader.h"
#include "Application/Document/Package/RVDocumentPackageWriter.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/Protocols/RVMaskProtocol.h"
#include "RVCore/RVHistoryManager.h"
#include "RVCore/RVImageProcessor.h"
#include "RVCore/RVMaskBrushController.h"
#include "RVCore/RVVeskIncludes.h"
#include "RVFoundation/RVScheduler.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>
#include <QThreadPool>

#include <cmath>
#include <map>

namespace {

// Size of the picture and of its masks; the PGM header checked below spells out the same numbers.
constexpr int kWidth = 600, kHeight = 400;

// A flat grey picture in a new processor. The saving and the reopening side each get their own, so
// masks can reach the second one only through the package.
std::shared_ptr<RVImageProcessor> greyProcessor()
{
    vips::VImage grey = vips::VImage::black(kWidth, kHeight, vips::VImage::option()->set("bands", 3)).cast(VIPS_FORMAT_FLOAT) + 0.2;
    auto source = vesk::sourceFromLinear(grey, QStringLiteral("grey.tif"));
    EXPECT_TRUE(bool(source)) << source.error.toStdString();
    auto p = RVImageProcessor::make();
    p->setSource(*source.value);
    return p;
}

void runEngine()
{
    // Finished pool tasks may queue main-scheduler work and the other way round, hence several
    // rounds.
    for (int i = 0; i < 10; ++i) {
        QThreadPool::globalInstance()->waitForDone();
        RVScheduler::main().runUntilIdle();
    }
}

// The pixels of every mask below the image layer, in order.
QByteArray masksOf(const RVImageProcessor& processor)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const RVLayerPtr& layer : processor.activeLayer()->subLayers()) {
        const RVMaskBufferPtr mask = layer->mask()->buffer();
        // A layer without a mask buffer adds no pixels, but its separator is still hashed. The
        // separators keep the layers apart: a mask on the first layer alone hashes differently
        // from the same mask on the second.
        const std::vector<unsigned char> pixels = mask ? mask->pixels() : std::vector<unsigned char>();
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(pixels.data()), qsizetype(pixels.size())));
        hash.addData(QByteArrayView("|"));
    }
    return hash.result();
}

RVDocumentPackageReadResult reopen(const QString& package)
{
    RVDocumentPackageReadRequest request;
    request.typeName = kDocumentType;
    // Reading builds its history through this, so the reopened one shares nothing with the history
    // that was saved.
    request.makeHistoryManager = [] { return std::make_shared<RVHistoryManager>(); };
    return RVDocumentPackageReader::readFromPath(package, request);
}

} // namespace

TEST(PackageMasks, EveryStepsMasksComeBackToTheByteFromASavedPackage)
{
    auto processor = greyProcessor();
    auto history = processor->historyManager();
    // Registration is off while the layers are added, so that setup makes no history steps and
    // each later step is a stroke.
    history->setDisableHistoryRegistration(true);
    std::vector<std::unique_ptr<RVMaskBrushController>> brushes;
    for (const char* id : {"ExposureAdjustmentLayer", "SaturationAdjustmentLayer"}) {
        RVLayerPtr layer = processor->effectsProvider().makeAdjustmentLayerWithIdentifier(id, processor->activeLayer().get());
        processor->activeLayer()->addLayer(layer);
        brushes.push_back(std::make_unique<RVMaskBrushController>(layer));
    }
    history->setDisableHistoryRegistration(false);

    // More strokes than the history keeps in memory: the early ones are spilled when saved.
    std::map<int64_t, QByteArray> expected{{history->currentLevelOfHistory(), masksOf(*processor)}};
    for (int k = 0; k < RVHistoryManager::kStepsInMemory + 12; ++k) {
        // Strokes alternate between the two layers, and each fifth one (k = 4, 9, 14...) erases,
        // so steps differ in which mask they change and how.
        RVMaskBrushController& brush = *brushes[size_t(k % 2)];
        brush.setEraseMode(k % 5 == 4);
        brush.beginStrokeUpdatePreview(false);
        for (int i = 0; i < 5; ++i) {
            // Points stay inside the picture: x reaches at most 0.1 + 0.725 + 0.16 = 0.985 and y
            // at most 0.2 + 0.6 = 0.8. The periods 30 and 31 differ, so a starting point does not
            // return before 930 strokes.
            brush.updateAtRelativePoint(QPointF(0.1 + 0.025 * (k % 30) + 0.04 * i, 0.2 + 0.02 * (k % 31)), 0.05, 100, 30);
            RVScheduler::main().runUntilIdle();
        }
        brush.endStroke();
        // Taken after endStroke, when the stroke is a step of its own and the current level is the
        // one it made.
        expected[history->currentLevelOfHistory()] = masksOf(*processor);
    }
    runEngine();

    QTemporaryDir dir;
    for (const bool fullHistory : {true, false}) {
        SCOPED_TRACE(fullHistory ? "the whole history" : "the current state");
        const QString package = dir.filePath(fullHistory ? QStringLiteral("full.crvn") : QStringLiteral("one.crvn"));
        RVDocumentPackageContent content;
        content.historyManager = history;
        RVDocumentPackageOptions options;
        options.saveHistory = fullHistory;
        ASSERT_TRUE(RVDocumentPackageWriter::writePackage(package, content, options).ok());

        // Whole binary PGM files, as every version reads and writes them.
        const QDir masks(package + QStringLiteral("/Contents/History/masks"));
        const QStringList files = masks.entryList(QDir::Files);
        // Each stroke changes one mask and so adds one file, while the starting level adds none:
        // 32 strokes would give 33 entries and 32 files. The current state needs just the latest
        // mask of each of the two layers.
        EXPECT_EQ(files.size(), fullHistory ? int(expected.size()) - 1 : 2);
        for (const QString& name : files) {
            EXPECT_TRUE(name.endsWith(QLatin1String(".pgm"))) << name.toStdString();
            QFile f(masks.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray header = QByteArray("P5\n600 400\n255\n");
            EXPECT_TRUE(f.read(header.size()) == header) << name.toStdString();
            // One byte per pixel after a 15-byte header: 15 + 600 * 400 = 240015.
            EXPECT_EQ(f.size(), header.size() + kWidth * kHeight);
        }

        const RVDocumentPackageReadResult read = reopen(package);
        ASSERT_TRUE(read.ok()) << read.result.informativeText.toStdString();
        auto reopened = greyProcessor();
        // The history must be attached before restoreHistory, which puts the saved state into the
        // processor it belongs to.
        reopened->setHistoryManager(read.historyManager);
        ASSERT_TRUE(read.historyManager->restoreHistory());
        const int64_t last = expected.rbegin()->first;
        if (!fullHistory) {
            // A package of the current state reopens with a single level, which must show the
            // masks of the last stroke.
            EXPECT_EQ(read.historyManager->levelsOfHistory(), 1);
            EXPECT_EQ(masksOf(*reopened), expected[last]);
            continue;
        }
        ASSERT_EQ(read.historyManager->levelsOfHistory(), last + 1);
        // Goes back from the last stroke to the untouched start, so every level, spilled or not,
        // has to be rebuilt from the package.
        for (int64_t level = last; level >= 0; --level) {
            read.historyManager->setCurrentLevelOfHistory(level);
            ASSERT_EQ(masksOf(*reopened), expected[level]) << "level " << level;
        }
        runEngine();
    }
}
