/*
 * Reads the version stored with an effect's parameters and brings older entries up to the version
 * in the engine's table. The engine's upgrade steps work on plain numbers, so upgraded() extracts
 * those, runs the steps, and merges the differences back into the stored maps.
 */
#include "RVCore/RVEffectParametersVersion.h"

#include "RVCore/RVVeskIncludes.h"
#include "RVFoundation/RVLog.h"

namespace RVEffectParametersVersion {

namespace {
const QString kParameters = QStringLiteral("Parameters");
const QString kValue = QStringLiteral("Value");
} // namespace

int storedVersion(const QVariantMap& effectEntry, int missing)
{
    const QVariant stored = effectEntry.value(kKey);
    if (!stored.isValid())
        return missing;
    bool ok = false;
    const int version = stored.toInt(&ok);
    // Text such as "3" converts and is accepted, while "abc" or -1 is logged and read as the
    // fallback.
    if (!ok || version < 0) {
        RV_LOG_WARNING(QStringLiteral("effect %1: parameters version \"%2\" is not a version; read as %3")
                           .arg(effectEntry.value(QStringLiteral("Identifier")).toString(), stored.toString())
                           .arg(missing));
        return missing;
    }
    return version;
}

QVariantMap upgraded(const QVariantMap& effectEntry, int missing)
{
    const vesk::EffectDef* def = vesk::EffectRegistry::find(effectEntry.value(QStringLiteral("Identifier")).toString().toStdString());
    if (!def)
        return effectEntry;
    const int version = storedVersion(effectEntry, missing);
    if (version > def->version) {
        RV_LOG_WARNING(QStringLiteral("effect %1: parameters of version %2, newer than this build's %3; read as they are")
                           .arg(QString::fromStdString(def->id))
                           .arg(version)
                           .arg(def->version));
        return effectEntry;
    }
    QVariantMap entry = effectEntry;
    // Written even when no upgrade is needed, so an entry that had no version leaves with one.
    entry.insert(kKey, def->version);
    if (version == def->version)
        return entry;
    // The upgrade steps see the stored numbers; other stored data (curves, paths) pass as they are.
    QVariantMap parameters = entry.value(kParameters).toMap();
    vesk::ParamValues values;
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it) {
        bool ok = false;
        const double v = it.value().toMap().value(kValue).toDouble(&ok);
        if (ok)
            values.emplace(it.key().toStdString(), v);
    }
    // The copy shows what the steps did: an id missing afterwards was removed, and a new or
    // different one must be written.
    const vesk::ParamValues before = values;
    vesk::upgradeParams(*def, version, values);
    // Only ids that were handed to the steps can be removed here, so a parameter without a
    // readable number survives.
    for (const auto& [id, value] : before)
        if (!values.count(id))
            parameters.remove(QString::fromStdString(id));
    for (const auto& [id, value] : values) {
        const double* number = std::get_if<double>(&value);
        const auto old = before.find(id);
        if (!number || (old != before.end() && old->second == value))
            continue;
        const QString key = QString::fromStdString(id);
        // The number is put into the existing map, which keeps a list or optional data stored
        // beside it. An id the steps added starts from an empty map.
        QVariantMap stored = parameters.value(key).toMap();
        stored.insert(kValue, *number);
        parameters.insert(key, stored);
    }
    // An entry that had no parameters and gained none is not given an empty map.
    if (entry.contains(kParameters) || !parameters.isEmpty())
        entry.insert(kParameters, parameters);
    return entry;
}

} // namespace RVEffectParametersVersion
