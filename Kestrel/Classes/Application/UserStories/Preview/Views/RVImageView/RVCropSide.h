#pragma once
// Where the pointer is against the crop rectangle, as a bit set: inside it moves the crop, on an
// edge or corner it resizes, farther outside it turns. Rectangles and points are y up.
#include <QPointF>
#include <QRectF>

#include <cstdint>
#include <vector>

using RVCropSideType = uint64_t;
inline constexpr RVCropSideType RVCropSideNone = 0;
inline constexpr RVCropSideType RVCropSideOutside = 2;   // rotation zone
inline constexpr RVCropSideType RVCropSideTop = 4;       // larger y
inline constexpr RVCropSideType RVCropSideRight = 8;
inline constexpr RVCropSideType RVCropSideBottom = 16;
inline constexpr RVCropSideType RVCropSideLeft = 32;
inline constexpr RVCropSideType RVCropSideInside = 64;   // move zone
inline constexpr RVCropSideType RVCropSideEdges = RVCropSideTop | RVCropSideRight | RVCropSideBottom | RVCropSideLeft;

class RVCropSide {
public:
    // Edge bands are 20 points wide on either side of an edge; the rotation zone reaches 150 points
    // out. A point farther away is 2 with no edge bits.
    static RVCropSideType sideForPoint(QPointF point, const QRectF& rect);
    // The side as it appears on screen for an image shown with an EXIF orientation (1-8).
    static RVCropSideType side(RVCropSideType side, uint64_t forOrientation);
    // Each bit from[i] set in `side` becomes bit to[i]; bits not listed in `from` stay.
    static RVCropSideType sideByReplacingBits(const std::vector<RVCropSideType>& from,
                                              const std::vector<RVCropSideType>& withBits, RVCropSideType inSide);
};
