/*
 * Keeps the lists behind the plug-ins menu, builds its rows and runs a chosen plug-in on an image
 * file. The lists live in one process-wide State, filled on first use from the user defaults or
 * the plug-in folders, and changes to the stored ones are written back at once. Bundles found on
 * disk or opened by the user become records through pluginInfoAtPath, which accepts filters only.
 * Menu rows carry positions in these lists, so a row's index has meaning only together with its
 * tag. State has no lock, so its users must stay on one thread.
 */
#include "RVPSPluginsHelper.h"

#include "RVPSFilterLauncher.h"
#include "RVPSMakerProducts.h"
#include "RVPSRSRCParser.h"

#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVUserDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>
#include <QStandardPaths>

#include <optional>

namespace {

struct State {
    // An unset list has not been read yet, while an empty one has been read and held nothing; only
    // the first causes a read.
    std::optional<QVariantList> recent;
    std::optional<QVariantList> found;
    std::optional<QVariantList> added;
    int64_t selectedRecent = RVPSPluginsHelper::kNotFound;
    int64_t selectedPhotoshop = RVPSPluginsHelper::kNotFound;
};
State& state()
{
    static State s;
    return s;
}

// The maker's own plug-ins are offered elsewhere, never among other vendors' ones.
const QStringList kProductWords = {QStringLiteral("Zephyra"), QStringLiteral("Pellar"), QStringLiteral("Quenta"),
                                   QStringLiteral("Ormelin"), QStringLiteral("Vorden"), QStringLiteral("Brennic"),
                                   QStringLiteral("Daltrix"), QStringLiteral("Corvane")};

// Returns the cached list itself, so changes show at once but reach the user defaults only through
// storeRecent().
QVariantList& recentList()
{
    auto& recent = state().recent;
    if (!recent) {
        recent = RVUserDefaults::standard().arrayForKey(RVPSPluginsHelper::kRecentPluginsKey);
        // The list is newest first, so a stored list that is too long loses its oldest records.
        while (recent->size() > RVPSPluginsHelper::kMaximumRecent)
            recent->removeLast();
    }
    return *recent;
}

QVariantList& addedList()
{
    auto& added = state().added;
    if (!added)
        added = RVUserDefaults::standard().arrayForKey(RVPSPluginsHelper::kOtherPluginsKey);
    return *added;
}

void storeRecent()
{
    RVUserDefaults::standard().setValue(RVPSPluginsHelper::kRecentPluginsKey, recentList());
    RVUserDefaults::standard().synchronize();
}

// Takes out the record of the same file name; it carries the given path from now on.
std::optional<QVariantMap> removeRecentByPath(const QString& path)
{
    QVariantList& list = recentList();
    const QString name = QFileInfo(path).fileName();
    for (qsizetype i = 0; i < list.size(); ++i) {
        QVariantMap record = list[i].toMap();
        // Only the file name counts: "/a/Sepia.plugin" and "/b/Sepia.plugin" are the same plug-in,
        // and the record moves to the new path.
        if (QFileInfo(record.value(RVPSPluginsHelper::kPluginPathKey).toString()).fileName() != name)
            continue;
        // The loop must end after this removal, as the later positions have shifted. The removal
        // is not stored here; addRecent() does that when the record goes back in.
        list.removeAt(i);
        record.insert(RVPSPluginsHelper::kPluginPathKey, path);
        return record;
    }
    return std::nullopt;
}

void addRecent(const QVariantMap& record)
{
    QVariantList& list = recentList();
    // Makes room before inserting: a list of four drops to three and ends at four again. Callers
    // take out a record of the same file name first, or it would be listed twice.
    while (list.size() >= RVPSPluginsHelper::kMaximumRecent)
        list.removeLast();
    list.prepend(record);
    storeRecent();
}

} // namespace

QVariantMap RVPSPluginsHelper::pluginInfoAtPath(const QString& path)
{
    const QFileInfo file(path);
    // Tested on the name without its last extension, before the bundle is opened:
    // "SepiaFilter.plugin" is refused whatever it contains.
    if (file.completeBaseName().endsWith(QLatin1String("Filter")))
        return {};
    RVPSRSRCParser parser;
    if (!parser.parsePluginAtPath(path) || !parser.isFilter())
        return {};
    // A filter whose resource gives no name is listed under its file name. This also keeps its
    // menu row from having an empty title, which isSeparator() would take for a separator.
    return {{kPluginPathKey, path}, {kPluginNameKey, parser.name().isEmpty() ? file.fileName() : parser.name()}};
}

