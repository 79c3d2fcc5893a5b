#pragma once
// An effect of a layer, with one parameter per row of its engine table.
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/RVEffectParameter.h"

#include "RVCore/RVVeskIncludes.h"

class RVImageEffect final : public RVImageEffectProtocol, public std::enable_shared_from_this<RVImageEffect> {
public:
    // An identifier the engine does not know gives an effect without parameters (logged).
    static std::shared_ptr<RVImageEffect> make(const QString& identifier, RVLayerProtocol* parent);
    ~RVImageEffect() override;

    QString identifier() const override { return m_identifier; }
    QString idForPreset() const override { return m_identifier; }
    QString name() const override { return m_name; }
    RVLayerProtocol* parent() const override { return m_parent; }
    void setParent(RVLayerProtocol* parent) { m_parent = parent; }

    bool isEnabled() const override { return m_enabled; }
    void setEnabled(bool enabled) override;

    QList<RVEffectParameterPtr> parameters() const override;
    RVEffectParameterPtr parameterWithIdentifier(const QString& identifier) const override;
    QList<RVEffectParametersGroupPtr> groups() const override { return m_groups; }
    QList<RVEffectParameterPtr> ungrouppedParameters() const override;
    QList<RVEffectParametersGroupPtr> tabGroups() const override { return m_groups; }
    QList<RVEffectParametersGroupPtr> popupMenuGroups() const override { return {}; }

    QList<RVEffectPresetPtr> presets() const override { return m_presets; }
    void activatePreset(const RVEffectPresetPtr& preset) override;
    QString selectedPresetId() const override { return m_selectedPresetId; }
    void setSelectedPresetId(const QString& identifier) override;

    void resetParams() override;
    void resetParamsWithIdentifiers(const QStringList& identifiers) override;
    bool hasChanges() const override;
    QVariantMap serialize() const override;

    // The "Enabled" and "Parameters" of a serialized entry, stored at an older parameters version
    // brought to the table's; parameters the table lacks are kept as read (written back, and carried
    // into the engine stack, which reports them). An entry of a newer version is kept as read.
    void apply(const QVariantMap& entry);
    vesk::EffectState engineState() const;

    // Called by its parameters.
    void parameterDidChange(RVEffectParameter* parameter);
    void parameterContinuousChange(bool continuous);

private:
    RVImageEffect() = default;
    RVImageProcessorProtocol* processor() const;
    // Several parameter changes that make one step (reset, presets, restore).
    void batch(const std::function<void()>& changes);
    void postLayerEffectDidChange();

    QString m_identifier;
    QString m_name;
    RVLayerProtocol* m_parent = nullptr;
    bool m_enabled = true;
    QList<std::shared_ptr<RVEffectParameter>> m_parameters;
    QVariantMap m_unknownParameters;   // stored entries of identifiers the table lacks, kept as read
    int m_parametersVersion = 0;       // written with the parameters: the table's, or a newer one read; 0: none
    QList<RVEffectParametersGroupPtr> m_groups;
    QList<RVEffectPresetPtr> m_presets;
    QString m_selectedPresetId;
    int m_batchDepth = 0;
    bool m_batchChanged = false;
};
