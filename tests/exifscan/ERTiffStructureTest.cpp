// The TIFF building blocks: stream, header, directory, entry and value conversions.
#include "ExifTestSupport.h"
#include "exifscan/ERFStream.h"
#include "exifscan/ERTiffHeader.h"
#include "exifscan/ERTiffImageFileDirectory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace exifscan;
using namespace exiftest;

namespace {

// Each call overwrites the same "in.bin", so a folder serves one stream at a time; finish with the
// earlier stream before making the next.
std::shared_ptr<ERFStream> streamOver(const TempDir& dir, const std::vector<uint8_t>& bytes)
{
    return std::make_shared<ERFStream>(dir.write("in.bin", bytes));
}

// Copies the number in the machine's own byte order, as a value looks once it has been read from a
// file. `second` fills bytes 4 to 7 and is the denominator of a rational. It is written only for
// four-byte types, since it would overwrite half of a double.
template <typename T> ERTiffImageFileDirectoryEntryValue valueOf(EntryValueType type, T v, int32_t second = 0)
{
    ERTiffImageFileDirectoryEntryValue value;
    value.type = type;
    std::memcpy(value.value.data(), &v, sizeof(T));
    if (sizeof(T) == 4)
        std::memcpy(value.value.data() + 4, &second, 4);
    return value;
}

// Reads the directory at offset 8 of a little- or big-endian TIFF.
std::shared_ptr<ERTiffImageFileDirectory> readIFD(const TempDir& dir, const Bytes& tiff, std::vector<uint16_t> tags)
{
    // Null stands for a refused header as well as for a failed directory, so a test expecting null
    // needs a valid header to prove anything about the directory. The header is read first because
    // it also sets the stream's byte order, which the directory's numbers depend on.
    auto stream = streamOver(dir, tiff.data);
    ERTiffHeader header;
    if (!header.read(stream, 42))
        return nullptr;
    // The directory is read from the stream's current position, so the stream has to be moved
    // there first.
    stream->setOffsetInFile(header.firstIFDOffset);
    auto ifd = std::make_shared<ERTiffImageFileDirectory>();
    return ifd->read(stream, tags) ? ifd : nullptr;
}

} // namespace

// Integer results are the low 32 bits of the truncated number: -2 gives 4294967294 unsigned, and
// 2^32+5 gives 5. A huge double first saturates at a 64-bit limit, so 1e300 ends as 0xFFFFFFFF, or
// -1 signed, and -1e300 as 0. A zero denominator gives 0 as an integer but infinity or NaN as a
// double.
TEST(ERTiffValueConversion, EachTypeConvertsByOneRule)
{
    // INT_MIN / -1 is 2147483648, which does not fit in 32 signed bits. The unsigned result holds
    // it, while the signed one wraps back to INT_MIN.
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    struct Case {
        const char* what;
        ERTiffImageFileDirectoryEntryValue value;
        uint32_t longValue;
        int32_t slongValue;
        double doubleValue;  // NaN: expect NaN
    };
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"SHORT 6000", valueOf(EntryValueType::Short, uint16_t(6000)), 6000, 6000, 6000},
        {"SSHORT -2", valueOf(EntryValueType::SShort, int16_t(-2)), 4294967294u, -2, -2},
        {"BYTE 200", valueOf(EntryValueType::Byte, uint8_t(200)), 200, 200, 200},
        {"SBYTE -3", valueOf(EntryValueType::SByte, int8_t(-3)), 4294967293u, -3, -3},
        {"ASCII 'A'", valueOf(EntryValueType::Ascii, 'A'), 65, 65, 65},
        {"RATIONAL 300/1", valueOf(EntryValueType::Rational, uint32_t(300), 1), 300, 300, 300},
        {"RATIONAL 7/2 truncates", valueOf(EntryValueType::Rational, uint32_t(7), 2), 3, 3, 3.5},
        {"SRATIONAL -7/2 toward zero", valueOf(EntryValueType::SRational, int32_t(-7), 2), 4294967293u, -3, -3.5},
        {"RATIONAL 5/0", valueOf(EntryValueType::Rational, uint32_t(5), 0), 0, 0, inf},
        {"RATIONAL 0/0", valueOf(EntryValueType::Rational, uint32_t(0), 0), 0, 0, nan},
        {"SRATIONAL -5/0", valueOf(EntryValueType::SRational, int32_t(-5), 0), 0, 0, -inf},
        {"SRATIONAL INT_MIN/-1 does not overflow", valueOf(EntryValueType::SRational, kMin, -1), 2147483648u, kMin, 2147483648.0},
        {"FLOAT -2.7 truncates", valueOf(EntryValueType::Float, -2.7f), 4294967294u, -2, -2.7f},
        {"DOUBLE 1e300 saturates", valueOf(EntryValueType::Double, 1e300), 0xFFFFFFFFu, -1, 1e300},
        {"DOUBLE -1e300 saturates", valueOf(EntryValueType::Double, -1e300), 0, 0, -1e300},
        {"DOUBLE NaN", valueOf(EntryValueType::Double, nan), 0, 0, nan},
        {"DOUBLE 2^32+5 keeps the low bits", valueOf(EntryValueType::Double, 4294967301.0), 5, 5, 4294967301.0},
        {"UNDEFINED", valueOf(EntryValueType::Undefined, uint32_t(77)), 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.value.longValue(), c.longValue);
        EXPECT_EQ(c.value.slongValue(), c.slongValue);
        // NaN is unequal even to itself, so it needs its own check.
        if (std::isnan(c.doubleValue))
            EXPECT_TRUE(std::isnan(c.value.doubleValue()));
        else
            EXPECT_DOUBLE_EQ(c.value.doubleValue(), c.doubleValue);
    }
}

