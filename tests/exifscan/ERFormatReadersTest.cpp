// The per-format rules, on small crafted files read through the extension dispatch.
#include "ExifTestSupport.h"
#include "exifscan/exifscan.h"

#include <gtest/gtest.h>

using namespace exifscan;
using namespace exiftest;

namespace {

// The decimal tags are placed in IFD0 and its SubIFDs; the hexadecimal ones go into the directory
// that kExif points to.
constexpr uint16_t kSubfile = 254, kWidth = 256, kHeight = 257, kOrientation = 274, kSubIFDs = 330,
                   kExif = 34665, kDate = 0x9003, kPixelX = 0xA002, kPixelY = 0xA003;

// The extension of `name` picks the reader, so the same bytes can be put through several formats.
// A null result means that the file gave no record.
std::shared_ptr<ERMetadata> readAs(const std::string& name, const std::vector<uint8_t>& bytes)
{
    TempDir dir;
    return ERReader(dir.write(name, bytes)).metadata;
}

// An EXIF directory at `at` holding a date (written at at + 100) and optional pixel sizes.
void exifDirectory(Bytes& b, size_t at, const std::string& date, int pixelX = -1, int pixelY = -1)
{
    // The count includes the terminator: a date of 19 characters has a count of 20. That is more
    // than the four bytes of an entry's value field, so the entry holds an offset. Even with both
    // pixel sizes the directory takes 2 + 3 × 12 + 4 = 42 bytes and stays clear of the date at +
    // 100.
    std::vector<Entry> entries = {{kDate, ASCII, static_cast<uint32_t>(date.size() + 1), static_cast<uint32_t>(at + 100)}};
    // A negative size leaves the tag out, which is different from writing a size of 0.
    if (pixelX >= 0)
        entries.push_back({kPixelX, SHORT, 1, static_cast<uint32_t>(pixelX)});
    if (pixelY >= 0)
        entries.push_back({kPixelY, LONG, 1, static_cast<uint32_t>(pixelY)});
    b.ifd(at, entries);
    b.raw(at + 100, date + std::string(1, '\0'));
}

// The TIFF block of a JPEG's Exif segment: IFD0 with orientation and an Exif pointer.
std::vector<uint8_t> exifBlock(int orientation, const std::string& date, int pixelX = -1, int pixelY = -1)
{
    Bytes b(true);
    b.tiffHeader(0, 8);
    // Two entries from byte 8 end at 8 + 2 + 24 + 4 = 38, so the Exif directory can start at 40;
    // its date then lies at 140. Offsets count from the start of the TIFF block, not of the JPEG.
    b.ifd(8, {{kOrientation, SHORT, 1, static_cast<uint32_t>(orientation)}, {kExif, LONG, 1, 40}});
    exifDirectory(b, 40, date, pixelX, pixelY);
    return b.data;
}

// A TIFF whose IFD0 at 8 holds `ifd0` and whose other directories the caller adds.
Bytes tiffWith(const std::vector<Entry>& ifd0)
{
    // Callers place their data at absolute offsets and must stay past the end of IFD0, which is 8
    // + 2 + 12 × entries + 4; six entries end at byte 86.
    Bytes b;
    b.tiffHeader(0, 8);
    b.ifd(8, ifd0);
    return b;
}

} // namespace

// Pixel sizes in the Exif block outrank the frame header, and once they are known damage further
// on no longer matters: the 100 × 50 frame is neither reported nor allowed to spoil the record.
TEST(ERJPEGImage, ExifSizesWinAndEndTheWalk)
{
    Jpeg jpeg;
    jpeg.exif(exifBlock(6, "2020:01:02 03:04:05", 6000, 4000));
    jpeg.sof(0xFFC0, 100, 50);
    jpeg.data.resize(jpeg.data.size() - 3);  // a torn segment the walk would fail on
    auto m = readAs("a.jpg", jpeg.data);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->width, 6000);
    EXPECT_EQ(m->height, 4000);
    EXPECT_EQ(m->orientation, 6);
    // The stored date keeps its terminator, so the expected string is built with an explicit
    // length of 20; from the bare literal it would stop at 19 characters.
    EXPECT_EQ(m->captureDate, std::string("2020:01:02 03:04:05\0", 20));
    EXPECT_FALSE(m->raw);
}

