/*
 * Translates between look groups, picker cells and the integer index that stands for a selection.
 * The index arithmetic rests on groupsWithoutCustom(): a group's index is 4 plus its position in
 * that filtered list, so the functions must be given the same store list to agree. Nothing is kept
 * between calls; looks are read from RVPresetService on demand.
 */
#include "RVPresetGroupIndex.h"

#include "RVCore/RVPresetConstants.h"
#include "RVServices/RVSLocalization.h"

#include <algorithm>

namespace RVPresetGroupIndex {

// Drops null entries too, and keeps the order. For [A, Custom, B] the result is [A, B], so A has
// index 4 and B index 5.
QList<RVPresetGroupPtr> groupsWithoutCustom(const QList<RVPresetGroupPtr>& groups)
{
    QList<RVPresetGroupPtr> out;
    for (const auto& g : groups)
        if (g && g->identifier() != RVPresetConstants::customGroupIdentifier() && g->name() != QLatin1String("Custom"))
            out << g;
    return out;
}

// Cell order is not index order. With fixed groups A, B and user groups C, D in the store, the
// cells run A, B, D, C, yet C keeps index 6 and D index 7. Map a cell through indexForCell(), not
// through its position.
QList<Cell> pickerCells(const QList<RVPresetGroupPtr>& groups)
{
    QList<Cell> bundle, user;
    for (const auto& g : groupsWithoutCustom(groups))
        (g->editable() ? user : bundle) << Cell{g, 4};
    std::reverse(user.begin(), user.end());
    QList<Cell> cells = bundle + user;
    for (int64_t type = 0; type < 4; ++type)
        cells << Cell{nullptr, type};
    return cells;
}

int64_t indexForGroupIdentifier(const QString& identifier, const QList<RVPresetGroupPtr>& groups)
{
    if (identifier == RVPresetConstants::customGroupIdentifier() || identifier == QLatin1String("User Presets"))
        return kUser;
    if (identifier == QLatin1String("Favorite"))
        return kFavorites;
    const auto without = groupsWithoutCustom(groups);
    for (int i = 0; i < without.size(); ++i)
        if (without[i]->identifier() == identifier)
            return kFirstGroup + i;
    return -1;
}

int64_t indexForCell(const Cell& cell, const QList<RVPresetGroupPtr>& groups)
{
    // The fixed types 0 to 3 have the same values as kAll to kGetMore.
    if (cell.type < 4)
        return cell.type;
    return cell.group ? indexForGroupIdentifier(cell.group->identifier(), groups) : -1;
}

// kGetMore and negative values get the fallback, as it is a link and not a selection. With three
// groups 6 is the last valid index, and 7 falls back.
int64_t validIndex(int64_t index, const QList<RVPresetGroupPtr>& groups, int64_t fallback)
{
    if (index == kAll || index == kFavorites || index == kUser)
        return index;
    if (index >= kFirstGroup && index - kFirstGroup < groupsWithoutCustom(groups).size())
        return index;
    return fallback;
}

bool isPackGroup(const RVPresetGroupPtr& group)
{
    return group && group->identifier().startsWith(QLatin1String("pack."));
}

int64_t packGroupCount(const QList<RVPresetGroupPtr>& groups)
{
    int64_t n = 0;
    for (const auto& g : groupsWithoutCustom(groups))
        n += isPackGroup(g) ? 1 : 0;
    return n;
}

// With two pack groups this is 6, the first group after them if the packs lead the list. If no
// other group exists, 6 names nothing, and validIndex() would replace it.
int64_t defaultIndex(const QList<RVPresetGroupPtr>& groups)
{
    return kFirstGroup + packGroupCount(groups);
}

// Moves by one step however far the counts differ, and looks only at the counts, so it presumes
// one group came or went ahead of the selected one. After a removal 6 becomes 5 and 4 stays; after
// an addition 4 becomes 5. Indexes 0 to 3 never move.
int64_t shiftedIndex(int64_t index, int64_t oldCount, int64_t newCount)
{
    if (newCount < oldCount && index >= kFirstGroup + 1)
        return index - 1;
    if (newCount > oldCount && index >= kFirstGroup)
        return index + 1;
    return index;
}

QList<RVPresetModelPtr> presetsForIndex(int64_t index, const QList<RVPresetGroupPtr>& groups)
{
    // Only this list is sorted by name; the others use the default order.
    if (index == kAll)
        return RVPresetService::sortedPresetsByName(RVPresetService::allPresets());
    if (index == kFavorites) {
        QList<RVPresetModelPtr> favs;
        for (const auto& p : RVPresetService::allPresets())
            if (p->isFavorite())
                favs << p;
        return RVPresetService::sortedPresetsByDefault(favs);
    }
    if (index == kUser)
        return RVPresetService::sortedPresetsByDefault(
            RVPresetService::loadPresetsFromGroupIdentifier(RVPresetConstants::customGroupIdentifier()));
    const auto without = groupsWithoutCustom(groups);
    if (index >= kFirstGroup && index - kFirstGroup < without.size())
        return RVPresetService::sortedPresetsByDefault(
            RVPresetService::loadPresetsFromGroupIdentifier(without[int(index - kFirstGroup)]->identifier()));
    // Reached for kGetMore and for an index past the last group.
    return {};
}

QString titleForIndex(int64_t index, const QList<RVPresetGroupPtr>& groups)
{
    switch (index) {
    case kAll: return RVSLocalization::localizedStringForKey(QStringLiteral("All Looks"));
    case kFavorites: return RVSLocalization::localizedStringForKey(QStringLiteral("Favorites"));
    case kUser: return RVSLocalization::localizedStringForKey(QStringLiteral("My Looks"));
    case kGetMore: return RVSLocalization::localizedStringForKey(QStringLiteral("Get More Looks"));
    default: break;
    }
    // Group names are returned as stored, without localization.
    const auto without = groupsWithoutCustom(groups);
    return index >= kFirstGroup && index - kFirstGroup < without.size() ? without[int(index - kFirstGroup)]->name() : QString();
}

} // namespace RVPresetGroupIndex
