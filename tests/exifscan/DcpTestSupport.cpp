/*
 * Builds small TIFF-based files in memory for tests: camera profiles from a list of tags, and
 * linear DNG pictures with colour patches. Callers describe tags as numbers or text; these are
 * turned into bytes in the chosen byte order, and one shared writer lays out the header, a single
 * directory, the longer values and an optional tail. Profile files have no tail, while a DNG
 * carries its pixels there. Because the pixel offset is itself a tag, the DNG is written twice,
 * the second time with the offset learned from the first.
 */
#include "DcpTestSupport.h"

#include "ExifTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace exiftest {

namespace {

// Bytes per value in a TIFF directory. The default covers the rationals, which are two 32-bit
// numbers, and doubles. valueBytes steps by this size, so the two must agree on each type.
int typeSize(uint16_t type)
{
    switch (type) {
    case BYTE: case ASCII: case SBYTE: case UNDEFINED: return 1;
    case SHORT: case SSHORT: return 2;
    case LONG: case SLONG: case FLOAT: case IFD: return 4;
    default: return 8;
    }
}

// The bytes of one tag's values in the buffer's byte order.
std::vector<uint8_t> valueBytes(const ProfileTag& t, bool big)
{
    Bytes b(big);
    size_t at = 0;
    // Text ignores the numbers and gains the closing zero that TIFF requires and countOf counts.
    if (t.type == ASCII) {
        b.raw(0, t.text);
        b.u8(t.text.size(), 0);
        return b.data;
    }
    for (double x : t.numbers) {
        switch (t.type) {
        // The value passes through a signed integer because converting a negative double straight
        // to an unsigned type is undefined; -1 becomes 255 here.
        case BYTE: case SBYTE: case UNDEFINED: b.u8(at, uint8_t(int(x))); break;
        case SHORT: case SSHORT: b.u16(at, uint16_t(int(x))); break;
        case LONG: case SLONG: case IFD: b.u32(at, uint32_t(int64_t(x))); break;
        case FLOAT: {
            const float f = float(x);
            uint32_t bits;
            std::memcpy(&bits, &f, 4);
            b.u32(at, bits);
            break;
        }
        case RATIONAL: case SRATIONAL:
            // Rationals are stored in ten-thousandths, so four decimals survive: -0.0945 becomes
            // -945 over 10000.
            b.u32(at, uint32_t(int32_t(std::lround(x * 10000))));
            b.u32(at + 4, 10000);
            break;
        default: {
            uint64_t bits;
            std::memcpy(&bits, &x, 8);
            // A double is written as two 32-bit halves, the high one first in a big-endian file
            // and the low one first otherwise; u32 orders the bytes within each half.
            if (big) {
                b.u32(at, uint32_t(bits >> 32));
                b.u32(at + 4, uint32_t(bits));
            } else {
                b.u32(at, uint32_t(bits));
                b.u32(at + 4, uint32_t(bits >> 32));
            }
        }
        }
        at += size_t(typeSize(t.type));
    }
    return b.data;
}

uint32_t countOf(const ProfileTag& t)
{
    return t.type == ASCII ? uint32_t(t.text.size() + 1) : uint32_t(t.numbers.size());
}

// Writes IFD0 at 8 and the out-of-line data after it; `tail` bytes are appended at the end and
// their offset given back.
std::vector<uint8_t> write(std::vector<ProfileTag> tags, uint16_t magic, bool big, const std::vector<uint8_t>& tail,
                           uint32_t* tailOffset)
{
    // TIFF wants directory entries in ascending tag order. The list is a copy, so the caller's
    // order stays as it was.
    std::stable_sort(tags.begin(), tags.end(), [](const ProfileTag& a, const ProfileTag& b) { return a.tag < b.tag; });
    Bytes out(big);
    out.tiffHeader(0, 8, magic);
    const size_t ifdAt = 8;
    // The directory takes 2 bytes for the count, 12 for each entry and 4 for the next directory's
    // offset: with 8 tags the data starts at 8 + 2 + 96 + 4 = 110.
    size_t dataAt = ifdAt + 2 + 12 * tags.size() + 4;
    std::vector<Entry> entries;
    std::vector<std::pair<size_t, std::vector<uint8_t>>> inline4;
    for (size_t i = 0; i < tags.size(); ++i) {
        const std::vector<uint8_t> bytes = valueBytes(tags[i], big);
        // Values of up to four bytes live in the entry itself. They are noted by index, which
        // matches the entry's position, and the entry gets 0 for now.
        if (bytes.size() <= 4) {
            entries.push_back({tags[i].tag, tags[i].type, countOf(tags[i]), 0});
            inline4.push_back({i, bytes});
        } else {
            entries.push_back({tags[i].tag, tags[i].type, countOf(tags[i]), uint32_t(dataAt)});
            out.raw(dataAt, bytes);
            // Offsets stay even: 9 bytes of data advance the position by 10.
            dataAt += bytes.size() + (bytes.size() % 2);
        }
    }
    out.ifd(ifdAt, entries);
    // This follows the directory, whose zero placeholders would otherwise overwrite the values.
    // Padding comes after the bytes, so a big-endian SHORT of 21 gives 00 15 00 00.
    for (const auto& [index, bytes] : inline4) {
        std::vector<uint8_t> padded = bytes;
        padded.resize(4, 0);
        out.raw(Bytes::valueField(ifdAt, index), padded);
    }
    // The tail is written only when the caller asks for its offset.
    if (tailOffset) {
        *tailOffset = uint32_t(dataAt);
        out.raw(dataAt, tail);
    }
    return out.data;
}

} // namespace

