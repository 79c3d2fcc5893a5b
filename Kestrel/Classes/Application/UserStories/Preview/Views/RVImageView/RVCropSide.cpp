#include "RVCropSide.h"

#include <array>

namespace {
constexpr double kBand = 20;
constexpr double kRotationReach = 150;

// Includes the minimum edges and excludes the maximum ones.
bool containsPoint(const QRectF& r, QPointF p)
{
    return r.width() > 0 && r.height() > 0 && p.x() >= r.left() && p.x() < r.right() && p.y() >= r.top()
        && p.y() < r.bottom();
}

QRectF inset(const QRectF& r, double d) { return r.adjusted(d, d, -d, -d); }
} // namespace

RVCropSideType RVCropSide::sideForPoint(QPointF p, const QRectF& r)
{
    if (containsPoint(inset(r, kBand), p))
        return RVCropSideInside;
    const RVCropSideType base = containsPoint(inset(r, -kBand), p) ? RVCropSideNone : RVCropSideOutside;
    if (!containsPoint(inset(r, -kRotationReach), p))
        return base;
    RVCropSideType side = base;
    if (p.x() < r.left() + kBand)
        side |= RVCropSideLeft;
    if (p.x() > r.right() - kBand)
        side |= RVCropSideRight;
    if (p.y() < r.top() + kBand)
        side |= RVCropSideBottom;
    if (p.y() > r.bottom() - kBand)
        side |= RVCropSideTop;
    return side;
}

RVCropSideType RVCropSide::side(RVCropSideType side, uint64_t orientation)
{
    if (orientation < 2 || orientation > 8)
        return side;
    // What left, right, top and bottom become, by orientation 2…8.
    constexpr RVCropSideType L = RVCropSideLeft, R = RVCropSideRight, T = RVCropSideTop, B = RVCropSideBottom;
    static constexpr std::array<std::array<RVCropSideType, 4>, 7> kTable{{
        {R, L, T, B},
        {R, L, B, T},
        {L, R, B, T},
        {T, B, L, R},
        {T, B, R, L},
        {B, T, R, L},
        {B, T, L, R},
    }};
    const auto& to = kTable[orientation - 2];
    const RVCropSideType mapped = sideByReplacingBits({L, R, T, B}, {to[0], to[1], to[2], to[3]}, side);
    return mapped == 0 ? side : mapped;
}

RVCropSideType RVCropSide::sideByReplacingBits(const std::vector<RVCropSideType>& from,
                                               const std::vector<RVCropSideType>& to, RVCropSideType side)
{
    RVCropSideType result = side;
    for (RVCropSideType bit : from)
        result &= ~bit;
    for (size_t i = 0; i < from.size() && i < to.size(); ++i)
        if (side & from[i])
            result |= to[i];
    return result;
}
