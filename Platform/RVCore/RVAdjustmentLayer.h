#pragma once
// A layer of the stack: an image layer of the processor (its filters are sublayers, the develop
// filter at the bottom) or a filter itself (an adjustment layer with its effects).
#include "RVCore/Protocols/RVPlacedLayerProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/RVImageEffect.h"
#include "RVCore/RVLayerContent.h"
#include "RVCore/RVMask.h"

#include "RVCore/RVVeskIncludes.h"

// serializeWithOptions() keys of the object layer's own use.
inline const QString kRVSerializationOptionsHistoryKey = QStringLiteral("RVSerializationOptionsHistory");

class RVAdjustmentLayer final : public RVLayerWithLensProtocol,
                                public RVPlacedLayerProtocol,
                                public std::enable_shared_from_this<RVAdjustmentLayer> {
public:
    static std::shared_ptr<RVAdjustmentLayer> make(const QString& identifier, const QString& name, bool isAdjustment,
                                                   const QStringList& effectIdentifiers);
    ~RVAdjustmentLayer() override;

    QString identifier() const override { return m_identifier; }
    QString layerUUID() const override { return m_uuid; }
    QString name() const override { return m_name; }
    void setName(const QString& name) override;
    bool isAdjustmentLayer() const override { return m_isAdjustment; }

    bool isEnabled() const override { return m_enabled; }
    void setEnabled(bool enabled) override;
    bool hidden() const override { return m_hidden; }
    void setHidden(bool hidden) override;
    double amount() const override { return m_amount; }
    void setAmount(double amount) override;
    double effectsAmount() const override { return m_effectsAmount; }
    void setEffectsAmount(double amount) override;
    RVBlendModeType blendMode() const override { return m_blend; }
    void setBlendMode(RVBlendModeType mode) override;

    bool hasPixelContent() const override { return m_content != nullptr; }
    QTransform affineTransform() const override { return m_affine; }
    void setAffineTransform(const QTransform& transform) override;
    QSizeF imageSize() const override;
    int64_t textureScaleMode() const override { return m_texture ? m_textureScaleMode : RVTextureScaleModeNone; }
    void setTextureScaleMode(int64_t mode) override;
    QTransform placementForTextureScaleMode(int64_t mode) const override;
    RVMaskPtr mask() const override { return m_mask; }
    bool hasMask() const override { return !m_mask->isEmpty(); }
    RVMaskBufferPtr getMask() const override { return m_mask->buffer(); }
    void applyMask(RVMaskBufferPtr mask, std::function<void()> done) override;

    QList<RVImageEffectPtr> effects() const override;
    RVImageEffectPtr effectWithIdentifier(const QString& identifier) const override;
    void resetAll() override;
    void resetAdjustmentLayers() override;

    RVLayerList subLayers() const override { return m_subLayers; }
    RVLayerList visibleLayers() const override;
    void insertLayer(const RVLayerPtr& layer, int64_t index) override;
    void addLayer(const RVLayerPtr& layer) override { insertLayer(layer, 0); }
    void moveLayer(const RVLayerPtr& layer, int64_t index) override;
    void removeLayer(const RVLayerPtr& layer) override;
    void setSubLayers(const RVLayerList& layers) override;
    RVLayerProtocol* superlayer() const override { return m_superlayer; }
    RVLayerPtr developLayer() const override;
    bool containsDevelop() const override { return developLayer() != nullptr; }
    RVImageEffectPtr lensCorrectionEffect() const override;

    QString presetUUID() const override { return m_presetUUID; }
    void setPresetUUID(const QString& uuid) override;
    RVWorkspace workspace() const override { return m_workspace; }
    void setWorkspace(const RVWorkspace& workspace) override;

    bool isRaw() const override;
    bool hasCorvaneDefaultDCP() const override;
    bool hasChanges() const override;
    void getHasSkyFlag(std::function<void(int64_t flag)> completion) const override;

    RVHistoryManagerPtr historyManager() const override;
    RVImageProcessorProtocol* processor() const override;

    QVariantMap serialize() const override { return serializeWithOptions({}); }
    QVariantMap serializeWithOptions(const QVariantMap& options) const override;

    // Brings this layer to a serialized state through its setters, keeping the objects whose
    // identity matches (sublayers by UUID, effects by position and identifier).
    void restore(const QVariantMap& entry);
    vesk::LayerState engineState() const;
    std::shared_ptr<RVAdjustmentLayer> copyLayer() const;   // same state, same UUIDs
    std::shared_ptr<RVAdjustmentLayer> duplicate() const;   // same state, new UUIDs throughout

    // Ownership links, set by whoever inserts the layer.
    void setSuperlayer(RVLayerProtocol* superlayer) { m_superlayer = superlayer; }
    void setProcessor(RVImageProcessorProtocol* processor) { m_processor = processor; }
    // The history manager of the superlayer a detached layer was made for.
    void setDetachedHistoryManager(const RVHistoryManagerPtr& manager) { m_detachedHistory = manager; }
    void setEffects(const QList<std::shared_ptr<RVImageEffect>>& effects);
    // Pixels of its own (a rasterized layer) that replace its input; null for a plain layer.
    RVLayerContentPtr content() const { return m_content; }
    // Bakes the layer: `content` replaces its input, its effects and filters go; amount, blend
    // mode and mask stay.
    void rasterizeWithContent(const RVLayerContentPtr& content);
    // An image layer from a file: `texture` is the file's picture covering the image, the content
    // (of the image's size) is made from it in fill mode. One step.
    bool setTexture(const RVLayerContentPtr& texture, QSize imageSize);
    RVLayerContentPtr texture() const { return m_texture; }

private:
    RVAdjustmentLayer() = default;
    void post(const QString& name, const QVariantMap& info = {}) const;
    void changed(const QString& name, const QVariantMap& info = {});
    void asOneStep(const std::function<void()>& change);
    void attach(const RVLayerPtr& layer);
    void detach(const RVLayerPtr& layer);

    QString m_identifier;
    QString m_uuid;
    QString m_name;
    bool m_isAdjustment = true;
    bool m_enabled = true;
    bool m_hidden = false;
    double m_amount = 1;
    double m_effectsAmount = 1;
    RVBlendModeType m_blend = RVBlendModeType::Normal;
    std::shared_ptr<RVMask> m_mask;
    QList<std::shared_ptr<RVImageEffect>> m_effects;
    RVLayerList m_subLayers;
    QString m_presetUUID;
    RVWorkspace m_workspace;
    RVLayerContentPtr m_content;
    RVLayerContentPtr m_texture;   // the file's picture, for the scale modes; null for other pixels
    int64_t m_textureScaleMode = RVTextureScaleModeFill;
    QTransform m_affine;
    RVLayerProtocol* m_superlayer = nullptr;
    RVImageProcessorProtocol* m_processor = nullptr;
    std::weak_ptr<RVHistoryManagerProtocol> m_detachedHistory;
};
