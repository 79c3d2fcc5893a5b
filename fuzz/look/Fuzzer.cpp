// libFuzzer target: every input is read as a look file of the user's looks, as the looks panel
// reads its group, and each look read is applied to a photo's processor as a click on it applies
// it, then rendered.
#include "../support/FuzzEditor.h"

#include "RVCore/RVPresetConstants.h"
#include "RVCore/RVPresetHelpers.h"
#include "RVCore/RVPresetService.h"

#include <cstdint>
#include <cstdlib>

namespace {
QString g_look;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzedit::startSandbox(argc, argv, "look");
    const QString group = QDir(RVPresetService::containerPresetsPath()).filePath(QStringLiteral("User/Fuzzed"));
    QDir().mkpath(group);
    g_look = QDir(group).filePath(QStringLiteral("look.") + RVPresetConstants::presetFileExtension());
    fuzzedit::photo();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    QFile file(g_look);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char*>(bytes), qint64(size)) != qint64(size))
        std::abort();
    file.close();
    const QList<RVPresetModelPtr> looks = RVPresetService::loadPresetsFromGroupIdentifier(QStringLiteral("user.Fuzzed"));
    if (looks.size() > 1)
        std::abort();
    for (const RVPresetModelPtr& look : looks) {
        if (look->amount() < 0 || look->amount() > 1)
            std::abort();
        auto processor = fuzzedit::processorOfPhoto();
        RVPresetHelpers::installBatchLayersCreatedWithPreset(look, nullptr, processor.get());
        fuzzedit::renderSmall(*processor);
        fuzzedit::settle();
    }
    vesk::clearCache();
    return 0;
}
