#include "RVCore/RVTexturePaths.h"

#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/RVImageEffectID.h"

#include <QDir>
#include <QFileInfo>
#include <QVariantList>

#include <functional>

namespace RVTexturePaths {

namespace {
const QString kPathKey = QStringLiteral("RVParameterOptionalDataPathKey");

bool isPlainName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(QLatin1Char('/'))
        && !name.contains(QLatin1Char('\\'));
}

// Rewrites every path of one stored "Texture" entry with `convert`.
QVariantMap convertedEntry(QVariantMap entry, const std::function<QString(const QString&)>& convert)
{
    const int64_t type = entry.value(QStringLiteral("OptionalDataType")).toLongLong();
    if (type == kRVOptionalDataTypeFilePath) {
        entry.insert(QStringLiteral("OptionalData"), convert(entry.value(QStringLiteral("OptionalData")).toString()));
    } else if (type == kRVOptionalDataTypeFileInfo) {
        QVariantMap info = entry.value(QStringLiteral("OptionalData")).toMap();
        info.insert(kPathKey, convert(info.value(kPathKey).toString()));
        entry.insert(QStringLiteral("OptionalData"), info);
    }
    if (entry.contains(QStringLiteral("TextValue")))
        entry.insert(QStringLiteral("TextValue"), convert(entry.value(QStringLiteral("TextValue")).toString()));
    return entry;
}

QVariant walk(const QVariant& value, const std::function<QString(const QString&)>& convert)
{
    if (value.typeId() == QMetaType::QVariantList) {
        QVariantList out;
        for (const QVariant& v : value.toList())
            out << walk(v, convert);
        return out;
    }
    if (value.typeId() != QMetaType::QVariantMap)
        return value;
    QVariantMap map = value.toMap();
    if (map.value(QStringLiteral("Identifier")).toString() == RVImageEffectID::textureOverlay()) {
        QVariantMap parameters = map.value(QStringLiteral("Parameters")).toMap();
        if (parameters.contains(QStringLiteral("Texture"))) {
            parameters.insert(QStringLiteral("Texture"), convertedEntry(parameters.value(QStringLiteral("Texture")).toMap(), convert));
            map.insert(QStringLiteral("Parameters"), parameters);
        }
        return map;
    }
    for (auto it = map.begin(); it != map.end(); ++it)
        it.value() = walk(it.value(), convert);
    return map;
}
} // namespace

QString resolved(const QString& stored, const QString& resourcesFolder, const QSet<QString>& cachedNames)
{
    if (stored.isEmpty() || resourcesFolder.isEmpty())
        return {};
    const QDir folder(resourcesFolder);
    QString name;
    if (isPlainName(stored)) {
        name = stored;
    } else {
        const QFileInfo info(stored);
        if (!info.isAbsolute() || stored.contains(QLatin1String("/../")) || stored.endsWith(QLatin1String("/..")))
            return {};
        if (QFileInfo(info.absolutePath()).absoluteFilePath() == QFileInfo(resourcesFolder).absoluteFilePath())
            name = info.fileName();
        else if (cachedNames.contains(info.fileName()))
            name = info.fileName();   // the same cached copy in the folder of an earlier session
        else
            return {};
    }
    if (!isPlainName(name))
        return {};
    const QString path = folder.filePath(name);
    return QFileInfo(path).isFile() ? path : QString();
}

QVariantMap namedForSaving(const QVariantMap& state, const QString& resourcesFolder)
{
    const QString folder = QFileInfo(resourcesFolder).absoluteFilePath();
    return walk(state, [&](const QString& path) {
        const QFileInfo info(path);
        return info.isAbsolute() && QFileInfo(info.absolutePath()).absoluteFilePath() == folder ? info.fileName() : path;
    }).toMap();
}

QVariantMap resolvedForReading(const QVariantMap& state, const QString& resourcesFolder, const QSet<QString>& cachedNames)
{
    return walk(state, [&](const QString& path) { return resolved(path, resourcesFolder, cachedNames); }).toMap();
}

} // namespace RVTexturePaths