// Without Exif sizes, width and height come from the baseline frames, with the maximum taken for
// each side on its own: 5000 × 100 and 200 × 3000 give 5000 × 3000, a size that no single frame
// has.
TEST(ERJPEGImage, FrameSizesAreTheLargestOfTheBaselineFrames)
{
    struct Case {
        const char* what;
        std::vector<std::pair<uint16_t, std::pair<int, int>>> frames;
        int width, height;
    };
    const Case cases[] = {
        {"thumbnail frame then full frame", {{0xFFC0, {160, 120}}, {0xFFC0, {4000, 3000}}}, 4000, 3000},
        {"each side its own maximum", {{0xFFC0, {5000, 100}}, {0xFFC0, {200, 3000}}}, 5000, 3000},
        {"progressive frame gives no size", {{0xFFC2, {4000, 3000}}}, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Jpeg jpeg;
        // The block carries no pixel sizes; with them the frames would not decide the size.
        jpeg.exif(exifBlock(3, "2020:01:02 03:04:05"));
        for (const auto& [marker, size] : c.frames)
            jpeg.sof(marker, static_cast<uint16_t>(size.first), static_cast<uint16_t>(size.second));
        jpeg.marker(0xFFD9);
        auto m = readAs("a.jpeg", jpeg.data);
        ASSERT_TRUE(m);
        // An unknown size is -1, and the record is still given, with its orientation.
        EXPECT_EQ(m->width, c.width);
        EXPECT_EQ(m->height, c.height);
        EXPECT_EQ(m->orientation, 3);
    }
}

// The first block has no sizes, so the walk goes on to the second. There the orientation is
// replaced, 1 by 8, while the date is added behind the first one.
TEST(ERJPEGImage, SecondExifSegmentAppendsItsDate)
{
    Jpeg jpeg;
    jpeg.exif(exifBlock(1, "2020:01:02 03:04:05"));
    jpeg.exif(exifBlock(8, "2021:01:01 00:00:00", 640, 480));
    auto m = readAs("a.jpg", jpeg.data);
    ASSERT_TRUE(m);
    // Two dates of 20 bytes with their terminators make 40. The literal is split after \0 because
    // the digits of 2021 would otherwise be taken into the octal escape, turning \0 and 20 into a
    // single character.
    EXPECT_EQ(m->captureDate, std::string("2020:01:02 03:04:05\0" "2021:01:01 00:00:00\0", 40));
    // Read as a C string, the value ends at the first terminator, so users of c_str() see the
    // first date.
    EXPECT_STREQ(m->captureDate.c_str(), "2020:01:02 03:04:05");
    EXPECT_EQ(m->orientation, 8);
    EXPECT_EQ(m->width, 640);
}

// Walking past the scan would let the largest-frame rule pick 9000 × 9000 from the appended
// picture. The file has no Exif segment, which leaves the orientation at -1 but does not prevent a
// record.
TEST(ERJPEGImage, TheScanAndWhatFollowsItAreNeverWalked)
{
    Jpeg jpeg;
    jpeg.sof(0xFFC0, 800, 600);
    jpeg.segment(0xFFDA, {1, 1, 0, 0, 0x3F, 0});
    // An appended second image after the scan: its frame is not this image's size.
    jpeg.data.insert(jpeg.data.end(), {0x12, 0x34, 0xFF, 0xD9});
    jpeg.marker(0xFFD8);
    jpeg.sof(0xFFC0, 9000, 9000);
    auto m = readAs("a.jpg", jpeg.data);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->width, 800);
    EXPECT_EQ(m->height, 600);
    EXPECT_EQ(m->orientation, -1);
}

