// The engine's own half-size camera decode beside LibRaw's half-size processing of the same file.
#include "RawFile.h"
#include "SyntheticDng.h"

#include <libraw/libraw.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstring>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Decodes one synthetic DNG through LibRaw itself and through vesk::decodeRawFile at half size,
// then compares the 16-bit RGB samples one by one. Each case first writes the file, then patches
// its orientation and neutral in place, and both decoders read that same file, so the patching has
// to be finished before either runs. Both results travel as a Picture, which stays empty when
// LibRaw fails. The last test has no LibRaw reference: it damages the colour matrix and checks
// that red ends at white.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint16_t> samples;   // RGB
};

// LibRaw's own half-size output, asked for as the engine asks.
Picture libRawHalfSize(const std::string& file)
{
    auto raw = std::make_unique<LibRaw>();
    auto& params = raw->imgdata.params;
    params.output_bps = 16;
    // Power and slope of 1 keep the samples linear; a display curve would make the difference
    // limits mean something else in shadows and highlights.
    params.gamm[0] = params.gamm[1] = 1.0;
    // 4 is LibRaw's ProPhoto output.
    params.output_color = 4;
    params.use_camera_wb = 1;
    // Automatic brightening scales by the picture's own histogram, which would shift the reference
    // by an unrelated factor.
    params.no_auto_bright = 1;
    params.half_size = 1;
    Picture p;
    // LibRaw needs these steps in this order, and the first failure skips the rest. The empty
    // picture returned then is caught by the caller's check on samples.
    if (raw->open_file(file.c_str()) != LIBRAW_SUCCESS || raw->unpack() != LIBRAW_SUCCESS
        || raw->dcraw_process() != LIBRAW_SUCCESS)
        return p;
    int rc = 0;
    libraw_processed_image_t* image = raw->dcraw_make_mem_image(&rc);
    if (!image)
        return p;
    // Another layout leaves the picture empty, but the image is still freed below.
    if (image->colors == 3 && image->bits == 16) {
        p.width = image->width;
        p.height = image->height;
        const auto* data = reinterpret_cast<const std::uint16_t*>(image->data);
        // The width is widened before multiplying, so the sample count is not computed in int.
        p.samples.assign(data, data + std::size_t(p.width) * p.height * 3);
    }
    LibRaw::dcraw_clear_mem(image);
    return p;
}

// A failed decode is recorded with EXPECT, as gtest's ASSERT cannot be used in a function that
// returns a value. The test goes on, so callers check the sizes themselves.
Picture engineHalfSize(const std::string& file)
{
    Picture p;
    vesk::RawPicture picture;
    std::string error;
    std::vector<std::uint16_t> pixels;
    // The decoder asks for its target memory through the callback, in bytes, while the vector
    // counts 16-bit samples: 360000 bytes become 180000 samples.
    const auto outcome = vesk::decodeRawFile(
        file, true, nullptr, [&](std::size_t bytes) { pixels.resize(bytes / 2); return static_cast<void*>(pixels.data()); },
        &picture, &error);
    EXPECT_EQ(outcome, vesk::RawOutcome::Decoded) << error;
    EXPECT_EQ(picture.bands, 3);
    p.width = picture.width;
    p.height = picture.height;
    p.samples = std::move(pixels);
    return p;
}

struct Mosaic {
    // Also the gtest case name, so letters, digits and underscores only, and different for each
    // case.
    const char* name;
    int width, height;
    bool bright;          // samples reaching the white level
    int orientation = 1;  // EXIF
    bool tinted = false;  // a camera white balance that is not neutral
};

// Red twice and blue 1.5 times as strong as green: numerators and denominators of the as-shot neutral.
const quint32 kTinted[6] = {1, 2, 1, 1, 2, 3};

