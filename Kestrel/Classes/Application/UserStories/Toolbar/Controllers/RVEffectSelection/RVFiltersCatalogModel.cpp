/*
 * Turns the effect tables and two short lists kept on disk into the rows the catalogue shows.
 * validateCategories() prepares the sections of All in advance, so it has to run again after the
 * effect tables or the develop flag change; other categories are looked up when asked for.
 * rowsForCategory() sends each list through the same search, which also drops the develop filter
 * when the active layer already shows one. Favourites are read from their file at each request,
 * while recents sit in one cache shared by the whole process and guarded by a mutex.
 */
#include "Controllers/RVEffectSelection/RVFiltersCatalogModel.h"

#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVPropertyList.h"
#include "RVFoundation/RVSharedContainer.h"
#include "RVServices/RVSLocalization.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMutex>
#include <QSet>

namespace {
const QString kIdentifier = QStringLiteral("Identifier");
const QString kName = QStringLiteral("Name");
const QString kInfoDescription = QStringLiteral("InfoDescription");
const QString kDevelop = QStringLiteral("DevelopAdjustmentLayer");

// The recents as last read or written. The loaded flag tells an empty list from one not read yet,
// so an empty file is not read again at each request. Both fields are used only with the lock
// held.
struct Recents {
    QMutex lock;
    bool loaded = false;
    QVariantList items;
};
// A local static is created on the first call, and C++ makes that creation safe across threads.
Recents& recents()
{
    static Recents r;
    return r;
}

bool contains(const QString& haystack, const QString& needle)
{
    return haystack.contains(needle, Qt::CaseInsensitive);
}
} // namespace

// These names are also keys: filtersForCategory() compares them with the group names in the effect
// tables. Changing a text here, or translating it, would leave its category without filters. An id
// with no case logs a warning and gives a null string.
QString RVFiltersCatalogModel::categoryNameForId(std::uint64_t category)
{
    switch (category) {
    case All: return QStringLiteral("All");
    case Favorites: return QStringLiteral("Favorites");
    case Recent: return QStringLiteral("Recent");
    case Essential: return QStringLiteral("Essential");
    case IssueFixers: return QStringLiteral("Issue Fixers");
    case Creative: return QStringLiteral("Creative");
    case Professional: return QStringLiteral("Professional");
    case Utility: return QStringLiteral("Utility");
    case Corvane2019: return QStringLiteral("Corvane 2019");
    case Develop: return QStringLiteral("Develop");
    default:
        RV_LOG_WARNING(QStringLiteral("There is no name for category id = %1").arg(category));
        return QString();
    }
}

void RVFiltersCatalogModel::validateCategories()
{
    m_categoriesForAll = {Essential, IssueFixers, Creative, Professional, Utility};
    if (m_showDevelopFilters)
        m_categoriesForAll << Corvane2019 << Develop;
    QVariantList all;
    QSet<QString> names;
    for (const QVariant& g : std::as_const(m_effectsInfo)) {
        const QVariantMap group = g.toMap();
        if (group.value(QStringLiteral("HiddenForAddFiltersPanel")).toBool())
            continue;
        for (const QVariant& r : group.value(QStringLiteral("AdjustmentLayers")).toList()) {
            const QVariantMap record = r.toMap();
            const QString name = record.value(kName).toString();
            // Filters are told apart by name here, not by identifier, and the first group that has
            // the name supplies the record.
            if (names.contains(name))
                continue;
            names.insert(name);
            all << QVariantMap{{kName, name}, {kIdentifier, record.value(kIdentifier)},
                               {kInfoDescription, record.value(kInfoDescription)}};
        }
    }
    m_allAdjLayers = sortAdjLayers(all);
    m_filtersForAll.clear();
    m_sectionCategories.clear();
    for (std::uint64_t category : std::as_const(m_categoriesForAll)) {
        bool found = false;
        // A category becomes a section only if the effect tables hold a group with its name. The
        // two lists filled below grow together, so index s in one belongs to index s in the other,
        // which rowsForCategory() relies on.
        for (const QVariant& g : std::as_const(m_effectsInfo))
            found = found || g.toMap().value(kName).toString() == categoryNameForId(category);
        if (!found)
            continue;
        m_filtersForAll << filtersForCategory(category);
        m_sectionCategories << category;
    }
}

// The first group with the name wins, and its filters come back sorted. An unknown name gives an
// empty list.
QVariantList RVFiltersCatalogModel::adjustmentLayersForGroupName(const QString& name) const
{
    for (const QVariant& g : m_effectsInfo) {
        const QVariantMap group = g.toMap();
        if (group.value(kName).toString() == name)
            return sortAdjLayers(group.value(QStringLiteral("AdjustmentLayers")).toList());
    }
    return {};
}

QVariantList RVFiltersCatalogModel::filtersForCategory(std::uint64_t category) const
{
    return adjustmentLayersForGroupName(categoryNameForId(category));
}

