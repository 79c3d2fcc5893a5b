/*
 * Collects the command rows of a document window into one list and indexes them by mark, keeping
 * the first row of a repeated mark.
 */
#include "RVCommandTable.h"

#include "Application/DocumentActions/Reactions/RVDocumentReactions.h"

#include "RVFoundation/RVLog.h"

RVCommandTable::RVCommandTable(QList<RVCommand> rows) : m_rows(std::move(rows))
{
    for (const RVCommand& row : m_rows) {
        if (m_byMark.contains(row.mark)) {
            RV_LOG_ERROR(QStringLiteral("command mark %1 has more than one row").arg(row.mark));
            m_duplicates.push_back(row.mark);
            continue;
        }
        // The index holds pointers into m_rows, so that list must not be changed once this loop
        // has run.
        m_byMark.insert(row.mark, &row);
    }
}

const RVCommandTable& RVCommandTable::shared()
{
    static const RVCommandTable table([] {
        QList<RVCommand> rows = RVDocumentReactions::commands();
        rows += RVCommandRows::tools();
        rows += RVCommandRows::view();
        rows += RVCommandRows::edit();
        rows += RVCommandRows::notifications();
        return rows;
    }());
    return table;
}
