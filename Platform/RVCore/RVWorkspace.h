#pragma once
// A workspace: a named, ordered list of filter (adjustment-layer) identifiers.
#include <QString>
#include <QStringList>

struct RVWorkspace {
    QString identifier;
    QString name;          // built-in: a localization key; user: as typed
    QStringList layers;
    bool isBuiltIn = false;
    bool isValid() const { return !identifier.isEmpty(); }
};
