#pragma once
// A minimal DNG writer for tests and benchmarks: one uncompressed 16-bit RGGB mosaic whose camera
// colours are linear sRGB, optionally with an embedded JPEG preview in IFD0 (the raw data then in
// a SubIFD, as cameras write it), stored in one strip, in strips of a few rows (libtiff's usual
// layout) or in tiles coded as lossless JPEG (as converters write them), and optionally with its
// picture data cut short.
#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace rvtest {

struct SyntheticDng {
    int width = 600;
    int height = 400;
    // Linear value 0..65535 of colour channel c (0 R, 1 G, 2 B) at (x, y).
    std::function<std::uint16_t(int x, int y, int c)> value = [](int x, int y, int c) {
        return std::uint16_t((c == 0 ? x * 40 : c == 1 ? y * 60 : (x + y) * 20) % 60000 + 2000);
    };
    std::vector<unsigned char> previewJpeg;   // with its size below
    int previewWidth = 0;
    int previewHeight = 0;
    std::size_t keepPictureBytes = SIZE_MAX;  // less than the picture's size: the file is cut there
    int rowsPerStrip = 0;                     // 0: the whole picture in one strip
    int tileWidth = 0;                        // with tileHeight, both multiples of 16: lossless JPEG tiles
                                              // instead of strips (neighbours of one colour should differ
                                              // by less than 32768)
    int tileHeight = 0;

    bool write(const std::string& path) const;
};

