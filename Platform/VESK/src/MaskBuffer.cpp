/*
 * Holds a mask as a grid of square tiles, in which a tile of a single value is kept as that value
 * without pixels. Buffers can share tiles, so a writer takes copyOfTile, changes the copy and puts
 * it back through setTile, which also drops the pixels of a tile that has become uniform. The
 * reading methods handle both forms of tile. Each buffer built from a size, and each successful
 * setTile, draws a new serial, which lets a comparison finish without looking at pixels.
 */
#include "vesk/MaskBuffer.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace vesk {

namespace {

// Shared by all threads. Relaxed order is enough, as the numbers only have to differ and guard no
// other data.
std::atomic<uint64_t> g_nextTile{1};
std::atomic<uint64_t> g_nextBuffer{1};

uint64_t newSerial() { return g_nextBuffer.fetch_add(1, std::memory_order_relaxed); }

// Rounds up, so a side of kSide + 1 takes two tiles; zero and negative sides take none.
int tilesFor(int side) { return side <= 0 ? 0 : (side + MaskTile::kSide - 1) / MaskTile::kSide; }

} // namespace

MaskTile::MaskTile() : MaskTile(g_nextTile.fetch_add(1, std::memory_order_relaxed)) {}

MaskTile::MaskTile(uint64_t identity) : id(identity)
{
    // Pixels of an edge tile that lie beyond the mask thus have a defined value.
    std::memset(pixels, 0, sizeof pixels);
    // A stored tile keeps its identity; new ones must never take it.
    uint64_t next = g_nextTile.load(std::memory_order_relaxed);
    // Lifts the counter past `identity`: with the counter at 5, identity 9 moves it to 10, while
    // identity 3 leaves it. A failed exchange reloads `next`, so the loop ends as soon as any
    // thread has raised the counter far enough.
    while (next <= identity && !g_nextTile.compare_exchange_weak(next, identity + 1, std::memory_order_relaxed)) {
    }
}

std::shared_ptr<MaskTile> MaskTile::make()
{
    return std::shared_ptr<MaskTile>(new MaskTile());
}

std::shared_ptr<MaskTile> MaskTile::make(uint64_t id)
{
    return std::shared_ptr<MaskTile>(new MaskTile(id));
}

MaskBuffer::MaskBuffer(int width, int height, unsigned char value)
    : m_width(std::max(0, width)), m_height(std::max(0, height)), m_columns(tilesFor(m_width)), m_rows(tilesFor(m_height)),
      m_tiles(size_t(m_columns) * size_t(m_rows), MaskTileRef{nullptr, value}), m_serial(newSerial())
{
    // If one side is zero both become zero, so a mask of 0 × 50 reports the same emptiness from
    // its size, its grid and its tile list.
    if (m_columns == 0 || m_rows == 0)
        m_width = m_height = m_columns = m_rows = 0;
}

// Copies the caller's pixels, which may be freed afterwards. Row y starts at y * stride; a null
// pointer gives a mask of zeros.
MaskBuffer MaskBuffer::fromPixels(int width, int height, const unsigned char* pixels, std::ptrdiff_t stride)
{
    MaskBuffer out(width, height);
    if (out.isEmpty() || !pixels)
        return out;
    // Zero or a negative stride stands for rows packed without gaps.
    if (stride <= 0)
        stride = out.m_width;
    for (int row = 0; row < out.m_rows; ++row)
        for (int column = 0; column < out.m_columns; ++column) {
            const QRect r = out.tileRect(column, row);
            auto tile = MaskTile::make();
            for (int y = 0; y < r.height(); ++y)
                std::memcpy(tile->pixels + size_t(y) * MaskTile::kSide, pixels + (r.y() + y) * stride + r.x(), size_t(r.width()));
            out.setTile(column, row, {std::move(tile), 0});
        }
    return out;
}

// Tiles in the last column and row are cut to the mask, so loops over this rectangle do not touch
// the padding.
QRect MaskBuffer::tileRect(int column, int row) const
{
    return QRect(column * kTileSide, row * kTileSide, kTileSide, kTileSide).intersected(rect());
}