TEST(ERTiffValueConversion, NarrowAccessorsTakeTheLowBits)
{
    // The low 16 bits of 0x123456C8 are 0x56C8 and the low 8 are 0xC8, which is 200 unsigned and
    // 200 - 256 = -56 signed.
    const auto v = valueOf(EntryValueType::Long, uint32_t(0x123456C8));
    EXPECT_EQ(v.shortValue(), 0x56C8);
    EXPECT_EQ(v.sshortValue(), int16_t(0x56C8));
    EXPECT_EQ(v.byteValue(), 0xC8);
    EXPECT_EQ(v.sbyteValue(), static_cast<signed char>(-56));
    EXPECT_EQ(valueOf(EntryValueType::Ascii, ':').charValue(), ':');
    // 1e300 lies beyond the range of float and becomes infinity instead of being cut to the
    // largest float.
    EXPECT_TRUE(std::isinf(valueOf(EntryValueType::Double, 1e300).floatValue()));
    EXPECT_FLOAT_EQ(valueOf(EntryValueType::Rational, uint32_t(1), 4).floatValue(), 0.25f);
}

// Each case holds exactly 2 + 4 + 8 = 14 bytes, so one more read must fail. The bytes 01 02 give
// 258 in big-endian order and 513 in little-endian order.
TEST(ERFStream, NumbersFollowTheStreamsByteOrder)
{
    TempDir dir;
    struct Case {
        uint8_t order;
        std::vector<uint8_t> bytes;
        uint16_t shortValue;
        float floatValue;
        double doubleValue;
    };
    // 1.5f is 0x3FC00000, 1.5 is 0x3FF8000000000000.
    const Case cases[] = {
        {ERBigEndian, {0x01, 0x02, 0x3F, 0xC0, 0, 0, 0x3F, 0xF8, 0, 0, 0, 0, 0, 0}, 258, 1.5f, 1.5},
        {ERLittleEndian, {0x02, 0x01, 0, 0, 0xC0, 0x3F, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F}, 258, 1.5f, 1.5},
        {ERLittleEndian, {0x01, 0x02, 0, 0, 0xC0, 0x3F, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F}, 513, 1.5f, 1.5},
    };
    for (const Case& c : cases) {
        auto stream = streamOver(dir, c.bytes);
        // The order is set after the stream is made and must be in place before the first number
        // is read.
        stream->byteOrder = c.order;
        uint16_t s;
        float f;
        double d;
        ASSERT_TRUE(stream->readShort(s) && stream->readFloat(f) && stream->readDouble(d));
        EXPECT_EQ(s, c.shortValue);
        EXPECT_EQ(f, c.floatValue);
        EXPECT_EQ(d, c.doubleValue);
        EXPECT_FALSE(stream->readShort(s)) << "reads past the end fail";
    }
}