namespace dngdetail {

struct Tiff {
    std::vector<unsigned char> bytes;
    void u16(std::uint32_t v) { bytes.push_back(v & 0xff); bytes.push_back((v >> 8) & 0xff); }
    void u32(std::uint32_t v) { u16(v & 0xffff); u16(v >> 16); }
    void at32(std::size_t pos, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes[pos + i] = (v >> (8 * i)) & 0xff;
    }
};

struct Entry {
    std::uint16_t tag, type;
    std::uint32_t count;
    std::vector<unsigned char> data;   // little-endian values
};

inline Entry shorts(std::uint16_t tag, std::vector<std::uint32_t> v)
{
    Entry e{tag, 3, std::uint32_t(v.size()), {}};
    for (auto x : v) { e.data.push_back(x & 0xff); e.data.push_back((x >> 8) & 0xff); }
    return e;
}
inline Entry longs(std::uint16_t tag, std::vector<std::uint32_t> v)
{
    Entry e{tag, 4, std::uint32_t(v.size()), {}};
    for (auto x : v) for (int i = 0; i < 4; ++i) e.data.push_back((x >> (8 * i)) & 0xff);
    return e;
}
inline Entry bytes(std::uint16_t tag, std::vector<unsigned char> v) { return {tag, 1, std::uint32_t(v.size()), v}; }
inline Entry ascii(std::uint16_t tag, const std::string& s)
{
    std::vector<unsigned char> v(s.begin(), s.end());
    v.push_back(0);
    return {tag, 2, std::uint32_t(v.size()), v};
}
inline Entry rationals(std::uint16_t tag, std::uint16_t type, std::vector<std::int32_t> v)   // pairs
{
    Entry e{tag, type, std::uint32_t(v.size() / 2), {}};
    for (auto x : v) for (int i = 0; i < 4; ++i) e.data.push_back((std::uint32_t(x) >> (8 * i)) & 0xff);
    return e;
}

// Writes an IFD at the end of t; values longer than 4 bytes follow it. `patch` entries get their
// value offset filled in later: answers the positions of their value fields.
inline std::vector<std::size_t> writeIfd(Tiff& t, std::vector<Entry> entries, std::uint32_t next = 0)
{
    const std::size_t start = t.bytes.size();
    t.u16(std::uint32_t(entries.size()));
    std::size_t extra = start + 2 + entries.size() * 12 + 4;
    std::vector<std::size_t> valuePositions;
    std::vector<unsigned char> tail;
    for (const Entry& e : entries) {
        t.u16(e.tag);
        t.u16(e.type);
        t.u32(e.count);
        valuePositions.push_back(t.bytes.size());
        if (e.data.size() <= 4) {
            std::vector<unsigned char> v = e.data;
            v.resize(4, 0);
            t.bytes.insert(t.bytes.end(), v.begin(), v.end());
        } else {
            t.u32(std::uint32_t(extra + tail.size()));
            tail.insert(tail.end(), e.data.begin(), e.data.end());
            if (tail.size() % 2)
                tail.push_back(0);
        }
    }
    t.u32(next);
    t.bytes.insert(t.bytes.end(), tail.begin(), tail.end());
    return valuePositions;
}

inline std::uint32_t readU32(const Tiff& t, std::size_t pos)
{
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= std::uint32_t(t.bytes[pos + i]) << (8 * i);
    return v;
}

// Lossless JPEG (T.81 process 14, predictor 1, 16 bits) of `width` x `height` samples: two
// interleaved components of half the width, as a Bayer mosaic is stored in a DNG.
inline std::vector<unsigned char> losslessJpeg(const std::vector<std::uint16_t>& samples, int width, int height)
{
    std::vector<unsigned char> out{0xff, 0xd8};
    auto marker = [&out](unsigned char m, std::vector<unsigned char> body) {
        out.push_back(0xff);
        out.push_back(m);
        const std::size_t length = body.size() + 2;
        out.push_back((length >> 8) & 0xff);
        out.push_back(length & 0xff);
        out.insert(out.end(), body.begin(), body.end());
    };
    // One table: each difference category 0..16 is a five-bit code of its own number.
    std::vector<unsigned char> table{0x00};
    for (int length = 1; length <= 16; ++length)
        table.push_back(length == 5 ? 17 : 0);
    for (unsigned char category = 0; category <= 16; ++category)
        table.push_back(category);
    marker(0xc4, table);
    const int columns = width / 2;
    marker(0xc3, {16, std::uint8_t(height >> 8), std::uint8_t(height & 0xff), std::uint8_t(columns >> 8), std::uint8_t(columns & 0xff), 2,
                  1, 0x11, 0, 2, 0x11, 0});
    marker(0xda, {2, 1, 0x00, 2, 0x00, 1, 0, 0});
    std::uint32_t buffer = 0;
    int filled = 0;
    auto bits = [&](std::uint32_t value, int count) {
        for (int i = count - 1; i >= 0; --i) {
            buffer = (buffer << 1) | ((value >> i) & 1);
            if (++filled == 8) {
                out.push_back(std::uint8_t(buffer));
                if (buffer == 0xff)
                    out.push_back(0);
                buffer = 0;
                filled = 0;
            }
        }
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int v = samples[std::size_t(y) * width + x];
            const int predicted = x >= 2 ? samples[std::size_t(y) * width + x - 2]
                                  : y > 0 ? samples[std::size_t(y - 1) * width + x] : 32768;
            const int diff = v - predicted;
            int category = 0;
            while ((std::abs(diff) >> category) != 0)
                ++category;
            bits(std::uint32_t(category), 5);
            if (category > 0)
                bits(std::uint32_t(diff >= 0 ? diff : diff + (1 << category) - 1), category);
        }
    if (filled > 0)
        bits(0x7f, 8 - filled);   // padded with ones
    out.push_back(0xff);
    out.push_back(0xd9);
    return out;
}

// The picture's blocks (strips, or tiles left to right and top to bottom) as rectangles; a tile
// on the right or bottom edge is padded to the full tile size, as TIFF has it.
struct Block {
    int x, y, width, height;
};
inline std::vector<Block> blocksOf(const SyntheticDng& dng)
{
    std::vector<Block> blocks;
    if (dng.tileWidth > 0 && dng.tileHeight > 0) {
        for (int y = 0; y < dng.height; y += dng.tileHeight)
            for (int x = 0; x < dng.width; x += dng.tileWidth)
                blocks.push_back({x, y, dng.tileWidth, dng.tileHeight});
        return blocks;
    }
    const int rows = dng.rowsPerStrip > 0 ? std::min(dng.rowsPerStrip, dng.height) : dng.height;
    for (int y = 0; y < dng.height; y += rows)
        blocks.push_back({0, y, dng.width, std::min(rows, dng.height - y)});
    return blocks;
}

} // namespace dngdetail

