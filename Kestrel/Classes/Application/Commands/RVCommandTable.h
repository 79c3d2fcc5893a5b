#pragma once
// Every command of a document window, one row each (`RVCommand`): the document's own rows
// (`RVDocumentReactions::commands()`) and the command layer's (`RVCommandRows`). The validator asks
// a row's rules, the reaction runs its handler; a mark without a row has no command.
#include "Application/DocumentActions/Reactions/RVCommand.h"

#include <QHash>
#include <QList>

class RVCommandTable {
public:
    static const RVCommandTable& shared();
    // The row of `mark`, or null.
    const RVCommand* command(std::int64_t mark) const { return m_byMark.value(mark); }
    const QList<RVCommand>& rows() const { return m_rows; }
    // Marks given more than one row (the first one counts); none in a sound table.
    const QList<std::int64_t>& duplicateMarks() const { return m_duplicates; }

    explicit RVCommandTable(QList<RVCommand> rows);
    RVCommandTable(const RVCommandTable&) = delete;
    RVCommandTable& operator=(const RVCommandTable&) = delete;

private:
    QList<RVCommand> m_rows;
    QHash<std::int64_t, const RVCommand*> m_byMark;
    QList<std::int64_t> m_duplicates;
};

// The command layer's rows, by area.
namespace RVCommandRows {
QList<RVCommand> tools();          // tool and mode selection, brush steps, crop, filter catalogue
QList<RVCommand> view();           // zoom, compare, single view, full screen, window
QList<RVCommand> edit();           // history, export, HDR, bar apply, filters, layers
QList<RVCommand> notifications();  // gradient controls and looks, as their notifications
} // namespace RVCommandRows
