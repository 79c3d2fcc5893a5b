/*
 * Finds, stores and applies workspaces kept as property lists in two folders. Lookups go through
 * the built-in infos, read from disk on each call, and then through the user's infos, which are
 * read once into a locked process-wide cache. Saving and deleting change the files first and then
 * mark that cache stale, so the next lookup reads the folder again. Applying a workspace turns its
 * identifiers into new filters and swaps them into a layer inside one history change.
 */
#include "RVCore/RVWorkspaceService.h"

#include "RVCore/RVFileNameValidator.h"
#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVFoundation/RVBundle.h"
#include "RVFoundation/RVSharedContainer.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVPropertyList.h"
#include "RVFoundation/RVUserDefaults.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <mutex>

namespace {
const QString kId = QStringLiteral("RVWorkspaceInfoIdKey");
const QString kName = QStringLiteral("RVWorkspaceInfoNameKey");
const QString kLayers = QStringLiteral("RVWorkspaceInfoLayersKey");
const QString kDefaultKey = QStringLiteral("RVDefaultWorkspaceIdentifier");
const QString kDefault = QStringLiteral("default");
const QString kEmpty = QStringLiteral("empty");

// Lists that carry no identifier are skipped, since nothing could look them up. The result follows
// the file names, and a missing folder gives an empty list.
QVariantList readInfos(const QString& folder)
{
    QVariantList infos;
    for (const auto& file : QDir(folder).entryList({QStringLiteral("*.plist")}, QDir::Files, QDir::Name)) {
        const QVariantMap info = RVPropertyList::readDictionary(QDir(folder).filePath(file));
        if (!info.value(kId).toString().isEmpty())
            infos << info;
    }
    return infos;
}

// `lock` guards both other fields; hold it for any access to them.
struct LocalCache {
    std::mutex lock;
    bool loaded = false;
    QVariantList infos;
};
LocalCache& localCache()
{
    static LocalCache cache;
    return cache;
}

RVWorkspace fromInfo(const QVariantMap& info, bool builtIn)
{
    return RVWorkspace{info.value(kId).toString(), info.value(kName).toString(), info.value(kLayers).toStringList(), builtIn};
}
} // namespace

QString RVWorkspaceService::localWorkspacesPath()
{
    // The folder is created on each call, so save can write into the path at once.
    const QString path = QDir(RVSharedContainer::containerDirectory()).filePath(QStringLiteral("Workspaces"));
    QDir().mkpath(path);
    return path;
}

QVariantList RVWorkspaceService::bundleWorkspaceInfos()
{
    // "empty" first, "default" next, then the others by file name.
    QVariantList infos = readInfos(QDir(RVBundle::resourcesPath()).filePath(QStringLiteral("Workspaces")));
    // The sort must be stable to keep the file-name order within rank 2: "bw", "default", "empty",
    // "warm" become "empty", "default", "bw", "warm".
    std::stable_sort(infos.begin(), infos.end(), [](const QVariant& a, const QVariant& b) {
        auto rank = [](const QVariant& v) {
            const QString id = v.toMap().value(kId).toString();
            return id == kEmpty ? 0 : id == kDefault ? 1 : 2;
        };
        return rank(a) < rank(b);
    });
    return infos;
}

QVariantList RVWorkspaceService::localWorkspaceInfos()
{
    auto& cache = localCache();
    std::lock_guard lock(cache.lock);
    if (!cache.loaded) {
        cache.infos = readInfos(localWorkspacesPath());
        cache.loaded = true;
    }
    // The returned list is built while the lock is still held, so the caller keeps its own copy
    // even if another thread reloads the cache.
    return cache.infos;
}

void RVWorkspaceService::reloadLocalWorkspaceInfos()
{
    auto& cache = localCache();
    std::lock_guard lock(cache.lock);
    // This only marks the cache stale; the files are read by the next localWorkspaceInfos call.
    cache.loaded = false;
}

RVWorkspace RVWorkspaceService::loadWorkspaceWithIdentifier(const QString& identifier, RVImageProcessorProtocol*)
{
    // Built-in workspaces are searched first, so one of them wins over a user workspace with the
    // same identifier. An unknown identifier gives an invalid workspace.
    for (const auto& info : bundleWorkspaceInfos())
        if (info.toMap().value(kId).toString() == identifier)
            return fromInfo(info.toMap(), true);
    for (const auto& info : localWorkspaceInfos())
        if (info.toMap().value(kId).toString() == identifier)
            return fromInfo(info.toMap(), false);
    return {};
}

RVWorkspace RVWorkspaceService::loadEmptyWorkspace()
{
    RVWorkspace w = loadWorkspaceWithIdentifier(kEmpty, nullptr);
    // Stands in when the resources hold no "empty" list, so the caller gets a valid workspace
    // either way. Being marked built-in, it is refused by save.
    return w.isValid() ? w : RVWorkspace{kEmpty, QStringLiteral("Clear Workspace"), {}, true};
}

