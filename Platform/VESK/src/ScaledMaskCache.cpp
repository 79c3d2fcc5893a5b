#include "ScaledMaskCache.h"

#include "ColorMath.h"

#include <cstdint>
#include <cstring>
#include <list>
#include <mutex>
#include <vector>

namespace vesk {

namespace {

// Two passes (the fast one and the sharp one) of ten masked layers at 1600 px, with room to spare:
// one mask at 1600 px is under 2 MiB.
constexpr std::int64_t kKeptBytes = 48ll * 1024 * 1024;
constexpr std::int64_t kLargestKept = 4ll * 1024 * 1024;

// What a place of the grid holds: a tile's identity (equal identities, equal pixels), or, for a
// tile of one value, that value.
struct TileMark {
    std::uint64_t id = 0;
    int value = 0;
    bool operator==(const TileMark&) const = default;
};

std::vector<TileMark> marksOf(const MaskBuffer& mask)
{
    std::vector<TileMark> marks;
    marks.reserve(size_t(mask.columns()) * size_t(mask.rows()));
    for (int row = 0; row < mask.rows(); ++row)
        for (int column = 0; column < mask.columns(); ++column) {
            const MaskTileRef& t = mask.tile(column, row);
            marks.push_back(t.data ? TileMark{t.data->id, -1} : TileMark{0, t.value});
        }
    return marks;
}

struct Entry {
    std::uint64_t serial = 0;
    std::string owner;
    QRect fullRect;
    int fullWidth = 0;
    QSize size;
    std::weak_ptr<const MaskBuffer> mask;   // a copy of a mask that is gone is never asked for again
    vips::VImage scaled;
    std::int64_t bytes = 0;
    QSize maskSize;
    std::vector<TileMark> tiles;
};

std::mutex g_lock;
std::list<Entry> g_entries;   // the most recently used first
std::int64_t g_bytes = 0;

void dropWhere(const std::function<bool(const Entry&)>& gone)
{
    for (auto it = g_entries.begin(); it != g_entries.end();) {
        if (gone(*it)) {
            g_bytes -= it->bytes;
            it = g_entries.erase(it);
        } else {
            ++it;
        }
    }
}

// The output pixels to make again for the tiles whose marks differ: per row of tiles, the reach of
// the changed ones from its first to its last. Empty when nothing changed.
std::vector<QRect> changedAreas(const MaskBuffer& mask, const std::vector<TileMark>& before, const std::vector<TileMark>& now,
                                QSize size, const std::function<QRect(const QRect&)>& reach)
{
    std::vector<QRect> areas;
    const QRect frame(QPoint(0, 0), size);
    for (int row = 0; row < mask.rows(); ++row) {
        QRect changed;
        for (int column = 0; column < mask.columns(); ++column) {
            const size_t i = size_t(row) * size_t(mask.columns()) + size_t(column);
            if (before[i] != now[i])
                changed |= mask.tileRect(column, row);
        }
        if (!changed.isEmpty())
            if (const QRect area = reach(changed).intersected(frame); !area.isEmpty())
                areas.push_back(area);
    }
    return areas;
}

// `earlier` with `areas` made again from `lazy`, both of `size` one-band bytes.
vips::VImage patched(const vips::VImage& earlier, const vips::VImage& lazy, const std::vector<QRect>& areas, QSize size)
{
    const size_t width = size_t(size.width());
    std::vector<unsigned char> pixels(width * size_t(size.height()));
    std::memcpy(pixels.data(), const_cast<vips::VImage&>(earlier).data(), pixels.size());
    for (const QRect& a : areas) {
        const vips::VImage part = lazy.extract_area(a.x(), a.y(), a.width(), a.height()).copy_memory();
        const auto* src = static_cast<const unsigned char*>(const_cast<vips::VImage&>(part).data());
        for (int y = 0; y < a.height(); ++y)
            std::memcpy(pixels.data() + size_t(a.y() + y) * width + size_t(a.x()), src + size_t(y) * size_t(a.width()),
                        size_t(a.width()));
    }
    return px::fromMemoryCopy(pixels.data(), pixels.size(), size.width(), size.height(), 1, VIPS_FORMAT_UCHAR);
}

} // namespace

vips::VImage scaledMask(const std::shared_ptr<const MaskBuffer>& mask, const std::string& owner, const QRect& fullRect,
                        int fullWidth, QSize size, const std::function<vips::VImage()>& make,
                        const std::function<QRect(const QRect&)>& reach)
{
    const std::int64_t bytes = std::int64_t(size.width()) * size.height();
    if (!mask || bytes > kLargestKept)
        return make();
    const std::uint64_t serial = mask->serial();
    const QSize maskSize(mask->width(), mask->height());
    std::vector<TileMark> tiles = marksOf(*mask);
    vips::VImage earlier;
    std::vector<TileMark> earlierTiles;
    {
        std::lock_guard guard(g_lock);
        for (auto it = g_entries.begin(); it != g_entries.end(); ++it)
            if (it->serial == serial && it->fullRect == fullRect && it->fullWidth == fullWidth && it->size == size) {
                it->mask = mask;   // kept while some holder of these pixels lives
                g_entries.splice(g_entries.begin(), g_entries, it);
                return it->scaled;
            }
        // The layer's copy of this cut from its pixels before the last change.
        if (reach && !owner.empty())
            for (const Entry& e : g_entries)
                if (e.owner == owner && e.fullRect == fullRect && e.fullWidth == fullWidth && e.size == size
                    && e.maskSize == maskSize && e.tiles.size() == tiles.size()) {
                    earlier = e.scaled;
                    earlierTiles = e.tiles;
                    break;
                }
    }
    // Made outside the lock: other renders' masks do not wait for this one.
    vips::VImage scaled;
    if (earlier.get_image()) {
        const std::vector<QRect> areas = changedAreas(*mask, earlierTiles, tiles, size, reach);
        scaled = patched(earlier, make(), areas, size);
    } else {
        scaled = make().copy_memory();
    }
    std::lock_guard guard(g_lock);
    dropWhere([&](const Entry& e) { return e.mask.expired() || (!owner.empty() && e.owner == owner && e.serial != serial); });
    g_entries.push_front(Entry{serial, owner, fullRect, fullWidth, size, mask, scaled, bytes, maskSize, std::move(tiles)});
    g_bytes += bytes;
    while (g_bytes > kKeptBytes && g_entries.size() > 1) {
        g_bytes -= g_entries.back().bytes;
        g_entries.pop_back();
    }
    return scaled;
}

void clearScaledMasks()
{
    std::lock_guard guard(g_lock);
    g_entries.clear();
    g_bytes = 0;
}

} // namespace vesk
