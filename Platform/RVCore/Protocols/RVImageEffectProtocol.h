#pragma once
// One effect of a layer: its parameters (grouped as the panel shows them) and presets.
#include "RVCore/Protocols/RVCoreTypes.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

class RVImageEffectProtocol {
public:
    virtual ~RVImageEffectProtocol() = default;

    virtual QString identifier() const = 0;
    virtual QString idForPreset() const = 0;        // the identifier looks store
    virtual QString name() const = 0;
    virtual RVLayerProtocol* parent() const = 0;    // the layer; null once detached

    virtual bool isEnabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;

    virtual QList<RVEffectParameterPtr> parameters() const = 0;
    virtual RVEffectParameterPtr parameterWithIdentifier(const QString& identifier) const = 0;
    virtual QList<RVEffectParametersGroupPtr> groups() const = 0;
    virtual QList<RVEffectParameterPtr> ungrouppedParameters() const = 0;
    virtual QList<RVEffectParametersGroupPtr> tabGroups() const = 0;
    virtual QList<RVEffectParametersGroupPtr> popupMenuGroups() const = 0;

    virtual QList<RVEffectPresetPtr> presets() const = 0;
    virtual void activatePreset(const RVEffectPresetPtr& preset) = 0;
    virtual QString selectedPresetId() const = 0;
    virtual void setSelectedPresetId(const QString& identifier) = 0;

    // Back to the table defaults (posts kRVEffectResetParams); one history step.
    virtual void resetParams() = 0;
    virtual void resetParamsWithIdentifiers(const QStringList& identifiers) = 0;
    virtual bool hasChanges() const = 0;             // any parameter away from its default

    // {"Identifier", "Enabled", "Parameters": {id: {"Value", "OptionalDataType", "OptionalData"}}}
    virtual QVariantMap serialize() const = 0;
};