inline bool SyntheticDng::write(const std::string& path) const
{
    using namespace dngdetail;
    Tiff t;
    t.bytes = {'I', 'I', 42, 0};
    t.u32(8);
    const bool tiled = tileWidth > 0 && tileHeight > 0;
    const std::vector<Block> blocks = blocksOf(*this);
    // Each block's bytes: 16-bit samples, little-endian, or a tile's lossless JPEG.
    std::vector<std::vector<unsigned char>> blockData;
    std::vector<std::uint32_t> blockBytes;
    for (const Block& b : blocks) {
        std::vector<std::uint16_t> samples;
        for (int y = b.y; y < b.y + b.height; ++y)
            for (int x = b.x; x < b.x + b.width; ++x) {
                const int c = (y % 2 == 0) ? (x % 2 == 0 ? 0 : 1) : (x % 2 == 0 ? 1 : 2);
                // Beyond the picture's edge a tile repeats its last pixel of the colour.
                const int cx = x < width ? x : width - 2 + (x % 2), cy = y < height ? y : height - 2 + (y % 2);
                samples.push_back(value(cx, cy, c));
            }
        std::vector<unsigned char> data;
        if (tiled) {
            data = losslessJpeg(samples, b.width, b.height);
        } else {
            for (std::uint16_t v : samples) {
                data.push_back(v & 0xff);
                data.push_back(v >> 8);
            }
        }
        blockBytes.push_back(std::uint32_t(data.size()));
        blockData.push_back(std::move(data));
    }
    // Placeholder offsets, filled in once the picture's place is known.
    const std::vector<std::uint32_t> noOffsets(blocks.size(), 0);
    // XYZ (D65) to linear sRGB: the camera's colours are sRGB's.
    const std::vector<std::int32_t> colorMatrix{32406, 10000, -15372, 10000, -4986, 10000, -9689, 10000, 18758, 10000,
                                                415, 10000, 557, 10000, -2040, 10000, 10570, 10000};
    std::vector<Entry> raw{
        longs(254, {0}), longs(256, {std::uint32_t(width)}), longs(257, {std::uint32_t(height)}), shorts(258, {16}),
        shorts(259, {tiled ? 7u : 1u}), shorts(262, {32803}), shorts(277, {1}), shorts(284, {1}), shorts(33421, {2, 2}),
        bytes(33422, {0, 1, 1, 2}),
    };
    if (tiled) {
        raw.push_back(longs(322, {std::uint32_t(tileWidth)}));
        raw.push_back(longs(323, {std::uint32_t(tileHeight)}));
        raw.push_back(longs(324, noOffsets));
        raw.push_back(longs(325, blockBytes));
    } else {
        raw.push_back(longs(273, noOffsets));
        raw.push_back(longs(278, {std::uint32_t(blocks.front().height)}));
        raw.push_back(longs(279, blockBytes));
    }
    std::sort(raw.begin(), raw.end(), [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
    const std::uint16_t offsetsTag = tiled ? 324 : 273;
    std::vector<Entry> camera{
        ascii(271, "Synthetic"), ascii(272, "DNG"), shorts(274, {1}),
        bytes(50706, {1, 4, 0, 0}), ascii(50708, "Synthetic DNG"), longs(50717, {65535}),
        rationals(50721, 10, colorMatrix), rationals(50728, 5, {1, 1, 1, 1, 1, 1}), shorts(50778, {21}),
    };
    // Where the offsets' values are: in the entry itself for one block, else in the IFD's tail.
    auto offsetsAt = [&t](const std::vector<Entry>& entries, const std::vector<std::size_t>& positions, std::uint16_t tag) {
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].tag == tag)
                return entries[i].count == 1 ? positions[i] : std::size_t(dngdetail::readU32(t, positions[i]));
        return std::size_t(0);
    };
    std::size_t offsetsField = 0;
    const bool withPreview = !previewJpeg.empty();
    if (!withPreview) {
        std::vector<Entry> all = raw;
        all.insert(all.end(), camera.begin(), camera.end());
        std::sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
        offsetsField = offsetsAt(all, writeIfd(t, all), offsetsTag);
    } else {
        std::vector<Entry> ifd0{
            longs(254, {1}), longs(256, {std::uint32_t(previewWidth)}), longs(257, {std::uint32_t(previewHeight)}),
            shorts(258, {8, 8, 8}), shorts(259, {7}), shorts(262, {6}), longs(273, {0}), shorts(277, {3}),
            longs(278, {std::uint32_t(previewHeight)}), longs(279, {std::uint32_t(previewJpeg.size())}), longs(330, {0}),
        };
        ifd0.insert(ifd0.end(), camera.begin(), camera.end());
        std::sort(ifd0.begin(), ifd0.end(), [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
        const auto positions = writeIfd(t, ifd0);
        std::size_t previewField = 0, subIfdField = 0;
        for (std::size_t i = 0; i < ifd0.size(); ++i) {
            if (ifd0[i].tag == 273)
                previewField = positions[i];
            if (ifd0[i].tag == 330)
                subIfdField = positions[i];
        }
        t.at32(previewField, std::uint32_t(t.bytes.size()));
        t.bytes.insert(t.bytes.end(), previewJpeg.begin(), previewJpeg.end());
        if (t.bytes.size() % 2)
            t.bytes.push_back(0);
        t.at32(subIfdField, std::uint32_t(t.bytes.size()));
        offsetsField = offsetsAt(raw, writeIfd(t, raw), offsetsTag);
    }
    // The blocks follow one another after the header.
    std::uint32_t at = std::uint32_t(t.bytes.size());
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        t.at32(offsetsField + 4 * i, at);
        at += blockBytes[i];
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(t.bytes.data(), 1, t.bytes.size(), f) == t.bytes.size();
    std::size_t written = 0;
    for (const auto& data : blockData) {
        if (!ok || written >= keepPictureBytes)
            break;
        const std::size_t n = std::min(data.size(), keepPictureBytes - written);
        ok = std::fwrite(data.data(), 1, n, f) == n;
        written += n;
    }
    return std::fclose(f) == 0 && ok;
}

} // namespace rvtest
