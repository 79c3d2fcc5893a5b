#pragma once
// The expanded state of each filter row by the filter's layer UUID, for as long as the application
// runs (never written to disk). Main thread only.
#include <QString>

class RVFiltersExpansionService {
public:
    enum State { Collapsed = 0, Expanded = 1, NotRecorded = 2 };
    // NotRecorded for an empty identifier or one never recorded.
    static int isExpandedForIdentifier(const QString& identifier);
    // An empty identifier is ignored.
    static void setExpandedForIdentifier(bool expanded, const QString& identifier);
    static void resetForTesting();
};
