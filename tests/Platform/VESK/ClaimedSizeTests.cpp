// Pictures whose header claims a size their bytes cannot hold are refused before any decode, in
// every format the engine opens; the most compact real pictures of each kind still open.
#include "VeskTestSupport.h"
// After the engine's headers: glib's and Qt's keywords must not meet.
#include "ImageFile.h"

#include <QFile>

#include <cstring>
#include <functional>

namespace {

using namespace vesktest;
using vips::VImage;

// The suffix picks the format. libvips allocates the buffer with glib, so the bytes are copied out
// and the buffer is released with g_free. A failed save throws before anything is copied.
QByteArray encoded(const VImage& image, const char* suffix)
{
    void* buffer = nullptr;
    size_t size = 0;
    image.write_to_buffer(suffix, &buffer, &size);
    QByteArray bytes(static_cast<const char*>(buffer), qsizetype(size));
    g_free(buffer);
    return bytes;
}

// Adding 128 turns the image into floats, so it is cast back to 8 bits. The interpretation is set
// to match the bands, so savers see plain grey or sRGB.
VImage flat(int width, int height, int bands = 3)
{
    return (VImage::black(width, height, VImage::option()->set("bands", bands)) + 128)
        .cast(VIPS_FORMAT_UCHAR)
        .copy(VImage::option()->set("interpretation", bands == 1 ? VIPS_INTERPRETATION_B_W : VIPS_INTERPRETATION_sRGB));
}

// Writes the highest byte first: 20000 in four bytes becomes 00 00 4E 20. The bytes are
// overwritten in place, so the array must already reach that far.
void putBig(QByteArray& b, qsizetype at, quint64 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b[at + i] = char(value >> (8 * (bytes - 1 - i)));
}

// Writes the lowest byte first: 16383 in two bytes becomes FF 3F.
void putLittle(QByteArray& b, qsizetype at, quint64 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b[at + i] = char(value >> (8 * i));
}

quint32 crc32Of(const QByteArray& data)
{
    quint32 crc = 0xffffffffu;
    for (const char c : data) {
        crc ^= quint8(c);
        // Subtracting the low bit from 0 gives all ones when it is set and 0 otherwise, so the
        // polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// A small JPEG whose frame header says width x height.
QByteArray jpegClaiming(int width, int height)
{
    QByteArray b = encoded(flat(64, 64), ".jpg");
    // FF C0 marks a baseline frame. Two bytes of length and one of precision follow, then the
    // height at 5 and the width at 7, height first.
    const qsizetype frame = b.indexOf("\xff\xc0");
    putBig(b, frame + 5, quint64(height), 2);
    putBig(b, frame + 7, quint64(width), 2);
    return b;
}

QByteArray pngClaiming(quint32 width, quint32 height)
{
    QByteArray b = encoded(flat(64, 64), ".png");
    // The signature takes 8 bytes and the header chunk's length and type 8 more, so the width is
    // at 16 and the height at 20.
    putBig(b, 16, width, 4);
    putBig(b, 20, height, 4);
    // The checksum covers the chunk's type and its 13 data bytes, 17 from offset 12. Left stale,
    // it could get the file refused for damage and not for its size.
    putBig(b, 29, crc32Of(b.mid(12, 17)), 4);
    return b;
}

// The canvas of the extended header and the frame of the lossy picture, both.
QByteArray webpClaiming(int width, int height)
{
    QByteArray b = encoded(flat(64, 64), ".webp");
    if (b.mid(12, 4) == "VP8X") {
        // The extended header stores each side minus one in three bytes, so 16383 is written as
        // 16382. The chunk is optional, hence the test above.
        putLittle(b, 24, quint64(width - 1), 3);
        putLittle(b, 27, quint64(height - 1), 3);
    }
    // These three bytes are the start code of a lossy frame. Each side after it has 14 bits, so
    // 16383 is the largest that leaves the two scale bits above it clear.
    const qsizetype start = b.indexOf("\x9d\x01\x2a");
    putLittle(b, start + 3, quint64(width), 2);
    putLittle(b, start + 5, quint64(height), 2);
    return b;
}

QByteArray avifClaiming(quint32 width, quint32 height, const QString& folder)
{
    // The engine loads libvips' HEIF module on the first file no built-in loader knows.
    const QString text = folder + QStringLiteral("/text.txt");
    QFile file(text);
    if (file.open(QIODevice::WriteOnly))
        file.write("text");
    file.close();
    // Called for its side effect alone; it has to come before the AVIF encoding below.
    vesk::loaderForFile(QFile::encodeName(text).toStdString());
    QByteArray b = encoded(flat(64, 64), ".avif");
    // Four bytes of type and four of version and flags come before the width.
    const qsizetype box = b.indexOf("ispe");
    putBig(b, box + 8, width, 4);
    putBig(b, box + 12, height, 4);
    return b;
}

// An uncompressed TIFF whose width and length tags say more than its strip holds.
QByteArray tiffClaiming(quint32 width, quint32 height)
{
    QByteArray b = encoded(flat(64, 64, 1), ".tif");
    const auto u16 = [&](qsizetype at) { return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8; };
    // The offset of the first directory is a 32-bit number at byte 4, put together from two 16-bit
    // halves.
    const qsizetype ifd = qsizetype(u16(4) | u16(6) << 16);
    for (quint32 i = 0, n = u16(ifd); i < n; ++i) {
        // A directory is a two-byte count followed by 12-byte entries, each holding its tag at 0,
        // type at 2 and value at 8.
        const qsizetype entry = ifd + 2 + qsizetype(i) * 12;
        const quint32 tag = u16(entry), type = u16(entry + 2);
        // Tags 256 and 257 are width and length. Type 3 is a 16-bit value, so only two bytes are
        // written; 30000 still fits.
        if (tag == 256 || tag == 257)
            putLittle(b, entry + 8, tag == 256 ? width : height, type == 3 ? 2 : 4);
    }
    return b;
}

// A Photoshop header with an RLE composite of nothing.
QByteArray psdClaiming(quint32 width, quint32 height)
{
    QByteArray b("8BPS", 4);
    // Lengths are given explicitly because these pieces contain zero bytes. Version, reserved
    // bytes and channel count bring the header to 14, where the height goes, with the width after
    // it at 18.
    b.append(QByteArray("\0\1", 2)).append(QByteArray(6, '\0')).append(QByteArray("\0\3", 2));
    b.append(QByteArray(8, '\0'));
    putBig(b, 14, height, 4);
    putBig(b, 18, width, 4);
    // Depth 8 and colour mode 3 end the header; twelve zero bytes are the lengths of three empty
    // sections, and the final 1 selects RLE.
    b.append(QByteArray("\0\x08\0\x03", 4)).append(QByteArray(12, '\0')).append(QByteArray("\0\1", 2));
    return b;
}

struct ClaimCase {
    const char* name;
    // The folder is scratch space for a maker that needs a file of its own, as the AVIF one does.
    std::function<QByteArray(const QString& folder)> bytes;
};

class ClaimedSize : public VeskTest, public ::testing::WithParamInterface<ClaimCase> {
protected:
    QTemporaryDir dir;
};

TEST_P(ClaimedSize, IsRefusedBeforeItDecodes)
{
    const QByteArray bytes = GetParam().bytes(dir.path());
    // Empty bytes come from orEmpty, which only the AVIF case uses; a failed save in the other
    // formats is not turned into a skip.
    if (bytes.isEmpty())
        GTEST_SKIP() << "this libvips cannot write the format";
    const QString file = dir.filePath(QString::fromLatin1(GetParam().name));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();
    auto result = vesk::load(file);
    ASSERT_FALSE(result) << "opened a " << (*result.value)->width() << " x " << (*result.value)->height() << " picture";
    // The wording is checked so that a refusal for some other reason, such as a failed decode,
    // does not pass.
    EXPECT_TRUE(result.error.contains(QStringLiteral("claims"))) << result.error.toStdString();
}

QByteArray orEmpty(const std::function<QByteArray()>& make)
{
    try {
        return make();
    } catch (const vips::VError&) {
        // libvips collects messages in a shared buffer; clearing it keeps this failure out of
        // later errors.
        vips_error_clear();
        return {};
    }
}

// Most cases start from a real 64 x 64 picture. At 20000 x 20000, three 8-bit channels would need
// 1.2 GB once decoded.
INSTANTIATE_TEST_SUITE_P(
    Crafted, ClaimedSize,
    ::testing::Values(ClaimCase{"huge_frame.jpg", [](const QString&) { return jpegClaiming(65500, 65500); }},
                      ClaimCase{"large_frame.jpg", [](const QString&) { return jpegClaiming(20000, 20000); }},
                      ClaimCase{"huge.png", [](const QString&) { return pngClaiming(60000, 60000); }},
                      ClaimCase{"large.png", [](const QString&) { return pngClaiming(20000, 20000); }},
                      ClaimCase{"large.webp", [](const QString&) { return webpClaiming(16383, 16383); }},
                      ClaimCase{"large.avif", [](const QString& d) { return orEmpty([&] { return avifClaiming(16000, 16000, d); }); }},
                      ClaimCase{"large.tif", [](const QString&) { return tiffClaiming(30000, 30000); }},
                      ClaimCase{"large.psd", [](const QString&) { return psdClaiming(30000, 30000); }}),
    [](const auto& info) {
        std::string n = info.param.name;
        // Test names may hold only letters, digits and underscores, so "huge.png" becomes
        // "huge_png".
        std::replace(n.begin(), n.end(), '.', '_');
        return n;
    });

// One colour throughout: as few bytes as each format needs for its size.
struct CompactCase {
    const char* file;
    const char* saveOptions;
    // A plain function pointer, so the lambdas cannot capture. It also delays building the picture
    // until the test runs, not when the cases are registered.
    VImage (*make)();
};

class CompactPicture : public VeskTest, public ::testing::WithParamInterface<CompactCase> {
protected:
    QTemporaryDir dir;
};

TEST_P(CompactPicture, StillOpens)
{
    const VImage picture = GetParam().make();
    const QString file = dir.filePath(QLatin1String(GetParam().file));
    // libvips reads save options in square brackets from the end of the file name, so they are
    // appended to the encoded path.
    picture.write_to_file((QFile::encodeName(file) + GetParam().saveOptions).constData());
    auto result = vesk::load(file);
    ASSERT_TRUE(result) << result.error.toStdString();
    EXPECT_EQ((*result.value)->width(), picture.width());
}

// These guard the other side of the limit: 8000 x 6000 at one bit is 6 MB of identical rows, which
// compress to very little, yet the claimed size is true.
INSTANTIATE_TEST_SUITE_P(
    Flat, CompactPicture,
    ::testing::Values(CompactCase{"flat.jpg", "", [] { return flat(6000, 4000); }},
                      CompactCase{"flat.png", "[bitdepth=1,compression=9]", [] { return flat(8000, 6000, 1); }},
                      CompactCase{"flat.webp", "", [] { return flat(4000, 3000); }},
                      CompactCase{"flat.tif", "[compression=deflate,predictor=none,bitdepth=1]", [] { return flat(6000, 4000, 1); }}),
    [](const auto& info) {
        std::string n = info.param.file;
        std::replace(n.begin(), n.end(), '.', '_');
        return n;
    });

} // namespace