// Damage met before the sizes are known gives no record at all, not a partly filled one.
TEST(ERJPEGImage, BrokenSegmentsGiveNoRecord)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    Jpeg badTiff;
    // The byte order mark is right, but the magic number is 43 where TIFF has 42.
    badTiff.exif({'I', 'I', 43, 0, 8, 0, 0, 0});
    Jpeg tornApp1;
    tornApp1.exif(exifBlock(1, "2020:01:02 03:04:05"));
    // The start marker, segment marker, length and Exif prefix take 12 bytes, the TIFF header 8
    // and the entry count 2. Of the first 12-byte entry, 8 bytes are left.
    tornApp1.data.resize(30);
    // The cut SOF0 announces a length of 11 but has just two bytes after its length field, so its
    // height and width cannot be read. In the first case the start marker is there, but second.
    const Case cases[] = {
        {"no start marker", {0xFF, 0xD9, 0xFF, 0xD8}},
        {"Exif block without a TIFF header", badTiff.data},
        {"Exif block cut inside its directory", tornApp1.data},
        {"SOF0 cut inside its fields", {0xFF, 0xD8, 0xFF, 0xC0, 0, 11, 8, 0}},
        {"segment length cut", {0xFF, 0xD8, 0xFF, 0xE0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(readAs("a.jpg", c.bytes));
    }
}

// IFD0 is marked reduced, so its 256 × 171 is not the answer and the SubIFDs are searched in
// order. The first is reduced too, the second has no mark, and the third, marked 0, gives the
// size.
TEST(ERTiffImage, FullSizeDirectoryIsTheFirstSubIFDNotMarkedReduced)
{
    Bytes b = tiffWith({{kSubfile, LONG, 1, 1}, {kWidth, SHORT, 1, 256}, {kHeight, SHORT, 1, 171},
        {kOrientation, SHORT, 1, 6}, {kSubIFDs, LONG, 3, 200}, {kExif, LONG, 1, 500}});
    b.u32(200, 300);  // reduced
    b.u32(204, 350);  // no NewSubfileType: passed over
    b.u32(208, 400);  // full size
    b.ifd(300, {{kSubfile, LONG, 1, 1}, {kWidth, SHORT, 1, 1024}, {kHeight, SHORT, 1, 683}});
    // In a SubIFD a missing mark does not count as full size, although in IFD0 it does, as
    // DirectoryRules shows. The odd 77 × 77 would give away a wrong choice.
    b.ifd(350, {{kWidth, SHORT, 1, 77}, {kHeight, SHORT, 1, 77}});
    // The differing orientation, 3, must lose to the 6 of IFD0.
    b.ifd(400, {{kSubfile, LONG, 1, 0}, {kWidth, LONG, 1, 6016}, {kHeight, LONG, 1, 4016}, {kOrientation, SHORT, 1, 3}});
    exifDirectory(b, 500, "2019:12:31 23:59:59");
    // The same bytes go through several extensions, one in capitals. The raw flag follows the
    // extension, not the content: of these names, a.TIF alone is not raw.
    for (const char* name : {"a.dng", "a.TIF", "a.cr2", "a.nrw", "a.3fr"}) {
        SCOPED_TRACE(name);
        auto m = readAs(name, b.data);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->width, 6016);
        EXPECT_EQ(m->height, 4016);
        EXPECT_EQ(m->orientation, 6) << "orientation comes from IFD0 alone";
        EXPECT_STREQ(m->captureDate.c_str(), "2019:12:31 23:59:59");
        EXPECT_EQ(m->raw, std::string(name) != "a.TIF");
    }
}

