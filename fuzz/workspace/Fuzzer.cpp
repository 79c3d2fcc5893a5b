// libFuzzer target: every input is read as a workspace file of the user's workspaces, as the
// workspace menu lists them; each workspace read is applied to a photo's active layer, then
// rendered and saved again. A saved workspace lists again as it was.
#include "../support/FuzzEditor.h"

#include "RVCore/RVWorkspaceService.h"
#include "RVCore/Protocols/RVLayerProtocol.h"

#include <cstdint>
#include <cstdlib>

namespace {
QString g_file;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzedit::startSandbox(argc, argv, "workspace");
    g_file = QDir(RVWorkspaceService::localWorkspacesPath()).filePath(QStringLiteral("Fuzzed.plist"));
    fuzzedit::photo();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    for (const QString& name : QDir(RVWorkspaceService::localWorkspacesPath()).entryList(QDir::Files))
        QFile::remove(QDir(RVWorkspaceService::localWorkspacesPath()).filePath(name));
    QFile file(g_file);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char*>(bytes), qint64(size)) != qint64(size))
        std::abort();
    file.close();
    RVWorkspaceService::reloadLocalWorkspaceInfos();
    const QVariantList infos = RVWorkspaceService::localWorkspaceInfos();
    if (infos.size() > 1)
        std::abort();
    for (const QVariant& info : infos) {
        const QString identifier = info.toMap().value(QStringLiteral("RVWorkspaceInfoIdKey")).toString();
        const RVWorkspace workspace = RVWorkspaceService::loadWorkspaceWithIdentifier(identifier, nullptr);
        if (!workspace.isValid())
            std::abort();   // listed, so it loads
        auto processor = fuzzedit::processorOfPhoto();
        RVWorkspaceService::applyWorkspace(workspace, processor.get());
        fuzzedit::renderSmall(*processor);
        // Saved again as the user's own, it lists with the same name and filters.
        RVWorkspace copy = RVWorkspaceService::createWithName(workspace.name, processor->activeLayer()->subLayers());
        if (copy.isValid() && RVWorkspaceService::save(copy)) {
            const RVWorkspace back = RVWorkspaceService::loadWorkspaceWithIdentifier(copy.identifier, nullptr);
            if (back.name != copy.name || back.layers != copy.layers)
                std::abort();
        }
        fuzzedit::settle();
    }
    vesk::clearCache();
    return 0;
}
