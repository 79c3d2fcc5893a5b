// Export files: the metadata that go along (Exiv2), the resolution, the crop and the Photoshop writer.
#include "VeskTestSupport.h"

#include <exiv2/exiv2.hpp>

#include <QFile>

using namespace vesktest;
using vips::VImage;

namespace {

// Writes small synthetic pictures to a temporary folder through vesk::exportImage or
// vesk::exportPicture, then reopens each file with libvips, Exiv2 or plain byte reads and checks
// what landed on disk. Inputs and outputs share the fixture's folder, which QTemporaryDir removes
// when the test ends. Tests about metadata begin with a JPEG tagged on disk and loaded by path,
// because tags have to come from a file; the others mostly build their source in memory from
// linear pixels. A failed load or export stops a test through ASSERT, since the later checks read
// the result.
class ExportFile : public VeskTest {
protected:
    QTemporaryDir dir;

    // A JPEG taken on a date, at a place, turned by its camera.
    QString originalWithMetadata()
    {
        const QString path = dir.filePath("original.jpg");
        syntheticLinear(120, 80).colourspace(VIPS_INTERPRETATION_sRGB).jpegsave(path.toUtf8().constData());
        // Exiv2 edits a copy of the tags in memory: readMetadata fills it from the file, and
        // nothing reaches the disk before writeMetadata.
        auto image = Exiv2::ImageFactory::open(path.toStdString());
        image->readMetadata();
        Exiv2::ExifData& exif = image->exifData();
        exif["Exif.Photo.DateTimeOriginal"] = "2024:05:06 07:08:09";
        exif["Exif.Image.Make"] = "Corvane";
        // 6 tells a viewer to turn the stored 120 x 80 pixels a quarter clockwise, so the upright
        // picture is 80 x 120. The uint16_t makes Exiv2 store a SHORT, the type Exif prescribes
        // for this tag.
        exif["Exif.Image.Orientation"] = uint16_t(6);
        exif["Exif.GPSInfo.GPSLatitudeRef"] = "N";
        // Three rationals for degrees, minutes and seconds: 48° 8' 0".
        exif["Exif.GPSInfo.GPSLatitude"] = "48/1 8/1 0/1";
        image->xmpData()["Xmp.dc.creator"] = "Someone";
        image->writeMetadata();
        return path;
    }

    // Returns the tags by value, because the reference from exifData() would die with the local
    // image. Exiv2 throws when the file can't be opened, which fails the calling test.
    static Exiv2::ExifData exifOf(const QString& path)
    {
        auto image = Exiv2::ImageFactory::open(path.toStdString());
        image->readMetadata();
        return image->exifData();
    }