QVariantList RVPSPluginsHelper::recentPluginsInfo() { return recentList(); }

QVariantMap RVPSPluginsHelper::saveToRecentPluginAtPath(const QString& path)
{
    // A plug-in already in the list keeps its stored name and is not read from disk again. Only an
    // unknown one is parsed, and if it is no filter the list stays as it was.
    QVariantMap record = removeRecentByPath(path).value_or(QVariantMap());
    if (record.isEmpty())
        record = pluginInfoAtPath(path);
    if (!record.isEmpty())
        addRecent(record);
    return record;
}

void RVPSPluginsHelper::saveToRecentPluginInfo(const QVariantMap& info)
{
    // The old record is discarded, since the given one replaces it in full, name included.
    removeRecentByPath(info.value(kPluginPathKey).toString());
    addRecent(info);
}

QVariantMap RVPSPluginsHelper::saveToOtherPluginAtPath(const QString& path)
{
    const QVariantMap record = pluginInfoAtPath(path);
    if (record.isEmpty())
        return {};
    // Added at the end, so the positions otherPluginsInfo() gave to earlier records stay the same.
    addedList().append(record);
    RVUserDefaults::standard().setValue(kOtherPluginsKey, addedList());
    RVUserDefaults::standard().synchronize();
    return record;
}

QStringList RVPSPluginsHelper::pluginFolders()
{
    QStringList folders;
    // The user's own data folder comes first in standardLocations(). As the search skips file
    // names already listed, the user's copy of a plug-in wins over a system-wide one.
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders.append(data + QStringLiteral("/Adobe/Plug-Ins"));
    return folders;
}

// Appends to `result` and also uses it to detect duplicates, so one list passed through several
// folders holds a file name once. Folders are visited depth first in name order.
void RVPSPluginsHelper::searchForPSPluginsAtPath(const QString& folder, QVariantList& result)
{
    const QDir dir(folder);
    if (!dir.exists())
        return;
    const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        // A bundle is a folder too; testing the extension first keeps the search from descending
        // into it.
        if (entry.suffix() == QLatin1String("plugin")) {
            const QString name = entry.fileName();
            const bool own = std::any_of(kProductWords.begin(), kProductWords.end(),
                                         [&](const QString& word) { return name.contains(word, Qt::CaseInsensitive); });
            const bool listed = std::any_of(result.begin(), result.end(), [&](const QVariant& r) {
                return QFileInfo(r.toMap().value(kPluginPathKey).toString()).fileName() == name;
            });
            if (own || listed)
                continue;
            if (const QVariantMap record = pluginInfoAtPath(entry.filePath()); !record.isEmpty())
                result.append(record);
        } else if (entry.isDir() && !entry.isSymLink()) {
            searchForPSPluginsAtPath(entry.filePath(), result);
        }
    }
}

QVariantList RVPSPluginsHelper::otherPluginsInfo()
{
    auto& found = state().found;
    if (!found) {
        // Set before the search, so a search that finds nothing also counts as done and is not
        // repeated.
        found = QVariantList();
        for (const QString& folder : pluginFolders())
            searchForPSPluginsAtPath(folder, *found);
    }
    // Found plug-ins come first, then the added ones. A menu index refers to this joined order:
    // with three found, index 3 is the first added one.
    return *found + addedList();
}

