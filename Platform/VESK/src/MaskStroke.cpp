/*
 * Paints a brush stroke onto a mask while its points are still arriving. addPoint fills the way
 * from the last point with dabs, and each dab raises a per-tile coverage map that keeps the
 * highest value reached. mask() then repaints only the areas raised since its last call, blending
 * from the untouched base by the coverage. The result therefore does not depend on how often
 * mask() is called during the stroke.
 */
#include "vesk/MaskStroke.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vesk {

namespace {

constexpr int kSide = MaskTile::kSide;

double smooth(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

} // namespace

// The stroke's coverage of one tile so far, and the part of it not yet repainted.
struct MaskStrokePainter::TileWork {
    // From 0 to 1 per pixel, kept for the whole stroke; it only ever rises.
    std::vector<float> coverage = std::vector<float>(size_t(MaskTile::kPixels), 0.f);
    QRect dirty;
};

// A null base becomes an empty mask, on which addPoint does nothing.
MaskStrokePainter::MaskStrokePainter(std::shared_ptr<const MaskBuffer> base, unsigned char target)
    : m_base(base ? std::move(base) : std::make_shared<const MaskBuffer>()), m_current(m_base), m_target(target)
{
}

// Defined here, where TileWork is complete, because the owned tile records cannot be deleted
// through a mere declaration.
MaskStrokePainter::~MaskStrokePainter() = default;

void MaskStrokePainter::addPoint(const BrushPoint& point, double radius, double opacity, double softness)
{
    const int w = m_base->width(), h = m_base->height();
    // A point that is not finite is dropped entirely, so the next good one joins up with the last
    // good one.
    if (w <= 0 || h <= 0 || !std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(radius))
        return;
    // The radius is a fraction of the shorter side: 0.05 on a 2000 × 1000 mask is 50 pixels, and
    // softness 0.4 then leaves a solid core of 30.
    const double r = std::max(0.5, radius * std::min(w, h));
    const double inner = r * (1 - std::clamp(std::isfinite(softness) ? softness : 0.0, 0.0, 1.0));
    const double strength = std::clamp(std::isfinite(opacity) ? opacity : 0.0, 0.0, 1.0)
                            * std::clamp(std::isfinite(point.pressure) ? point.pressure : 0.0, 0.0, 1.0);
    const Dab next{point.x * w, point.y * h, strength};
    if (!m_started) {
        m_started = true;
        stamp(next, r, inner);
    } else {
        // Dabs close enough that the stroke has no gaps.
        const double spacing = std::max(0.5, r * 0.15);
        // With a radius of 50 the spacing is 7.5, so a move of 100 pixels takes 14 steps.
        const double len = std::hypot(next.x - m_last.x, next.y - m_last.y);
        // A point far outside the mask would ask for a dab per pixel on the way: no stroke spans more.
        const int steps = std::clamp(int(std::ceil(len / spacing)), 1, 4 * (w + h));
        // Starts at 1 because the dab at m_last is already stamped; the last step lands on the new
        // point. Strength is interpolated too, so pressure changes gradually.
        for (int s = 1; s <= steps; ++s) {
            const double t = double(s) / steps;
            stamp({m_last.x + (next.x - m_last.x) * t, m_last.y + (next.y - m_last.y) * t,
                   m_last.strength + (next.strength - m_last.strength) * t},
                  r, inner);
        }
    }
    // Also kept when the strength is 0, so the stroke goes on from the right place when pressure
    // returns.
    m_last = next;
}

void MaskStrokePainter::stamp(const Dab& d, double radius, double inner)
{
    const int w = m_base->width(), h = m_base->height();
    // x1 and y1 are exclusive. A dab entirely outside the mask is clamped to an empty range and
    // ends at the check below.
    const int x0 = std::clamp(int(std::floor(d.x - radius)), 0, w), x1 = std::clamp(int(std::ceil(d.x + radius)), 0, w);
    const int y0 = std::clamp(int(std::floor(d.y - radius)), 0, h), y1 = std::clamp(int(std::ceil(d.y + radius)), 0, h);
    if (x0 >= x1 || y0 >= y1 || d.strength <= 0)
        return;
    for (int row = y0 / kSide; row <= (y1 - 1) / kSide; ++row)
        for (int column = x0 / kSide; column <= (x1 - 1) / kSide; ++column) {
            const QRect box = QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1)).intersected(m_base->tileRect(column, row));
            if (box.isEmpty())
                continue;
            // The key is the tile's place counted row by row; mask() splits it again with the same
            // column count. Records are made only for tiles a dab's box touches.
            auto& work = m_tiles[row * m_base->columns() + column];
            if (!work)
                work = std::make_unique<TileWork>();
            bool reached = false;
            const int tx = column * kSide, ty = row * kSide;
            for (int y = box.top(); y <= box.bottom(); ++y) {
                float* cov = work->coverage.data() + size_t(y - ty) * kSide;
                for (int x = box.left(); x <= box.right(); ++x) {
                    const double dist = std::hypot(x + 0.5 - d.x, y + 0.5 - d.y);
                    if (dist >= radius)
                        continue;
                    // At softness 0 inner equals radius, so pixels that get this far take the
                    // first branch and the zero divisor is never used.
                    const double falloff = dist <= inner ? 1.0 : 1.0 - smooth((dist - inner) / (radius - inner));
                    const float c = float(falloff * d.strength);
                    // Takes the maximum, not the sum: two overlapping dabs of 0.5 leave 0.5, so
                    // the close spacing does not darken the stroke.
                    if (c > cov[x - tx]) {
                        cov[x - tx] = c;
                        reached = true;
                    }
                }
            }
            // A dab that raised nothing leaves the tile out of the next repaint.
            if (reached)
                work->dirty |= box;
        }
}