// Missing tags are tolerated and malformed ones are not. Without sizes there is still a record
// with -1 for both, but a width, mark or orientation with the wrong number of values loses the
// whole record, as does an Exif pointer outside the file. Where no record is expected, the sizes
// of 0 are not compared.
TEST(ERTiffImage, DirectoryRules)
{
    struct Case {
        const char* what;
        std::vector<Entry> ifd0;
        bool record;
        int width, height;
    };
    const Case cases[] = {
        {"no NewSubfileType: IFD0 is the full image, no date", {{kWidth, SHORT, 1, 640}, {kHeight, SHORT, 1, 480}}, true, 640, 480},
        {"NewSubfileType 0", {{kSubfile, LONG, 1, 0}, {kWidth, SHORT, 1, 64}, {kHeight, SHORT, 1, 48}}, true, 64, 48},
        {"no sizes at all", {{kOrientation, SHORT, 1, 1}}, true, -1, -1},
        {"ImageWidth with two values", {{kWidth, SHORT, 2, 0}, {kHeight, SHORT, 1, 480}}, false, 0, 0},
        {"NewSubfileType with two values", {{kSubfile, SHORT, 2, 0}, {kWidth, SHORT, 1, 64}}, false, 0, 0},
        {"reduced without SubIFDs", {{kSubfile, LONG, 1, 1}, {kWidth, SHORT, 1, 64}}, false, 0, 0},
        {"orientation with zero values", {{kOrientation, SHORT, 0, 0}}, false, 0, 0},
        {"Exif pointer past the end", {{kExif, LONG, 1, 100000}}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto m = readAs("a.tiff", tiffWith(c.ifd0).data);
        ASSERT_EQ(bool(m), c.record);
        if (m) {
            EXPECT_EQ(m->width, c.width);
            EXPECT_EQ(m->height, c.height);
            EXPECT_TRUE(m->captureDate.empty());
        }
    }
}

// IFD0 of a NEF must describe a 160 × 120 preview; with 320 × 240 there is no record, whatever the
// SubIFDs hold. The size then comes from the second SubIFD by position, and with a single one it
// stays -1 while the rest of the record is kept.
TEST(ERNefImage, PreviewSizeGatesTheRecordAndSubIFD1GivesTheSize)
{
    struct Case {
        const char* what;
        uint32_t previewWidth, previewHeight;
        uint32_t subIFDCount;
        bool exifPointer;
        bool record;
        int width, height;
    };
    const Case cases[] = {
        {"two SubIFDs", 160, 120, 2, true, true, 3008, 2000},
        {"no Exif pointer still goes on to the SubIFDs", 160, 120, 2, false, true, 3008, 2000},
        {"a single SubIFD", 160, 120, 1, true, true, -1, -1},
        {"a 320 by 240 preview", 320, 240, 2, true, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One offset fits in the entry's own value field, so a single SubIFD is named directly as
        // 300. Two offsets take 8 bytes, so the entry points to the list at 200 instead.
        std::vector<Entry> ifd0 = {{kWidth, LONG, 1, c.previewWidth}, {kHeight, LONG, 1, c.previewHeight},
            {kOrientation, SHORT, 1, 8}, {kSubIFDs, LONG, c.subIFDCount, c.subIFDCount == 1 ? 300u : 200u}};
        if (c.exifPointer)
            ifd0.push_back({kExif, LONG, 1, 400});
        Bytes b = tiffWith(ifd0);
        // The list and the directories are written in every case, even when nothing points to
        // them, so the cases differ in IFD0 alone.
        b.u32(200, 300);
        b.u32(204, 350);
        b.ifd(300, {{kSubfile, LONG, 1, 1}, {kWidth, LONG, 1, 640}, {kHeight, LONG, 1, 424}});
        b.ifd(350, {{kSubfile, LONG, 1, 0}, {kWidth, LONG, 1, 3008}, {kHeight, LONG, 1, 2000}});
        exifDirectory(b, 400, "2004:06:09 16:02:35");
        auto m = readAs("a.nef", b.data);
        ASSERT_EQ(bool(m), c.record);
        if (!m)
            continue;
        EXPECT_TRUE(m->raw);
        EXPECT_EQ(m->width, c.width);
        EXPECT_EQ(m->height, c.height);
        EXPECT_EQ(m->orientation, 8);
        // The date is the one thing a missing Exif pointer costs here; for ARW it also costs the
        // sizes.
        EXPECT_EQ(m->captureDate.empty(), !c.exifPointer);
    }
}

// The order of the steps shows in the results. Without an Exif pointer the reader stops before
// SubIFD0, so even a good SubIFD0 leaves the sizes at -1, but the orientation is kept. Once it
// goes on, SubIFD0 must be marked 0 and have both sizes, or the record is lost.
TEST(ERARWImage, StopsWithoutExifAndNeedsAFullSizeSubIFD0)
{
    struct Case {
        const char* what;
        bool exifPointer;
        std::vector<Entry> subIFD0;
        bool record;
        int width, height;
    };
    const Case cases[] = {
        {"full record", true, {{kSubfile, LONG, 1, 0}, {kWidth, LONG, 1, 6000}, {kHeight, LONG, 1, 4000}}, true, 6000, 4000},
        {"no Exif pointer: orientation only", false, {{kSubfile, LONG, 1, 0}, {kWidth, LONG, 1, 6000}, {kHeight, LONG, 1, 4000}}, true, -1, -1},
        {"SubIFD0 without NewSubfileType", true, {{kWidth, LONG, 1, 6000}, {kHeight, LONG, 1, 4000}}, false, 0, 0},
        {"SubIFD0 marked reduced", true, {{kSubfile, LONG, 1, 1}, {kWidth, LONG, 1, 6000}, {kHeight, LONG, 1, 4000}}, false, 0, 0},
        {"SubIFD0 without a height", true, {{kSubfile, LONG, 1, 0}, {kWidth, LONG, 1, 6000}}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With a count of 1, the value 300 is the offset of SubIFD0 itself, not of a list.
        std::vector<Entry> ifd0 = {{kOrientation, SHORT, 1, 6}, {kSubIFDs, LONG, 1, 300}};
        if (c.exifPointer)
            ifd0.push_back({kExif, LONG, 1, 400});
        Bytes b = tiffWith(ifd0);
        b.ifd(300, c.subIFD0);
        exifDirectory(b, 400, "2022:02:02 02:02:02");
        auto m = readAs("a.ARW", b.data);
        ASSERT_EQ(bool(m), c.record);
        if (!m)
            continue;
        EXPECT_TRUE(m->raw);
        EXPECT_EQ(m->orientation, 6);
        EXPECT_EQ(m->width, c.width);
        EXPECT_EQ(m->height, c.height);
        EXPECT_EQ(m->captureDate.empty(), !c.exifPointer);
    }
}

namespace {

// A RAF: signature, the preview's Exif block at 200 and the raw block at 1000.
std::vector<uint8_t> raf(const std::string& signature, bool rawPointer, bool rawSizes)
{
    Bytes b(true);
    b.raw(0, signature);
    // The header holds the position of the JPEG preview at byte 84 and that of the raw block at
    // byte 100.
    b.u32(84, 200);
    b.u32(100, 1000);
    Jpeg preview;
    // The preview has its own size, 1440 × 960, so that a reader taking sizes from the wrong place
    // is caught.
    preview.exif(exifBlock(1, "2007:05:22 13:58:30", 1440, 960));
    b.raw(200, preview.data);

    // The raw block is a TIFF structure of its own: its offsets 8 and 40 count from its start,
    // which is byte 1000 of the file.
    Bytes block(true);
    block.tiffHeader(0, 8);
    // Without the pointer a different tag takes its place, so the directory remains well formed
    // and just lacks 0xF000. The size directory below is varied in the same way.
    block.ifd(8, rawPointer ? std::vector<Entry>{{0xF000, LONG, 1, 40}} : std::vector<Entry>{{0xF100, LONG, 1, 40}});
    block.ifd(40, rawSizes ? std::vector<Entry>{{0xF001, LONG, 1, 4352}, {0xF002, LONG, 1, 2896}}
                           : std::vector<Entry>{{0xF007, LONG, 1, 0}});
    b.raw(1000, block.data);
    return b.data;
}

} // namespace

// Two sources make up the record: date and orientation from the preview, sizes from the raw block.
// When the raw sizes are missing the result is -1, not the preview's 1440 × 960; when the pointer
// to them is missing there is no record.
TEST(ERRafImage, SizesComeFromTheRawBlock)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool record;
        int width, height;
    };
    // The wrong signature differs from the right one in its eighth letter.
    const Case cases[] = {
        {"full record", raf("FUJIFILMCCD-RAW ", true, true), true, 4352, 2896},
        {"raw sizes missing", raf("FUJIFILMCCD-RAW ", true, false), true, -1, -1},
        {"raw directory pointer missing", raf("FUJIFILMCCD-RAW ", false, true), false, 0, 0},
        {"other signature", raf("FUJIFILN", true, true), false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto m = readAs("a.raf", c.bytes);
        ASSERT_EQ(bool(m), c.record);
        if (!m)
            continue;
        EXPECT_TRUE(m->raw);
        EXPECT_EQ(m->width, c.width);
        EXPECT_EQ(m->height, c.height);
        EXPECT_EQ(m->orientation, 1);
        EXPECT_STREQ(m->captureDate.c_str(), "2007:05:22 13:58:30");
    }
}

namespace {

constexpr uint16_t kGPS = 34853, kPhotometric = 262;

// Seconds are given in hundredths, so 3600 means 36 seconds and is written as the fraction
// 3600/100.
struct Coordinate {
    char ref;
    uint32_t degrees, minutes, secondsTimes100;
};

// A little-endian TIFF block with IFD0 (orientation, GPS pointer) and a GPS directory at 100
// holding the coordinates given; a ref of 0 leaves that coordinate out.
std::vector<uint8_t> gpsBlock(Coordinate latitude, Coordinate longitude, uint32_t gpsOffset = 100)
{
    // The default byte order matters below, where a reference letter is passed as a number.
    Bytes b;
    b.tiffHeader(0, 8);
    // `gpsOffset` changes the pointer alone; the directory is always written at 100. An offset of
    // 5000 therefore points past the end of a block that is otherwise good.
    b.ifd(8, {{kOrientation, SHORT, 1, 1}, {kGPS, LONG, 1, gpsOffset}});
    std::vector<Entry> gps;
    // Four entries at 100 end at 154, clear of the fractions. Each coordinate takes three
    // fractions of 8 bytes, so latitude lies at 200 and longitude at 224.
    uint32_t rationals = 200;
    // Tags 1 and 3 hold the references, and the tag after each, 2 or 4, holds the degrees, minutes
    // and seconds.
    for (const auto& [tag, c] : {std::pair<uint16_t, Coordinate>{1, latitude}, {3, longitude}}) {
        if (!c.ref)
            continue;
        // The letter and its terminator fit in the value field. Little-endian order puts the
        // letter in the first byte, where a text value starts; big-endian order would put it last.
        gps.push_back({tag, ASCII, 2, static_cast<uint32_t>(c.ref)});
        gps.push_back({static_cast<uint16_t>(tag + 1), RATIONAL, 3, rationals});
        const uint32_t parts[] = {c.degrees, 1, c.minutes, 1, c.secondsTimes100, 100};
        for (size_t i = 0; i < 6; ++i)
            b.u32(rationals + 4 * i, parts[i]);
        rationals += 24;
    }
    b.ifd(100, gps);
    return b.data;
}

} // namespace

// South and west make the degrees negative, and half a position is no position: one missing or
// invalid coordinate clears the location as a whole.
TEST(ERLocation, TheGPSDirectoryGivesSignedDegreesOrNothing)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> block;
        bool located;
        double latitude, longitude;
    };
    // 48° 51′ is 48 + 51/60 = 48.85. In the southern case 51/60 + 36/3600 = 0.86, which gives
    // -33.86.
    const Case cases[] = {
        {"north and east", gpsBlock({'N', 48, 51, 0}, {'E', 2, 21, 0}), true, 48.85, 2.35},
        {"south and west, with seconds", gpsBlock({'S', 33, 51, 3600}, {'W', 70, 40, 1800}), true, -(33 + 51 / 60.0 + 36 / 3600.0),
         -(70 + 40 / 60.0 + 18 / 3600.0)},
        {"no longitude", gpsBlock({'N', 48, 51, 0}, {0, 0, 0, 0}), false, 0, 0},
        {"a reference that names no side", gpsBlock({'X', 48, 51, 0}, {'E', 2, 21, 0}), false, 0, 0},
        {"a latitude past the pole", gpsBlock({'N', 91, 0, 0}, {'E', 2, 21, 0}), false, 0, 0},
        {"a directory past the end", gpsBlock({'N', 48, 51, 0}, {'E', 2, 21, 0}, 5000), false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each block is read three ways: inside a JPEG file, from byte 6 of that file, and bare.
        // Byte 6 follows the start marker, segment marker and length, so that reading begins with
        // the Exif prefix and has the frame segment trailing behind it; the bare block begins at
        // the TIFF header.
        Jpeg jpeg;
        jpeg.exif(c.block);
        jpeg.sof(0xFFC0, 640, 480);
        // A broken GPS directory costs the location only, never the record.
        for (const auto& m : {readAs("a.jpg", jpeg.data), readExifBlock(jpeg.data.data() + 6, jpeg.data.size() - 6),
                              readExifBlock(c.block.data(), c.block.size())}) {
            ASSERT_TRUE(m);
            EXPECT_EQ(m->orientation, 1);
            EXPECT_EQ(m->hasLocation, c.located);
            if (c.located) {
                EXPECT_NEAR(m->latitude, c.latitude, 1e-9);
                EXPECT_NEAR(m->longitude, c.longitude, 1e-9);
            }
        }
    }
    Bytes tiff = tiffWith({{kWidth, SHORT, 1, 64}, {kHeight, SHORT, 1, 32}, {kGPS, LONG, 1, 100}});
    const auto block = gpsBlock({'N', 10, 30, 0}, {'W', 20, 15, 0});
    // The bytes are copied to the same position they had in the block, because the GPS entries
    // hold absolute offsets (200 and 224) that would be wrong anywhere else.
    tiff.raw(100, std::vector<uint8_t>(block.begin() + 100, block.end()));
    const auto m = readAs("a.tif", tiff.data);
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->hasLocation);
    // 10 + 30/60 and 20 + 15/60 are exact in binary, so no tolerance is needed.
    EXPECT_DOUBLE_EQ(m->latitude, 10.5);
    EXPECT_DOUBLE_EQ(m->longitude, -20.25);
    // The Exif prefix is right, but what follows is no byte order mark.
    const uint8_t notTiff[] = {'E', 'x', 'i', 'f', 0, 0, 'X', 'X', 0, 0};
    EXPECT_FALSE(readExifBlock(notTiff, sizeof notTiff));
    EXPECT_FALSE(readExifBlock(nullptr, 0));
}

