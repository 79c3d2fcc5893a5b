#pragma once
// The colour pairs the bi-colour toning editor offers, in menu order: five groups of three, the
// first row of each group carrying the group's name, and "Custom" (tag 0) last.
#include <QColor>
#include <QList>
#include <QString>

struct RVBiColorPreset {
    int tag = 0;            // stored in "Preset" as tag × 10
    QString title;          // the group's name on its first row, else empty
    QColor top, bottom;     // invalid for "Custom"
    bool separatorBefore = false;
};

namespace RVBiColorPresets {
const QList<RVBiColorPreset>& all();
// The preset of a tag, or nullptr.
const RVBiColorPreset* withTag(int tag);
} // namespace RVBiColorPresets