std::vector<uint8_t> makeProfileFile(const std::vector<ProfileTag>& tags, uint16_t magic, bool bigEndian)
{
    return write(tags, magic, bigEndian, {}, nullptr);
}

std::vector<ProfileTag> sampleProfileTags(const std::string& name, double hueShift, double satScale)
{
    std::vector<double> map;
    const int hues = 6, sats = 2;
    // Hue is the outer loop and saturation the inner one, with three numbers for each point: hue
    // shift, saturation scale and value scale. That makes 6 x 2 x 3 = 36 floats; the first
    // saturation step keeps a scale of 1.
    for (int h = 0; h < hues; ++h)
        for (int s = 0; s < sats; ++s) {
            map.push_back(hueShift);
            map.push_back(s == 0 ? 1.0 : satScale);
            map.push_back(1.0);
        }
    return {
        {50708, ASCII, {}, "Corvane Test Camera"},
        {50721, SRATIONAL, {0.6159, -0.0945, -0.0745, -0.6846, 1.3563, 0.3684, -0.0802, 0.1086, 0.7555}, {}},
        {50778, SHORT, {21}, {}},
        {50936, ASCII, {}, name},
        {50964, SRATIONAL, {0.7976, 0.1351, 0.0316, 0.2880, 0.7118, 0.0002, 0.0000, 0.0000, 0.8249}, {}},
        {50937, LONG, {double(hues), double(sats), 1}, {}},
        {50938, FLOAT, map, {}},
        {50941, LONG, {0}, {}},
    };
}

std::vector<uint8_t> makeLinearDng(int width, int height, const std::vector<ProfileTag>& extraTags)
{
    // Colour patches: six hues across, brightness down.
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 6);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Integer division gives patches 0 to 5: with a width of 60, x = 59 gives 354 / 60 =
            // 5.
            const int patch = x * 6 / width;
            // The level is 0.75 in the top row and falls towards 0.15 without reaching it.
            const double level = 0.15 + 0.6 * (1.0 - double(y) / height);
            const double hue[6][3] = {{1, .2, .2}, {1, 1, .2}, {.2, 1, .2}, {.2, 1, 1}, {.2, .2, 1}, {1, .2, 1}};
            for (int c = 0; c < 3; ++c) {
                const auto v = uint16_t(std::lround(std::clamp(hue[patch][c] * level, 0.0, 1.0) * 65535));
                const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 6 + size_t(c) * 2;
                // The low byte goes first because the file below is written as little-endian.
                pixels[at] = uint8_t(v & 0xff);
                pixels[at + 1] = uint8_t(v >> 8);
            }
        }
    std::vector<ProfileTag> tags{
        {254, LONG, {0}, {}},
        {256, LONG, {double(width)}, {}},
        {257, LONG, {double(height)}, {}},
        {258, SHORT, {16, 16, 16}, {}},
        {259, SHORT, {1}, {}},
        {262, SHORT, {34892}, {}},   // linear raw
        {271, ASCII, {}, "Corvane"},
        {272, ASCII, {}, "Test Camera"},
        {274, SHORT, {1}, {}},
        {277, SHORT, {3}, {}},
        {278, LONG, {double(height)}, {}},
        {279, LONG, {double(pixels.size())}, {}},
        {284, SHORT, {1}, {}},
        {50706, BYTE, {1, 4, 0, 0}, {}},
        {50707, BYTE, {1, 1, 0, 0}, {}},
        {50717, LONG, {65535, 65535, 65535}, {}},
        {50728, RATIONAL, {1, 1, 1}, {}},   // as-shot neutral
    };
    bool hasMatrix = false;
    for (const ProfileTag& t : extraTags) {
        // An extra tag replaces the default with the same number, so a caller can override any
        // entry listed above.
        tags.erase(std::remove_if(tags.begin(), tags.end(), [&](const ProfileTag& o) { return o.tag == t.tag; }),
                   tags.end());
        tags.push_back(t);
        hasMatrix = hasMatrix || t.tag == 50721;
    }
    if (!hasMatrix) {
        tags.push_back({50721, SRATIONAL, {0.6159, -0.0945, -0.0745, -0.6846, 1.3563, 0.3684, -0.0802, 0.1086, 0.7555}, {}});
        tags.push_back({50778, SHORT, {21}, {}});
    }
    // The strip offset is known once the directory is laid out: write twice.
    tags.push_back({273, LONG, {0}, {}});
    // The first pass only finds where the pixels land. A single LONG sits inside its entry, so
    // filling in the real offset changes no size and the second pass puts the pixels at the same
    // place.
    uint32_t stripAt = 0;
    write(tags, 42, false, pixels, &stripAt);
    // The strip tag is still last here, since write sorts its own copy.
    tags.back().numbers = {double(stripAt)};
    return write(tags, 42, false, pixels, &stripAt);
}

} // namespace exiftest
