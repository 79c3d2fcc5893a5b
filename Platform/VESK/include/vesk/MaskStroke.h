#pragma once
// A brush stroke painted while it grows. Each point adds the dabs from the point before it; a
// pixel moves from its value before the stroke towards the stroke's target by the largest
// coverage any dab of the stroke gives it, so overlapping dabs never exceed the stroke's opacity
// and painting point by point equals painting the whole stroke at once. Each new mask repaints
// only the pixels the new dabs reach and shares every other tile with the mask before it.
#include "vesk/Mask.h"

#include <QRect>

#include <memory>
#include <unordered_map>

namespace vesk {

class MaskStrokePainter {
public:
    // Paint moves towards 255, erase towards 0, the dodge-and-burn brush towards its own value.
    MaskStrokePainter(std::shared_ptr<const MaskBuffer> base, unsigned char target);
    ~MaskStrokePainter();

    // The stroke's next point (relative to the mask's width and height) with the brush as it is
    // now: the radius relative to the mask's shorter side, opacity and softness 0..1.
    void addPoint(const BrushPoint& point, double radius, double opacity, double softness);
    // The mask with the stroke so far: the one of the last call again when no dab was added since.
    std::shared_ptr<const MaskBuffer> mask();
    // The pixels the last call to mask() repainted (empty when it repainted none).
    QRect lastChange() const { return m_lastChange; }

private:
    struct Dab {
        double x = 0, y = 0;   // pixels
        double strength = 0;
    };
    struct TileWork;
    void stamp(const Dab& dab, double radius, double inner);

    std::shared_ptr<const MaskBuffer> m_base;
    std::shared_ptr<const MaskBuffer> m_current;
    double m_target;
    bool m_started = false;
    Dab m_last;
    std::unordered_map<int, std::unique_ptr<TileWork>> m_tiles;   // by index in the grid
    QRect m_lastChange;
};

} // namespace vesk
