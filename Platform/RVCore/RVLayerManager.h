#pragma once
// Expands a look dictionary into new, unattached adjustment layers made for a superlayer (the
// layer the look will be applied on). Keeps no state; safe on any thread, since the layers it
// makes belong to no processor yet.
#include "RVCore/Protocols/RVCoreTypes.h"

#include <QString>
#include <QVariantMap>

class RVEffectsProviderProtocol;

class RVLayerManager {
public:
    // The look's own dictionary; its cached resources are used only when they lie inside the
    // look's folder.
    static RVLayerList createLayersWithPreset(const RVPresetModelPtr& preset, RVLayerProtocol* superlayer,
                                              bool forThumbnail = false);
    static RVLayerList createLayersWithPresetDict(const QVariantMap& look, RVLayerProtocol* superlayer, bool forThumbnail);
    static RVLayerList createLayersWithPresetDict(const QVariantMap& look, const QVariantMap& cachedResources,
                                                  RVLayerProtocol* superlayer, bool forThumbnail);
    // The same with another provider of layers (tests).
    static RVLayerList createLayersWithPresetDict(const QVariantMap& look, const QVariantMap& cachedResources,
                                                  RVLayerProtocol* superlayer, bool forThumbnail,
                                                  const RVEffectsProviderProtocol& provider);

    // An effect identifier as looks store it, read through its aliases; `raw` tells whether it was
    // stored from a RAW effect.
    static QString effectIdentifierForPreset(const QString& stored, bool* raw = nullptr);
};