std::shared_ptr<RVPSFilterTask> RVPSPluginsHelper::launchPlugin(const QString& pluginPath, const QString& imagePath,
                                                                const QString& originalName, const QByteArray& exifData,
                                                                std::function<void(RVPSFilterFailure)> completion)
{
    QImageReader reader(imagePath);
    const QImage image = reader.read();
    if (image.isNull())
        RV_LOG_ERROR(QStringLiteral("!read(%1): %2").arg(imagePath, reader.errorString()));
    // A null image fails to start, and says so through the completion like every other run.
    return RVPSFilterLauncher::sharedLauncher().startFilter(
        image, pluginPath, originalName, exifData, [imagePath, completion](const RVPSFilterOutcome& outcome) {
            RVPSFilterFailure failure = outcome.failure;
            if (failure == RVPSFilterFailure::None) {
                // QSaveFile writes to a temporary file and replaces the target only in commit().
                // If encoding fails, commit() is not reached and the user's image stays untouched.
                QSaveFile file(imagePath);
                // The file keeps its format, chosen by its extension: "photo.jpg" is written as
                // jpg. A name without extension is written as PNG.
                const QByteArray format = QFileInfo(imagePath).suffix().toLatin1();
                if (!file.open(QIODevice::WriteOnly)
                    || !outcome.image.save(&file, format.isEmpty() ? "PNG" : format.constData(), 100) || !file.commit()) {
                    RV_LOG_ERROR(QStringLiteral("!write(%1)").arg(imagePath));
                    failure = RVPSFilterFailure::NotSaved;
                }
            }
            if (completion)
                completion(failure);
        });
}

QList<int64_t> RVPSPluginsHelper::pluginMenuTags()
{
    QList<int64_t> tags{1301};
    if (!recentList().isEmpty())
        tags << RVPSMakerProducts::kSeparatorTag << RVPSMakerProducts::kRecentPluginTag;
    tags << RVPSMakerProducts::kSeparatorTag << RVPSMakerProducts::kOtherPluginTag;
    return tags;
}

QList<RVPSPluginsHelper::MenuEntry> RVPSPluginsHelper::pluginsMenuEntries(const std::optional<QSet<int64_t>>& requiredTags)
{
    QList<MenuEntry> entries;
    for (const int64_t tag : pluginMenuTags()) {
        if (tag == RVPSMakerProducts::kSeparatorTag) {
            entries << MenuEntry{};
        } else if (tag == RVPSMakerProducts::kRecentPluginTag) {
            // The single recent tag expands into one row per record; the tag is shared and the
            // index tells the rows apart.
            const QVariantList recent = recentPluginsInfo();
            for (qsizetype i = 0; i < recent.size(); ++i)
                entries << MenuEntry{tag, recent[i].toMap().value(kPluginNameKey).toString(), false, i, {}};
        } else if (tag == RVPSMakerProducts::kOtherPluginTag) {
            // Building the menu also clears the selection, so an index chosen from an earlier menu
            // does not carry over.
            setSelectedPhotoshopPluginMenuIndex(kNotFound);
            MenuEntry other{tag, QStringLiteral("Other"), true, -1, {}};
            other.submenu << MenuEntry{RVPSMakerProducts::kOpenPluginTag, QStringLiteral("Open Plugin..."), true, -1, {}};
            const QVariantList found = otherPluginsInfo();
            // The separator is added only when plug-ins follow, so the submenu never ends in one.
            if (!found.isEmpty())
                other.submenu << MenuEntry{};
            for (qsizetype i = 0; i < found.size(); ++i)
                other.submenu << MenuEntry{tag, found[i].toMap().value(kPluginNameKey).toString(), false, i, {}};
            entries << other;
        } else if (const auto product = RVPSMakerProducts::productForTag(tag)) {
            // The conditions run from cheap to costly: the disk is searched only when a set is
            // given and lacks the tag. With {1302} given, 1301 appears only if its plug-in path is
            // found.
            if (!requiredTags || requiredTags->contains(tag) || !RVPSMakerProducts::pluginPathForMenuItem(tag).isEmpty())
                entries << MenuEntry{tag, product->uiName, false, -1, {}};
        }
    }
    return entries;
}

int64_t RVPSPluginsHelper::selectedRecentPluginMenuIndex() { return state().selectedRecent; }
// The index is stored unchecked and lasts only as long as the process; kNotFound stands for no
// selection, unlike the -1 of a menu row without a record.
void RVPSPluginsHelper::setSelectedRecentPluginMenuIndex(int64_t index) { state().selectedRecent = index; }
int64_t RVPSPluginsHelper::selectedPhotoshopPluginMenuIndex() { return state().selectedPhotoshop; }
void RVPSPluginsHelper::setSelectedPhotoshopPluginMenuIndex(int64_t index) { state().selectedPhotoshop = index; }

// The selected indexes go back to kNotFound as well. The stored defaults are not touched, so the
// next access reads them again.
void RVPSPluginsHelper::resetForTesting() { state() = State(); }
