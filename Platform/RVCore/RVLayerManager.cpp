/*
 * Turns a stored look, a nested dictionary, into a list of new adjustment layers. The public
 * overloads narrow down to one call of build(), which makes a layer per entry through buildLayer()
 * and is entered again for the entries under Sublayers. buildLayer() asks the provider for the
 * layer, sets its own values, then matches stored effects and parameters to the layer's by
 * identifier and hands each pair to applyParameter(). File paths in a parameter are looked up in
 * the resource table by resolvePath().
 */
#include "RVCore/RVLayerManager.h"

#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/Protocols/RVPresetModelProtocol.h"
#include "RVCore/RVBlendMode.h"
#include "RVCore/RVDCPHelper.h"
#include "RVCore/RVEffectParametersVersion.h"
#include "RVCore/RVFileNameValidator.h"
#include "RVCore/RVIPEffectsProvider.h"
#include "RVFoundation/RVLog.h"

#include <QFileInfo>
#include <QHash>

namespace {
const QString kAdjustmentLayers = QStringLiteral("AdjustmentLayers");
const QString kCachedResources = QStringLiteral("CachedResources");
const QString kPathKey = QStringLiteral("RVParameterOptionalDataPathKey");
const QString kOrigNameKey = QStringLiteral("RVParameterOptionalDataOrigFileNameKey");

using MapperTable = QHash<QString, QHash<QString, RVValueMapper>>;

// The inputs shared by the whole recursion. It holds references, so it must not outlive the
// createLayersWithPresetDict() call that fills it. Sublayers see the same superlayer as their
// parent, not the look layer that encloses them.
struct Build {
    const QVariantMap& resources;
    RVLayerProtocol* superlayer;
    bool forThumbnail;
    const RVEffectsProviderProtocol& provider;
};

// Parameters without a mapper get no entry and a null layer gives an empty table, so a lookup that
// misses yields an empty mapper, which applyParameter() skips.
MapperTable mappersOf(const RVLayerPtr& layer)
{
    MapperTable table;
    if (!layer)
        return table;
    for (const auto& effect : layer->effects())
        for (const auto& parameter : effect->parameters())
            if (const RVValueMapper mapper = parameter->valueMapper())
                table[effect->idForPreset()][parameter->identifier()] = mapper;
    return table;
}

// The stored path is just a key into the resources. An empty result means the key has no entry
// there, and applyParameter() then drops the data.
QString resolvePath(const QString& path, const QString& shownName, const Build& b)
{
    // For the key "a.png" a thumbnail looks up "a.png_thumb" first and falls back to "a.png" when
    // that is absent or empty.
    if (b.forThumbnail) {
        const QString thumb = b.resources.value(path + QStringLiteral("_thumb")).toString();
        if (!thumb.isEmpty())
            return thumb;
    }
    QString candidate = b.resources.value(path).toString();
    if (candidate.isEmpty())
        return {};
    // The suffix is compared in lower case, so "X.DCP" counts too. The copy takes the base name of
    // the original file when the look carries one ("Film.dcp" gives "Film"), else that of the
    // resource. If the copy fails, the resource is used where it lies.
    if (!b.forThumbnail && QFileInfo(candidate).suffix().toLower() == QLatin1String("dcp")) {
        const QString name = shownName.isEmpty() ? QFileInfo(candidate).completeBaseName() : QFileInfo(shownName).completeBaseName();
        const QString copied = RVDCPHelper::copyDcpAtPath(candidate, name);
        if (!copied.isEmpty())
            candidate = copied;
    }
    // With a history manager the path it returns goes into the parameter, not the candidate.
    if (b.superlayer)
        if (const auto history = b.superlayer->historyManager())
            return history->updateCacheTextureWithPath(candidate);
    return candidate;
}

// Order matters: the RAW mapper runs first, the parameter's own mapper on its result, and
// setValue() once at the end, so no half-converted value is set. A missing "Value" reads as 0 and
// still passes through the mappers.
void applyParameter(const RVEffectParameterPtr& parameter, const QVariantMap& entry, const RVValueMapper& rawMapper,
                    const Build& b)
{
    double value = entry.value(QStringLiteral("Value")).toDouble();
    if (rawMapper)
        value = rawMapper(1, value);
    if (const RVValueMapper own = parameter->valueMapper())
        value = own(0, value);
    parameter->setValue(value);

    const int64_t type = entry.value(QStringLiteral("OptionalDataType")).toLongLong();
    QVariant data = entry.value(QStringLiteral("OptionalData"));
    // For a file path the data is the path itself; for a file info it is a map with the path under
    // kPathKey. A plain path converts to an empty map, so no original name reaches resolvePath().
    // An empty path leaves the data as stored.
    if (type == kRVOptionalDataTypeFilePath || type == kRVOptionalDataTypeFileInfo) {
        const QVariantMap info = data.toMap();
        const QString path = type == kRVOptionalDataTypeFilePath ? data.toString() : info.value(kPathKey).toString();
        const QString resolved = path.isEmpty() ? QString() : resolvePath(path, info.value(kOrigNameKey).toString(), b);
        // A path the look's own resources do not hold is not followed.
        if (!path.isEmpty() && resolved.isEmpty()) {
            data = QVariant();
        } else if (!resolved.isEmpty()) {
            if (type == kRVOptionalDataTypeFilePath) {
                data = resolved;
            } else {
                // Only the path is replaced; the other keys, such as the original file name, stay.
                QVariantMap copy = info;
                copy.insert(kPathKey, resolved);
                data = copy;
            }
        }
    }
    parameter->setOptionalData(data, type);
}

RVLayerList build(const QVariantMap& look, const Build& b);

// Returns null when the provider knows no such identifier, and build() then leaves the entry out.
// Sublayers are built before their parent because the provider takes them when it makes the layer.
RVLayerPtr buildLayer(const QVariantMap& entry, const Build& b)
{
    const QString identifier = entry.value(QStringLiteral("Identifier")).toString();
    RVLayerPtr layer;
    if (entry.contains(QStringLiteral("Sublayers"))) {
        const RVLayerList sublayers = build(entry.value(QStringLiteral("Sublayers")).toMap(), b);
        layer = b.provider.makeAdjustmentLayerWithIdentifier(identifier, sublayers, b.superlayer);
    }
    // Also reached when the provider makes no layer from the sublayers; the layer then comes
    // without them.
    if (!layer)
        layer = b.provider.makeAdjustmentLayerWithIdentifier(identifier, b.superlayer);
    if (!layer) {
        RV_LOG_WARNING(QStringLiteral("look layer %1 is unknown; left out").arg(identifier));
        return nullptr;
    }
    // A key the entry lacks leaves the value the provider gave the layer.
    if (entry.contains(QStringLiteral("Enabled")))
        layer->setEnabled(entry.value(QStringLiteral("Enabled")).toBool());
    // Read at single precision: a stored 0.1 becomes about 0.1000000015.
    if (entry.contains(QStringLiteral("Amount")))
        layer->setAmount(double(entry.value(QStringLiteral("Amount")).toFloat()));
    if (entry.contains(QStringLiteral("BlendModeIdentifier")))
        layer->setBlendMode(RVBlendMode::blendModeWithIdentifier(entry.value(QStringLiteral("BlendModeIdentifier")).toString()));

    // A second layer, made from the plain identifier and dropped at once, supplies the mappers for
    // values stored from RAW effects.
    const MapperTable mappers = mappersOf(b.provider.makeAdjustmentLayerWithIdentifier(identifier, b.superlayer));
    const QList<RVImageEffectPtr> effects = layer->effects();
    for (const QVariant& e : entry.value(QStringLiteral("Effects")).toList()) {
        const QVariantMap effectEntry = e.toMap();
        bool raw = false;
        const QString effectId = RVLayerManager::effectIdentifierForPreset(effectEntry.value(QStringLiteral("Identifier")).toString(), &raw);
        const QVariantMap parameters =
            RVEffectParametersVersion::upgraded(effectEntry).value(QStringLiteral("Parameters")).toMap();
        // The loop goes on after a match, so two effects with the same identifier would both take
        // the values.
        for (const auto& effect : effects) {
            if (effect->idForPreset() != effectId)
                continue;
            // Every parameter of the effect is marked before the values are set, including those
            // the look does not mention.
            const QList<RVEffectParameterPtr> params = effect->parameters();
            for (const auto& p : params)
                p->setFillFromPreset(true);
            // A stored key that matches no parameter is passed over silently.
            for (auto it = parameters.begin(); it != parameters.end(); ++it)
                for (const auto& p : params)
                    if (p->identifier() == it.key())
                        applyParameter(p, it.value().toMap(),
                                       raw ? mappers.value(effect->idForPreset()).value(p->identifier()) : RVValueMapper(), b);
        }
    }
    return layer;
}

// Keeps the order of the look's entries; a look without the list gives no layers.
RVLayerList build(const QVariantMap& look, const Build& b)
{
    RVLayerList out;
    for (const QVariant& entry : look.value(kAdjustmentLayers).toList())
        if (RVLayerPtr layer = buildLayer(entry.toMap(), b))
            out << layer;
    return out;
}
} // namespace

