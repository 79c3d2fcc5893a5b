// Pictures of any band count and sample type reach the screen, the small copy and written files
// with the colour (and alpha) they hold, never more bands than those take.
#include "VeskTestSupport.h"

#include <QFile>

#include <cmath>

namespace {

using namespace vesktest;
using vips::VImage;

// A case only describes a picture; pictureOf builds it and nameOf names the test after it. The
// band count alone decides the kind: 1 or 2 bands make a grey picture, 3 or more a colour one.
struct BandsCase {
    int bands;              // samples per pixel in the file
    VipsBandFormat format;  // uchar, ushort, uint or float
    bool transparentLeft;   // the alpha band (the second of grey, the fourth of colour) is 0 on the left half
};

std::string nameOf(const BandsCase& c)
{
    // Any format but the first three is called float, so a new format in the table needs its own
    // branch here; otherwise its name would collide with that of a float case.
    const char* format = c.format == VIPS_FORMAT_UCHAR ? "8" : c.format == VIPS_FORMAT_USHORT ? "16" : c.format == VIPS_FORMAT_UINT ? "32" : "float";
    return std::to_string(c.bands) + " bands, " + format + (c.transparentLeft ? ", transparent left" : "");
}

constexpr int kWidth = 40;
constexpr int kHeight = 24;
// Colour bands: orange (grey: a mid grey), in 8-bit sRGB.
constexpr double kColour[3] = {200, 100, 50};
// The levels lie 50 or more apart and over 40 from both 255 (white) and 5 (the extra samples), so
// a mixed-up band cannot pass within the tolerance of 2.
constexpr double kGrey = 150;

// Scales an 8-bit level to the full range of the format, so that one expected colour serves every
// case: 255 becomes 65535 as ushort (255 * 257) and 4294967295 as uint (255 * 16843009).
double sample(double encoded8, VipsBandFormat format)
{
    switch (format) {
    case VIPS_FORMAT_USHORT:
        return encoded8 * 257;
    case VIPS_FORMAT_UINT:
        return encoded8 * 16843009.0;
    case VIPS_FORMAT_FLOAT: {
        const double e = encoded8 / 255;   // float samples are linear light
        // The sRGB decoding curve, with its straight part near black: level 50 is 0.196 encoded
        // and about 0.032 linear.
        return e <= 0.04045 ? e / 12.92 : std::pow((e + 0.055) / 1.055, 2.4);
    }
    default:
        return encoded8;
    }
}

double opaque(VipsBandFormat format)
{
    // Alpha is a plain fraction with no gamma, so full opacity is 1.0 in float and the largest
    // sample value in the integer formats.
    return format == VIPS_FORMAT_FLOAT ? 1.0 : sample(255, format);
}

// The file's picture: its colour, then alpha where there is room, then extra samples far from the colour.
VImage pictureOf(const BandsCase& c)
{
    const bool grey = c.bands < 3;
    const int colourBands = grey ? 1 : 3;
    std::vector<double> pixel;
    for (int i = 0; i < colourBands; ++i)
        pixel.push_back(sample(grey ? kGrey : kColour[i], c.format));
    // The first sample after the colour is opaque alpha, the later ones are level 5. Six bands
    // give 200, 100, 50, 255, 5, 5 in uchar; one or three bands skip the loop.
    while (int(pixel.size()) < c.bands)
        pixel.push_back(int(pixel.size()) == colourBands ? opaque(c.format) : sample(5, c.format));
    // Adding a vector to the one-band black image gives one band per element, hence as many bands
    // as the case asks for.
    VImage x = (VImage::black(kWidth, kHeight) + pixel).cast(c.format);
    if (c.transparentLeft) {
        const int alphaBand = colourBands;
        // The comparison gives a mask of 255 where x is below 20 and 0 elsewhere, so ifthenelse
        // puts 0 into the alpha band on the left half and keeps its samples on the right.
        VImage left = VImage::xyz(kWidth, kHeight).extract_band(0) < kWidth / 2;
        std::vector<VImage> bands;
        for (int i = 0; i < c.bands; ++i)
            bands.push_back(i == alphaBand ? left.ifthenelse(std::vector<double>{0}, x.extract_band(i)).cast(c.format)
                                           : x.extract_band(i));
        x = VImage::bandjoin(bands);
    }
    // The tag has to agree with how sample() encoded the values: linear light for float, 8-bit
    // kinds for uchar. Both ushort and uint take the 16-bit kinds.
    const VipsInterpretation tag = c.format == VIPS_FORMAT_FLOAT ? VIPS_INTERPRETATION_scRGB
                                   : grey ? (c.format == VIPS_FORMAT_UCHAR ? VIPS_INTERPRETATION_B_W : VIPS_INTERPRETATION_GREY16)
                                          : (c.format == VIPS_FORMAT_UCHAR ? VIPS_INTERPRETATION_sRGB : VIPS_INTERPRETATION_RGB16);
    return x.copy(VImage::option()->set("interpretation", tag));
}

// Gives a pixel in 8-bit levels whatever the depth of the picture. Any format but Rgbx16 is read
// as three packed bytes per pixel.
std::array<int, 3> pixelAt(const vesk::Picture& p, int x, int y)
{
    const unsigned char* row = p.constRow(y);
    if (p.format() == vesk::Picture::Format::Rgbx16) {
        // Four 16-bit samples per pixel, the fourth unused here. Dividing by 257 undoes the
        // scaling (51400 / 257 = 200) but drops the remainder, which the tolerance of 2 in the
        // tests absorbs.
        const auto* px = reinterpret_cast<const uint16_t*>(row) + 4 * x;
        return {px[0] / 257, px[1] / 257, px[2] / 257};
    }
    const unsigned char* px = row + 3 * x;
    return {px[0], px[1], px[2]};
}

class SourceBands : public VeskTest, public ::testing::WithParamInterface<BandsCase> {
protected:
    // Every test gets a fresh fixture and so a directory of its own, which is why all cases can
    // reuse the names in.tif and out.tif.
    QTemporaryDir dir;
};

// Takes one case through the whole chain: write a TIFF, load it, then compare the screen, the
// outputs in memory and an exported file with the same expected colour. The empty stack applies no
// effects, so the colour must come through unchanged.
TEST_P(SourceBands, ScreenSmallCopyAndFilesTakeTheColourBands)
{
    const BandsCase& c = GetParam();
    const QString file = dir.filePath(QStringLiteral("in.tif"));
    pictureOf(c).tiffsave(QFile::encodeName(file).constData(), VImage::option()->set("compression", VIPS_FOREIGN_TIFF_COMPRESSION_NONE));
    auto loaded = vesk::load(file);
    ASSERT_TRUE(loaded) << loaded.error.toStdString();
    // This refers to what `loaded` holds, so `loaded` has to stay in scope for as long as the
    // source is used.
    const vesk::Source& source = **loaded.value;
    EXPECT_EQ(source.linear().bands(), 3);

    const bool grey = c.bands < 3;
    const std::array<int, 3> expected = grey ? std::array<int, 3>{int(kGrey), int(kGrey), int(kGrey)}
                                             : std::array<int, 3>{int(kColour[0]), int(kColour[1]), int(kColour[2])};
    // With 5 or 6 bands the left half is not checked at all: those cases only require that the
    // right half keeps its colour.
    const bool alphaRead = c.transparentLeft && (c.bands == 2 || c.bands == 4);
    const auto expectPicture = [&](const vesk::Picture& p, const char* path) {
        SCOPED_TRACE(path);
        // The halves meet in the middle, so points at a quarter and three quarters of the width
        // stay clear of the seam, where scaling down may blend both sides. Positions come from the
        // picture's own size, as the small copy is smaller than the source.
        const auto right = pixelAt(p, p.width() * 3 / 4, p.height() / 2);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(right[size_t(i)], expected[size_t(i)], 2) << "band " << i;
        if (alphaRead) {
            const auto left = pixelAt(p, p.width() / 4, p.height() / 2);
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(left[size_t(i)], 255, 2) << "transparent pixels are flattened on white, band " << i;
        }
    };

    // The screen: from the small copy (low resolution) and from the picture itself.
    for (const bool low : {true, false}) {
        vesk::RenderRequest request;
        request.fitSize = low ? QSize(20, 12) : QSize();
        request.lowResolution = low;
        auto shown = vesk::render(source, vesk::Stack{}, request);
        ASSERT_TRUE(shown) << shown.error.toStdString();
        expectPicture(*shown.value, low ? "small copy" : "full render");
    }
    // Outputs in memory, 8 and 16 bits, and a written file.
    for (const int depth : {8, 16}) {
        vesk::OutputOptions options;
        options.bitDepth = depth;
        auto output = vesk::renderOutput(source, vesk::Stack{}, options);
        ASSERT_TRUE(output) << output.error.toStdString();
        expectPicture(*output.value, depth == 8 ? "output, 8 bits" : "output, 16 bits");
    }
    vesk::ExportOptions options;
    options.path = dir.filePath(QStringLiteral("out.tif"));
    options.format = QStringLiteral("tiff");
    auto written = vesk::exportImage(source, vesk::Stack{}, options);
    ASSERT_TRUE(written) << written.error.toStdString();
    const VImage back = VImage::new_from_file(QFile::encodeName(options.path).constData());
    EXPECT_EQ(back.bands(), 3);
    // Read at x = 30, in the opaque half, so the expected value is the same with and without a
    // transparent left side.
    EXPECT_NEAR(back.getpoint(kWidth * 3 / 4, kHeight / 2)[0], expected[0], 2);
}

// Marks every extra sample of a little-endian TIFF written by libvips as unspecified data.
bool markExtraSamplesAsData(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    QByteArray d = f.readAll();
    // Numbers are put together byte by byte, so the result does not depend on the machine's byte
    // order. The cast to uchar keeps bytes of 128 and more from being sign-extended.
    const auto u16 = [&](qsizetype at) { return quint16(uchar(d[at]) | uchar(d[at + 1]) << 8); };
    const auto u32 = [&](qsizetype at) { return quint32(u16(at)) | quint32(u16(at + 2)) << 16; };
    if (!d.startsWith("II"))
        return false;
    // A TIFF header holds the offset of its first directory at byte 4. The directory is a 16-bit
    // entry count followed by entries of 12 bytes: tag, type, count, and a value or offset field.
    const qsizetype ifd = qsizetype(u32(4));
    for (int i = 0; i < u16(ifd); ++i) {
        const qsizetype e = ifd + 2 + 12 * i;
        if (u16(e) != 338)
            continue;
        const quint32 count = u32(e + 4);
        // The values are 16 bits each, so up to two fit in the entry's own 4-byte field; with
        // three or more the field holds their offset instead.
        const qsizetype values = count <= 2 ? e + 8 : qsizetype(u32(e + 8));
        for (quint32 k = 0; k < count; ++k)
            d[values + 2 * k] = d[values + 2 * k + 1] = 0;
        // Only bytes in place were changed, so writing from the start covers the old content
        // exactly and no offset in the file moves.
        f.seek(0);
        return f.write(d) == d.size();
    }
    return false;
}

// Extra samples the file marks as data are not taken for alpha: a sample of 0 leaves the colour.
TEST_F(SourceBands, ExtraSamplesMarkedAsDataAreNoAlpha)
{
    // Five bands leave two extra samples, six leave three, which takes markExtraSamplesAsData
    // through both the inline and the offset layout. GetParam must not be called here, as a TEST_F
    // has no parameter.
    for (const int bands : {5, 6}) {
        SCOPED_TRACE(bands);
        BandsCase c{bands, VIPS_FORMAT_UCHAR, false};
        std::vector<VImage> samples;
        const VImage x = pictureOf(c);
        // The fourth band is 0 everywhere. Taken for alpha, it would make the whole picture
        // transparent and flatten it to white, so blue would read 255 instead of 50.
        for (int i = 0; i < bands; ++i)
            samples.push_back(i == 3 ? (x.extract_band(i) * 0).cast(VIPS_FORMAT_UCHAR) : x.extract_band(i));
        const QString file = dir.filePath(QStringLiteral("data%1.tif").arg(bands));
        VImage::bandjoin(samples).copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
            .tiffsave(QFile::encodeName(file).constData(), VImage::option()->set("compression", VIPS_FOREIGN_TIFF_COMPRESSION_NONE));
        ASSERT_TRUE(markExtraSamplesAsData(file));
        auto loaded = vesk::load(file);
        ASSERT_TRUE(loaded) << loaded.error.toStdString();
        for (const bool low : {true, false}) {
            vesk::RenderRequest request;
            request.lowResolution = low;
            auto shown = vesk::render(**loaded.value, vesk::Stack{}, request);
            ASSERT_TRUE(shown) << shown.error.toStdString();
            const auto p = pixelAt(*shown.value, kWidth / 2, kHeight / 2);
            EXPECT_NEAR(p[0], kColour[0], 2);
            EXPECT_NEAR(p[2], kColour[2], 2);
        }
        auto output = vesk::renderOutput(**loaded.value, vesk::Stack{}, {});
        ASSERT_TRUE(output) << output.error.toStdString();
        EXPECT_NEAR(pixelAt(*output.value, kWidth / 2, kHeight / 2)[2], kColour[2], 2);
    }
}

// Gives 40 cases: 24 opaque ones (6 band counts by 4 formats) and 16 with a transparent left half.
// One and three bands have no alpha band to clear, so there the flag would only repeat the opaque
// case.
std::vector<BandsCase> allCases()
{
    std::vector<BandsCase> cases;
    for (int bands = 1; bands <= 6; ++bands)
        for (VipsBandFormat format : {VIPS_FORMAT_UCHAR, VIPS_FORMAT_USHORT, VIPS_FORMAT_UINT, VIPS_FORMAT_FLOAT})
            for (bool transparent : {false, true})
                if (!transparent || bands == 2 || bands >= 4)
                    cases.push_back({bands, format, transparent});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, SourceBands, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<BandsCase>& info) {
                             std::string name = nameOf(info.param);
                             // Test names may hold only letters, digits and underscores: "2 bands,
                             // 16, transparent left" becomes "2_bands__16__transparent_left".
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

} // namespace