RVWorkspace RVWorkspaceService::createWithName(const QString& name, const RVLayerList& layers)
{
    const QString n = RVFileNameValidator::validatedName(name);
    if (n.isEmpty())
        return {};
    QStringList ids;
    // Null and hidden layers are left out; the others keep their order.
    for (const auto& l : layers)
        if (l && !l->hidden())
            ids << l->identifier();
    return RVWorkspace{QUuid::createUuid().toString(QUuid::WithoutBraces), n, ids, false};
}

bool RVWorkspaceService::save(const RVWorkspace& workspace)
{
    // The identifier names the file: only identifiers this store made (plain names) are written.
    if (!workspace.isValid() || workspace.isBuiltIn || !RVFileNameValidator::isValidName(workspace.identifier)
        || RVFileNameValidator::validatedName(workspace.name).isEmpty())
        return false;
    // The name is stored as given; the validator above only decides whether it is acceptable. The
    // path depends on the identifier alone, so saving a renamed workspace writes to the same file.
    const QVariantMap info{{kId, workspace.identifier}, {kName, workspace.name}, {kLayers, workspace.layers}};
    QString error;
    const QString path = QDir(localWorkspacesPath()).filePath(workspace.identifier + QStringLiteral(".plist"));
    if (!RVPropertyList::writeFile(path, info, RVPropertyListFormat::Xml, &error)) {
        RV_LOG_ERROR(QStringLiteral("!RVPropertyList::writeFile(%1): %2").arg(path, error));
        return false;
    }
    reloadLocalWorkspaceInfos();
    return true;
}

bool RVWorkspaceService::deleteById(const QString& identifier)
{
    if (!RVFileNameValidator::isValidName(identifier))
        return false;
    const bool removed = QFile::remove(QDir(localWorkspacesPath()).filePath(identifier + QStringLiteral(".plist")));
    // The cache is dropped even when the removal failed, so the next read shows what is really on
    // the disk.
    reloadLocalWorkspaceInfos();
    // A deleted workspace must not remain the stored default, so the choice goes back to
    // "default".
    if (removed && defaultWorkspaceIdentifier() == identifier)
        saveDefaultWorkspaceByIdentifier(kDefault);
    return removed;
}

QString RVWorkspaceService::defaultWorkspaceIdentifier()
{
    const QString id = RVUserDefaults::standard().stringForKey(kDefaultKey);
    return id.isEmpty() ? kDefault : id;
}

void RVWorkspaceService::saveDefaultWorkspaceByIdentifier(const QString& identifier)
{
    RVUserDefaults::standard().setValue(kDefaultKey, identifier);
}

RVWorkspace RVWorkspaceService::loadDefaultWorkspaceForProcessor(RVImageProcessorProtocol* processor)
{
    RVWorkspace w = loadWorkspaceWithIdentifier(defaultWorkspaceIdentifier(), processor);
    // The stored choice can name a workspace that no longer exists, for instance when its file was
    // removed by hand. The stored setting is left as it is, and if "default" is missing too, the
    // invalid result makes applyWorkspace do nothing.
    if (!w.isValid())
        w = loadWorkspaceWithIdentifier(kDefault, processor);
    return w;
}

void RVWorkspaceService::resetActiveLayerToDefaultWorkspaceInProcessor(RVImageProcessorProtocol* processor)
{
    applyWorkspace(loadDefaultWorkspaceForProcessor(processor), processor);
}

void RVWorkspaceService::applyWorkspace(const RVWorkspace& workspace, RVImageProcessorProtocol* processor, RVLayerPtr layer)
{
    if (!processor || !workspace.isValid())
        return;
    if (!layer)
        layer = processor->activeLayer();
    if (!layer)
        return;
    RVLayerList filters;
    const auto develop = layer->developLayer();
    // The develop identifier is skipped because the layer's existing develop filter is appended
    // below; making another would give the layer two. With layers {A, develop, B} the result is A,
    // B, develop. Identifiers for which the provider returns null are dropped.
    for (const auto& id : workspace.layers)
        if (develop && id == develop->identifier())
            continue;
        else if (auto filter = processor->effectsProvider().makeAdjustmentLayerWithIdentifier(id, layer.get()))
            filters << filter;
    if (develop)
        filters << develop;   // the image's develop filter stays at the bottom
    auto history = processor->historyManager();
    // The filters are complete before the change opens, and no return lies between begin and end,
    // so the pair stays balanced. Both the sublayers and the recorded workspace must be set inside
    // it to be undone together.
    if (history)
        history->beginContinuousChange();
    layer->setSubLayers(filters);
    layer->setWorkspace(workspace);
    if (history)
        history->endContinuousChange();
}