// "VESKRawStructureEffect" becomes "VESKStructureEffect" and then, through the alias,
// "VESKStructureHDREffect", with `raw` true. The RAW prefix must go first, or the alias would not
// match.
QString RVLayerManager::effectIdentifierForPreset(const QString& stored, bool* raw)
{
    QString id = stored;
    const bool isRaw = id.startsWith(QLatin1String("VESKRaw"));
    if (isRaw)
        id.replace(QLatin1String("VESKRaw"), QLatin1String("VESK"));
    if (id == QLatin1String("VESKStructureEffect"))
        id = QStringLiteral("VESKStructureHDREffect");
    if (raw)
        *raw = isRaw;
    return id;
}

// A resource outside the folder is missing from the table, so a parameter that names it loses its
// data while the layer is still made.
RVLayerList RVLayerManager::createLayersWithPreset(const RVPresetModelPtr& preset, RVLayerProtocol* superlayer, bool forThumbnail)
{
    if (!preset)
        return {};
    const QVariantMap look = preset->serialize();
    // Only files kept inside the look's own folder are taken into the document.
    const QString folder = QFileInfo(preset->path()).absolutePath();
    QVariantMap resources;
    const QVariantMap stored = look.value(kCachedResources).toMap();
    for (auto it = stored.begin(); it != stored.end(); ++it)
        if (RVFileNameValidator::isInsideFolder(it.value().toString(), folder))
            resources.insert(it.key(), it.value());
    return createLayersWithPresetDict(look, resources, superlayer, forThumbnail);
}

// No folder is known here, so the dictionary's own resource table is used as it stands.
RVLayerList RVLayerManager::createLayersWithPresetDict(const QVariantMap& look, RVLayerProtocol* superlayer, bool forThumbnail)
{
    return createLayersWithPresetDict(look, look.value(kCachedResources).toMap(), superlayer, forThumbnail);
}

RVLayerList RVLayerManager::createLayersWithPresetDict(const QVariantMap& look, const QVariantMap& cachedResources,
                                                       RVLayerProtocol* superlayer, bool forThumbnail)
{
    return createLayersWithPresetDict(look, cachedResources, superlayer, forThumbnail, RVIPEffectsProvider::sharedEffectsProvider());
}

RVLayerList RVLayerManager::createLayersWithPresetDict(const QVariantMap& look, const QVariantMap& cachedResources,
                                                       RVLayerProtocol* superlayer, bool forThumbnail,
                                                       const RVEffectsProviderProtocol& provider)
{
    return build(look, Build{cachedResources, superlayer, forThumbnail, provider});
}