TEST(ERFStream, OffsetsCountFromTheBaseAndReadsPastTheEndFail)
{
    TempDir dir;
    // Each byte equals its own position, so the value read tells where the stream stood.
    auto stream = streamOver(dir, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    stream->baseOffset = 4;
    // Base 4 plus offset 2 is position 6 in the file. After one byte offsetInFile() is 3, not 7,
    // because it leaves the base out.
    stream->setOffsetInFile(2);
    uint8_t b;
    ASSERT_TRUE(stream->readByte(b));
    EXPECT_EQ(b, 6);
    EXPECT_EQ(stream->offsetInFile(), 3);
    // Moving to a bad position reports nothing; the next read is what fails. With base 4, offset
    // 100 means position 104 of a 10-byte file, and -10 means position -6.
    stream->setOffsetInFile(100);
    EXPECT_FALSE(stream->readByte(b));
    stream->setOffsetInFile(-10);
    EXPECT_FALSE(stream->readByte(b));
    EXPECT_LT(stream->readBuffer(&b, 1), 0) << "a position before the file start is a read error";

    // A file that cannot be opened still gives a usable object: readBuffer returns 0, not the
    // negative number of a read error, and readByte fails.
    ERFStream missing((dir.path() / "missing.tif").string());
    EXPECT_EQ(missing.fileDescriptor, -1);
    EXPECT_EQ(missing.readBuffer(&b, 1), 0);
    EXPECT_FALSE(missing.readByte(b));
}

TEST(ERTiffHeader, AcceptsBothMarksAndTheMagicOnly)
{
    TempDir dir;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool ok;
        uint8_t order;
        uint32_t firstIFD;
    };
    const Case cases[] = {
        {"II", {'I', 'I', 42, 0, 8, 0, 0, 0}, true, ERLittleEndian, 8},
        {"MM", {'M', 'M', 0, 42, 0, 0, 0, 8}, true, ERBigEndian, 8},
        {"magic 43", {'I', 'I', 43, 0, 8, 0, 0, 0}, false, 0, 0},
        {"unknown mark", {'I', 'M', 42, 0, 8, 0, 0, 0}, false, 0, 0},
        {"ends after the mark", {'I', 'I'}, false, 0, 0},
        {"ends inside the offset", {'I', 'I', 42, 0, 8}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto stream = streamOver(dir, c.bytes);
        ERTiffHeader header;
        // The caller passes the magic number it accepts. A header needs all 8 bytes, so the input
        // of 5 bytes fails although its mark and magic are right. Refused cases do not compare
        // order and offset; their zeros in the table are fillers.
        ASSERT_EQ(header.read(stream, 42), c.ok);
        if (c.ok) {
            EXPECT_EQ(stream->byteOrder, c.order);
            EXPECT_EQ(header.firstIFDOffset, c.firstIFD);
        }
    }
}

TEST(ERTiffImageFileDirectory, EmptyDirectoryStillReadsItsLink)
{
    TempDir dir;
    Bytes tiff;
    tiff.tiffHeader(0, 8);
    // The count takes bytes 8 and 9 and the link follows at once at 10. The link points far past
    // the end of this 14-byte file, which does no harm because it is stored and not followed.
    tiff.ifd(8, {}, 0x1234);
    auto ifd = readIFD(dir, tiff, {256});
    ASSERT_TRUE(ifd);
    EXPECT_EQ(ifd->nextIFDOffset, 0x1234u);
    EXPECT_FALSE(ifd->entryForTag(256));
}

TEST(ERTiffImageFileDirectory, SelectsWantedTagsByTheirTypeRules)
{
    TempDir dir;
    // Big-endian order makes a value's place in its field matter: a single SHORT lies in the first
    // two bytes. Ten entries end the directory at 8 + 2 + 120 + 4 = 134, so the data at 200 and
    // 300 do not overlap it.
    Bytes tiff(true);
    tiff.tiffHeader(0, 8);
    tiff.ifd(8, {
        {254, 14, 1, 0},          // unknown type code, not wanted: skipped
        {256, SHORT, 1, 4000},
        {256, SHORT, 1, 9999},    // a second entry for the same tag: ignored
        {257, IFD, 1, 3000},      // type 13 reads as LONG
        {258, SHORT, 2, 0},       // two SHORTs fit the value field
        {259, SHORT, 3, 200},     // three do not: at offset 200
        {0x9003, ASCII, 20, 300}, // a date with its terminating zero lies at its offset
        {0x9000, UNDEFINED, 4, 0x30323331},
        {0x9001, UNDEFINED, 0, 0},
        {0x927C, UNDEFINED, 5, 400},
    });
    // These writes must come after ifd(), which puts a 32-bit number into the same field. The
    // field of entry 4 starts at 8 + 2 + 48 + 8 = 66, so the two values go to 66 and 68.
    tiff.u16(Bytes::valueField(8, 4), 7);
    tiff.u16(Bytes::valueField(8, 4) + 2, 8);
    tiff.u16(200, 1);
    tiff.u16(202, 2);
    tiff.u16(204, 3);
    // The explicit length 20 keeps the terminating zero, which a plain C string conversion would
    // drop.
    tiff.raw(300, std::string("2021:03:04 05:06:07\0", 20));

    auto ifd = readIFD(dir, tiff, {256, 257, 258, 259, 0x9003, 0x9000, 0x9001, 0x927C});
    ASSERT_TRUE(ifd);
    EXPECT_EQ(ifd->entryForTag(256)->values->at(0).longValue(), 4000u);
    EXPECT_EQ(ifd->entryForTag(257)->values->at(0).type, EntryValueType::Long);
    EXPECT_EQ(ifd->entryForTag(257)->values->at(0).longValue(), 3000u);

    auto twoShorts = ifd->entryForTag(258)->values;
    ASSERT_EQ(twoShorts->size(), 2u);
    EXPECT_EQ(twoShorts->at(0).longValue(), 7u);
    EXPECT_EQ(twoShorts->at(1).longValue(), 8u);
    auto threeShorts = ifd->entryForTag(259)->values;
    ASSERT_EQ(threeShorts->size(), 3u);
    EXPECT_EQ(threeShorts->at(2).longValue(), 3u);

    std::string date;
    for (const auto& v : *ifd->entryForTag(0x9003)->values)
        date.push_back(v.charValue());
    EXPECT_EQ(date, std::string("2021:03:04 05:06:07\0", 20));

    // Up to four UNDEFINED bytes are kept in file order as undefinedBytes, and `values` stays
    // null. Even a count of 0 gives an empty vector rather than null.
    auto shortUndefined = ifd->entryForTag(0x9000);
    ASSERT_TRUE(shortUndefined->undefinedBytes);
    EXPECT_EQ(*shortUndefined->undefinedBytes, (std::vector<uint8_t>{0x30, 0x32, 0x33, 0x31}));
    EXPECT_FALSE(shortUndefined->values);
    auto emptyUndefined = ifd->entryForTag(0x9001);
    ASSERT_TRUE(emptyUndefined->undefinedBytes);
    EXPECT_TRUE(emptyUndefined->undefinedBytes->empty());
    EXPECT_EQ(emptyUndefined->valueCount(), 0u);
    // Five bytes do not fit the value field, so only offset and count are kept. The data is not
    // read at this point: the file ends at byte 320, yet an offset of 400 does not fail the
    // directory.
    auto longUndefined = ifd->entryForTag(0x927C);
    EXPECT_FALSE(longUndefined->undefinedBytes);
    EXPECT_EQ(longUndefined->undefinedOffset, 400u);
    EXPECT_EQ(longUndefined->undefinedCount, 5u);
    EXPECT_EQ(longUndefined->valueCount(), 0u);
}

TEST(ERTiffImageFileDirectory, BrokenWantedEntriesFailTheDirectory)
{
    TempDir dir;
    struct Case {
        const char* what;
        Entry entry;
    };
    // The two huge counts use offset 8, which lies inside the file, so only their length can fail
    // them. The sizes need more than 32 bits: 0xFFFFFFFF SHORTs take 8589934590 bytes.
    const Case cases[] = {
        {"type code 14", {256, 14, 1, 0}},
        {"type code 0", {256, 0, 1, 0}},
        {"values past the end", {256, SHORT, 4, 5000}},
        {"count 0xFFFFFFFF", {256, SHORT, 0xFFFFFFFFu, 8}},
        {"count 0xFFFFFFFF of rationals", {256, RATIONAL, 0xFFFFFFFFu, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes tiff;
        tiff.tiffHeader(0, 8);
        tiff.ifd(8, {c.entry});
        EXPECT_FALSE(readIFD(dir, tiff, {256}));
        // Reading the same bytes for another tag succeeds, which proves that the entry itself
        // caused the failure above.
        EXPECT_TRUE(readIFD(dir, tiff, {257})) << "an unwanted entry is never parsed";
    }
}

TEST(ERTiffImageFileDirectory, DirectoryLongerThanTheFileFails)
{
    TempDir dir;
    Bytes tiff;
    tiff.tiffHeader(0, 8);
    tiff.ifd(8, {{256, SHORT, 1, 100}});
    // The count is overwritten after the directory is written. The one entry present is valid and
    // wanted, but 65535 entries of 12 bytes would need 786420 bytes, so the whole read fails.
    tiff.u16(8, 0xFFFF);  // claims 65535 entries in a file of 26 bytes
    EXPECT_FALSE(readIFD(dir, tiff, {256}));
}
