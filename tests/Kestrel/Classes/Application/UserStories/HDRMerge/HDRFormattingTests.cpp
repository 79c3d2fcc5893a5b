// Exposure texts, the reference bracket and the grid's fit.
#include "Application/UserStories/HDRMerge/RVHDRFormatting.h"

#include <gtest/gtest.h>

namespace F = RVHDRFormatting;

TEST(HDRFormatting, ExposureLabelsCarryAPlusOnlyAboveZero)
{
    struct Case {
        double ev;
        const char* cell;
        const char* reference;
    };
    // The sign follows the value as shown, after rounding to one decimal: -0.04 rounds to zero and
    // must read "0.0", neither "-0.0" nor "+0.0".
    for (const Case& c : {Case{-2, "EV -2.0", "IMG_1 (EV -2.0)"}, Case{0, "EV 0.0", "IMG_1 (EV 0.0)"},
                          Case{2, "EV +2.0", "IMG_1 (EV +2.0)"}, Case{-1.3, "EV -1.3", "IMG_1 (EV -1.3)"},
                          Case{0.7, "EV +0.7", "IMG_1 (EV +0.7)"}, Case{-0.04, "EV 0.0", "IMG_1 (EV 0.0)"}}) {
        EXPECT_EQ(F::cellLabel(c.ev), QLatin1String(c.cell)) << c.ev;
        EXPECT_EQ(F::referenceTitle(QStringLiteral("IMG_1"), c.ev), QLatin1String(c.reference)) << c.ev;
    }
}

TEST(HDRFormatting, ReferenceIsTheMiddleBracket)
{
    // From one image up the index is (count - 1) / 2 in whole numbers, so an even count takes the
    // lower of its two middle images: 4 gives 3 / 2 = 1. An empty set still gives 0.
    const std::pair<int, int> cases[] = {{1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 2}, {0, 0}};
    for (const auto& [count, index] : cases)
        EXPECT_EQ(F::middleBracket(count), index) << count;
}

TEST(HDRFormatting, ExposureRangeShowsOnlyDifferentValues)
{
    // value_or turns a missing text into an empty string, so a lost range fails the comparison
    // instead of dereferencing an empty optional.
    EXPECT_EQ(F::exposureRange({-2, 0, 2}).value_or(QString()), QStringLiteral("EV  -2.0....0.0....+2.0"));
    // The figure in the middle need not belong to a bracket: for two values it is their mean, (-1
    // + 0.6) / 2 = -0.2.
    EXPECT_EQ(F::exposureRange({-1, 0.6}).value_or(QString()), QStringLiteral("EV  -1.0....-0.2....+0.6"));
    EXPECT_FALSE(F::exposureRange({0.3, 0.3, 0.3}));
    EXPECT_FALSE(F::exposureRange({1.0}));
    EXPECT_FALSE(F::exposureRange({}));
    // With an infinite end there is no finite middle to show, so the text holds the two ends
    // alone.
    EXPECT_EQ(F::exposureRange({-INFINITY, 1}).value_or(QString()), QStringLiteral("EV  -inf....+1.0"));
}

TEST(HDRFormatting, GridFitsEveryImageWithoutScrolling)
{
    struct Case {
        const char* what;
        int count;
        QSizeF image;
        QSizeF visible;
        int rows;
        int columns;
    };
    const Case cases[] = {
        {"three landscape images in a wide, low view", 3, {300, 200}, {1200, 300}, 1, 3},
        {"seven in a square view", 7, {300, 200}, {800, 800}, 3, 3},
        {"one image", 1, {300, 200}, {800, 600}, 1, 1},
        {"an unreadable size counts as 100 by 100", 4, {}, {420, 420}, 2, 3},
    };
    for (const Case& c : cases) {
        // The last two arguments are the gaps between cells. Three columns in a width of 1200 lose
        // two gaps of 6, which leaves at most 1188 / 3 = 396 for a cell.
        const auto fit = F::fitGrid(c.count, c.image, c.visible, 6, 6);
        ASSERT_TRUE(fit) << c.what;
        EXPECT_EQ(fit->rows, c.rows) << c.what;
        EXPECT_EQ(fit->columns, c.columns) << c.what;
        // The expected ratio needs the same 100 by 100 substitute that the fit uses for an empty
        // size.
        const QSizeF image = c.image.isEmpty() ? QSizeF(100, 100) : c.image;
        // Cells keep the first image's aspect ratio above the label, and the grid fits the view.
        EXPECT_NEAR(fit->cellWidth / (fit->cellHeight - F::kLabelHeight), image.width() / image.height(), 1e-6) << c.what;
        // There is one gap fewer than there are rows. The height may overshoot by half a unit, and
        // the inset check below allows the same half, while the width has no such slack.
        EXPECT_LE(fit->rows * fit->cellHeight + (fit->rows - 1) * 6, c.visible.height() + 0.5) << c.what;
        EXPECT_LE(fit->columns * fit->cellWidth + (fit->columns - 1) * 6, c.visible.width()) << c.what;
        EXPECT_GE(fit->insets.height(), -0.5) << c.what;
    }
    EXPECT_FALSE(F::fitGrid(0, {300, 200}, {800, 600}, 6, 6));
}
