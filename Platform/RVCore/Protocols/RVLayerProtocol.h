#pragma once
// A layer: its effects, its sublayers (the filters of an image layer, each an adjustment sublayer;
// subLayers()[0] is the top row, applied last), amount, blend mode, enabled and hidden flags and a
// mask. Every change becomes a history step of the processor's history manager.
#include "RVCore/Protocols/RVCoreTypes.h"
#include "RVCore/RVBlendMode.h"
#include "RVCore/RVWorkspace.h"

#include <QString>
#include <QVariantMap>

#include <functional>

class RVLayerProtocol {
public:
    virtual ~RVLayerProtocol() = default;

    virtual QString identifier() const = 0;          // e.g. "DevelopAdjustmentLayer"
    virtual QString layerUUID() const = 0;
    virtual QString name() const = 0;
    virtual void setName(const QString& name) = 0;
    virtual bool isAdjustmentLayer() const = 0;      // a filter, not an image layer of the processor

    virtual bool isEnabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool hidden() const = 0;
    virtual void setHidden(bool hidden) = 0;
    virtual double amount() const = 0;               // 0..1, the layer's opacity
    virtual void setAmount(double amount) = 0;
    virtual double effectsAmount() const = 0;        // 0..1, strength of the applied look
    virtual void setEffectsAmount(double amount) = 0;
    virtual RVBlendModeType blendMode() const = 0;
    virtual void setBlendMode(RVBlendModeType mode) = 0;

    // Pixels of its own (an image layer from a file, a merged or stamped layer); a top-level layer
    // without them adjusts what lies below it.
    virtual bool hasPixelContent() const { return false; }

    virtual RVMaskPtr mask() const = 0;
    virtual bool hasMask() const = 0;                // a painted mask (not "everywhere")
    // The mask data (null: everywhere); a new mask replaces it as one step, then `done` runs on
    // the main thread.
    virtual RVMaskBufferPtr getMask() const = 0;
    virtual void applyMask(RVMaskBufferPtr mask, std::function<void()> done) = 0;

    virtual QList<RVImageEffectPtr> effects() const = 0;
    virtual RVImageEffectPtr effectWithIdentifier(const QString& identifier) const = 0;
    // Every parameter of the layer's effects and of its sublayers back to its default: one step.
    virtual void resetAll() = 0;
    // Every filter (sublayer) told resetAll: one step.
    virtual void resetAdjustmentLayers() = 0;

    virtual RVLayerList subLayers() const = 0;
    virtual RVLayerList visibleLayers() const = 0;   // sublayers that are not hidden
    virtual void insertLayer(const RVLayerPtr& layer, int64_t index) = 0;
    virtual void addLayer(const RVLayerPtr& layer) = 0;       // on top (index 0)
    virtual void moveLayer(const RVLayerPtr& layer, int64_t index) = 0;
    virtual void removeLayer(const RVLayerPtr& layer) = 0;
    virtual void setSubLayers(const RVLayerList& layers) = 0;
    virtual RVLayerProtocol* superlayer() const = 0;
    virtual RVLayerPtr developLayer() const = 0;     // the RAW/raster develop filter; may be null
    virtual bool containsDevelop() const = 0;

    virtual QString presetUUID() const = 0;
    virtual void setPresetUUID(const QString& uuid) = 0;
    virtual RVWorkspace workspace() const = 0;                  // invalid: none
    virtual void setWorkspace(const RVWorkspace& workspace) = 0;

    virtual bool isRaw() const = 0;
    virtual bool hasCorvaneDefaultDCP() const = 0;
    virtual bool hasChanges() const = 0;             // any effect or sublayer changed

    virtual RVHistoryManagerPtr historyManager() const = 0;   // may be null (detached)
    virtual RVImageProcessorProtocol* processor() const = 0;
    // Whether the engine sees sky in the layer's picture: 1 yes, 0 no. The answer may come on
    // another thread.
    virtual void getHasSkyFlag(std::function<void(int64_t flag)> completion) const
    {
        if (completion)
            completion(0);
    }

    // The layer entry of the look dictionary: "Identifier", "Sublayers", "Enabled", "Amount",
    // "BlendModeIdentifier", "Effects", and the layer's own keys.
    virtual QVariantMap serialize() const = 0;
    virtual QVariantMap serializeWithOptions(const QVariantMap& options) const = 0;
};

// Whether `layer` is `container` or one of its sublayers at any depth (a filter's mask belongs to
// the layer that holds the filter).
inline bool RVLayerIsWithin(const RVLayerProtocol* layer, const RVLayerProtocol* container)
{
    while (layer && layer != container)
        layer = layer->superlayer();
    return layer && container;
}

#include "RVCore/Protocols/RVLayerWithLensProtocol.h"   // kept here for the callers of the base protocol