// Sorts a copy by name without regard to case. The sort is stable, so names that differ only in
// case, such as "Glow" and "glow", keep the order they came in.
QVariantList RVFiltersCatalogModel::sortAdjLayers(const QVariantList& records)
{
    QVariantList sorted = records;
    std::stable_sort(sorted.begin(), sorted.end(), [](const QVariant& a, const QVariant& b) {
        return a.toMap().value(kName).toString().compare(b.toMap().value(kName).toString(), Qt::CaseInsensitive) < 0;
    });
    return sorted;
}

// Gives the display name from the effect tables, or a null string for an unknown identifier, in
// which case the table falls back to the name stored in the record. The develop filter has a
// second name for raw layers, so the result can change with the active layer.
QString RVFiltersCatalogModel::adjustmentLayerNameForIdentifier(const QString& identifier) const
{
    for (const QVariant& g : m_effectsInfo)
        for (const QVariant& r : g.toMap().value(QStringLiteral("AdjustmentLayers")).toList()) {
            const QVariantMap record = r.toMap();
            if (record.value(kIdentifier).toString() != identifier)
                continue;
            const QString key = identifier == kDevelop && m_activeLayerIsRaw ? QStringLiteral("NameRAW") : kName;
            const QString name = record.value(key).toString();
            if (!name.isEmpty())
                return name;
            // This leaves only the current group. If the name found was empty, a later group
            // holding the same identifier can still supply one.
            break;
        }
    return QString();
}

bool RVFiltersCatalogModel::isKnownIdentifier(const QString& identifier) const
{
    for (const QVariant& g : m_effectsInfo)
        for (const QVariant& r : g.toMap().value(QStringLiteral("AdjustmentLayers")).toList())
            if (r.toMap().value(kIdentifier).toString() == identifier)
                return true;
    return false;
}

// Takes the first develop record out of the list while the active layer has a visible develop
// layer. A hidden one does not count, so the filter stays on offer and can be used to reveal it.
QVariantList RVFiltersCatalogModel::validateRawDevLayerExistence(const QVariantList& records) const
{
    QVariantList out = records;
    if (!m_hasVisibleDevelop)
        return out;
    for (int i = 0; i < out.size(); ++i)
        if (out[i].toMap().value(kIdentifier).toString() == kDevelop) {
            out.removeAt(i);
            break;
        }
    return out;
}

// Records that contain the whole phrase come first, followed by those that contain every word
// somewhere in the name or description. For "glow soft", a record named "Soft Glow" misses the
// phrase but matches 2 of 2 words and lands in the second group. Matching uses the localized texts
// and ignores case, and the incoming order is kept within each group. Blank text returns
// everything except a develop filter that is ruled out.
QVariantList RVFiltersCatalogModel::filteredArrayUsingSearchString(const QVariantList& records, const QString& text) const
{
    const QVariantList working = validateRawDevLayerExistence(records);
    const QStringList words = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return working;
    const QString phrase = words.join(QLatin1Char(' '));
    auto texts = [](const QVariantMap& r) {
        return std::pair{RVSLocalization::localizedStringForKey(r.value(kName).toString()),
                         r.contains(kInfoDescription)
                             ? RVSLocalization::localizedStringForKey(r.value(kInfoDescription).toString())
                             : QString()};
    };
    QVariantList first, second;
    for (const QVariant& v : working) {
        const auto [name, description] = texts(v.toMap());
        if (contains(name, phrase) || (!description.isEmpty() && contains(description, phrase)))
            first << v;
    }
    for (const QVariant& v : working) {
        // A record already found by its phrase would match all its words as well and be listed
        // twice.
        if (first.contains(v))
            continue;
        const auto [name, description] = texts(v.toMap());
        int count = 0;
        // A word counts once even if both name and description have it, so the count reaches
        // words.size() only when no word is missing.
        for (const QString& word : words)
            count += (contains(name, word) || (!description.isEmpty() && contains(description, word))) ? 1 : 0;
        if (count >= words.size())
            second << v;
    }
    return first + second;
}

// A row without a record is a section header, and only All produces them. A section with no
// matches is left out together with its header: sections with 3, 0 and 2 matches give 7 rows, 2 of
// them headers.
QList<RVFiltersCatalogModel::Row> RVFiltersCatalogModel::rowsForCategory(std::uint64_t category,
                                                                         const QString& searchText) const
{
    QList<Row> rows;
    auto append = [&rows, category](const QVariantList& records) {
        for (const QVariant& r : records)
            rows << Row{category, r.toMap()};
    };
    switch (category) {
    case All:
        for (int s = 0; s < m_filtersForAll.size(); ++s) {
            const QVariantList records = filteredArrayUsingSearchString(m_filtersForAll[s], searchText);
            if (records.isEmpty())
                continue;
            rows << Row{m_sectionCategories[s], std::nullopt};
            for (const QVariant& r : records)
                rows << Row{m_sectionCategories[s], r.toMap()};
        }
        break;
    case Favorites: append(filteredArrayUsingSearchString(getFavoriteItems(), searchText)); break;
    case Recent: append(filteredArrayUsingSearchString(getRecentItems(), searchText)); break;
    default: append(filteredArrayUsingSearchString(filtersForCategory(category), searchText)); break;
    }
    return rows;
}

