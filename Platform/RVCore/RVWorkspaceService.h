#pragma once
// Workspaces: built-in ones from Resources/Workspaces, the user's own in Workspaces/ of the shared
// container (one property list each, named by its identifier), and the default choice.
#include "RVCore/Protocols/RVCoreTypes.h"
#include "RVCore/RVWorkspace.h"

#include <QVariantList>

class RVWorkspaceService {
public:
    static QVariantList bundleWorkspaceInfos();   // {"RVWorkspaceInfoIdKey", "RVWorkspaceInfoNameKey", "RVWorkspaceInfoLayersKey"}
    static QVariantList localWorkspaceInfos();
    static void reloadLocalWorkspaceInfos();

    static RVWorkspace loadWorkspaceWithIdentifier(const QString& identifier, RVImageProcessorProtocol* processor);
    static RVWorkspace loadEmptyWorkspace();
    // A new user workspace of the layers' identifiers (not stored until save); invalid for a bad name.
    static RVWorkspace createWithName(const QString& name, const RVLayerList& layers);
    static bool save(const RVWorkspace& workspace);
    static bool deleteById(const QString& identifier);

    static QString defaultWorkspaceIdentifier();
    static void saveDefaultWorkspaceByIdentifier(const QString& identifier);
    static RVWorkspace loadDefaultWorkspaceForProcessor(RVImageProcessorProtocol* processor);
    // The active layer's filters become the default workspace's (the develop filter stays).
    static void resetActiveLayerToDefaultWorkspaceInProcessor(RVImageProcessorProtocol* processor);
    // The filters of `layer` (the active layer when none is given) become the workspace's, its develop
    // filter kept at the bottom, as one history step; the layer records the workspace.
    static void applyWorkspace(const RVWorkspace& workspace, RVImageProcessorProtocol* processor, RVLayerPtr layer = nullptr);

    static QString localWorkspacesPath();
};
