#pragma once
// One entry of the canvas background-colour menu: its title and colour (none when the entry's
// colour text was malformed).
#include <QColor>
#include <QString>

struct RVColorSelectionMenuItem {
    QString name;
    QColor color;   // invalid: no colour
};
