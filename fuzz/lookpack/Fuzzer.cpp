// libFuzzer target: every input is a look pack the user opens ("Fuzzed.crvlooks"), added to the
// look store as the editor adds one; the looks of an added pack are read and applied to a photo.
// Whatever the archive holds, only the pack's own folder is left in the store, holding no link,
// and nothing is left in the temporary folder.
//   RV_FUZZ_WRITE_SEEDS=DIR ./fuzz   writes packs of the bundle's looks into DIR and ends.
#include "../support/FuzzEditor.h"

#include "RVCore/RVPresetConstants.h"
#include "RVCore/RVPresetHelpers.h"
#include "RVCore/RVPresetService.h"
#include "RVCore/RVZipArchiveHelper.h"

#include <QUrl>

#include <cstdint>
#include <cstdlib>

namespace {
QString g_root;
QString g_input;

// A pack as a user gets one: the looks in one top folder, or at the archive's root.
void writeSeeds(const QString& dir, const QString& bundleLooks)
{
    const QString staging = g_root + QStringLiteral("/seed");
    const QStringList looks = QDir(bundleLooks).entryList({QStringLiteral("*.crvlook")}, QDir::Files, QDir::Name);
    QDir().mkpath(staging + QStringLiteral("/Fuzzed"));
    for (const QString& look : looks.mid(0, 2))
        QFile::copy(QDir(bundleLooks).filePath(look), staging + QStringLiteral("/Fuzzed/") + look);
    QDir().mkpath(dir);
    RVZipArchiveHelper::zipFolder(staging, dir + QStringLiteral("/folder.crvlooks"));
    RVZipArchiveHelper::zipFolder(staging + QStringLiteral("/Fuzzed"), dir + QStringLiteral("/root.crvlooks"));
    QDir(staging).removeRecursively();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    g_root = fuzzedit::startSandbox(argc, argv, "lookpack");
    QDir().mkpath(g_root + QStringLiteral("/in"));
    g_input = g_root + QStringLiteral("/in/Fuzzed.") + RVPresetConstants::presetPackFileExtension();
    if (const char* seeds = getenv("RV_FUZZ_WRITE_SEEDS")) {
        writeSeeds(QString::fromLocal8Bit(seeds), QString::fromLocal8Bit(getenv("RV_FUZZ_BUNDLE_LOOKS")));
        std::exit(0);
    }
    fuzzedit::photo();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    QFile file(g_input);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char*>(bytes), qint64(size)) != qint64(size))
        std::abort();
    file.close();
    const QString packs = QDir(RVPresetService::containerPresetsPath()).filePath(QStringLiteral("Packs"));
    const QString pack = packs + QStringLiteral("/Fuzzed");
    const bool added = RVPresetService::addPresetPackWithContentOfURL(QUrl::fromLocalFile(g_input));
    if (added != QFileInfo(pack).isDir())
        std::abort();   // told added exactly when the pack's folder is there
    fuzzedit::checkNoLinksAndOnlyIn(g_root, {g_root});
    const QStringList inPacks = QDir(packs).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    if (inPacks.size() > 1 || (inPacks.size() == 1 && inPacks.first() != QLatin1String("Fuzzed")))
        std::abort();   // no staging folder left, nothing beside the pack
    if (!QDir(g_root + QStringLiteral("/tmp")).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        std::abort();
    if (added) {
        const QList<RVPresetModelPtr> looks = RVPresetService::loadPresetsFromGroupIdentifier(QStringLiteral("pack.Fuzzed"));
        if (looks.isEmpty())
            std::abort();   // a pack is added only with a look in it
        for (const RVPresetModelPtr& look : looks.mid(0, 4)) {
            auto processor = fuzzedit::processorOfPhoto();
            RVPresetHelpers::installBatchLayersCreatedWithPreset(look, nullptr, processor.get());
            fuzzedit::renderSmall(*processor);
            fuzzedit::settle();
        }
    }
    QDir(pack).removeRecursively();
    vesk::clearCache();
    return 0;
}
