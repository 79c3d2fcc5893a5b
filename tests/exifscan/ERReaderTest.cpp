// The reader on real files: dispatch by extension, the sample images checked against exiftool,
// and files made with ImageMagick and tagged with exiv2.
#include "ExifTestSupport.h"
#include "SharedFixtures.h"
#include "exifscan/exifscan.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

using namespace exifscan;
using namespace exiftest;

TEST(ERReader, PathExtensionIsTheTextAfterTheLastPoint)
{
    // The lookup works on its argument alone, so a reader built on an empty path will do. It takes
    // the last point of the whole path, not of the file name: "/photos.d/IMG_1" gives "d/IMG_1".
    // Without a point the whole path comes back, and a point at the end gives an empty extension.
    const ERReader reader("");
    const std::pair<const char*, const char*> cases[] = {
        {"/photos/IMG_1.CR2", "CR2"},
        {"/photos/archive.tar.TIF", "TIF"},
        {"/photos/no-extension", "/photos/no-extension"},
        {"/photos.d/IMG_1", "d/IMG_1"},
        {"name.", ""},
    };
    for (const auto& [path, extension] : cases)
        EXPECT_EQ(reader.getPathExtension(path), extension) << path;
}

// The same TIFF bytes are written under several names, so a different result can come only from
// the name. Letter case does not matter, and `raw` follows the extension: false for "a.TIF", true
// for "a.Dng" and "a.cr2". The content must still fit the reader chosen, which is why
// "jpeg-named.tif" has no record.
TEST(ERReader, ExtensionPicksTheReaderAndUnknownOnesPickNone)
{
    RV_REQUIRE_SHARED_FIXTURE("exif");
    TempDir dir;
    const auto tiff = readFile(sharedExifFixture("ExifTool.tif"));
    const auto jpeg = readFile(sharedExifFixture("Canon.jpg"));
    ASSERT_FALSE(tiff.empty());
    ASSERT_FALSE(jpeg.empty());
    struct Case {
        const char* name;
        const std::vector<uint8_t>* bytes;
        bool record;
        bool raw;
    };
    // The folder has to exist before the loop, because TempDir::write creates no folders and
    // "folder.tif/noext" goes inside it. The last point of that path is in the folder's name, so
    // its extension is "tif/noext", which picks no reader.
    std::filesystem::create_directories(dir.path() / "folder.tif");
    const Case cases[] = {
        {"a.TIF", &tiff, true, false},
        {"a.tar.tiff", &tiff, true, false},
        {"a.Dng", &tiff, true, true},
        {"a.cr2", &tiff, true, true},
        {"a.JPEG", &jpeg, true, false},
        {"a.jpg", &jpeg, true, false},
        {"jpeg-named.tif", &jpeg, false, false},
        {"a.png", &tiff, false, false},
        {"no-point", &tiff, false, false},
        {"folder.tif/noext", &tiff, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ERReader reader(dir.write(c.name, *c.bytes));
        // A wrong presence ends the test here; the check of `raw` below reads through the pointer
        // only when a record exists.
        ASSERT_EQ(bool(reader.metadata), c.record);
        if (reader.metadata) {
            EXPECT_EQ(reader.metadata->raw, c.raw);
        }
    }
    // The extension picks the TIFF reader here, so it is the failed open that must leave the
    // record null.
    EXPECT_FALSE(ERReader(dir.file("missing.tif")).metadata);
    EXPECT_FALSE(ERReader(dir.file("folder.tif")).metadata) << "a folder reads as nothing";
}

namespace {

// Splits at newlines; a final newline adds no empty last line, so "a\nb\n" gives two lines. An
// empty extra row would fail the column count in the test below.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// Turns exiftool's "-" for a missing tag into -1, the number the reader keeps for a missing value.
// Text that does not start with a number makes std::stoi throw, which fails the test.
int32_t numberOrMissing(const std::string& s) { return s == "-" ? -1 : std::stoi(s); }

} // namespace

TEST(ERReader, SampleImagesGiveWhatTheRulesSelect)
{
    if (!haveTool("exiftool"))
        GTEST_SKIP() << "exiftool is not installed";
    RV_REQUIRE_SHARED_FIXTURE("exif");
    struct Case {
        const char* file;
        const char* widthTag;   // the tag the rules take the size from, as exiftool names it
        const char* heightTag;
        bool raw;
        const char* note;       // where the rules take another tag than one might expect, or give up
    };
    // These names serve both as exiftool arguments and as keys of the result map, so the table and
    // the column list must spell them alike.
    const char* exifW = "ExifIFD:ExifImageWidth";
    const char* exifH = "ExifIFD:ExifImageHeight";
    const Case cases[] = {
        {"Apple.jpg", exifW, exifH, false, ""},
        {"Canon.jpg", exifW, exifH, false, ""},
        {"FujiFilm.jpg", exifW, exifH, false, ""},
        {"GPS.jpg", exifW, exifH, false, ""},
        {"Kodak.jpg", exifW, exifH, false, ""},
        {"Minolta.jpg", exifW, exifH, false, ""},
        {"Nikon.jpg", exifW, exifH, false, ""},
        {"Olympus.jpg", exifW, exifH, false, ""},
        {"Panasonic.jpg", exifW, exifH, false, ""},
        {"Pentax.jpg", exifW, exifH, false, "orientation 8"},
        {"Ricoh.jpg", exifW, exifH, false, ""},
        {"Sony.jpg", exifW, exifH, false, ""},
        {"CanonRaw.cr2", "IFD0:ImageWidth", "IFD0:ImageHeight", true,
         "CR2 is read as TIFF: IFD0 has no NewSubfileType, so its 1536x1024 image counts, not the 3456x2304 sensor"},
        {"DNG.dng", "SubIFD:ImageWidth", "SubIFD:ImageHeight", true, "IFD0 is the reduced preview; the first SubIFD is full size"},
        {"ExifTool.tif", "IFD0:ImageWidth", "IFD0:ImageHeight", false, "no orientation and no Exif: -1 and no date"},
        {"GeoTiff.tif", "IFD0:ImageWidth", "IFD0:ImageHeight", false, "no orientation and no Exif: -1 and no date"},
        {"FujiFilm.raf", nullptr, nullptr, true, "no record: the trimmed file's raw block has no TIFF header"},
        {"Nikon.nef", nullptr, nullptr, true, "no record: IFD0's preview is 160x106, the rule wants 160x120"},
    };
    // One exiftool run for all files: a row of tab-separated values per file, "-" where missing.
    const std::vector<std::string> columns = {"IFD0:ImageWidth", "IFD0:ImageHeight", "SubIFD:ImageWidth",
        "SubIFD:ImageHeight", exifW, exifH, "IFD0:Orientation", "ExifIFD:DateTimeOriginal"};
    // -n prints numbers instead of words, so an orientation arrives as 8 and can go through
    // std::stoi. -f prints "-" for a missing tag, which keeps the number of fields the same in
    // each row. FileName comes first and becomes the key of the row.
    std::string command = "exiftool -n -T -f -FileName";
    for (const auto& column : columns)
        command += " -" + column;
    for (const Case& c : cases)
        command += " '" + sharedExifFixture(c.file) + "'";
    bool ok = false;
    std::map<std::string, std::map<std::string, std::string>> exiftool;
    // `ok` is set while the range is built, before the first row is parsed, but it is checked only
    // after the loop.
    for (const std::string& row : lines(run(command, &ok))) {
        std::vector<std::string> fields;
        std::istringstream in(row);
        for (std::string field; std::getline(in, field, '\t');)
            fields.push_back(field);
        // One field for the file name and eight for the columns make nine. The check must precede
        // the copy below, which reads fields[i + 1] without a bounds test.
        ASSERT_EQ(fields.size(), columns.size() + 1) << row;
        for (size_t i = 0; i < columns.size(); ++i)
            exiftool[fields[0]][columns[i]] = fields[i + 1];
    }
    ASSERT_TRUE(ok);

    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.note);
        const ERReader reader(sharedExifFixture(c.file));
        // A null tag name marks a file that must give no record at all; its `raw` value in the
        // table is then not compared.
        if (!c.widthTag) {
            EXPECT_FALSE(reader.metadata);
            continue;
        }
        ASSERT_TRUE(reader.metadata);
        // A file missing from exiftool's output would get an empty map here, and its empty width
        // would make std::stoi throw rather than pass unnoticed.
        auto& expected = exiftool[c.file];
        const ERMetadata& m = *reader.metadata;
        EXPECT_EQ(m.width, numberOrMissing(expected[c.widthTag]));
        EXPECT_EQ(m.height, numberOrMissing(expected[c.heightTag]));
        EXPECT_EQ(m.orientation, numberOrMissing(expected["IFD0:Orientation"]));
        const std::string& date = expected["ExifIFD:DateTimeOriginal"];
        // The reader keeps the terminating zero of the ASCII value: 19 characters of date and one
        // zero make a string of 20. A missing date is an empty string without a zero.
        EXPECT_EQ(m.captureDate, date == "-" ? std::string() : date + std::string(1, '\0'));
        EXPECT_EQ(m.raw, c.raw);
    }
}

