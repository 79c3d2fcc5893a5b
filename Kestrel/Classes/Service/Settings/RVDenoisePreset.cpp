/*
 * Loads denoise presets from a property list and picks one by ISO speed. The bundle's list is read
 * on first use and shared from then on; indexForISO works on whatever list it is given.
 */
#include "RVDenoisePreset.h"

#include "RVFoundation/RVBundle.h"
#include "RVFoundation/RVPropertyList.h"
#include "RVFoundation/RVVariant.h"

namespace {
std::int64_t number(const QVariantMap& d, const char* key)
{
    const QVariant v = d.value(QString::fromLatin1(key));
    return RVVariantIsNumber(v, false) ? v.toLongLong() : 0;
}
} // namespace

RVDenoisePreset RVDenoisePreset::fromDictionary(const QVariantMap& d)
{
    RVDenoisePreset p;
    p.name = d.value(QStringLiteral("Name")).toString();
    p.identifier = d.value(QStringLiteral("identifier")).toString();
    p.iSOMinValue = number(d, "ISOMinValue");
    p.iSOMaxValue = number(d, "ISOMaxValue");
    p.iSOAppleMinValue = number(d, "ISOAppleMinValue");
    p.iSOAppleMaxValue = number(d, "ISOAppleMaxValue");
    p.discreteValue = number(d, "discreteValue");
    p.effectsInfo = d.value(QStringLiteral("Effects")).toList();
    return p;
}

QList<RVDenoisePreset> RVDenoisePreset::presetsFromFile(const QString& path)
{
    QList<RVDenoisePreset> presets;
    const RVPropertyListResult file = RVPropertyList::readFile(path);
    if (file.value.typeId() != QMetaType::QVariantList)
        return presets;
    // Entries that are not dictionaries are skipped, so an index into the result can differ from
    // the position in the file.
    for (const QVariant& entry : file.value.toList())
        if (entry.typeId() == QMetaType::QVariantMap)
            presets.append(fromDictionary(entry.toMap()));
    return presets;
}

const QList<RVDenoisePreset>& RVDenoisePreset::bundlePresets()
{
    // The static is initialised once per process, so an empty result from a failed read is kept
    // too.
    static const QList<RVDenoisePreset> presets =
        presetsFromFile(RVBundle::pathForResource(QStringLiteral("BundleDenoisePresetInfo"), QStringLiteral("plist")));
    return presets;
}

int RVDenoisePreset::indexForISO(const QList<RVDenoisePreset>& presets, double iso, bool appleCamera)
{
    for (int i = 0; i < presets.size(); ++i) {
        const RVDenoisePreset& p = presets[i];
        const std::int64_t low = appleCamera ? p.iSOAppleMinValue : p.iSOMinValue;
        const std::int64_t high = appleCamera ? p.iSOAppleMaxValue : p.iSOMaxValue;
        // Missing bounds read as 0 and 0, and the inequality test keeps such a preset from
        // matching ISO 0. Where two ranges share a bound, the earlier preset wins.
        if (low != high && low <= iso && iso <= high)
            return i;
    }
    return presets.isEmpty() ? -1 : 0;
}