void MaskBuffer::setTile(int column, int row, MaskTileRef tile)
{
    // A position outside the grid is ignored, and the serial stays as it was.
    if (column < 0 || row < 0 || column >= m_columns || row >= m_rows)
        return;
    if (tile.data) {
        // One value over the tile's part of the mask: no pixels needed.
        const QRect r = tileRect(column, row);
        // Only the part inside the mask is compared, so leftover padding in an edge tile cannot
        // keep its pixels alive. Pixel 0 is inside the mask for every tile of the grid.
        const unsigned char first = tile.data->pixels[0];
        bool uniform = true;
        for (int y = 0; y < r.height() && uniform; ++y) {
            const unsigned char* p = tile.data->pixels + size_t(y) * kTileSide;
            uniform = std::all_of(p, p + r.width(), [first](unsigned char v) { return v == first; });
        }
        if (uniform)
            tile = {nullptr, first};
    }
    m_tiles[size_t(row) * size_t(m_columns) + size_t(column)] = std::move(tile);
    // hasSamePixels takes equal serials as equal pixels; without a new number here it would miss
    // this change.
    m_serial = newSerial();
}

// Returns a full tile with its own id that no buffer holds yet, so the caller may write to it. A
// plain value is spread over all its pixels, padding included.
std::shared_ptr<MaskTile> MaskBuffer::copyOfTile(int column, int row) const
{
    auto out = MaskTile::make();
    const MaskTileRef& t = tile(column, row);
    if (t.data)
        std::memcpy(out->pixels, t.data->pixels, sizeof out->pixels);
    else
        std::memset(out->pixels, t.value, sizeof out->pixels);
    return out;
}

unsigned char MaskBuffer::at(int x, int y) const
{
    // Outside the mask reads as 0 instead of failing.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    const MaskTileRef& t = tile(x / kTileSide, y / kTileSide);
    return t.data ? t.data->pixels[size_t(y % kTileSide) * kTileSide + size_t(x % kTileSide)] : t.value;
}

// The whole run must lie inside the mask, as nothing is checked here. It is copied in pieces that
// end at tile borders, so a run may cross any number of tiles.
void MaskBuffer::readRow(int x, int y, int count, unsigned char* out) const
{
    const int row = y / kTileSide, inRow = y % kTileSide;
    while (count > 0) {
        const int column = x / kTileSide, inColumn = x % kTileSide;
        const int n = std::min(count, kTileSide - inColumn);
        const MaskTileRef& t = tile(column, row);
        if (t.data)
            std::memcpy(out, t.data->pixels + size_t(inRow) * kTileSide + size_t(inColumn), size_t(n));
        else
            std::memset(out, t.value, size_t(n));
        out += n;
        x += n;
        count -= n;
    }
}

std::vector<unsigned char> MaskBuffer::pixels() const
{
    std::vector<unsigned char> out(size_t(m_width) * size_t(m_height));
    for (int y = 0; y < m_height; ++y)
        readRow(0, y, m_width, out.data() + size_t(y) * size_t(m_width));
    return out;
}

// An empty mask counts as uniform for every value.
bool MaskBuffer::isUniform(unsigned char value) const
{
    for (int row = 0; row < m_rows; ++row)
        for (int column = 0; column < m_columns; ++column) {
            const MaskTileRef& t = tile(column, row);
            if (!t.data) {
                if (t.value != value)
                    return false;
                continue;
            }
            // Padding beyond the mask's edge does not count.
            const QRect r = tileRect(column, row);
            for (int y = 0; y < r.height(); ++y) {
                const unsigned char* p = t.data->pixels + size_t(y) * kTileSide;
                if (!std::all_of(p, p + r.width(), [value](unsigned char v) { return v == value; }))
                    return false;
            }
        }
    return true;
}

bool MaskBuffer::hasSamePixels(const MaskBuffer& other) const
{
    if (m_width != other.m_width || m_height != other.m_height)
        return false;
    if (m_serial == other.m_serial)
        return true;
    for (int row = 0; row < m_rows; ++row)
        for (int column = 0; column < m_columns; ++column) {
            const MaskTileRef& a = tile(column, row);
            const MaskTileRef& b = other.tile(column, row);
            // The same shared tile, or two plain tiles of one value, are equal without a look at
            // the pixels.
            if (a.data == b.data && (a.data || a.value == b.value))
                continue;
            const QRect r = tileRect(column, row);
            for (int y = 0; y < r.height(); ++y)
                for (int x = 0; x < r.width(); ++x) {
                    const size_t i = size_t(y) * kTileSide + size_t(x);
                    // The two forms can be mixed: a tile with pixels still equals a plain one if
                    // each pixel inside the mask has that value.
                    if ((a.data ? a.data->pixels[i] : a.value) != (b.data ? b.data->pixels[i] : b.value))
                        return false;
                }
        }
    return true;
}

// Counts each tile in full even when other buffers share it, so sums over several masks can exceed
// the memory in use. Plain tiles add nothing.
std::size_t MaskBuffer::tileBytes() const
{
    std::size_t n = 0;
    for (const MaskTileRef& t : m_tiles)
        n += t.data ? sizeof(MaskTile) : 0;
    return n;
}

} // namespace vesk
