#pragma once
// Makes adjustment layers by identifier with their default effects, and answers the catalogue.
#include "RVCore/Protocols/RVEffectsProviderProtocol.h"

#include <memory>

class RVAdjustmentLayer;

class RVIPEffectsProvider final : public RVEffectsProviderProtocol {
public:
    static RVIPEffectsProvider& sharedEffectsProvider();

    QVariantList effectsInfo() const override;
    RVLayerPtr makeAdjustmentLayerWithIdentifier(const QString& identifier, RVLayerProtocol* superlayer) const override;
    RVLayerPtr makeAdjustmentLayerWithIdentifier(const QString& identifier, const RVLayerList& subLayers,
                                                 RVLayerProtocol* superlayer) const override;

    // An image layer of a processor: no effects, the develop filter as its bottom sublayer.
    std::shared_ptr<RVAdjustmentLayer> makeImageLayer(bool raw, const QString& name) const;
    // The same, detached and without a history: a stand-in superlayer for building look layers
    // away from the main thread.
    RVLayerPtr makeDetachedImageLayer(bool raw) const;

private:
    std::shared_ptr<RVAdjustmentLayer> make(const QString& identifier, bool raw) const;
};
