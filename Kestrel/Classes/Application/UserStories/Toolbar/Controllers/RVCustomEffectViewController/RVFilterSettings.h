#pragma once
// The settings a filter-tuning mode reads while it runs, bound weakly to the effect it tunes and
// the layer that holds it: a deleted filter leaves them with empty references.
//
// RVFilterSettings is the base of settings classes made for this; RVBoundFilterSettings<S> binds
// an existing settings class S of the application state (pipette, vignette, ...) the same way, so
// that the state's typed accessors still find it.
#include "Service/Settings/RVFilterSettingsProtocol.h"

#include "RVCore/Protocols/RVCoreTypes.h"

#include <QHash>
#include <QString>

#include <optional>

using RVParamDict = QHash<QString, RVEffectParameterPtr>;

// What every bound settings object knows of its filter.
class RVFilterSettingsBinding {
public:
    virtual ~RVFilterSettingsBinding() = default;

    RVImageEffectPtr effect() const { return m_effect.lock(); }
    void setEffect(const RVImageEffectPtr& effect) { m_effect = effect; }
    RVLayerPtr boundLayer() const { return m_layer.lock(); }
    void setLayer(const RVLayerPtr& layer) { m_layer = layer; }

    // The effect's parameters by identifier (a later one of the same identifier wins), built on
    // first use and kept, also when it was built before the effect was set.
    RVParamDict paramDict() const;
    // Replaces the dictionary; nullopt drops it, to be built again.
    void setParamDict(std::optional<RVParamDict> dict) { m_paramDict = std::move(dict); }

private:
    std::weak_ptr<RVImageEffectProtocol> m_effect;
    std::weak_ptr<RVLayerProtocol> m_layer;
    mutable std::optional<RVParamDict> m_paramDict;
};

class RVFilterSettings : public RVFilterSettingsProtocol, public RVFilterSettingsBinding {
public:
    RVLayerPtr layer() const override { return boundLayer(); }
};

template <class Settings>
class RVBoundFilterSettings : public Settings, public RVFilterSettingsBinding {
public:
    RVLayerPtr layer() const override { return boundLayer(); }
};
