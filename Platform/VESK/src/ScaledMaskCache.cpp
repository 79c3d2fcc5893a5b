#include "ScaledMaskCache.h"

#include <cstdint>
#include <list>
#include <mutex>

namespace vesk {

namespace {

// Two passes (the fast one and the sharp one) of ten masked layers at 1600 px, with room to spare:
// one mask at 1600 px is under 2 MiB.
constexpr std::int64_t kKeptBytes = 48ll * 1024 * 1024;
constexpr std::int64_t kLargestKept = 4ll * 1024 * 1024;

struct Entry {
    std::uint64_t serial = 0;
    std::string owner;
    QRect fullRect;
    int fullWidth = 0;
    QSize size;
    std::weak_ptr<const MaskBuffer> mask;   // a copy of a mask that is gone is never asked for again
    vips::VImage scaled;
    std::int64_t bytes = 0;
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

} // namespace

vips::VImage scaledMask(const std::shared_ptr<const MaskBuffer>& mask, const std::string& owner, const QRect& fullRect,
                        int fullWidth, QSize size, const std::function<vips::VImage()>& make)
{
    const std::int64_t bytes = std::int64_t(size.width()) * size.height();
    if (!mask || bytes > kLargestKept)
        return make();
    const std::uint64_t serial = mask->serial();
    {
        std::lock_guard guard(g_lock);
        for (auto it = g_entries.begin(); it != g_entries.end(); ++it)
            if (it->serial == serial && it->fullRect == fullRect && it->fullWidth == fullWidth && it->size == size) {
                it->mask = mask;   // kept while some holder of these pixels lives
                g_entries.splice(g_entries.begin(), g_entries, it);
                return it->scaled;
            }
    }
    // Made outside the lock: other renders' masks do not wait for this one.
    vips::VImage scaled = make().copy_memory();
    std::lock_guard guard(g_lock);
    dropWhere([&](const Entry& e) { return e.mask.expired() || (!owner.empty() && e.owner == owner && e.serial != serial); });
    g_entries.push_front(Entry{serial, owner, fullRect, fullWidth, size, mask, scaled, bytes});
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
