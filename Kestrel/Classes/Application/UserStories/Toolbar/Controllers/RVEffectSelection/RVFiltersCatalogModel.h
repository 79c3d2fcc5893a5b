#pragma once
// The data of the filter catalogue: the categories built from the engine's effects information, the
// two-pass search, the rows of "All", and the favourites and recents files in the shared container.
// Records are {"Identifier", "Name", "InfoDescription"}; favourites and recents keep
// {"Identifier", "Name"} only.
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <optional>

class RVFiltersCatalogModel {
public:
    enum Category : std::uint64_t {
        All = 0, Favorites = 1, Recent = 2, MenuSeparator = 3, Essential = 4, IssueFixers = 5, Creative = 6,
        Professional = 7, Utility = 8, Corvane2019 = 9, Develop = 10
    };
    static constexpr int kMaxRecents = 15;

    // The title of a category; the empty string (logged) for a number without one.
    static QString categoryNameForId(std::uint64_t category);

    // The engine's group records, and the state of the active layer the lists depend on.
    void setEffectsInfo(const QVariantList& info) { m_effectsInfo = info; }
    const QVariantList& effectsInfo() const { return m_effectsInfo; }
    void setShowDevelopFilters(bool show) { m_showDevelopFilters = show; }
    void setActiveLayerHasVisibleDevelopLayer(bool has) { m_hasVisibleDevelop = has; }
    void setActiveLayerIsRaw(bool raw) { m_activeLayerIsRaw = raw; }

    // Recomputes the categories of "All" and every list.
    void validateCategories();
    QList<std::uint64_t> categoriesForAll() const { return m_categoriesForAll; }
    QVariantList allAdjLayers() const { return m_allAdjLayers; }
    QList<QVariantList> filtersForAll() const { return m_filtersForAll; }

    QVariantList adjustmentLayersForGroupName(const QString& name) const;   // sorted; empty when missing
    QVariantList filtersForCategory(std::uint64_t category) const;
    static QVariantList sortAdjLayers(const QVariantList& records);
    // The display name of a filter (its RAW name for the develop filter on a RAW layer); empty when
    // no record carries the identifier.
    QString adjustmentLayerNameForIdentifier(const QString& identifier) const;
    bool isKnownIdentifier(const QString& identifier) const;
    QVariantList validateRawDevLayerExistence(const QVariantList& records) const;

    // Trimmed, collapsed words: name or description containing the phrase first, then records
    // containing every word, each pass in list order.
    QVariantList filteredArrayUsingSearchString(const QVariantList& records, const QString& text) const;

    // The rows of a category for the search text. "All" is one section per category of
    // `categoriesForAll`, each a header row (no record) followed by its records; empty sections
    // take no rows.
    struct Row {
        std::uint64_t category = 0;
        std::optional<QVariantMap> record;   // empty: a section header
    };
    QList<Row> rowsForCategory(std::uint64_t category, const QString& searchText) const;

    // Files. A file that is missing, unreadable or of the wrong shape reads as an empty list;
    // entries that are not {"Identifier": text, "Name": text} are dropped.
    static QString plistPathForName(const QString& name);
    static QVariantList getFavoriteItems();
    static bool setFavoriteItems(const QVariantList& items);
    static QVariantList getRecentItems();
    // Writes the recents; on failure (logged) the list in memory stays as on disk.
    static bool setRecentItems(const QVariantList& items);
    // The recents after adding a filter: at most 15, newest first, each identifier once.
    static QVariantList recentsByAdding(const QVariantList& recents, const QVariantMap& record);
    static QVariantMap shortRecord(const QString& identifier, const QString& name);
    // Forgets the recents read into memory (a new container in tests).
    static void resetRecentsCache();

private:
    static QVariantList readShortRecords(const QString& path);

    QVariantList m_effectsInfo;
    bool m_showDevelopFilters = false;
    bool m_hasVisibleDevelop = false;
    bool m_activeLayerIsRaw = false;
    QList<std::uint64_t> m_categoriesForAll;
    QVariantList m_allAdjLayers;
    QList<QVariantList> m_filtersForAll;
    QList<std::uint64_t> m_sectionCategories;
};
