#pragma once
// A small edit as a user makes one, for the history and package targets: an exposure layer changed,
// two masked layers and a rasterized layer, over a 48×32 photo. Its full history is written
// by the manager itself, then its mask and content files are renamed "0.pgm", "1.pgm" … and "0.tif"
// in the dictionary and on disk, so that seeds written by one run find their files in the next.
#include "RVCore/RVAdjustmentLayer.h"
#include "RVCore/RVHistoryManager.h"
#include "RVCore/RVIPEffectsProvider.h"
#include "RVCore/RVImageProcessor.h"
#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/Protocols/RVMaskProtocol.h"
#include "RVCore/RVVeskIncludes.h"
#include "RVCore/RVVeskService.h"
#include "../support/FuzzEditor.h"

#include <functional>

namespace fuzzedit {

// Renames every value of `key` in the dictionary's maps by `rename`.
inline QVariant renamed(const QVariant& value, const QString& key, const std::function<QString(const QString&)>& rename)
{
    if (value.typeId() == QMetaType::QVariantList) {
        QVariantList out;
        for (const QVariant& v : value.toList())
            out << renamed(v, key, rename);
        return out;
    }
    if (value.typeId() != QMetaType::QVariantMap)
        return value;
    QVariantMap map = value.toMap();
    for (auto it = map.begin(); it != map.end(); ++it)
        it.value() = it.key() == key ? QVariant(rename(it.value().toString())) : renamed(it.value(), key, rename);
    return map;
}

struct Edit {
    QVariantMap historyDict;   // with the files' new names
    QString folder;            // the history folder holding masks/ and contents/ under those names
};

// The edit's full history; its folder lives as long as `keep`.
inline Edit makeEdit(std::shared_ptr<RVImageProcessor>& keep)
{
    keep = processorOfPhoto();
    RVHistoryManagerPtr history = keep->historyManager();
    const auto& provider = keep->effectsProvider();
    auto addLayer = [&](const char* identifier, const char* name) {
        history->registerHistoryWithActionName(QString::fromLatin1(name));
        RVLayerPtr layer = provider.makeAdjustmentLayerWithIdentifier(QString::fromLatin1(identifier), keep->activeLayer().get());
        keep->insertLayer(layer, 0);
        return layer;
    };
    RVLayerPtr exposure = addLayer("ExposureAdjustmentLayer", "New Exposure");
    if (auto parameter = exposure->effects().first()->parameterWithIdentifier(QStringLiteral("Exposure"))) {
        history->registerHistoryWithActionName(QStringLiteral("Exposure"));
        parameter->setValue(-1);
    }
    RVLayerPtr contrast = addLayer("ContrastAdjustmentLayer", "New Contrast");
    history->registerHistoryWithActionName(QStringLiteral("Mask Fill"));
    contrast->mask()->fill(128);
    history->registerHistoryWithActionName(QStringLiteral("Mask Fill"));
    exposure->mask()->fill(255);
    RVLayerPtr pixels = addLayer("ExposureAdjustmentLayer", "Rasterize");
    if (auto* layer = dynamic_cast<RVAdjustmentLayer*>(pixels.get())) {
        vips::VImage bright = vips::VImage::black(48, 32, vips::VImage::option()->set("bands", 3)).cast(VIPS_FORMAT_FLOAT) + 0.7;
        history->registerHistoryWithActionName(QStringLiteral("Rasterize"));
        layer->rasterizeWithContent(*vesk::sourceFromLinear(bright, QStringLiteral("rasterized")).value);
        history->recordChange();
    }
    settle();

    Edit edit;
    edit.folder = history->historyPath();
    const QVariantMap full = history->historyDictWithResourcesData(false, true);
    QHash<QString, QString> names;
    auto renameIn = [&](const char* folder, const char* extension) {
        return [&, folder, extension](const QString& name) {
            if (!names.contains(name)) {
                const QString next = QStringLiteral("%1.%2").arg(names.size()).arg(QLatin1String(extension));
                QFile::rename(QDir(edit.folder).filePath(QLatin1String(folder) + QLatin1Char('/') + name),
                              QDir(edit.folder).filePath(QLatin1String(folder) + QLatin1Char('/') + next));
                names.insert(name, next);
            }
            return names.value(name);
        };
    };
    QVariant dict = renamed(full, QStringLiteral("MaskFile"), renameIn("masks", "pgm"));
    names.clear();
    dict = renamed(dict, QStringLiteral("ContentFile"), renameIn("contents", "tif"));
    edit.historyDict = dict.toMap();
    return edit;
}

} // namespace fuzzedit