// The component count is in the frame header, so it must be found even when the Exif block has
// already given the size, and in a progressive frame too, although such a frame gives no size.
TEST(ERColourModel, TheWalkThatGivesTheSizeGivesTheColourModel)
{
    struct Case {
        const char* what;
        uint16_t frame;
        uint8_t components;
        bool exifSize;
    };
    const Case cases[] = {
        {"baseline RGB after an EXIF size", 0xFFC0, 3, true},
        {"progressive CMYK after an EXIF size", 0xFFC2, 4, true},
        {"baseline grey without EXIF", 0xFFC0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Jpeg jpeg;
        jpeg.exif(c.exifSize ? exifBlock(1, "2020:01:02 03:04:05", 640, 480) : exifBlock(1, "2020:01:02 03:04:05"));
        jpeg.segment(0xFFDB, std::vector<uint8_t>(65, 0));   // tables between the EXIF block and the frame
        // The payload starts with 8 bits per sample, then height 1 × 256 + 224 = 480, width 2 ×
        // 256 + 128 = 640 and the component count.
        jpeg.segment(c.frame, {8, 1, 224, 2, 128, c.components, 1, 0x11, 0});
        jpeg.marker(0xFFD9);
        const auto m = readAs("a.jpg", jpeg.data);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->components, c.components);
        EXPECT_EQ(m->photometric, -1);
    }
    Jpeg noFrame;
    noFrame.exif(exifBlock(1, "2020:01:02 03:04:05", 640, 480));
    noFrame.marker(0xFFD9);
    // With no frame before the end marker the count stays unknown, but the record is still given.
    EXPECT_EQ(readAs("a.jpg", noFrame.data)->components, -1);

    // A TIFF is the mirror image of a JPEG here: the photometric value is passed on as stored and
    // the component count stays -1.
    const auto cmyk = readAs("a.tif", tiffWith({{kWidth, SHORT, 1, 64}, {kHeight, SHORT, 1, 32}, {kPhotometric, SHORT, 1, 5}}).data);
    ASSERT_TRUE(cmyk);
    EXPECT_EQ(cmyk->photometric, 5);
    EXPECT_EQ(cmyk->components, -1);
}