// Each list has a folder of its own name, so "Recents" leads to Recents/Recents.plist inside the
// container. The folder is created even when the caller only wants to read. A failure to create it
// is logged and the path is still returned, leaving the later read or write to deal with it.
QString RVFiltersCatalogModel::plistPathForName(const QString& name)
{
    const QString folder = QStringLiteral("%1/%2").arg(RVSharedContainer::containerDirectory(), name);
    if (!QDir().mkpath(folder))
        RV_LOG_ERROR(QStringLiteral("cannot create the folder %1").arg(folder));
    return QStringLiteral("%1/%2.plist").arg(folder, name);
}

QVariantMap RVFiltersCatalogModel::shortRecord(const QString& identifier, const QString& name)
{
    return {{kIdentifier, identifier}, {kName, name}};
}

// A missing file is normal and gives an empty list without a log entry, while a file that is
// unreadable or not a list is logged. Damaged entries are dropped one by one, so the rest survive.
QVariantList RVFiltersCatalogModel::readShortRecords(const QString& path)
{
    if (!QFileInfo::exists(path))
        return {};
    const RVPropertyListResult read = RVPropertyList::readFile(path);
    if (!read.ok() || read.value.typeId() != QMetaType::QVariantList) {
        RV_LOG_WARNING(QStringLiteral("%1 is not a list of filters: %2").arg(path, read.error));
        return {};
    }
    QVariantList out;
    for (const QVariant& v : read.value.toList()) {
        const QVariantMap m = v.toMap();
        const QVariant id = m.value(kIdentifier);
        const QVariant name = m.value(kName);
        // The types are checked because toString() would also turn a number into text. An empty
        // name is accepted, but an empty identifier is not, since rows are keyed by it.
        if (v.typeId() == QMetaType::QVariantMap && id.typeId() == QMetaType::QString
            && name.typeId() == QMetaType::QString && !id.toString().isEmpty())
            out << shortRecord(id.toString(), name.toString());
    }
    return out;
}

QVariantList RVFiltersCatalogModel::getFavoriteItems()
{
    return readShortRecords(plistPathForName(QStringLiteral("Favorites")));
}

// Replaces the whole file with the given list. False means that nothing was saved, and the
// controller then keeps its earlier list.
bool RVFiltersCatalogModel::setFavoriteItems(const QVariantList& items)
{
    const QString path = plistPathForName(QStringLiteral("Favorites"));
    QString error;
    if (!RVPropertyList::writeFile(path, items, RVPropertyListFormat::Xml, &error)) {
        RV_LOG_ERROR(QStringLiteral("cannot write the favourites to %1: %2").arg(path, error));
        return false;
    }
    return true;
}

// The lock is held during the first read, so two threads cannot both load the file. Callers get
// their own list value, and changing it does not change the cache.
QVariantList RVFiltersCatalogModel::getRecentItems()
{
    Recents& r = recents();
    QMutexLocker locker(&r.lock);
    if (!r.loaded) {
        r.items = readShortRecords(plistPathForName(QStringLiteral("Recents")));
        r.loaded = true;
    }
    return r.items;
}

bool RVFiltersCatalogModel::setRecentItems(const QVariantList& items)
{
    Recents& r = recents();
    QMutexLocker locker(&r.lock);
    const QString path = plistPathForName(QStringLiteral("Recents"));
    QString error;
    if (!RVPropertyList::writeFile(path, items, RVPropertyListFormat::Xml, &error)) {
        // The list in memory keeps what the file holds, so the two never disagree.
        RV_LOG_ERROR(QStringLiteral("cannot write the recent filters to %1: %2").arg(path, error));
        // The file is read directly because getRecentItems() would lock the mutex again, and a
        // QMutex of this kind would then wait for itself forever.
        r.items = readShortRecords(path);
        r.loaded = true;
        return false;
    }
    r.items = items;
    r.loaded = true;
    return true;
}

// Puts the record at the front and removes its earlier entry, so using a filter again moves it up:
// adding B to A, B, C gives B, A, C when the limit allows three. Nothing is saved here; the caller
// passes the result to setRecentItems().
QVariantList RVFiltersCatalogModel::recentsByAdding(const QVariantList& recentItems, const QVariantMap& record)
{
    QVariantList out = recentItems;
    const QString identifier = record.value(kIdentifier).toString();
    for (int i = 0; i < out.size(); ++i)
        if (out[i].toMap().value(kIdentifier).toString() == identifier) {
            out.removeAt(i);
            break;
        }
    // Trimming to one below the limit leaves room for the new record, so the result never exceeds
    // kMaxRecents.
    while (out.size() > kMaxRecents - 1)
        out.removeLast();
    out.prepend(record);
    return out;
}

// Forgets the list in memory but leaves the file alone; the next getRecentItems() reads it again.
void RVFiltersCatalogModel::resetRecentsCache()
{
    Recents& r = recents();
    QMutexLocker locker(&r.lock);
    r.loaded = false;
    r.items.clear();
}
