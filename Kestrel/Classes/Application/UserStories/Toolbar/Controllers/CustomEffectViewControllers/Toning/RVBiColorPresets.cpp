/*
 * Holds the table of colour pairs as one constant list, built on the first call to all() and
 * shared by every later caller. Lookups return pointers into that list, so callers neither free
 * them nor need to copy the entry.
 */
#include "Controllers/CustomEffectViewControllers/Toning/RVBiColorPresets.h"

namespace RVBiColorPresets {

const QList<RVBiColorPreset>& all()
{
    static const QList<RVBiColorPreset> presets = [] {
        auto c = [](int r, int g, int b) { return QColor(r, g, b); };
        // List order is menu order, while the tag is what identifies a pair, so a row can move
        // without changing its tag.
        QList<RVBiColorPreset> list{
            {1, QStringLiteral("Brown"), c(59, 0, 0), c(241, 215, 70)},
            {2, {}, c(84, 25, 0), c(238, 202, 91)},
            {3, {}, c(191, 69, 0), c(255, 242, 13)},
            {4, QStringLiteral("Cool/Warm"), c(0, 91, 163), c(242, 196, 13), true},
            {5, {}, c(0, 75, 160), c(242, 150, 13)},
            {6, {}, c(0, 32, 70), c(219, 127, 13)},
            {7, QStringLiteral("Green/Brown"), c(9, 61, 0), c(255, 211, 10), true},
            {8, {}, c(33, 50, 0), c(242, 219, 80)},
            {9, {}, c(106, 113, 0), c(255, 219, 33)},
            {10, QStringLiteral("Moss"), c(2, 50, 0), c(185, 211, 91), true},
            {11, {}, c(145, 136, 0), c(240, 200, 53)},
            {12, {}, c(9, 60, 65), c(202, 217, 141)},
            {13, QStringLiteral("Violet/Pink"), c(90, 3, 83), c(188, 120, 105), true},
            {14, {}, c(104, 2, 42), c(187, 120, 105)},
            {15, {}, c(204, 51, 76), c(202, 105, 38)},
            {0, QStringLiteral("Custom"), QColor(), QColor(), true},
        };
        return list;
    }();
    return presets;
}

const RVBiColorPreset* withTag(int tag)
{
    // Tag 0 finds the "Custom" entry, whose colours are invalid, so a non-null result alone does
    // not promise usable colours.
    for (const RVBiColorPreset& p : all())
        if (p.tag == tag)
            return &p;
    return nullptr;
}

} // namespace RVBiColorPresets
