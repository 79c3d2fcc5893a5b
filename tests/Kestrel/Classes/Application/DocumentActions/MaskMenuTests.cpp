/*
 * Checks mask menus by the marks of their entries, and slider conversions by single values.
 */
#include "Application/DocumentActions/RVDocumentMaskMenus.h"
#include "Service/Protocols/RVModes.h"

#include <gtest/gtest.h>

namespace {

using namespace RVDocumentMaskMenus;

// Marks of 0 are kept, so the positions of those entries are compared too.
QList<std::int64_t> marks(const QList<Entry>& entries)
{
    QList<std::int64_t> out;
    for (const Entry& e : entries)
        out << e.mark;
    return out;
}

TEST(MaskMenus, ListsPerTypeAndMode)
{
    EXPECT_EQ(marks(*editMaskMenu(0, true)), (QList<std::int64_t>{169, 170, 171}));
    EXPECT_EQ(marks(*editMaskMenu(1, true)), (QList<std::int64_t>{169, 168, 167, 0, 170, 171, 0, 165}));
    // The flag decides the closing 0 and 165 for type 1. Type 2 goes without them even when it is
    // true.
    EXPECT_EQ(marks(*editMaskMenu(1, false)), (QList<std::int64_t>{169, 168, 167, 0, 170, 171}));
    EXPECT_EQ(marks(*editMaskMenu(2, true)), (QList<std::int64_t>{169, 168, 167, 0, 170, 171}));
    EXPECT_FALSE(editMaskMenu(3, true));
    // Skips the first eight entries, leaving the three that the brush adds.
    EXPECT_EQ(marks(maskMenuForSubbar(RVModeBrush)).mid(8), (QList<std::int64_t>{0, 205, 204}));
    EXPECT_EQ(maskMenuForSubbar(RVModeGradient).size(), 8);
}

TEST(MaskMenus, SliderValuesConvertBetweenShownAndStored)
{
    // Size is twice the radius, and the shown feather is a tenth of the stored one.
    EXPECT_DOUBLE_EQ(sizeShown(50), 100);
    EXPECT_DOUBLE_EQ(radiusFromSize(40), 20);
    EXPECT_DOUBLE_EQ(featherShown(25), 2.5);
    EXPECT_DOUBLE_EQ(featherFromShown(3), 30);
    EXPECT_TRUE(hasBrushSliders(RVModeClone));
    EXPECT_FALSE(hasBrushSliders(RVModeHand));
}

} // namespace