TEST(ERReader, FilesMadeAndTaggedByOtherToolsReadBack)
{
    if (!haveTool("convert") || !haveTool("exiv2"))
        GTEST_SKIP() << "ImageMagick or exiv2 is not installed";
    TempDir dir;
    struct Case {
        const char* format;
        const char* convertOptions;
        bool pixelDimensions;  // also tag the Exif pixel size (which then wins for a JPEG)
        int orientation;
        int expectWidth, expectHeight;  // -1: the file's own size
    };
    const Case cases[] = {
        {"jpg", "", true, 1, 4000, 3000},   {"jpg", "", true, 2, 4000, 3000},   {"jpg", "", false, 3, -1, -1},
        {"jpg", "", false, 4, -1, -1},      {"tif", "", false, 5, -1, -1},      {"tif", "", false, 6, -1, -1},
        {"tif", "-endian MSB", false, 7, -1, -1}, {"tif", "-endian MSB", true, 8, -1, -1},
    };
    for (const Case& c : cases) {
        // Each file gets its own size, and width and height differ for orientations 1 to 8:
        // orientation 3 gives 43x36, orientation 8 gives 48x46. Swapped sides or a size from
        // another file would show.
        const int w = 40 + c.orientation, h = 30 + 2 * c.orientation;
        const std::string file = dir.file("o" + std::to_string(c.orientation) + "." + c.format);
        SCOPED_TRACE(file);
        // The orientation also serves as the day, so each file has its own valid date, from
        // 2021:03:01 to 2021:03:08.
        std::string tags = " -M'set Exif.Image.Orientation Short " + std::to_string(c.orientation) + "'"
            + " -M'set Exif.Photo.DateTimeOriginal Ascii 2021:03:0" + std::to_string(c.orientation) + " 05:06:07'";
        // Width is tagged as Long and height as Short, so both types are read as pixel sizes. The
        // JPEGs 1 and 2 then report 4000x3000, while TIFF 8 carries the same tags and still
        // reports its own 48x46.
        if (c.pixelDimensions)
            tags += " -M'set Exif.Photo.PixelXDimension Long 4000' -M'set Exif.Photo.PixelYDimension Short 3000'";
        bool ok = false;
        // With && exiv2 runs only if convert succeeded, and a failure of either one clears `ok`.
        run("convert -size " + std::to_string(w) + "x" + std::to_string(h) + " xc:gray " + c.convertOptions + " '"
                + file + "' && exiv2" + tags + " mo '" + file + "'",
            &ok);
        ASSERT_TRUE(ok);
        const ERReader reader(file);
        ASSERT_TRUE(reader.metadata);
        const ERMetadata& m = *reader.metadata;
        EXPECT_EQ(m.width, c.expectWidth < 0 ? w : c.expectWidth);
        EXPECT_EQ(m.height, c.expectHeight < 0 ? h : c.expectHeight);
        EXPECT_EQ(m.orientation, c.orientation);
        // c_str() ends the comparison at the first zero, so the terminator kept in captureDate
        // plays no part here.
        EXPECT_STREQ(m.captureDate.c_str(), ("2021:03:0" + std::to_string(c.orientation) + " 05:06:07").c_str());
        EXPECT_FALSE(m.raw);
    }

    // Renamed files go by their new extension.
    std::filesystem::copy_file(dir.file("o1.jpg"), dir.file("renamed.tif"));
    // The copies rely on files the loop has made, so the table must keep orientation 1 as a jpg
    // and 5 as a tif.
    std::filesystem::copy_file(dir.file("o5.tif"), dir.file("renamed.DNG"));
    std::filesystem::copy_file(dir.file("o5.tif"), dir.file("renamed.png"));
    EXPECT_FALSE(ERReader(dir.file("renamed.tif")).metadata);
    EXPECT_FALSE(ERReader(dir.file("renamed.png")).metadata);
    // Orientation 5 shows that the content of o5.tif was really read, while `raw` has changed with
    // the new name.
    const ERReader dng(dir.file("renamed.DNG"));
    ASSERT_TRUE(dng.metadata);
    EXPECT_TRUE(dng.metadata->raw);
    EXPECT_EQ(dng.metadata->orientation, 5);
}

TEST(ERReader, ProgressiveJpegHasNoFrameSize)
{
    if (!haveTool("convert") || !haveTool("exiv2"))
        GTEST_SKIP() << "ImageMagick or exiv2 is not installed";
    TempDir dir;
    const std::string file = dir.file("p.jpg");
    bool ok = false;
    // The file gets an orientation but no Exif pixel size, so only the JPEG frame could supply
    // width and height. A progressive file has an SOF2 frame header instead of the baseline SOF0,
    // and the reader takes no size from it: both sides stay -1 although the image is 64x48. The
    // record itself still exists and holds the orientation.
    run("convert -size 64x48 xc:gray -interlace JPEG '" + file + "' && exiv2 -M'set Exif.Image.Orientation Short 6' mo '"
            + file + "'",
        &ok);
    ASSERT_TRUE(ok);
    const ERReader reader(file);
    ASSERT_TRUE(reader.metadata);
    EXPECT_EQ(reader.metadata->width, -1);
    EXPECT_EQ(reader.metadata->height, -1);
    EXPECT_EQ(reader.metadata->orientation, 6);
}
