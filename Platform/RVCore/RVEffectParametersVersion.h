#pragma once
// The version of an effect's stored parameters: "ParametersVersion" beside "Parameters" in an effect
// entry (readers that do not know the key pass over it). Entries stored at an older version are
// brought to the effect's current one by the engine table's upgrade steps.
#include <QString>
#include <QVariantMap>

namespace RVEffectParametersVersion {

inline const QString kKey = QStringLiteral("ParametersVersion");

// The version an effect entry was stored at; `missing` when it has none or none that reads as a
// version (entries written before versions were stored read as version 1).
int storedVersion(const QVariantMap& effectEntry, int missing = 1);
// The entry with its parameters brought to the effect's current version and that version stored.
// An entry of an effect the engine does not know, or of a newer version, is returned as read.
QVariantMap upgraded(const QVariantMap& effectEntry, int missing = 1);

} // namespace RVEffectParametersVersion
