// Where a point lies against the crop rectangle, and how a side looks on screen for an orientation.
#include "RVCropSide.h"
#include "RVImageViewLayers/RVCropLayer.h"

#include <gtest/gtest.h>

namespace {

TEST(RVCropSide, ClassifiesPointsAgainstTheRectangle)
{
    const QRectF r(0, 0, 100, 100);
    struct Case { QPointF point; RVCropSideType side; };
    const Case cases[] = {
        {{50, 50}, 64},          // deep inside: move
        {{20, 50}, 64},          // on the inner rectangle's minimum edge: still inside
        {{10, 50}, 32},          // left band
        {{5, 95}, 36},           // top-left corner band
        {{-10, 50}, 32},         // just outside, still in the band
        {{-30, 50}, 34},         // rotation zone beside the left edge
        {{-30, 130}, 38},        // rotation zone beyond a corner
        {{-200, 50}, 2},         // far away: no edge
        {{130, 130}, 14},        // rotation zone beyond the top-right corner
        {{50, 110}, 4},          // above the top (larger y)
        {{50, -5}, 16},          // below the bottom
        {{95, 50}, 8},           // right band
        {{80, 50}, 0},           // exactly on the inner maximum edge: neither inside nor past it
    };
    for (const Case& c : cases)
        EXPECT_EQ(RVCropSide::sideForPoint(c.point, r), c.side) << c.point.x() << ", " << c.point.y();
}

TEST(RVCropSide, MapsTheEdgeBitsForEachOrientationAndKeepsTheOthers)
{
    // The top-left corner (36), and the rotation zone beside the left edge (34).
    struct Case { uint64_t orientation; RVCropSideType topLeft; RVCropSideType outsideLeft; };
    const Case cases[] = {
        {0, 36, 34}, {1, 36, 34}, {2, 12, 10}, {3, 24, 10}, {4, 48, 34},
        {5, 36, 6},  {6, 12, 6},  {7, 24, 18}, {8, 48, 18}, {9, 36, 34},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RVCropSide::side(36, c.orientation), c.topLeft) << c.orientation;
        EXPECT_EQ(RVCropSide::side(34, c.orientation), c.outsideLeft) << c.orientation;
        EXPECT_EQ(RVCropSide::side(64, c.orientation), 64u) << c.orientation;
        EXPECT_EQ(RVCropSide::side(2, c.orientation), 2u) << c.orientation;
        EXPECT_EQ(RVCropSide::side(0, c.orientation), 0u) << c.orientation;
    }
}

TEST(RVCropSide, ReplacesOnlyTheListedBitsAtOnce)
{
    // A swap must not feed a moved bit into the next replacement.
    EXPECT_EQ(RVCropSide::sideByReplacingBits({32, 8}, {8, 32}, 32 | 4), 8u | 4u);
    EXPECT_EQ(RVCropSide::sideByReplacingBits({32, 8}, {8, 32}, 32 | 8 | 64), 32u | 8u | 64u);
}

} // namespace

// The crop overlay's measures: its thumbs' length, its fine grid's lines and its guides.
TEST(RVCropLayerDrawing, ThumbsGridAndGuidesKeepTheirMeasures)
{
    const struct { double side, thumb; } thumbs[] = {{200, 16}, {84, 16}, {80, 15}, {44, 6}, {30, 6}};
    for (const auto& t : thumbs)
        EXPECT_EQ(RVCropLayer::thumbLength(t.side), t.thumb) << t.side;
    // 20 points either side of the middle, then every 40, strictly inside the frame.
    EXPECT_EQ(RVCropLayer::narrowGridLines(0, 100, 200), (std::vector<double>{40, 80, 120, 160}));
    EXPECT_EQ(RVCropLayer::narrowGridLines(0, 20, 40), (std::vector<double>{}));
    EXPECT_EQ(RVCropLayer::guideFractions(0), (std::vector<double>{1.0 / 3, 2.0 / 3}));
    EXPECT_EQ(RVCropLayer::guideFractions(1), (std::vector<double>{3.0 / 8, 5.0 / 8}));
}
