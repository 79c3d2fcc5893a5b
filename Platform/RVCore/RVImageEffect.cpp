/*
 * Turns an engine effect definition into an editable effect with parameters, groups and presets,
 * and converts it to and from stored dictionaries and engine state. Parameters hold a pointer back
 * to their effect, and parameterDidChange() announces a change and records it in the history.
 * batch() gathers the changes made inside it, so that presets, resets and stored entries end in
 * one layer notice and one history record. Parameters unknown to the definition are kept aside and
 * written back, so reading and saving an entry does not lose them.
 */
#include "RVCore/RVImageEffect.h"

#include "RVCore/RVCoreNotifications.h"
#include "RVCore/RVEffectParametersGroup.h"
#include "RVCore/RVEffectParametersVersion.h"
#include "RVCore/RVEnginePost.h"
#include "RVCore/RVVeskService.h"
#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVFoundation/RVLog.h"

std::shared_ptr<RVImageEffect> RVImageEffect::make(const QString& identifier, RVLayerProtocol* parent)
{
    std::shared_ptr<RVImageEffect> effect(new RVImageEffect());
    effect->m_identifier = identifier;
    effect->m_name = identifier;
    effect->m_parent = parent;
    const vesk::EffectDef* def = vesk::EffectRegistry::find(identifier.toStdString());
    // An unknown identifier still gives an effect, without parameters. apply() then keeps all
    // stored parameters as unknown ones and serialize() writes them back.
    if (!def) {
        RV_LOG_WARNING(QStringLiteral("unknown effect %1").arg(identifier));
        return effect;
    }
    effect->m_name = QString::fromStdString(def->name);
    effect->m_parametersVersion = def->version;
    // QMap sorts its keys, so this list remembers the order in which groups first appear among the
    // definition's rows.
    QList<QString> groupOrder;
    QMap<QString, QList<RVEffectParameterPtr>> grouped;
    for (const auto& row : def->params) {
        auto parameter = std::make_shared<RVEffectParameter>(row, effect.get());
        // Looks made on RAW images store kelvin and the wide tint range; these map them here.
        if (row.min == -100 && row.max == 100 && !identifier.contains(QLatin1String("Raw"))) {
            // Only direction 1 converts; any other returns the value as it is. Rows with another
            // range, and effects with "Raw" in their identifier, get no mapper.
            if (row.id == "Temperature")
                parameter->setValueMapper([](int direction, double v) {
                    return direction == 1 ? RVVeskService::percentsTemperature(v, true) : v;
                });
            else if (row.id == "Tint")
                parameter->setValueMapper([](int direction, double v) {
                    return direction == 1 ? RVVeskService::percentsTint(v, true) : v;
                });
        }
        effect->m_parameters << parameter;
        const QString group = QString::fromStdString(row.group);
        // A parameter without a group stays in m_parameters alone, where ungrouppedParameters()
        // finds it.
        if (group.isEmpty())
            continue;
        if (!grouped.contains(group))
            groupOrder << group;
        grouped[group] << parameter;
    }
    // Groups are made after the loop, when each one's parameter list is complete.
    for (const auto& group : groupOrder)
        effect->m_groups << std::make_shared<RVEffectParametersGroup>(group, group, grouped.value(group));
    for (const auto& preset : def->presets) {
        QVariantMap values;
        for (const auto& [param, value] : preset.values)
            values.insert(QString::fromStdString(param), value);
        effect->m_presets << std::make_shared<RVEffectPreset>(QString::fromStdString(preset.id),
                                                              QString::fromStdString(preset.name), values);
    }
    return effect;
}

RVImageEffect::~RVImageEffect()
{
    // Parameters are shared and may outlive the effect, while their pointer back to it is a plain
    // one; detaching keeps them from using it afterwards.
    for (auto& p : m_parameters)
        p->detach();
}

RVImageProcessorProtocol* RVImageEffect::processor() const
{
    // Asked of the parent each time and not stored; null for an effect without a parent.
    return m_parent ? m_parent->processor() : nullptr;
}

