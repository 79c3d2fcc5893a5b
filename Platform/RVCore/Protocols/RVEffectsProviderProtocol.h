#pragma once
// The filter catalogue and the factory of adjustment layers by identifier.
#include "RVCore/Protocols/RVCoreTypes.h"

#include <QString>
#include <QVariantList>

class RVEffectsProviderProtocol {
public:
    virtual ~RVEffectsProviderProtocol() = default;
    // Group records {"Name", "AdjustmentLayers": [{"Identifier", "Name", "InfoDescription", ...}]}.
    virtual QVariantList effectsInfo() const = 0;
    // A new unattached layer with its default effects; null for an unknown identifier.
    virtual RVLayerPtr makeAdjustmentLayerWithIdentifier(const QString& identifier, RVLayerProtocol* superlayer) const = 0;
    virtual RVLayerPtr makeAdjustmentLayerWithIdentifier(const QString& identifier, const RVLayerList& subLayers,
                                                         RVLayerProtocol* superlayer) const = 0;
};
