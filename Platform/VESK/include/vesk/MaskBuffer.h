#pragma once
// A layer mask at full resolution, one byte per pixel (255 = the layer applies fully), kept in
// square tiles. A tile is immutable once it is in a buffer that others see: a change makes a new
// buffer that shares every tile it did not touch, so history steps and renders keep old masks for
// the price of the tiles that changed. A tile of one value everywhere holds no pixels.
#include <QRect>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace vesk {

// One tile's pixels, rows top first; the part past the mask's right or bottom edge is unused.
struct MaskTile {
    static constexpr int kSide = 256;
    static constexpr int kPixels = kSide * kSide;

    MaskTile();                       // a new identity; the pixels are zero
    explicit MaskTile(uint64_t id);   // a stored copy of the tile `id` coming back
    // Tiles to share are made by these: the count of holders lies apart from the pixels, so a weak
    // reference to a tile that is gone keeps a few bytes, not the tile.
    static std::shared_ptr<MaskTile> make();
    static std::shared_ptr<MaskTile> make(uint64_t id);

    // Equal identities mean equal pixels: a tile is never changed once it is shared.
    const uint64_t id;
    unsigned char pixels[kPixels];
};
using MaskTilePtr = std::shared_ptr<const MaskTile>;

// A place of the grid: the tile's pixels, or, without them, one value for all of its pixels.
struct MaskTileRef {
    MaskTilePtr data;
    unsigned char value = 0;
};

struct MaskBuffer {
public:
    static constexpr int kTileSide = MaskTile::kSide;

    MaskBuffer() = default;                                       // 0×0
    MaskBuffer(int width, int height, unsigned char value = 0);   // every pixel `value`
    // From rows top first, `stride` bytes apart (0: `width`).
    static MaskBuffer fromPixels(int width, int height, const unsigned char* pixels, std::ptrdiff_t stride = 0);

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool isEmpty() const { return m_width <= 0 || m_height <= 0; }
    QRect rect() const { return QRect(0, 0, m_width, m_height); }

    // The grid: columns × rows tiles, the last ones cut by the mask's edges.
    int columns() const { return m_columns; }
    int rows() const { return m_rows; }
    const MaskTileRef& tile(int column, int row) const { return m_tiles[size_t(row) * size_t(m_columns) + size_t(column)]; }
    // The mask's pixels that the tile at `column`, `row` covers.
    QRect tileRect(int column, int row) const;
    // Puts `tile` in place; a tile of one value over its whole part of the mask is kept without
    // pixels. The buffer gets a new serial.
    void setTile(int column, int row, MaskTileRef tile);
    // A new tile (a new identity) holding the pixels of the tile at `column`, `row`, to be changed
    // and put back with setTile.
    std::shared_ptr<MaskTile> copyOfTile(int column, int row) const;

    unsigned char at(int x, int y) const;
    // `count` pixels of row `y` from `x` (all inside the mask) into `out`.
    void readRow(int x, int y, int count, unsigned char* out) const;
    // Every pixel, rows top first.
    std::vector<unsigned char> pixels() const;
    bool isUniform(unsigned char value) const;   // every pixel is `value`
    bool hasSamePixels(const MaskBuffer& other) const;
    // Bytes of the tiles with pixels it holds (tiles shared with other buffers included).
    std::size_t tileBytes() const;

    // The identity of these pixels: copies share it, every change gives a new one.
    uint64_t serial() const { return m_serial; }
    // A buffer rebuilt tile by tile from a stored copy of the buffer `serial` takes its identity back.
    void restoreSerial(uint64_t serial) { m_serial = serial; }

private:
    int m_width = 0;
    int m_height = 0;
    int m_columns = 0;
    int m_rows = 0;
    std::vector<MaskTileRef> m_tiles;   // rows of the grid, top first
    uint64_t m_serial = 0;
};

} // namespace vesk