// Setting the present value again posts and records nothing. A real change is posted and recorded
// at once, even inside batch(), which holds back only what parameters report.
void RVImageEffect::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    RVEnginePost::post(kRVLayerEffectDidChanged, m_parent, processor(), {{QStringLiteral("effect"), m_identifier}});
    RVEnginePost::recordChange(processor(), RVEnginePost::stepName(m_parent, enabled ? QStringLiteral("On") : QStringLiteral("Off")));
}

QList<RVEffectParameterPtr> RVImageEffect::parameters() const
{
    return QList<RVEffectParameterPtr>(m_parameters.begin(), m_parameters.end());
}

RVEffectParameterPtr RVImageEffect::parameterWithIdentifier(const QString& identifier) const
{
    for (const auto& p : m_parameters)
        if (p->identifier() == identifier)
            return p;
    return nullptr;
}

QList<RVEffectParameterPtr> RVImageEffect::ungrouppedParameters() const
{
    QList<RVEffectParameterPtr> out;
    for (const auto& p : m_parameters)
        if (p->groupIdentifier().isEmpty())
            out << p;
    return out;
}

// Only parameters the preset names are set; the others keep their values, and names the effect
// lacks are passed over.
void RVImageEffect::activatePreset(const RVEffectPresetPtr& preset)
{
    if (!preset)
        return;
    batch([&] {
        const QVariantMap values = preset->values();
        for (auto it = values.begin(); it != values.end(); ++it)
            if (auto p = parameterWithIdentifier(it.key()))
                p->setValue(it.value().toDouble());
    });
    // Set after the batch, so whoever hears of the new preset finds its values already in place.
    setSelectedPresetId(preset->identifier());
}

void RVImageEffect::setSelectedPresetId(const QString& identifier)
{
    if (identifier == m_selectedPresetId)
        return;
    // Stored before posting, so a listener reads the new id. Choosing a preset id adds no history
    // record of its own; the values do that through the batch.
    m_selectedPresetId = identifier;
    RVEnginePost::post(kRVEffectPresetDidChange, static_cast<const RVImageEffectProtocol*>(this), processor());
}

void RVImageEffect::resetParams()
{
    resetParamsWithIdentifiers({});
}

// An empty list means all parameters, so a caller that filters identifiers must not pass on an
// empty result meaning "none". The reset notice goes out even when no value changed.
void RVImageEffect::resetParamsWithIdentifiers(const QStringList& identifiers)
{
    batch([&] {
        for (auto& p : m_parameters)
            if (identifiers.isEmpty() || identifiers.contains(p->identifier()))
                p->reset();
    });
    RVEnginePost::post(kRVEffectResetParams, static_cast<const RVImageEffectProtocol*>(this), processor());
}

bool RVImageEffect::hasChanges() const
{
    // A disabled effect counts as unchanged, whatever values its parameters hold.
    if (!m_enabled)
        return false;
    for (const auto& p : m_parameters)
        if (!p->isDefault())
            return true;
    return false;
}

QVariantMap RVImageEffect::serialize() const
{
    // Starts from the parameters apply() could not match, then adds the effect's own.
    QVariantMap parameters = m_unknownParameters;
    for (const auto& p : m_parameters)
        parameters.insert(p->identifier(), p->serialize());
    QVariantMap entry{{QStringLiteral("Identifier"), idForPreset()},
                      {QStringLiteral("Enabled"), m_enabled},
                      {QStringLiteral("Parameters"), parameters}};
    // Version 0 stands for "none known" and is left out of the entry.
    if (m_parametersVersion > 0)
        entry.insert(RVEffectParametersVersion::kKey, m_parametersVersion);
    return entry;
}