    // findKey gives end() for a missing tag, and end() must not be dereferenced, so tests ask here
    // before they read a value that may be absent.
    static bool has(const Exiv2::ExifData& exif, const char* key)
    {
        return exif.findKey(Exiv2::ExifKey(key)) != exif.end();
    }
};

struct MetadataCase {
    const char* format;
    const char* file;
    bool keepMetadata;
    // Counts only together with keepMetadata: the case {false, true} expects no GPS tag at all.
    bool keepLocation;
};

class ExportMetadata : public ExportFile, public ::testing::WithParamInterface<MetadataCase> {};

TEST_P(ExportMetadata, TheOriginalsDateGoesAlongUprightAndItsPlaceOnlyWhenAsked)
{
    const MetadataCase& c = GetParam();
    const QString original = originalWithMetadata();
    auto source = vesk::load(original);
    ASSERT_TRUE(source) << source.error.toStdString();
    vesk::ExportOptions o;
    o.path = dir.filePath(c.file);
    o.format = c.format;
    o.keepMetadata = c.keepMetadata;
    o.keepLocation = c.keepLocation;
    auto written = vesk::exportImage(**source.value, {}, o);
    ASSERT_TRUE(written) << written.error.toStdString();
    const Exiv2::ExifData exif = exifOf(o.path);
    // Compared with the flag, not just expected true, so a date that slips through with
    // keepMetadata off fails as well.
    EXPECT_EQ(has(exif, "Exif.Photo.DateTimeOriginal"), c.keepMetadata);
    if (c.keepMetadata) {
        EXPECT_EQ(exif.findKey(Exiv2::ExifKey("Exif.Photo.DateTimeOriginal"))->toString(), "2024:05:06 07:08:09");
        ASSERT_TRUE(has(exif, "Exif.Image.Orientation"));
        // The source says 6. Were that value copied onto pixels already turned upright, a viewer
        // would turn them a second time.
        EXPECT_EQ(exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"))->toLong(), 1);
    }
    EXPECT_EQ(has(exif, "Exif.GPSInfo.GPSLatitude"), c.keepMetadata && c.keepLocation);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ExportMetadata,
    ::testing::Values(MetadataCase{"jpeg", "a.jpg", true, false}, MetadataCase{"jpeg", "b.jpg", true, true},
                      MetadataCase{"jpeg", "c.jpg", false, true}, MetadataCase{"tiff", "a.tif", true, false},
                      MetadataCase{"tiff", "b.tif", true, true}, MetadataCase{"png", "a.png", true, false},
                      MetadataCase{"webp", "a.webp", true, false}, MetadataCase{"psd", "a.psd", true, true}));

TEST_F(ExportFile, ASixteenBitTiffCarriesItsSizeAndResolution)
{
    auto source = sourceOf(syntheticLinear(600, 400));
    vesk::ExportOptions o;
    o.path = dir.filePath("out.tif");
    o.format = "tiff";
    o.bitDepth = 16;
    // 600 x 400 fitted to a width of 200 gives a height of 133.3, hence 133.
    o.size = QSize(200, 133);
    o.dpi = 762;
    ASSERT_TRUE(vesk::exportImage(*source, {}, o));
    const VImage written = VImage::new_from_file(o.path.toUtf8().constData());
    EXPECT_EQ(written.width(), 200);
    EXPECT_EQ(written.height(), 133);
    EXPECT_EQ(written.format(), VIPS_FORMAT_USHORT);
    // libvips keeps resolution in pixels per millimetre: 762 dpi is 30 per mm, and 30 * 25.4 is
    // 762 again.
    EXPECT_NEAR(written.xres() * 25.4, 762, 0.5);
    const Exiv2::ExifData exif = exifOf(o.path);
    ASSERT_TRUE(has(exif, "Exif.Image.XResolution"));
    EXPECT_NEAR(exif.findKey(Exiv2::ExifKey("Exif.Image.XResolution"))->toFloat(), 762, 0.5);
    // Unit 2 is the inch. XResolution means dots per inch only together with it.
    EXPECT_EQ(exif.findKey(Exiv2::ExifKey("Exif.Image.ResolutionUnit"))->toLong(), 2);
}

TEST_F(ExportFile, OnlyTheCroppedPartIsWritten)
{
    // Left half black, right half white.
    const VImage half = flatLinear(50, 40, {0, 0, 0}).join(flatLinear(50, 40, {1, 1, 1}), VIPS_DIRECTION_HORIZONTAL);
    auto source = sourceOf(half);
    vesk::ExportOptions o;
    o.path = dir.filePath("crop.png");
    o.format = "png";
    // The picture is 100 x 40 and turns white at x = 50. The crop spans x 55 to 95 and y 5 to 35,
    // so it lies wholly in the white half, 5 pixels clear of the edge.
    o.crop = QRectF(55, 5, 40, 30);
    ASSERT_TRUE(vesk::exportImage(*source, {}, o));
    const VImage written = VImage::new_from_file(o.path.toUtf8().constData());
    EXPECT_EQ(written.width(), 40);
    EXPECT_EQ(written.height(), 30);
    // min() runs over all pixels and bands, so a single black column from a misplaced crop would
    // bring it down to about 0.
    EXPECT_GT(written.min(), 250);
    // Half the size asked: the crop is scaled, not widened.
    o.path = dir.filePath("crop-half.png");
    o.size = QSize(20, 15);
    ASSERT_TRUE(vesk::exportImage(*source, {}, o));
    const VImage small = VImage::new_from_file(o.path.toUtf8().constData());
    EXPECT_EQ(small.width(), 20);
    EXPECT_GT(small.min(), 250);
    // Wholly outside the 100 x 40 picture: the export has to report failure instead of writing an
    // empty file or the whole picture.
    o.crop = QRectF(500, 500, 10, 10);
    EXPECT_FALSE(vesk::exportImage(*source, {}, o));
}

TEST_F(ExportFile, APhotoshopDocumentHoldsThePlanarPixelsAtItsDepth)
{
    const VImage red = flatLinear(7, 5, {1, 0, 0});
    auto source = sourceOf(red);
    for (int depth : {8, 16}) {
        vesk::ExportOptions o;
        o.path = dir.filePath(QStringLiteral("red%1.psd").arg(depth));
        o.format = "psd";
        o.bitDepth = depth;
        o.dpi = 300;
        ASSERT_TRUE(vesk::exportImage(*source, {}, o));
        QFile file(o.path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        ASSERT_GE(bytes.size(), 26);
        EXPECT_EQ(bytes.left(4), QByteArray("8BPS"));
        // Photoshop files are big-endian. The uchar casts matter where char is signed: a byte 0xFF
        // would otherwise widen to -1 and spoil the sum.
        const auto u16 = [&](int at) { return (uchar(bytes[at]) << 8) | uchar(bytes[at + 1]); };
        const auto u32 = [&](int at) { return (u16(at) << 16) | u16(at + 2); };
        EXPECT_EQ(u16(12), 3);                // channels
        EXPECT_EQ(u32(14), 5);                // height
        EXPECT_EQ(u32(18), 7);                // width
        EXPECT_EQ(u16(22), depth);
        EXPECT_EQ(u16(24), 3);                // RGB
        // Each of the three sections opens with a 4-byte length that doesn't count itself, so the
        // next one starts at position + 4 + length. With no colour mode data the length at 26 is 0
        // and the next section starts at 30.
        int at = 26 + 4 + u32(26);            // after the colour mode data
        at += 4 + u32(at);                    // after the image resources
        at += 4 + u32(at);                    // after layers and masks
        // The plane offsets below hold only for raw data; compressed rows would vary in length.
        EXPECT_EQ(u16(at), 0);                // raw
        at += 2;
        // One plane is 35 bytes at 8 bits and 70 at 16.
        const int sample = depth / 8, plane = 7 * 5 * sample;
        // An exact match: three planes of 105 or 210 bytes in all, with no fourth channel and no
        // padding after them.
        ASSERT_EQ(bytes.size(), at + 3 * plane);
        const int full = depth == 16 ? 65535 : 255;
        EXPECT_EQ(sample == 2 ? u16(at) : uchar(bytes[at]), full);                  // red
        // Green starts one whole plane later. In an interleaved file this offset would not be the
        // first green sample.
        EXPECT_EQ(sample == 2 ? u16(at + plane) : uchar(bytes[at + plane]), 0);     // green
        // Exiv2 reads it back as a Photoshop document of that size.
        auto image = Exiv2::ImageFactory::open(o.path.toStdString());
        image->readMetadata();
        EXPECT_EQ(image->pixelWidth(), 7);
    }
}

TEST_F(ExportFile, AHostsTiffKeepsItsCompressionAndDepth)
{
    // Each libvips setting is paired with the number the TIFF Compression tag holds for it; the
    // number also names the host file.
    const std::pair<VipsForeignTiffCompression, long> cases[] = {{VIPS_FOREIGN_TIFF_COMPRESSION_DEFLATE, 8},
                                                                 {VIPS_FOREIGN_TIFF_COMPRESSION_LZW, 5},
                                                                 {VIPS_FOREIGN_TIFF_COMPRESSION_NONE, 1}};
    for (const auto& [compression, code] : cases) {
        const QString host = dir.filePath(QStringLiteral("host%1.tif").arg(code));
        syntheticLinear(40, 30).colourspace(VIPS_INTERPRETATION_RGB16).tiffsave(
            host.toUtf8().constData(), VImage::option()->set("compression", compression));
        auto source = vesk::load(host);
        ASSERT_TRUE(source) << source.error.toStdString();
        vesk::ExportOptions o;
        // Source and target are one file, so an export that emptied the target before it had read
        // the pixels would lose them.
        o.path = host;   // written over the host's file
        o.format = "tiff";
        o.bitDepth = 16;
        // Names no method itself: the expected tag is the one the host file was saved with,
        // different in each round.
        o.tiffCompression = "original";
        ASSERT_TRUE(vesk::exportImage(**source.value, {}, o));
        const Exiv2::ExifData exif = exifOf(host);
        ASSERT_TRUE(has(exif, "Exif.Image.Compression"));
        EXPECT_EQ(exif.findKey(Exiv2::ExifKey("Exif.Image.Compression"))->toLong(), code);
        EXPECT_EQ(VImage::new_from_file(host.toUtf8().constData()).format(), VIPS_FORMAT_USHORT);
    }
}

} // namespace

namespace {

// A kept render written later: the same file as an export straight from the stack, with the
// original's metadata; its profile goes along; a 16-bit render writes an 8-bit file; JPEG 2000 too.
TEST_F(ExportFile, AKeptRenderIsWrittenAsTheExportWouldBe)
{
    const QString original = originalWithMetadata();
    auto source = vesk::load(original);
    ASSERT_TRUE(source) << source.error.toStdString();
    vesk::OutputOptions out;
    out.bitDepth = 16;
    out.colorSpace = QStringLiteral("adobergb");
    auto kept = vesk::renderOutput(**source.value, {}, out);
    ASSERT_TRUE(kept) << kept.error.toStdString();

    vesk::ExportOptions direct;
    // Assigns only the OutputOptions part, so the direct export and the kept render share depth
    // and colour space while format and path stay separate.
    static_cast<vesk::OutputOptions&>(direct) = out;
    direct.format = QStringLiteral("tiff");
    direct.path = dir.filePath("direct.tiff");
    ASSERT_TRUE(vesk::exportImage(**source.value, {}, direct));
    vesk::ExportOptions later = direct;
    later.path = dir.filePath("later.tiff");
    // exportPicture receives rendered pixels and not the source, so the file that supplies the
    // tags is named here.
    later.metadataPath = original;
    const auto written = vesk::exportPicture(*kept.value, later);
    ASSERT_TRUE(written) << written.error.toStdString();
    const VImage a = VImage::new_from_file(direct.path.toUtf8().constData());
    const VImage b = VImage::new_from_file(later.path.toUtf8().constData());
    ASSERT_EQ(b.width(), a.width());
    EXPECT_EQ(b.format(), VIPS_FORMAT_USHORT);
    EXPECT_EQ(b.bands(), 3);
    // Both files hold whole numbers, so a greatest difference below 1 means that every sample is
    // equal.
    EXPECT_LT((a - b).abs().max(), 1.0);
    // get_typeof gives 0 for a missing field. Without a profile, Adobe RGB values would usually be
    // shown as sRGB, with the wrong colours.
    EXPECT_NE(b.get_typeof(VIPS_META_ICC_NAME), 0);
    EXPECT_EQ(exifOf(later.path).findKey(Exiv2::ExifKey("Exif.Photo.DateTimeOriginal"))->toString(), "2024:05:06 07:08:09");

    vesk::ExportOptions eight = later;
    eight.bitDepth = 8;
    eight.format = QStringLiteral("png");
    eight.path = dir.filePath("eight.png");
    ASSERT_TRUE(vesk::exportPicture(*kept.value, eight));
    const VImage c = VImage::new_from_file(eight.path.toUtf8().constData());
    EXPECT_EQ(c.format(), VIPS_FORMAT_UCHAR);
    // 65535 / 257 is 255, which maps the 16-bit range onto 8 bits. A sample of 30000 becomes
    // 116.7, so both 116 and 117 pass, whichever way the export rounds.
    EXPECT_LT((a / 257.0 - c).abs().max(), 1.0);

    vesk::ExportOptions jp2 = later;
    jp2.format = QStringLiteral("jp2");
    jp2.path = dir.filePath("later.jp2");
    const auto j = vesk::exportPicture(*kept.value, jp2);
    ASSERT_TRUE(j) << j.error.toStdString();
    const VImage d = VImage::new_from_file(jp2.path.toUtf8().constData());
    EXPECT_EQ(d.width(), a.width());
    EXPECT_EQ(exifOf(jp2.path).findKey(Exiv2::ExifKey("Exif.Photo.DateTimeOriginal"))->toString(), "2024:05:06 07:08:09");

    // An 8-bit picture is never written as 16 bits.
    out.bitDepth = 8;
    auto small = vesk::renderOutput(**source.value, {}, out);
    ASSERT_TRUE(small);
    // later still asks for 16 bits: it was copied before out.bitDepth changed to 8.
    EXPECT_FALSE(vesk::exportPicture(*small.value, later));
}

} // namespace
