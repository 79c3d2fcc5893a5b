#pragma once
// Bracketed exposures of the batch list as groups: one row per group, images moved between rows
// or into a new group above or below a row, deletes with the selection of every row. No engine,
// no views: the list views of the batch and of the HDR merge read and edit their groups here.
#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

#include <cstdint>

enum RVBracketDragType : std::int64_t {
    RVBracketDragMoveInto = 0,
    RVBracketDragCreateAbove = 1,
    RVBracketDragCreateBelow = 2,
};

class RVBatchBracketGroups {
public:
    static constexpr double kCellHeight = 90;
    static constexpr double kCellSpacing = 4;
    static constexpr double kHeaderHeight = 43;
    static constexpr int kCellsPerRow = 3;

    RVBatchBracketGroups() = default;
    explicit RVBatchBracketGroups(QList<QList<QUrl>> groups);

    const QList<QList<QUrl>>& groups() const { return m_groups; }
    int count() const { return int(m_groups.size()); }
    QList<QUrl> allURLs() const;
    // The member that names the group's output: the one at count / 2.
    static QUrl representative(const QList<QUrl>& group);
    // The row's title: the last path component of the group's first image.
    QString titleForRow(int row) const;
    // Whether the row offers the drop zone above it (only the first row).
    static bool offersDropZoneAbove(int row) { return row == 0; }
    // For a group of n images: rows of three cells 90 high, 4 apart, under a 43-point header.
    static double heightForGroupOfSize(int n);

    // Moves `url` (from wherever it is) into, above or below `row`; an empty group left behind
    // is removed. An unknown URL, row or type changes nothing; false then.
    bool moveURL(const QUrl& url, int row, std::int64_t dragType);
    bool moveURLWithPath(const QString& path, int row, std::int64_t dragType);
    // Removes the URLs, and with `includeSelection` every selected URL too.
    void deleteURLs(const QList<QUrl>& urls, bool includeSelection);

    void setSelected(const QUrl& url, bool selected);
    bool isSelected(const QUrl& url) const { return m_selected.contains(url); }

private:
    void removeFromGroups(const QUrl& url);
    QList<QList<QUrl>> m_groups;
    QSet<QUrl> m_selected;
};