// The written file's orientation and as-shot neutral (six rationals' parts, or none) changed in
// place (both are fixed-size fields).
bool retouch(const std::string& file, int orientation, const quint32* neutralValues)
{
    QFile f(QString::fromStdString(file));
    if (!f.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = f.readAll();
    // The length is given because the pattern holds zero bytes, which would end a plain C string.
    // It includes the present value 1, so a file already changed to another orientation is no
    // longer found.
    const QByteArray orientationEntry("\x12\x01\x03\x00\x01\x00\x00\x00\x01\x00", 10);
    const qsizetype at = bytes.indexOf(orientationEntry);
    if (at < 0)
        return false;
    bytes[at + 8] = char(orientation);
    if (neutralValues) {
        const qsizetype neutral = bytes.indexOf(QByteArray("\x28\xc6\x05\x00\x03\x00\x00\x00", 8));
        if (neutral < 0)
            return false;
        // The entry holds the position of the six numbers, not the numbers themselves.
        quint32 offset = 0;
        std::memcpy(&offset, bytes.constData() + neutral + 8, 4);
        if (offset + 6 * sizeof(quint32) > quint32(bytes.size()))
            return false;
        std::memcpy(bytes.data() + offset, neutralValues, 6 * sizeof(quint32));
    }
    // The length never changes, so rewriting from the start leaves no old tail. The file closes on
    // return, before a decoder opens it.
    return f.seek(0) && f.write(bytes) == bytes.size();
}

class RawHalfSize : public ::testing::TestWithParam<Mosaic> {};

TEST_P(RawHalfSize, MatchesLibRawsHalfSizeProcessing)
{
    QTemporaryDir dir;
    const std::string file = dir.filePath("m.dng").toStdString();
    rvtest::SyntheticDng dng;
    dng.width = GetParam().width;
    dng.height = GetParam().height;
    // The sum wraps at 70000 and is capped at 65535, so part of the ramp sits at the ceiling: x
    // 599, y 300, c 0 gives 67403 and is stored as 65535, while c 2 gives 77403 and is stored as
    // 7403.
    if (GetParam().bright)
        dng.value = [](int x, int y, int c) { return std::uint16_t(std::min(65535, (x * 97 + y * 31 + c * 5000) % 70000)); };
    ASSERT_TRUE(dng.write(file));
    ASSERT_TRUE(retouch(file, GetParam().orientation, GetParam().tinted ? kTinted : nullptr));
    const Picture expected = libRawHalfSize(file);
    ASSERT_FALSE(expected.samples.empty());
    // 6 and 8 are quarter turns. The cases' mosaics are wider than high, so a result higher than
    // wide shows that the turn was applied.
    const bool turned = GetParam().orientation == 6 || GetParam().orientation == 8;
    ASSERT_EQ(turned, expected.height > expected.width) << "the orientation is read";
    const Picture ours = engineHalfSize(file);
    ASSERT_EQ(ours.width, expected.width);
    ASSERT_EQ(ours.height, expected.height);
    ASSERT_EQ(ours.samples.size(), expected.samples.size());
    int worst = 0;
    double sum = 0;
    for (std::size_t i = 0; i < ours.samples.size(); ++i) {
        const int d = std::abs(int(ours.samples[i]) - int(expected.samples[i]));
        worst = std::max(worst, d);
        sum += d;
    }
    // Two limits: single samples may be off by up to 64, but a shift of 2 across the whole picture
    // already fails.
    EXPECT_LE(worst, 64) << "of 65535";
    EXPECT_LT(sum / double(ours.samples.size()), 2.0);
}

// A damaged file's colour matrix can make one channel's balance factor enormous (here red's, with
// an as-shot neutral LibRaw refuses, so the matrix's balance applies): red then saturates instead of
// wrapping to black.
TEST(RawHalfSizeBalance, AnExtremeBalanceFactorClipsToWhite)
{
    QTemporaryDir dir;
    const std::string file = dir.filePath("m.dng").toStdString();
    rvtest::SyntheticDng dng;
    dng.width = 32;
    dng.height = 24;
    dng.value = [](int, int, int) { return std::uint16_t(30000); };
    ASSERT_TRUE(dng.write(file));
    const quint32 refusedNeutral[6] = {1, 100000, 1, 1, 1, 1};
    ASSERT_TRUE(retouch(file, 1, refusedNeutral));
    {
        // ColorMatrix1's first row 100000 times weaker: its three denominators 10000 → 10^9.
        QFile f(QString::fromStdString(file));
        // The surrounding block closes the file, so the bytes are written out before the engine
        // reads them.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        const qsizetype entry = bytes.indexOf(QByteArray("\x21\xc6\x0a\x00\x09\x00\x00\x00", 8));
        ASSERT_GE(entry, 0);
        quint32 offset = 0;
        std::memcpy(&offset, bytes.constData() + entry + 8, 4);
        // One matrix row is three rationals of 8 bytes, 24 in all.
        ASSERT_LE(offset + 24, quint32(bytes.size()));
        for (int k = 0; k < 3; ++k) {
            const qint32 denominator = 1000000000;
            // The denominator is the second half of each rational, hence the 4; the numerator
            // stays.
            std::memcpy(bytes.data() + offset + 8 * k + 4, &denominator, 4);
        }
        ASSERT_TRUE(f.seek(0) && f.write(bytes) == bytes.size());
    }
    const Picture ours = engineHalfSize(file);
    ASSERT_EQ(ours.samples.size(), std::size_t(16 * 12 * 3));
    // The samples have ProPhoto primaries: red is read in the working (sRGB) primaries.
    const double* toSrgb = vesk::kRawLinearSrgbOfProPhoto;
    for (std::size_t i = 0; i < ours.samples.size(); i += 3) {
        const double red = (toSrgb[0] * ours.samples[i] + toSrgb[1] * ours.samples[i + 1] + toSrgb[2] * ours.samples[i + 2]) / 65535;
        ASSERT_GE(red, 0.99) << "pixel " << i / 3;
    }
}

// Odd sides cover the rounding of the halved size, and the quarter turns have one odd side each,
// so a swap of the sides before or after the halving is covered too.
INSTANTIATE_TEST_SUITE_P(Mosaics, RawHalfSize,
                         ::testing::Values(Mosaic{"Even", 600, 400, false}, Mosaic{"OddSides", 601, 401, false},
                                           Mosaic{"Highlights", 600, 400, true}, Mosaic{"Tinted", 600, 400, false, 1, true},
                                           Mosaic{"TurnedRight", 601, 400, false, 6, true},
                                           Mosaic{"TurnedLeft", 600, 401, false, 8}, Mosaic{"UpsideDown", 601, 401, true, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
