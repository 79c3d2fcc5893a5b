/*
 * Keeps one process-wide hash from identifier to expanded flag; the setter fills it, the getter
 * reads it, and the reset empties it.
 */
#include "Models/RVFiltersExpansionService.h"

#include <QHash>

namespace {
QHash<QString, bool>& table()
{
    static QHash<QString, bool> states;
    return states;
}
} // namespace

int RVFiltersExpansionService::isExpandedForIdentifier(const QString& identifier)
{
    if (identifier.isEmpty())
        return NotRecorded;
    const auto it = table().constFind(identifier);
    // Tells a missing entry apart from a stored false, which answers Collapsed.
    if (it == table().cend())
        return NotRecorded;
    return *it ? Expanded : Collapsed;
}

void RVFiltersExpansionService::setExpandedForIdentifier(bool expanded, const QString& identifier)
{
    if (!identifier.isEmpty())
        table().insert(identifier, expanded);
}

void RVFiltersExpansionService::resetForTesting()
{
    table().clear();
}