// Merges an entry into the effect: a missing "Enabled" or parameter leaves the present value as it
// is, and does not reset it.
void RVImageEffect::apply(const QVariantMap& stored)
{
    const QVariantMap entry = RVEffectParametersVersion::upgraded(stored);
    const vesk::EffectDef* def = vesk::EffectRegistry::find(m_identifier.toStdString());
    // A newer version (or an unknown effect's) is written back as it was read.
    m_parametersVersion = def ? def->version : 0;
    // Takes the higher version. With a definition at 2, an entry at 3 stays 3 and one at 1 becomes
    // 2; an unknown effect starts from 0 and so keeps the entry's own.
    if (entry.contains(RVEffectParametersVersion::kKey))
        m_parametersVersion = std::max(m_parametersVersion, RVEffectParametersVersion::storedVersion(entry, 0));
    batch([&] {
        if (entry.contains(QStringLiteral("Enabled")))
            setEnabled(entry.value(QStringLiteral("Enabled")).toBool());
        const QVariantMap parameters = entry.value(QStringLiteral("Parameters")).toMap();
        for (auto& p : m_parameters) {
            if (parameters.contains(p->identifier()))
                p->apply(parameters.value(p->identifier()).toMap());
        }
        // Cleared first, so that parameters left from an earlier entry do not get into the next
        // save. Refilled inside the batch, before its closing change is recorded.
        m_unknownParameters.clear();
        for (auto it = parameters.begin(); it != parameters.end(); ++it)
            if (!parameterWithIdentifier(it.key()))
                m_unknownParameters.insert(it.key(), it.value());
    });
}

// The effect's own parameters go in as engineValue(). An unknown one goes in as its stored
// "Value", or as 0 when it has none, since an invalid QVariant converts to 0.
vesk::EffectState RVImageEffect::engineState() const
{
    vesk::EffectState state;
    state.id = m_identifier.toStdString();
    state.enabled = m_enabled;
    for (const auto& p : m_parameters)
        state.values.emplace(p->identifier().toStdString(), p->engineValue());
    // Carried so that the stack's check reports them; the engine reads no value it does not know.
    for (auto it = m_unknownParameters.begin(); it != m_unknownParameters.end(); ++it)
        state.values.emplace(it.key().toStdString(), it.value().toMap().value(QStringLiteral("Value")).toDouble());
    return state;
}

void RVImageEffect::parameterDidChange(RVEffectParameter* parameter)
{
    // The notice carries a shared pointer, so the raw one is looked up among the effect's own
    // parameters; for a foreign parameter it stays null.
    RVEffectParameterPtr shared;
    for (const auto& p : m_parameters)
        if (p.get() == parameter)
            shared = p;
    RVEnginePost::post(kRVEffectParameterDidChange, static_cast<const RVImageEffectProtocol*>(this), processor(),
                       {{kRVChangedParameterUserInfoKey, QVariant::fromValue(shared)}});
    // The notice above goes out for each report, even in a batch; only the layer notice and the
    // history record wait. Five parameters reporting in one batch give five parameter notices, one
    // layer notice and one record.
    if (m_batchDepth > 0) {
        m_batchChanged = true;
    } else {
        postLayerEffectDidChange();
        RVEnginePost::recordChange(processor(), RVEnginePost::stepName(m_parent, parameter->name()));
    }
}

void RVImageEffect::postLayerEffectDidChange()
{
    // The layer's panels learn of a value change through their layer ("has changes").
    RVEnginePost::post(kRVLayerEffectDidChanged, m_parent, processor(), {{QStringLiteral("effect"), m_identifier}});
}

// Brackets a run of changes, such as a slider drag, for the history manager. Each call with true
// needs a later one with false to close it. Without a processor or a history nothing happens.
void RVImageEffect::parameterContinuousChange(bool continuous)
{
    auto* p = processor();
    auto history = p ? p->historyManager() : nullptr;
    if (!history)
        return;
    if (continuous)
        history->beginContinuousChange();
    else
        history->endContinuousChange();
}

// Batches may nest: the depth counter lets only the outermost one report, and only if a parameter
// changed. Two nested batches go 1, 2, 1, 0, and the report comes at 0.
void RVImageEffect::batch(const std::function<void()>& changes)
{
    ++m_batchDepth;
    changes();
    if (--m_batchDepth == 0 && m_batchChanged) {
        // Cleared before posting, so that a listener that starts a batch of its own in answer to
        // the notice begins with a clear flag.
        m_batchChanged = false;
        postLayerEffectDidChange();
        RVEnginePost::recordChange(processor(), RVEnginePost::stepName(m_parent, QStringLiteral("Settings")));
    }
}
