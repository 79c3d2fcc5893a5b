// Partial renders merged into the shown pixels; run under ASan to prove no access leaves the buffers.
#include "RVImageViewLayers/PreviewLayers/RVPreviewBufferMerge.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Target W × H filled with 0, update w × h with 1 + its own pixel index, one channel, so each
// written value tells which update pixel it came from.
struct Fixture {
    // The sizes must stay declared before the vectors: members are initialised in declaration
    // order, and the vector lengths are computed from them.
    int64_t W, H, w, h;
    std::vector<float> target, update;
    Fixture(int64_t W_, int64_t H_, int64_t w_, int64_t h_) : W(W_), H(H_), w(w_), h(h_), target(W * H, 0.f), update(w * h)
    {
        for (int64_t i = 0; i < w * h; ++i)
            update[i] = float(i + 1);
    }
    // Merges straight into target, so repeated calls build on each other. The buffers hold one
    // float per pixel, which fits only the default channel count.
    RVPreviewMergeResult merge(QRectF r, int channels = 1, bool parallel = false)
    {
        return RVMergePreviewUpdate({target.data(), W, H},
                                    {update.data(), w, h}, channels, r, parallel);
    }
    // Rows count from the top here but from the bottom in the merge rectangle, so y = 0 there is
    // row H - 1 here.
    float at(int64_t x, int64_t rowFromTop) const { return target[rowFromTop * W + x]; }
};

TEST(RVPreviewBufferMerge, CopiesTheRectangleWithBottomLeftOrigin)
{
    Fixture f(4, 4, 2, 2);
    // The update's own rows run top down, so its first row (1, 2) lands on target row 2 and its
    // second (3, 4) on row 3.
    const auto result = f.merge(QRectF(1, 0, 2, 2));   // the bottom two rows, columns 1-2
    EXPECT_EQ(result.rows, 2);
    EXPECT_EQ(result.copiedRows, 2);
    EXPECT_EQ(f.at(1, 2), 1.f);
    EXPECT_EQ(f.at(2, 2), 2.f);
    EXPECT_EQ(f.at(1, 3), 3.f);
    EXPECT_EQ(f.at(2, 3), 4.f);
    EXPECT_EQ(f.at(0, 0), 0.f);
    EXPECT_EQ(f.at(3, 3), 0.f);
}

TEST(RVPreviewBufferMerge, NegativeXReadsFromTheMatchingUpdateColumn)
{
    Fixture f(4, 2, 3, 2);
    // Target column x takes update column x + 1: column 0 of the update falls outside, and target
    // column 2 would need update column 3, which does not exist.
    f.merge(QRectF(-1, 0, 3, 2));
    EXPECT_EQ(f.at(0, 0), 2.f);   // update column 1 lands on column 0
    EXPECT_EQ(f.at(1, 0), 3.f);
    EXPECT_EQ(f.at(2, 0), 0.f);
}

TEST(RVPreviewBufferMerge, RectanglesReachingOutsideAreClampedToBothBuffers)
{
    struct Case {
        const char* name;
        int64_t W, H, w, h;
        QRectF rect;
        // rows is the height the rectangle asks for, copied the rows that really land in the
        // target; -1 leaves rows unchecked.
        int64_t rows, copied;
    };
    // For example, "above the image" asks for four rows from y = 3 in a target 4 high, so only one
    // fits, and "below the image" loses the two rows under y = 0. A rectangle that misses the
    // target sideways still reports its rows but copies none.
    const Case cases[] = {
        {"past the right edge", 4, 4, 4, 2, QRectF(2, 0, 4, 2), 2, 2},
        {"wider than the update", 8, 4, 2, 2, QRectF(0, 0, 8, 2), 2, 2},
        {"taller than the update", 4, 8, 2, 2, QRectF(0, 0, 2, 8), 8, 2},
        {"above the image", 4, 4, 2, 4, QRectF(0, 3, 2, 4), 4, 1},
        {"below the image", 4, 4, 2, 4, QRectF(0, -2, 2, 4), 4, 2},
        {"wholly left", 4, 4, 2, 2, QRectF(-5, 0, 2, 2), 2, 0},
        {"wholly right", 4, 4, 2, 2, QRectF(9, 0, 2, 2), 2, 0},
        {"wholly above", 4, 4, 2, 2, QRectF(0, 10, 2, 2), 2, 0},
        {"negative rows", 4, 4, 2, 2, QRectF(0, 1, 2, -3), 0, 0},
        {"zero rows", 4, 4, 2, 2, QRectF(0, 1, 2, 0), 0, 0},
        {"huge", 4, 4, 2, 2, QRectF(-1e300, -1e300, 1e300, 1e300), -1, 0},
    };
    for (const Case& c : cases) {
        Fixture f(c.W, c.H, c.w, c.h);
        const auto result = f.merge(c.rect);
        if (c.rows >= 0) {
            EXPECT_EQ(result.rows, c.rows) << c.name;
        }
        EXPECT_EQ(result.copiedRows, c.copied) << c.name;
    }
}

TEST(RVPreviewBufferMerge, WiderThanTheUpdateCopiesOnlyTheUpdatesColumns)
{
    Fixture f(8, 2, 2, 2);
    f.merge(QRectF(0, 0, 8, 2));
    // Reading on past the update's two columns would put 3, the start of its next row, into target
    // column 2.
    EXPECT_EQ(f.at(1, 0), 2.f);
    EXPECT_EQ(f.at(2, 0), 0.f);
}

TEST(RVPreviewBufferMerge, ColourUsesThreeFloatsPerPixel)
{
    std::vector<float> target(4 * 2 * 3, 0.f);
    std::vector<float> update(2 * 1 * 3, 7.f);
    // In a target two rows high y = 1 is the top row, and column 1 starts at float 1 * 3.
    RVMergePreviewUpdate({target.data(), 4, 2}, {update.data(), 2, 1}, 3, QRectF(1, 1, 2, 1), false);
    // Top row, pixels 1 and 2: floats 3..8.
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(target[i], (i >= 3 && i < 9) ? 7.f : 0.f) << i;
}

TEST(RVPreviewBufferMerge, ParallelCopyMatchesSerial)
{
    Fixture serial(64, 64, 40, 40), parallel(64, 64, 40, 40);
    // The rectangle overhangs the left and top edges, leaving 37 columns and 34 rows, so the
    // comparison covers clamped copies as well; comparing whole targets also catches stray writes.
    serial.merge(QRectF(-3, 30, 40, 40), 1, false);
    parallel.merge(QRectF(-3, 30, 40, 40), 1, true);
    EXPECT_EQ(serial.target, parallel.target);
}

} // namespace
