#pragma once
// A minimal DNG writer for tests and benchmarks: one uncompressed 16-bit RGGB mosaic whose camera
// colours are linear sRGB, optionally with an embedded JPEG preview in IFD0 (the raw data then in
// a SubIFD, as cameras write it), and optionally with its picture data cut short.
#include <algorithm>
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

} // namespace dngdetail

inline bool SyntheticDng::write(const std::string& path) const
{
    using namespace dngdetail;
    Tiff t;
    t.bytes = {'I', 'I', 42, 0};
    t.u32(8);
    const std::uint32_t pictureBytes = std::uint32_t(width) * height * 2;
    // XYZ (D65) to linear sRGB: the camera's colours are sRGB's.
    const std::vector<std::int32_t> colorMatrix{32406, 10000, -15372, 10000, -4986, 10000, -9689, 10000, 18758, 10000,
                                                415, 10000, 557, 10000, -2040, 10000, 10570, 10000};
    std::vector<Entry> raw{
        longs(254, {0}), longs(256, {std::uint32_t(width)}), longs(257, {std::uint32_t(height)}), shorts(258, {16}),
        shorts(259, {1}), shorts(262, {32803}), longs(273, {0}), shorts(277, {1}), longs(278, {std::uint32_t(height)}),
        longs(279, {pictureBytes}), shorts(284, {1}), shorts(33421, {2, 2}), bytes(33422, {0, 1, 1, 2}),
    };
    std::vector<Entry> camera{
        ascii(271, "Synthetic"), ascii(272, "DNG"), shorts(274, {1}),
        bytes(50706, {1, 4, 0, 0}), ascii(50708, "Synthetic DNG"), longs(50717, {65535}),
        rationals(50721, 10, colorMatrix), rationals(50728, 5, {1, 1, 1, 1, 1, 1}), shorts(50778, {21}),
    };
    std::size_t stripField = 0;
    const bool withPreview = !previewJpeg.empty();
    if (!withPreview) {
        std::vector<Entry> all = raw;
        all.insert(all.end(), camera.begin(), camera.end());
        std::sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
        const auto positions = writeIfd(t, all);
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i].tag == 273)
                stripField = positions[i];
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
        const auto rawPositions = writeIfd(t, raw);
        stripField = rawPositions[6];
    }
    t.at32(stripField, std::uint32_t(t.bytes.size()));
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(t.bytes.data(), 1, t.bytes.size(), f) == t.bytes.size();
    std::vector<unsigned char> row(std::size_t(width) * 2);
    std::size_t written = 0;
    for (int y = 0; y < height && ok && written < keepPictureBytes; ++y) {
        for (int x = 0; x < width; ++x) {
            const int c = (y % 2 == 0) ? (x % 2 == 0 ? 0 : 1) : (x % 2 == 0 ? 1 : 2);
            const std::uint16_t v = value(x, y, c);
            row[std::size_t(x) * 2] = v & 0xff;
            row[std::size_t(x) * 2 + 1] = v >> 8;
        }
        const std::size_t n = std::min(row.size(), keepPictureBytes - written);
        ok = std::fwrite(row.data(), 1, n, f) == n;
        written += n;
    }
    return std::fclose(f) == 0 && ok;
}

} // namespace rvtest
