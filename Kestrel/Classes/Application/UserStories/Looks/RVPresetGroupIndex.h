#pragma once
// The look group index: 0 all looks, 1 favourites, 2 the user's own looks ("Custom"), 3 the
// get-more link (never stored), 4 + i the group at position i of the store's groups without
// "Custom". Pure rules, shared by the panel and its group picker.
#include "RVCore/Protocols/RVPresetModelProtocol.h"
#include "RVCore/RVPresetService.h"

#include <QList>

#include <cstdint>

namespace RVPresetGroupIndex {

inline constexpr int64_t kAll = 0, kFavorites = 1, kUser = 2, kGetMore = 3, kFirstGroup = 4;
inline const QString kSelectedIndexKey = QStringLiteral("RVPresetGroupSelectedIndexKey");

QList<RVPresetGroupPtr> groupsWithoutCustom(const QList<RVPresetGroupPtr>& groups);
// The picker's cells: fixed (not editable) groups in store order, then the user's groups in
// reverse store order, then the four fixed cells (null groups with types 0..3).
struct Cell {
    RVPresetGroupPtr group;
    int64_t type;   // 0..3 fixed cells, 4 a group
};
QList<Cell> pickerCells(const QList<RVPresetGroupPtr>& groups);
// The group index a picker cell stands for (-1 when its group is no longer listed).
int64_t indexForCell(const Cell& cell, const QList<RVPresetGroupPtr>& groups);
int64_t indexForGroupIdentifier(const QString& identifier, const QList<RVPresetGroupPtr>& groups);   // -1: none
// A stored index that still names a group, else `fallback`.
int64_t validIndex(int64_t index, const QList<RVPresetGroupPtr>& groups, int64_t fallback = kAll);
bool isPackGroup(const RVPresetGroupPtr& group);   // an installed look pack's group
int64_t packGroupCount(const QList<RVPresetGroupPtr>& groups);
int64_t defaultIndex(const QList<RVPresetGroupPtr>& groups);   // 4 + the pack groups
// After a group appeared (+1) or went (-1): the index that keeps the same selection.
int64_t shiftedIndex(int64_t index, int64_t oldCount, int64_t newCount);

// The looks an index lists, in the panel's order.
QList<RVPresetModelPtr> presetsForIndex(int64_t index, const QList<RVPresetGroupPtr>& groups);
QString titleForIndex(int64_t index, const QList<RVPresetGroupPtr>& groups);

} // namespace RVPresetGroupIndex