std::shared_ptr<const MaskBuffer> MaskStrokePainter::mask()
{
    // Describes this call alone, and stays empty when nothing was raised.
    m_lastChange = QRect();
    bool changed = false;
    for (auto& [index, work] : m_tiles)
        changed = changed || !work->dirty.isEmpty();
    if (!changed)
        return m_current;
    // A new buffer each time, so masks returned earlier do not change while the stroke goes on.
    auto out = std::make_shared<MaskBuffer>(*m_current);
    const int columns = m_base->columns();
    for (auto& [index, work] : m_tiles) {
        if (work->dirty.isEmpty())
            continue;
        const int column = index % columns, row = index / columns;
        // Starts from the current tile to keep what was painted outside `dirty`, whereas the
        // blending below reads the base.
        std::shared_ptr<MaskTile> tile = m_current->copyOfTile(column, row);
        const MaskTileRef& before = m_base->tile(column, row);
        const QRect& dirty = work->dirty;
        const int tx = column * kSide, ty = row * kSide;
        for (int y = dirty.top(); y <= dirty.bottom(); ++y) {
            const size_t line = size_t(y - ty) * kSide;
            for (int x = dirty.left(); x <= dirty.right(); ++x) {
                const size_t i = line + size_t(x - tx);
                const double c = work->coverage[i];
                if (c <= 0)
                    continue;
                const double v = before.data ? before.data->pixels[i] : before.value;
                // Blending from the base makes repainting harmless: 100 towards 255 at coverage
                // 0.5 gives 178 however often it runs, while starting from the painted 178 would
                // give 217.
                const double next = v + (m_target - v) * c;
                tile->pixels[i] = static_cast<unsigned char>(std::lround(std::clamp(next, 0.0, 255.0)));
            }
        }
        out->setTile(column, row, {std::move(tile), 0});
        m_lastChange |= dirty;
        // Only the dirty area is cleared. The coverage must stay, or a later weaker dab could
        // replace a stronger one.
        work->dirty = QRect();
    }
    m_current = std::move(out);
    return m_current;
}

} // namespace vesk
