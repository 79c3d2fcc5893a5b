#include "RVCore/RVPresetService.h"

#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/RVFileNameValidator.h"
#include "RVCore/RVPresetConstants.h"
#include "RVCore/RVPresetModel.h"
#include "RVCore/RVZipArchiveHelper.h"
#include "RVFoundation/RVBundle.h"
#include "RVFoundation/RVSharedContainer.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVPropertyList.h"
#include "RVServices/RVSLocalization.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>

namespace {
const QString kBundlePrefix = QStringLiteral("bundle.");
const QString kPackPrefix = QStringLiteral("pack.");
const QString kUserPrefix = QStringLiteral("user.");

struct GroupPlace {
    QString identifier;
    QString name;
    QString folder;
    bool inContainer;
};

QString favoritesPath() { return QDir(RVPresetService::containerPresetsPath()).filePath(QStringLiteral("favorites.plist")); }

QStringList favorites()
{
    const RVPropertyListResult r = RVPropertyList::readFile(favoritesPath());
    return r.ok() ? r.value.toStringList() : QStringList();
}

QStringList subfolders(const QString& path)
{
    return QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

QList<GroupPlace> groupPlaces()
{
    QList<GroupPlace> places;
    const QString bundle = RVPresetService::bundlePresetsPath();
    for (const auto& g : subfolders(bundle))
        places << GroupPlace{kBundlePrefix + g, g, QDir(bundle).filePath(g), false};
    const QString container = RVPresetService::containerPresetsPath();
    const QString packs = QDir(container).filePath(QStringLiteral("Packs"));
    for (const auto& g : subfolders(packs))
        places << GroupPlace{kPackPrefix + g, g, QDir(packs).filePath(g), true};
    const QString user = QDir(container).filePath(QStringLiteral("User"));
    for (const auto& g : subfolders(user))
        places << GroupPlace{kUserPrefix + g, g, QDir(user).filePath(g), true};
    places << GroupPlace{RVPresetConstants::customGroupIdentifier(),
                         RVSLocalization::localizedStringForKey(QStringLiteral("Custom")), RVPresetService::customGroupPath(), true};
    return places;
}

std::optional<GroupPlace> placeFor(const QString& identifier)
{
    for (const auto& p : groupPlaces())
        if (p.identifier == identifier)
            return p;
    return std::nullopt;
}

QList<RVPresetModelPtr> readGroup(const GroupPlace& place, const QStringList& favs)
{
    QList<RVPresetModelPtr> out;
    const QString ext = QStringLiteral("*.") + RVPresetConstants::presetFileExtension();
    for (const auto& file : QDir(place.folder).entryList({ext}, QDir::Files, QDir::Name)) {
        const QString path = QDir(place.folder).filePath(file);
        auto model = RVPresetModel::read(path, place.identifier, place.folder, place.inContainer, false);
        if (!model) {
            RV_LOG_WARNING(QStringLiteral("not a look: %1").arg(path));
            continue;
        }
        model->setFavorite(favs.contains(model->uuid()));
        out << model;
    }
    return out;
}

bool writeLook(const QString& path, const QVariantMap& dict)
{
    QString error;
    if (!RVPropertyList::writeFile(path, dict, RVPropertyListFormat::Xml, &error)) {
        RV_LOG_ERROR(QStringLiteral("!RVPropertyList::writeFile(%1): %2").arg(path, error));
        return false;
    }
    return true;
}

// The files the look's parameters name (file paths and file infos of optional data, in its layers
// and their sublayers), each under the path as it is written.
void collectNamedFiles(const QVariant& value, QVariantMap& files)
{
    if (value.typeId() == QMetaType::QVariantList) {
        for (const QVariant& v : value.toList())
            collectNamedFiles(v, files);
        return;
    }
    if (value.typeId() != QMetaType::QVariantMap)
        return;
    const QVariantMap map = value.toMap();
    const int64_t type = map.value(QStringLiteral("OptionalDataType")).toLongLong();
    if (map.contains(QStringLiteral("OptionalData")) && (type == kRVOptionalDataTypeFilePath || type == kRVOptionalDataTypeFileInfo)) {
        const QVariant data = map.value(QStringLiteral("OptionalData"));
        const QString path = type == kRVOptionalDataTypeFilePath
                                 ? data.toString()
                                 : data.toMap().value(QStringLiteral("RVParameterOptionalDataPathKey")).toString();
        if (QFileInfo(path).isAbsolute() && QFileInfo(path).isFile())
            files.insert(path, path);
        return;
    }
    for (const QVariant& v : map)
        collectNamedFiles(v, files);
}

// Copies every file the look names, and those of `cached`, into the look's own "<name> resources"
// folder beside it; answers the look's "CachedResources", relative to `folder`. A file already
// kept there is not copied again; two files of one name are kept apart.
QVariantMap keepFilesOfLook(const QVariantList& layers, const QVariantMap& cached, const QString& folder, const QString& name)
{
    QVariantMap files = cached;
    collectNamedFiles(layers, files);
    QVariantMap resources;
    const QString resourceFolder = name + QStringLiteral(" resources");
    const QString keptIn = QDir(folder).filePath(resourceFolder);
    for (auto it = files.begin(); it != files.end(); ++it) {
        const QFileInfo source(QDir(folder).filePath(it.value().toString()));
        if (!source.isFile())
            continue;
        if (QFileInfo(source.absolutePath()).absoluteFilePath() == QFileInfo(keptIn).absoluteFilePath()) {
            resources.insert(it.key(), resourceFolder + QLatin1Char('/') + source.fileName());
            continue;
        }
        QDir().mkpath(keptIn);
        QString fileName = source.fileName();
        for (int i = 2; QFileInfo::exists(QDir(keptIn).filePath(fileName)); ++i)
            fileName = QStringLiteral("%1 %2%3").arg(source.completeBaseName()).arg(i).arg(
                source.suffix().isEmpty() ? QString() : QLatin1Char('.') + source.suffix());
        if (QFile::copy(source.absoluteFilePath(), QDir(keptIn).filePath(fileName)))
            resources.insert(it.key(), resourceFolder + QLatin1Char('/') + fileName);
        else
            RV_LOG_ERROR(QStringLiteral("!QFile::copy(%1) for the look \"%2\"").arg(source.absoluteFilePath(), name));
    }
    return resources;
}

QString lookNameFrom(const QVariantMap& look)
{
    QString name = look.value(QStringLiteral("kRVPresetIdentifierKey")).toString();
    const QString suffix = QLatin1Char('.') + RVPresetConstants::presetFileExtension();
    if (name.endsWith(suffix))
        name.chop(suffix.size());
    if (name.isEmpty())
        name = look.value(QStringLiteral("Name")).toString();
    return name;
}
} // namespace

QString RVPresetService::bundlePresetsPath()
{
    return QDir(RVBundle::resourcesPath()).filePath(QStringLiteral("Presets"));
}

QString RVPresetService::containerPresetsPath()
{
    const QString path = QDir(RVSharedContainer::containerDirectory()).filePath(QStringLiteral("Looks"));
    QDir().mkpath(path);
    return path;
}

QString RVPresetService::customGroupPath()
{
    const QString path = QDir(containerPresetsPath()).filePath(QStringLiteral("Custom"));
    QDir().mkpath(path);
    return path;
}

QList<RVPresetGroupPtr> RVPresetService::loadGroups()
{
    QList<RVPresetGroupPtr> groups;
    for (const auto& p : groupPlaces())
        groups << std::make_shared<RVPresetGroup>(p.identifier, p.name, p.inContainer, p.folder);
    return groups;
}

QList<RVPresetModelPtr> RVPresetService::allPresets()
{
    QList<RVPresetModelPtr> out;
    const QStringList favs = favorites();
    for (const auto& p : groupPlaces())
        out << readGroup(p, favs);
    return out;
}

QList<RVPresetModelPtr> RVPresetService::loadPresetsFromGroupIdentifier(const QString& groupIdentifier)
{
    const auto place = placeFor(groupIdentifier);
    return place ? readGroup(*place, favorites()) : QList<RVPresetModelPtr>();
}

RVPresetModelPtr RVPresetService::extractPresetWithUUID(const QString& uuid)
{
    if (uuid.isEmpty())
        return nullptr;
    for (const auto& p : allPresets())
        if (p->uuid() == uuid)
            return p;
    return nullptr;
}

QList<RVPresetModelPtr> RVPresetService::sortedPresetsByName(const QList<RVPresetModelPtr>& presets)
{
    QList<RVPresetModelPtr> out = presets;
    std::stable_sort(out.begin(), out.end(), [](const RVPresetModelPtr& a, const RVPresetModelPtr& b) {
        return QString::localeAwareCompare(a->name(), b->name()) < 0;
    });
    return out;
}

QList<RVPresetModelPtr> RVPresetService::sortedPresetsByDefault(const QList<RVPresetModelPtr>& presets)
{
    // Store order: by group in store order, then by file name inside a group.
    QStringList order;
    for (const auto& p : groupPlaces())
        order << p.identifier;
    QList<RVPresetModelPtr> out = presets;
    std::stable_sort(out.begin(), out.end(), [&](const RVPresetModelPtr& a, const RVPresetModelPtr& b) {
        const auto ga = order.indexOf(a->groupIdentifier()), gb = order.indexOf(b->groupIdentifier());
        if (ga != gb)
            return ga < gb;
        return QFileInfo(a->path()).fileName() < QFileInfo(b->path()).fileName();
    });
    return out;
}

bool RVPresetService::isPresetNameAlreadyTaken(const QString& name)
{
    const QString n = name.trimmed();
    for (const auto& p : allPresets())
        if (p->name().compare(n, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString RVPresetService::createPresetWithDic(const QVariantMap& look)
{
    QString folder = customGroupPath();
    if (const auto place = placeFor(look.value(QStringLiteral("group_identifier")).toString()); place && place->inContainer)
        folder = place->folder;
    return createPresetWithDic(look, folder);
}

QString RVPresetService::createPresetWithDic(const QVariantMap& look, const QString& folder)
{
    const QString name = RVFileNameValidator::validatedName(lookNameFrom(look));
    if (name.isEmpty() || isPresetNameAlreadyTaken(name)) {
        RV_LOG_WARNING(QStringLiteral("refused look name \"%1\"").arg(lookNameFrom(look)));
        return {};
    }
    if (!QDir().mkpath(folder))
        return {};
    const QString path = QDir(folder).filePath(name + QLatin1Char('.') + RVPresetConstants::presetFileExtension());
    if (QFileInfo::exists(path))
        return {};

    // The files a look refers to (a LUT, a texture, a camera profile) travel with it, in its own
    // "<name> resources" folder.
    const QVariantList layers = look.value(QStringLiteral("AdjustmentLayers")).toList();
    const QVariantMap resources = keepFilesOfLook(layers, look.value(QStringLiteral("CachedResources")).toMap(), folder, name);

    QVariantMap dict;
    dict.insert(QStringLiteral("AdjustmentLayers"), layers);
    dict.insert(QStringLiteral("CachedResources"), resources);
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    dict.insert(QStringLiteral("UUID"), uuid);
    dict.insert(QStringLiteral("Name"), name);
    dict.insert(QStringLiteral("Amount"), look.value(QStringLiteral("Amount"), 1.0).toDouble());
    return writeLook(path, dict) ? uuid : QString();
}

bool RVPresetService::updatePreset(const RVPresetModelPtr& preset)
{
    auto* model = dynamic_cast<RVPresetModel*>(preset.get());
    if (!model || !model->isInContainersGroup())
        return false;
    QVariantMap dict = model->fileDictionary();
    // Stored paths stay relative to the look's folder; files its new layers name join them.
    const QString folder = QFileInfo(model->path()).absolutePath();
    dict.insert(QStringLiteral("CachedResources"),
                keepFilesOfLook(dict.value(QStringLiteral("AdjustmentLayers")).toList(),
                                dict.value(QStringLiteral("CachedResources")).toMap(), folder,
                                QFileInfo(model->path()).completeBaseName()));
    dict.insert(QStringLiteral("Name"), model->name());
    dict.insert(QStringLiteral("Amount"), model->amount());
    return writeLook(model->path(), dict);
}

bool RVPresetService::updatePreset(const RVPresetModelPtr& preset, const QString& newName)
{
    auto* model = dynamic_cast<RVPresetModel*>(preset.get());
    const QString name = RVFileNameValidator::validatedName(newName);
    if (!model || !model->isInContainersGroup() || name.isEmpty())
        return false;
    if (name.compare(model->name(), Qt::CaseInsensitive) != 0 && isPresetNameAlreadyTaken(name))
        return false;
    const QString target = QFileInfo(model->path()).absoluteDir().filePath(name + QLatin1Char('.') + RVPresetConstants::presetFileExtension());
    if (target != model->path() && !QFile::rename(model->path(), target))
        return false;
    auto renamed = RVPresetModel::read(target, model->groupIdentifier(), QFileInfo(target).absolutePath(), true, model->isFavorite());
    if (!renamed)
        return false;
    renamed->setName(name);
    renamed->setAmount(model->amount());
    if (!updatePreset(renamed))
        return false;
    // Its files were copied beside the new name.
    const QString oldResources = QFileInfo(model->path()).absoluteDir().filePath(QFileInfo(model->path()).completeBaseName()
                                                                                   + QStringLiteral(" resources"));
    if (target != model->path())
        QDir(oldResources).removeRecursively();
    return true;
}

bool RVPresetService::deletePreset(const RVPresetModelPtr& preset)
{
    if (!preset || !preset->isInContainersGroup()
        || !RVFileNameValidator::isInsideFolder(preset->path(), containerPresetsPath()))
        return false;
    const QString name = QFileInfo(preset->path()).completeBaseName();
    QDir(QFileInfo(preset->path()).absoluteDir().filePath(name + QStringLiteral(" resources"))).removeRecursively();
    setFavorite(false, preset->uuid());
    return QFile::remove(preset->path());
}

void RVPresetService::setFavorite(bool favorite, const QString& presetUUID)
{
    if (presetUUID.isEmpty())
        return;
    QStringList favs = favorites();
    if (favorite == favs.contains(presetUUID))
        return;
    if (favorite)
        favs << presetUUID;
    else
        favs.removeAll(presetUUID);
    RVPropertyList::writeFile(favoritesPath(), favs);
}

bool RVPresetService::deleteGroup(const RVPresetGroupPtr& group)
{
    if (!group || !group->editable() || group->identifier() == RVPresetConstants::customGroupIdentifier())
        return false;
    const auto place = placeFor(group->identifier());
    if (!place || !place->inContainer || !RVFileNameValidator::isInsideFolder(place->folder, containerPresetsPath()))
        return false;
    return QDir(place->folder).removeRecursively();
}

bool RVPresetService::addPresetPackWithContentOfURL(const QUrl& url, RVZipExtraction* extraction)
{
    const QString path = url.toLocalFile();
    const QFileInfo info(path);
    const QString packName = RVFileNameValidator::validatedName(info.completeBaseName());
    if (!info.isFile() || packName.isEmpty())
        return false;
    const QString packs = QDir(containerPresetsPath()).filePath(QStringLiteral("Packs"));
    QDir().mkpath(packs);
    const QString target = QDir(packs).filePath(packName);
    if (QFileInfo::exists(target))
        return false;   // already added
    const QString staging = QDir(packs).filePath(QStringLiteral(".incoming-") + QUuid::createUuid().toString(QUuid::Id128));
    if (!RVZipArchiveHelper::unzipArchive(path, staging, nullptr, extraction))
        return false;
    // The pack's looks are wherever its single top folder (or the archive root) holds them.
    QString root = staging;
    const QStringList top = QDir(staging).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    const QString ext = QStringLiteral("*.") + RVPresetConstants::presetFileExtension();
    if (QDir(staging).entryList({ext}, QDir::Files).isEmpty() && top.size() == 1)
        root = QDir(staging).filePath(top.first());
    int looks = 0;
    for (const auto& file : QDir(root).entryList({ext}, QDir::Files))
        if (RVPresetModel::read(QDir(root).filePath(file), {}, root, true, false))
            ++looks;
    const bool ok = looks > 0 && QDir().rename(root, target);
    QDir(staging).removeRecursively();
    if (!ok)
        RV_LOG_ERROR(QStringLiteral("!addPresetPackWithContentOfURL(%1): %2 looks").arg(path).arg(looks));
    return ok;
}

bool RVPresetService::storePresetsInfoToPath(const QString& path, QString* error)
{
    QVariantList groups;
    for (const RVPresetGroupPtr& group : loadGroups()) {
        QVariantList presets;
        for (const RVPresetModelPtr& preset : loadPresetsFromGroupIdentifier(group->identifier()))
            presets.append(QVariantMap{{QStringLiteral("Name"), preset->name()}, {QStringLiteral("UUID"), preset->uuid()}});
        groups.append(QVariantMap{{QStringLiteral("Identifier"), group->identifier()},
                                  {QStringLiteral("Name"), group->name()},
                                  {QStringLiteral("Presets"), presets}});
    }
    return RVPropertyList::writeFile(path, QVariantMap{{QStringLiteral("Groups"), groups}}, RVPropertyListFormat::Xml, error);
}
