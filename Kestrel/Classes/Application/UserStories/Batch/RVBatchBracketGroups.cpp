/*
 * Edits a list of image groups and, apart from it, a set of selected URLs. The constructor, moves
 * and deletes all drop empty groups, so a row stands for at least one image between calls. A move
 * leaves the selection as it was, while a delete also takes the removed URLs out of it.
 */
#include "RVBatchBracketGroups.h"

#include <QFileInfo>

RVBatchBracketGroups::RVBatchBracketGroups(QList<QList<QUrl>> groups)
{
    for (auto& g : groups)
        if (!g.isEmpty())
            m_groups.append(std::move(g));
}

QList<QUrl> RVBatchBracketGroups::allURLs() const
{
    QList<QUrl> out;
    for (const auto& g : m_groups)
        out += g;
    return out;
}

QUrl RVBatchBracketGroups::representative(const QList<QUrl>& group)
{
    // Three images give index 1, four give index 2; an empty group gives an empty URL.
    return group.value(group.size() / 2);
}

QString RVBatchBracketGroups::titleForRow(int row) const
{
    if (row < 0 || row >= count() || m_groups[row].isEmpty())
        return {};
    return QFileInfo(m_groups[row].first().path()).fileName();
}

double RVBatchBracketGroups::heightForGroupOfSize(int n)
{
    // Rounds up to whole rows, counting at least one cell: 4 images make (4 - 1) / 3 + 1 = 2 rows,
    // so 2 * 90 + 4 + 43 = 227.
    const int rows = (std::max(n, 1) - 1) / kCellsPerRow + 1;
    return rows * kCellHeight + (rows - 1) * kCellSpacing + kHeaderHeight;
}

void RVBatchBracketGroups::removeFromGroups(const QUrl& url)
{
    for (auto& g : m_groups)
        g.removeAll(url);
}

bool RVBatchBracketGroups::moveURL(const QUrl& url, int row, std::int64_t dragType)
{
    // All checks come before the first change, so a refused move leaves the groups untouched.
    if (row < 0 || row >= count() || !allURLs().contains(url) || dragType < 0 || dragType > 2)
        return false;
    // Emptied groups stay in place until the move is done, so `row` keeps naming its group.
    removeFromGroups(url);
    switch (dragType) {
    // With groups [a] and [b, c], moving a into row 1 first leaves [] and [b, c], then gives [b,
    // c, a]; the empty group goes last. An image moved into its own group goes to its end.
    case RVBracketDragMoveInto: m_groups[row].append(url); break;
    case RVBracketDragCreateAbove: m_groups.insert(row, {url}); break;
    case RVBracketDragCreateBelow: m_groups.insert(row + 1, {url}); break;
    }
    m_groups.removeIf([](const QList<QUrl>& g) { return g.isEmpty(); });
    return true;
}

bool RVBatchBracketGroups::moveURLWithPath(const QString& path, int row, std::int64_t dragType)
{
    for (const QUrl& url : allURLs())
        if (url.path() == path)
            return moveURL(url, row, dragType);
    return false;
}

void RVBatchBracketGroups::deleteURLs(const QList<QUrl>& urls, bool includeSelection)
{
    QSet<QUrl> gone(urls.begin(), urls.end());
    if (includeSelection)
        gone.unite(m_selected);
    for (auto& g : m_groups)
        g.removeIf([&](const QUrl& u) { return gone.contains(u); });
    m_groups.removeIf([](const QList<QUrl>& g) { return g.isEmpty(); });
    m_selected.subtract(gone);
}

void RVBatchBracketGroups::setSelected(const QUrl& url, bool selected)
{
    if (selected)
        m_selected.insert(url);
    else
        m_selected.remove(url);
}
