// libFuzzer target: every input is read as a batch option preset of the user's presets folder,
// as the options page lists them. What is read holds its promises: values in range, output names
// that are one safe file name, and a preset that saves and reads back as it was.
#include "../support/Scratch.h"
#include "Application/UserStories/Batch/RVBatchOptionPresets.h"
#include "RVFoundation/RVLog.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {
QString g_folder;

bool isOneSafeFileName(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.contains(QLatin1Char('/')) || name == QLatin1String(".."))
        return false;
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    return true;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const QString root = QString::fromStdString(fuzzscratch::path("batchoptions"));
    QDir(root).removeRecursively();
    g_folder = root + QStringLiteral("/BatchPresets");
    QDir().mkpath(g_folder);
    unsetenv("APP_SANDBOX_CONTAINER_ID");
    RVLogSetThreshold(static_cast<RVLogLevel>(int(RVLogLevel::Error) + 1));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    QFile file(g_folder + QStringLiteral("/Fuzzed.") + kRVBatchOptionsPresetExtension);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char*>(bytes), qint64(size)) != qint64(size))
        std::abort();
    file.close();
    for (const RVBatchOptionPreset& preset : RVBatchOptionPresets::presetsFromPath(g_folder)) {
        const RVBatchOptions& o = preset.options;
        if (o.name != QLatin1String("Fuzzed"))
            std::abort();   // a preset is named by its file, never by what it holds
        if (!(o.compressionQuality >= 0 && o.compressionQuality <= 1) || (o.depth != 8 && o.depth != 16)
            || o.prefixNamingOptions.counterStartValue < 1 || o.baseNameNamingOptions.counterStartValue < 1
            || o.suffixNamingOptions.counterStartValue < 1 || o.sharpeningLevel() < 0 || o.sharpeningLevel() > 3
            || !(o.resolution() > 0) || o.resolution() != std::floor(o.resolution()) || !(o.presetAmount() >= 0))
            std::abort();   // values out of range are brought into range
        if (!std::isfinite(o.longEdge) || !std::isfinite(o.shortEdge) || !std::isfinite(o.dimensions.width())
            || !std::isfinite(o.dimensions.height()))
            std::abort();
        for (const std::int64_t index : {0, 41, 999999})   // an item's place in a batch
            if (!isOneSafeFileName(o.properFileNameFromName(QStringLiteral("photo"), index)))
                std::abort();
        const RVBatchOptions back = RVBatchOptions::fromPropertyList(o.toPropertyList());
        if (!(back.sameSettings(o) && back.sameDestination(o)))
            std::abort();   // what is saved reads back the same
    }
    return 0;
}
