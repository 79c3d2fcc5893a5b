// Loading: the raster formats, orientation, profile and depth kept; bad files end with an error.
#include "VeskTestSupport.h"
// After the engine's headers: glib's and Qt's keywords must not meet.
#include "SharedFixtures.h"
#include "SyntheticDng.h"
#include "TestPaths.h"

#include <QColor>
#include <cstring>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace {

using namespace vesktest;
using vips::VImage;

// Base of the loading tests: each gets a fresh temporary folder and can write a small picture with
// known values into it, then load it back through the engine.
class Loading : public VeskTest {
protected:
    QTemporaryDir dir;

    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // An 8-bit sRGB test picture 60x40 with colour and tone variation.
    static VImage picture8()
    {
        // Each pixel of xyz holds its own x and y, so red runs from 0 to 59 * 4 = 236, green from
        // 0 to 39 * 6 = 234, and blue is their mean, at most 235. Nothing clips at 8 bits. The
        // sRGB tag tells later colour conversions what the numbers mean.
        VImage xy = VImage::xyz(60, 40);
        VImage r = xy.extract_band(0) * 4.0, g = xy.extract_band(1) * 6.0;
        return VImage::bandjoin(std::vector<VImage>{r, g, (r + g) / 2.0}).cast(VIPS_FORMAT_UCHAR).copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
    }
};

// One file to write and the bit depth the loaded source must report. The suffix of the name also
// picks the libvips saver.
struct FormatCase {
    const char* file;
    int depth;
};

class LoadingFormat : public Loading, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(LoadingFormat, DecodesSizeAndDepth)
{
    const FormatCase& c = GetParam();
    const QString file = path(c.file);
    // Converting to RGB16 rescales the values to the 16-bit range; the PNG and TIFF savers then
    // write 16-bit files.
    VImage image = c.depth == 16 ? picture8().colourspace(VIPS_INTERPRETATION_RGB16) : picture8();
    image.write_to_file(file.toUtf8().constData());
    auto result = vesk::load(file);
    ASSERT_TRUE(result) << result.error.toStdString();
    const auto& source = **result.value;
    EXPECT_EQ(source.width(), 60);
    EXPECT_EQ(source.height(), 40);
    EXPECT_EQ(source.bitDepth(), c.depth);
    EXPECT_FALSE(source.isRaw());
    // The far corner is bright red-green: its decoded linear value is far from black.
    EXPECT_GT(source.linear().getpoint(59, 39)[0], 0.5);
    // The 60 pixel wide picture is reduced to the side asked for.
    EXPECT_EQ(source.linearPreview(30).width(), 30);
}

INSTANTIATE_TEST_SUITE_P(Formats, LoadingFormat,
                         ::testing::Values(FormatCase{"a.jpg", 8}, FormatCase{"a.png", 8}, FormatCase{"a16.png", 16},
                                           FormatCase{"a.tif", 8}, FormatCase{"a16.tif", 16}, FormatCase{"a.webp", 8}),
                         [](const auto& info) {
                             std::string n = info.param.file;
                             // Test names in gtest may hold only letters, digits and underscores.
                             // The suffix stays in the name, since "a.jpg" and "a.png" would
                             // otherwise both become "a", and names must be unique.
                             std::replace(n.begin(), n.end(), '.', '_');
                             return n;
                         });

TEST_F(Loading, PhotoshopCompositeIsRead)
{
    const QString convert = QStandardPaths::findExecutable("convert");
    if (convert.isEmpty())
        GTEST_SKIP() << "ImageMagick convert is not installed";
    const QString png = path("p.png"), psd = path("p.psd");
    picture8().pngsave(png.toUtf8().constData());
    // execute returns the exit code, or a negative number if the program could not start or
    // crashed, so zero is the only result that goes on.
    ASSERT_EQ(QProcess::execute(convert, {png, psd}), 0);
    auto result = vesk::load(psd);
    ASSERT_TRUE(result) << result.error.toStdString();
    EXPECT_EQ((*result.value)->width(), 60);
    auto fromPng = vesk::load(png);
    ASSERT_TRUE(fromPng);
    // Both files pass through the loader, so what is compared is the reading of the composite
    // against the PNG it was made from.
    EXPECT_LT(maxDifference((*result.value)->linear(), (*fromPng.value)->linear()), 0.01);
}

// A strip a few pixels high (a scanned line, a crafted file) keeps at least one row through the
// loader's reduced-scale decode: libvips ends the whole process on a picture of no rows.
TEST_F(Loading, AStripOfAFewRowsOpensAtEveryPreviewSide)
{
    // Shapes whose short side vanishes when scaled by the long one: 8204 x 5 reduced to a side of
    // 8 would be about 0.005 rows high, which rounds to none. The tall case does the same to the
    // columns.
    struct Case {
        const char* file;
        int width, height;
    } cases[] = {{"wide.jpg", 8204, 5}, {"tall.jpg", 3, 8204}, {"wide.webp", 8000, 5}};
    for (const Case& c : cases) {
        const QString file = path(c.file);
        vips::VImage::black(c.width, c.height, vips::VImage::option()->set("bands", 3)).cast(VIPS_FORMAT_UCHAR)
            .write_to_file(file.toUtf8().constData());
        for (const int side : {8, 64, 256}) {
            vesk::LoadOptions options;
            options.previewSide = side;
            const auto result = vesk::load(file, options);
            ASSERT_TRUE(result) << c.file << " at " << side << ": " << result.error.toStdString();
            // The source reports the file's full width even when only a small preview was asked
            // for.
            EXPECT_EQ((*result.value)->width(), c.width) << c.file;
            EXPECT_GE((*result.value)->linearPreview(side).height(), 1) << c.file;
            // Dropped between sides so that a picture kept from one load does not stand in for the
            // decode at the next side.
            vesk::clearCache();
        }
    }
}

TEST_F(Loading, ExifOrientationIsAppliedAndReported)
{
    const QString exiftool = QStandardPaths::findExecutable("exiftool");
    if (exiftool.isEmpty())
        GTEST_SKIP() << "exiftool is not installed";
    const QString file = path("rotated.jpg");
    picture8().jpegsave(file.toUtf8().constData());
    // With -n the 6 is taken as the raw tag value rather than as a text description, and
    // -overwrite_original keeps exiftool from leaving a backup copy behind.
    ASSERT_EQ(QProcess::execute(exiftool, {"-q", "-overwrite_original", "-n", "-Orientation=6", file}), 0);
    auto result = vesk::load(file);
    ASSERT_TRUE(result) << result.error.toStdString();
    const auto& source = **result.value;
    EXPECT_EQ(source.orientation(), 6);
    // Orientation 6 means a quarter turn for display, so the stored 60 x 40 becomes 40 x 60.
    EXPECT_EQ(source.width(), 40);
    EXPECT_EQ(source.height(), 60);
    // The preview is turned as well, and asking for 2048 does not enlarge it.
    EXPECT_EQ(source.linearPreview(2048).width(), 40);
}

TEST_F(Loading, EmbeddedProfileIsKept)
{
    const QString file = path("profiled.jpg");
    // The transform attaches the output profile to the image, and jpegsave then embeds it in the
    // file.
    picture8().icc_transform("srgb").jpegsave(file.toUtf8().constData());
    auto result = vesk::load(file);
    ASSERT_TRUE(result) << result.error.toStdString();
    EXPECT_FALSE((*result.value)->iccProfile().isEmpty());
}

// A bad file by name and by the function that writes it. The function may also skip the test, or
// write nothing at all, as for the missing file.
struct BadFile {
    const char* name;
    std::function<void(const QString&)> make;
};

class LoadingBadFile : public Loading, public ::testing::WithParamInterface<BadFile> {};

TEST_P(LoadingBadFile, EndsTheLoadWithAnError)
{
    const QString file = path(GetParam().name);
    GetParam().make(file);
    // GTEST_SKIP inside a helper returns only from that helper. Without this check the test would
    // go on to load a file that was never copied.
    if (IsSkipped())
        return;
    // Half-size and full-size raw loading are both tried on every bad file, since each must refuse
    // it and say why.
    for (const bool half : {false, true}) {
        vesk::LoadOptions options;
        options.useFastRaw = half;
        auto result = vesk::load(file, options);
        EXPECT_FALSE(result) << "half size " << half;
        EXPECT_FALSE(result.error.isEmpty());
    }
}

// Returns void because the fatal gtest macros need that. The file is flushed and closed when f
// goes out of scope, before the caller loads it.
void writeBytes(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void copySharedRaw(const char* name, const QString& file)
{
    const QString fixture = rvtest::sharedFixturePath(QStringLiteral("exif/") + QLatin1String(name));
    if (!QFile::exists(fixture))
        GTEST_SKIP() << "needs the shared sample files in " << qPrintable(QFileInfo(fixture).absolutePath());
    // QFile::copy does not overwrite, so the target must not exist yet; the test's fresh folder
    // sees to that.
    ASSERT_TRUE(QFile::copy(fixture, file));
}

// A 600 x 400 mosaic whose picture data stops after `keep` of its 480 000 bytes.
void writeDng(const QString& file, std::size_t keep)
{
    rvtest::SyntheticDng dng;
    // The full data is 600 * 400 * 2 bytes, so a caller that keeps 600 * 400 leaves half of the
    // rows, and one that keeps 0 leaves a header without any picture.
    dng.keepPictureBytes = keep;
    ASSERT_TRUE(dng.write(file.toStdString()));
}

// 2048 x 2048 pixels in 16 384 tiles of 16 x 16 that all share one block of 256 bytes: a
// 130 KB file that claims 4 MB of pixels.
void writeTileBomb(const QString& file)
{
    using namespace rvtest::dngdetail;
    Tiff t;
    // A TIFF header: little-endian byte order, the number 42, then the offset of the first
    // directory, which follows directly at byte 8.
    t.bytes = {'I', 'I', 42, 0};
    t.u32(8);
    // 2048 / 16 = 128 tiles along each side.
    const std::uint32_t tiles = 128 * 128;
    // Header, entry count, 11 entries of 12 bytes, the link to the next directory, then the two
    // tables of 16 384 four-byte values: 146 + 131 072 = 131 218. It has to be known before
    // writing, because every tile offset in the table is this number. Adding or removing an entry
    // changes the 11.
    const std::size_t tableEnd = 8 + 2 + 11 * 12 + 4 + 2 * tiles * 4;
    writeIfd(t, {longs(256, {2048}), longs(257, {2048}), shorts(258, {8}), shorts(259, {1}), shorts(262, {1}),
                 shorts(277, {1}), shorts(284, {1}), longs(322, {16}), longs(323, {16}),
                 longs(324, std::vector<std::uint32_t>(tiles, std::uint32_t(tableEnd))),
                 longs(325, std::vector<std::uint32_t>(tiles, 256))});
    // Checks the sum above against what was really written; if they differed, the offsets would
    // not point at the shared block.
    ASSERT_EQ(t.bytes.size(), tableEnd);
    // Appends the one block, 16 x 16 grey bytes, that all tiles read.
    t.bytes.resize(tableEnd + 256, 128);
    writeBytes(file, QByteArray(reinterpret_cast<const char*>(t.bytes.data()), qsizetype(t.bytes.size())));
}

INSTANTIATE_TEST_SUITE_P(
    Bad, LoadingBadFile,
    ::testing::Values(
        BadFile{"truncated.jpg",
                [](const QString& f) {
                    VImage big = VImage::gaussnoise(400, 300).cast(VIPS_FORMAT_UCHAR);
                    void* buf = nullptr;
                    size_t size = 0;
                    // Saved to memory first, so that only the beginning of a valid JPEG needs to
                    // reach the file.
                    vips_jpegsave_buffer(big.get_image(), &buf, &size, nullptr);
                    writeBytes(f, QByteArray(static_cast<const char*>(buf), qsizetype(size / 2)));
                    // libvips allocated the buffer with glib, so g_free releases it. QByteArray
                    // has made its own copy by then.
                    g_free(buf);
                }},
        // Large enough for the small copy to decode at a reduced DCT scale.
        BadFile{"truncatedlarge.jpg",
                [](const QString& f) {
                    VImage xy = VImage::xyz(4400, 2000);
                    // Smooth ramps: x reaches about 220 and y about 200. Their sum can pass 255,
                    // where the cast clips it.
                    VImage x = xy.extract_band(0) * 0.05, y = xy.extract_band(1) * 0.1;
                    VImage big = VImage::bandjoin(std::vector<VImage>{x, y, x + y}).cast(VIPS_FORMAT_UCHAR);
                    void* buf = nullptr;
                    size_t size = 0;
                    vips_jpegsave_buffer(big.get_image(), &buf, &size, nullptr);
                    // Three fifths of the data remain, so the header and the upper rows are intact
                    // and the damage shows only once decoding is well under way.
                    writeBytes(f, QByteArray(static_cast<const char*>(buf), qsizetype(size * 3 / 5)));
                    g_free(buf);
                }},
        BadFile{"text.tif", [](const QString& f) { writeBytes(f, "this is not a picture\n"); }},
        BadFile{"empty.jpg", [](const QString& f) { writeBytes(f, {}); }},
        BadFile{"text.nef", [](const QString& f) { writeBytes(f, "not a camera file either\n"); }},
        // Camera files of each kind with their picture data cut away or cut short.
        BadFile{"trimmed.nef", [](const QString& f) { copySharedRaw("Nikon.nef", f); }},
        BadFile{"trimmed.dng", [](const QString& f) { copySharedRaw("DNG.dng", f); }},
        BadFile{"trimmed.cr2", [](const QString& f) { copySharedRaw("CanonRaw.cr2", f); }},
        BadFile{"trimmed.raf", [](const QString& f) { copySharedRaw("FujiFilm.raf", f); }},
        BadFile{"cut.dng", [](const QString& f) { writeDng(f, 600 * 400); }},
        BadFile{"empty.dng", [](const QString& f) { writeDng(f, 0); }},
        BadFile{"tilebomb.tif", writeTileBomb},
        BadFile{"broken.psd", [](const QString& f) { writeBytes(f, QByteArray("8BPS\0\1", 6) + QByteArray(10, 'x')); }},
        BadFile{"missing.jpg", [](const QString&) {}}),
    [](const auto& info) {
        std::string n = info.param.name;
        std::replace(n.begin(), n.end(), '.', '_');
        return n;
    });

// A camera file is as large as its picture developed at full size, fast or not: the fast load's
// half-size develop makes the first picture, and the full-size one every render that needs detail.
TEST_F(Loading, CameraMosaicIsAsLargeAsItsFullSizeDevelopFastOrNot)
{
    const QString file = path("mosaic.dng");
    ASSERT_TRUE(rvtest::SyntheticDng{}.write(file.toStdString()));
    // The ordinary load is the reference for the pixels of both fast loads below.
    auto full = vesk::load(file);
    ASSERT_TRUE(full) << full.error.toStdString();
    // An empty path decodes in this process; the other is the worker program named by the build.
    for (const QString& worker : {QString(), QStringLiteral(DECODE_WORKER_PATH)}) {
        vesk::setDecodeWorker(worker);
        vesk::LoadOptions options;
        options.useFastRaw = true;
        auto fast = vesk::load(file, options);
        // The worker is a setting of the whole process. It is cleared before the assertion, so a
        // failed load does not leave it set for the tests that follow.
        vesk::setDecodeWorker({});
        ASSERT_TRUE(fast) << fast.error.toStdString();
        const auto& source = **fast.value;
        EXPECT_TRUE(source.isRaw());
        EXPECT_EQ(source.width(), 600);
        EXPECT_EQ(source.height(), 400);
        // A first picture from the half-size develop, then the full-size develop's pixels.
        vesk::RenderRequest first;
        // Half of 600 x 400, so the half-size develop has just enough pixels for this picture.
        first.fitSize = QSize(300, 200);
        first.lowResolution = true;
        auto shown = vesk::render(source, vesk::Stack{}, first);
        ASSERT_TRUE(shown) << shown.error.toStdString();
        EXPECT_EQ(shown.value->width(), 300);
        // Asking the fast source for its linear pixels must give the full-size develop, not an
        // enlarged half-size one.
        EXPECT_LT(maxDifference(source.linear(), (*full.value)->linear()), 1e-4) << worker.toStdString();
        vesk::OutputOptions whole;
        auto output = vesk::renderOutput(source, vesk::Stack{}, whole);
        ASSERT_TRUE(output) << output.error.toStdString();
        EXPECT_EQ(output.value->width(), 600);
        EXPECT_EQ(output.value->height(), 400);
    }
}

// Every layout LibRaw decodes opens, in process and in the worker, with the pixels of the same
// mosaic in one strip; a layout whose last block is cut short is refused.
struct DngLayout {
    const char* name;
    // Zero puts the whole mosaic into one strip.
    int rowsPerStrip;
    // Zero stores strips instead of tiles.
    int tileSide;
    bool withPreview;     // the raw data in a SubIFD, behind a JPEG preview
    qint64 cut;           // bytes cut from the file's end (the last of its picture data)
    // When false, the load must fail and its error must also say that the file is cut short.
    bool loads;
};

class LoadingDngLayout : public Loading, public ::testing::WithParamInterface<DngLayout> {};

TEST_P(LoadingDngLayout, OpensWhatLibRawDecodesAndRefusesWhatIsCutShort)
{
    const DngLayout& layout = GetParam();
    rvtest::SyntheticDng dng;
    dng.rowsPerStrip = layout.rowsPerStrip;
    dng.tileWidth = dng.tileHeight = layout.tileSide;
    if (layout.withPreview) {
        // A plain grey preview, easily told from the mosaic should it be returned as the picture.
        VImage grey = (VImage::black(60, 40, VImage::option()->set("bands", 3)) + 128).cast(VIPS_FORMAT_UCHAR);
        void* buf = nullptr;
        size_t size = 0;
        vips_jpegsave_buffer(grey.get_image(), &buf, &size, nullptr);
        dng.previewJpeg.assign(static_cast<unsigned char*>(buf), static_cast<unsigned char*>(buf) + size);
        g_free(buf);
        dng.previewWidth = 60;
        dng.previewHeight = 40;
    }
    const QString file = path((std::string(layout.name) + ".dng").c_str());
    const QString plain = path("plain.dng");
    ASSERT_TRUE(dng.write(file.toStdString()));
    // Cutting 0 bytes leaves the file as it is. With 16 rows to a strip, a strip is 600 * 16 * 2 =
    // 19 200 bytes, so cutting 1000 damages only the last one, while 240 000 removes half of the
    // picture.
    ASSERT_TRUE(QFile::resize(file, QFileInfo(file).size() - layout.cut));
    ASSERT_TRUE(rvtest::SyntheticDng{}.write(plain.toStdString()));
    for (const QString& worker : {QString(), QStringLiteral(DECODE_WORKER_PATH)}) {
        vesk::setDecodeWorker(worker);
        vesk::LoadOptions options;
        auto result = vesk::load(file, options);
        // The reference is loaded under the same worker setting, so only the layout differs
        // between the two.
        auto reference = vesk::load(plain, options);
        vesk::setDecodeWorker({});
        const std::string where = worker.isEmpty() ? "in process" : "in the worker";
        ASSERT_EQ(bool(result), layout.loads) << where << ": " << result.error.toStdString();
        if (!layout.loads) {
            // Any other error would mean the file was refused for a reason the test did not set
            // up.
            EXPECT_TRUE(result.error.contains(QLatin1String("cut short"))) << result.error.toStdString();
            continue;
        }
        ASSERT_TRUE(reference) << reference.error.toStdString();
        const VImage a = (*result.value)->linear(), b = (*reference.value)->linear();
        // Sizes are compared first because libvips pads the smaller image with zeros when
        // subtracting, which would report a wrong size as a difference in pixels.
        ASSERT_EQ(a.width(), b.width());
        ASSERT_EQ(a.height(), b.height());
        EXPECT_LT((a - b).abs().max(), 1e-4) << where;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, LoadingDngLayout,
    ::testing::Values(DngLayout{"oneStrip", 0, 0, false, 0, true},
                      DngLayout{"stripsOf16Rows", 16, 0, false, 0, true},
                      DngLayout{"stripsOfOneRow", 1, 0, false, 0, true},
                      DngLayout{"tilesOf256", 0, 256, false, 0, true},
                      DngLayout{"tilesOf16", 0, 16, false, 0, true},
                      DngLayout{"stripsInASubIfd", 16, 0, true, 0, true},
                      DngLayout{"tilesInASubIfd", 0, 256, true, 0, true},
                      // The picture data is 480 000 bytes in strips.
                      DngLayout{"stripsCutInTheLastStrip", 16, 0, false, 1000, false},
                      DngLayout{"stripsHalfMissing", 16, 0, false, 240000, false},
                      DngLayout{"oneStripCut", 0, 0, false, 1000, false},
                      DngLayout{"tilesCutInTheLastTile", 0, 256, false, 100, false},
                      DngLayout{"tilesInASubIfdCut", 0, 256, true, 100, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Loading, ACancelledLoadEndsAsCancelled)
{
    const QString jpeg = path("a.jpg"), dng = path("a.dng");
    picture8().jpegsave(jpeg.toUtf8().constData());
    ASSERT_TRUE(rvtest::SyntheticDng{}.write(dng.toStdString()));
    for (const QString& file : {jpeg, dng}) {
        vesk::LoadOptions options;
        // The flag is already set when the load starts, so the outcome does not depend on timing.
        // The JPEG and the camera file are both tried because they are decoded in different ways.
        options.cancel = std::make_shared<std::atomic<bool>>(true);
        auto result = vesk::load(file, options);
        EXPECT_FALSE(result) << file.toStdString();
        // The exact text matters: it tells a load that was stopped from one that failed on a bad
        // file.
        EXPECT_EQ(result.error, "cancelled");
    }
}

// Camera files decode in the worker when one is set: a worker that crashes ends that load only.
TEST_F(Loading, CameraFilesDecodeInTheWorkerAndItsCrashEndsOnlyTheLoad)
{
    const QString dng = path("a.dng"), cut = path("cut.dng"), crashing = path("crashing-worker");
    ASSERT_TRUE(rvtest::SyntheticDng{}.write(dng.toStdString()));
    rvtest::SyntheticDng shortened;
    shortened.keepPictureBytes = 1000;
    ASSERT_TRUE(shortened.write(cut.toStdString()));
    // The shell sends itself a segmentation fault, so the process ends by a signal, as a crashing
    // decoder would, rather than with an ordinary exit code.
    writeBytes(crashing, "#!/bin/sh\nkill -SEGV $$\n");
    // The script has to be executable to be started, and readable because the shell opens it by
    // name.
    QFile::setPermissions(crashing, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    struct Case {
        QString worker;
        QString file;
        bool loads;
    };
    for (const Case& c : {Case{DECODE_WORKER_PATH, dng, true}, Case{DECODE_WORKER_PATH, cut, false}, Case{crashing, dng, false}}) {
        vesk::setDecodeWorker(c.worker);
        vesk::LoadOptions options;
        options.useFastRaw = true;
        auto result = vesk::load(c.file, options);
        vesk::setDecodeWorker({});
        ASSERT_EQ(bool(result), c.loads) << c.worker.toStdString() << " " << c.file.toStdString() << ": " << result.error.toStdString();
        if (c.loads) {
            EXPECT_EQ((*result.value)->width(), 600);
            // A mean above 0.05 shows that the worker handed back real pixels and not an empty or
            // black picture.
            EXPECT_GT((*result.value)->linear().avg(), 0.05);
        } else {
            EXPECT_FALSE(result.error.isEmpty());
        }
    }
}

// A damaged camera file whose thumbnail LibRaw would not unpack as a JPEG (here IFD0 no longer
// marked as the preview, with a compression count far past its one value) opens without that
// thumbnail being read: LibRaw writes past its buffer unpacking it (found by fuzz/raw).
TEST_F(Loading, AThumbnailThatIsNotAJpegIsNeverUnpacked)
{
    VImage tiny = (VImage::black(12, 9, VImage::option()->set("bands", 3)) + 40).cast(VIPS_FORMAT_UCHAR);
    void* buf = nullptr;
    size_t size = 0;
    vips_jpegsave_buffer(tiny.get_image(), &buf, &size, nullptr);
    rvtest::SyntheticDng dng;
    dng.width = 32;
    dng.height = 24;
    dng.previewJpeg.assign(static_cast<unsigned char*>(buf), static_cast<unsigned char*>(buf) + size);
    g_free(buf);
    dng.previewWidth = 12;
    dng.previewHeight = 9;
    const QString file = path("damaged-preview.dng");
    ASSERT_TRUE(dng.write(file.toStdString()));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    const QByteArray newSubfileType("\xfe\x00\x04\x00\x01\x00\x00\x00\x01\x00\x00\x00", 12);
    const QByteArray compression("\x03\x01\x03\x00\x01\x00\x00\x00\x07\x00", 10);
    // The entries are found by their bytes, so this relies on how SyntheticDng writes them.
    // indexOf gives -1 when nothing is found, hence the two checks before the offsets are used.
    const qsizetype subfile = bytes.indexOf(newSubfileType), coding = bytes.indexOf(compression);
    ASSERT_GE(subfile, 0);
    ASSERT_GE(coding, 0);
    // Changing one byte turns the entry into a different tag. The file keeps its length, so all
    // offsets in it stay valid.
    bytes[subfile] = char(48);
    const quint32 count = 262145;
    // In a TIFF entry the count follows the two-byte tag and the two-byte type, hence the 4. The
    // bytes are copied in the machine's order, which must be little-endian to agree with the file.
    std::memcpy(bytes.data() + coding + 4, &count, 4);
    // readAll left the position at the end, so it goes back to the start and overwrites the file
    // in place.
    ASSERT_TRUE(f.seek(0) && f.write(bytes) == bytes.size());
    f.close();

    for (const QString& worker : {QString(), QStringLiteral(DECODE_WORKER_PATH)}) {
        vesk::setDecodeWorker(worker);
        vesk::LoadOptions options;
        options.useFastRaw = true;
        // Smaller than the 12 x 9 preview, so that the preview would be large enough to be used if
        // it could be read.
        options.previewSide = 8;
        const auto loaded = vesk::load(file, options);
        // Opening and failing with a message are both accepted. What counts is that the process is
        // still running afterwards.
        EXPECT_TRUE(loaded || !loaded.error.isEmpty()) << worker.toStdString();
    }
    vesk::setDecodeWorker({});
}

// A camera file's own JPEG preview answers the first picture when it is at least the size asked;
// the picture itself decodes on the first render that needs it, the same as without a preview.
TEST_F(Loading, CameraPreviewAnswersTheFirstPictureWhenLargeEnough)
{
    // A strong red that the mosaic does not have, so the colour of one pixel tells whether a
    // render came from the preview or from the picture.
    auto red = [](int width, int height) {
        VImage x = (VImage::black(width, height, VImage::option()->set("bands", 3)) + std::vector<double>{230, 20, 20})
                       .cast(VIPS_FORMAT_UCHAR);
        void* buf = nullptr;
        size_t size = 0;
        vips_jpegsave_buffer(x.get_image(), &buf, &size, nullptr);
        std::vector<unsigned char> bytes(static_cast<unsigned char*>(buf), static_cast<unsigned char*>(buf) + size);
        g_free(buf);
        return bytes;
    };
    // By default nothing is cut from the picture data; a smaller keep leaves a whole preview in
    // front of a damaged picture.
    auto writeWithPreview = [&](const QString& file, int width, int height, std::size_t keep = SIZE_MAX) {
        rvtest::SyntheticDng dng;
        dng.previewJpeg = red(width, height);
        dng.previewWidth = width;
        dng.previewHeight = height;
        dng.keepPictureBytes = keep;
        ASSERT_TRUE(dng.write(file.toStdString()));
    };
    const QString plain = path("plain.dng"), large = path("large.dng"), small = path("small.dng"), square = path("square.dng"),
                  cut = path("cut.dng"), undecodable = path("undecodable.dng");
    ASSERT_TRUE(rvtest::SyntheticDng{}.write(plain.toStdString()));
    writeWithPreview(large, 600, 400);
    {
        // A lossless JPEG frame of the picture's size, which no photo decoder reads.
        rvtest::SyntheticDng dng;
        dng.previewJpeg = {0xff, 0xd8, 0xff, 0xc3, 0x00, 0x0b, 0x08, 0x01, 0x90, 0x02, 0x58, 0x01, 0x01, 0x11, 0x00, 0xff, 0xd9};
        dng.previewWidth = 600;
        dng.previewHeight = 400;
        ASSERT_TRUE(dng.write(undecodable.toStdString()));
    }
    // 240 is less than the preview side of 256 asked for below, so this preview is too small to
    // answer.
    writeWithPreview(small, 240, 160);
    // Large enough, but square while the picture is 3:2, so it cannot stand for the picture and
    // must be passed over.
    writeWithPreview(square, 400, 400);
    // The preview is complete but the mosaic is not. The load must fail rather than show a picture
    // that can never be decoded.
    writeWithPreview(cut, 600, 400, 1000);

    auto centre = [](const vesk::Source& source, bool lowResolution) {
        vesk::RenderRequest r;
        // The size fits the source exactly, so the render is at 1:1. A failed render gives an
        // invalid colour and a recorded failure.
        r.fitSize = QSize(source.width(), source.height());
        r.lowResolution = lowResolution;
        auto picture = vesk::render(source, vesk::Stack{}, r);
        EXPECT_TRUE(picture) << picture.error.toStdString();
        return picture ? vesk::toQImage(*picture.value).pixelColor(picture.value->width() / 2, picture.value->height() / 2) : QColor();
    };
    vesk::LoadOptions options;
    options.useFastRaw = true;
    options.previewSide = 256;
    auto reference = vesk::load(plain, options);
    ASSERT_TRUE(reference) << reference.error.toStdString();
    // The colour of the mosaic itself, taken from a file without a preview, that all later renders
    // are held to.
    const QColor decoded = centre(**reference.value, false);

    struct Case {
        QString file;
        bool loads;
        bool firstFromPreview;
    };
    for (const QString& worker : {QString(), QStringLiteral(DECODE_WORKER_PATH)}) {
        vesk::setDecodeWorker(worker);
        for (const Case& c : {Case{large, true, true}, Case{small, true, false}, Case{square, true, false}, Case{cut, false, false},
                              Case{undecodable, true, false}}) {
            const std::string what = c.file.toStdString() + (worker.isEmpty() ? " in process" : " in the worker");
            auto result = vesk::load(c.file, options);
            ASSERT_EQ(bool(result), c.loads) << what << ": " << result.error.toStdString();
            if (!c.loads)
                continue;
            const vesk::Source& source = **result.value;
            EXPECT_EQ(source.width(), 600) << what;
            EXPECT_EQ(source.height(), 400) << what;
            // This has to be the first render of the source, since only the first picture may come
            // from the camera's preview.
            const QColor first = centre(source, true);
            // Compares the two truths, so it fails both when the preview is missing where expected
            // and when it appears where it should not. The limits leave room around 230 and 20 for
            // JPEG rounding.
            EXPECT_EQ(first.red() > 180 && first.green() < 60, c.firstFromPreview) << what << ": " << first.name().toStdString();
            // At 1:1 the small copy is too small: the picture's own pixels, decoded now if not yet.
            // Later low-resolution renders are the picture's too, not the camera's preview.
            for (const bool lowResolution : {false, true}) {
                const QColor later = centre(source, lowResolution);
                EXPECT_NEAR(later.red(), decoded.red(), 3) << what << " low resolution " << lowResolution;
                EXPECT_NEAR(later.green(), decoded.green(), 3) << what << " low resolution " << lowResolution;
                EXPECT_NEAR(later.blue(), decoded.blue(), 3) << what << " low resolution " << lowResolution;
            }
        }
        // A file gone after its first picture: the render that needs the picture fails, not black.
        const QString gone = path("gone.dng");
        ASSERT_TRUE(QFile::copy(large, gone));
        auto result = vesk::load(gone, options);
        ASSERT_TRUE(result) << result.error.toStdString();
        vesk::RenderRequest r;
        r.fitSize = QSize(300, 200);
        r.lowResolution = true;
        // Answered by the preview while the file still exists; this uses up the one picture the
        // preview may give.
        EXPECT_TRUE(vesk::render(**result.value, vesk::Stack{}, r));
        ASSERT_TRUE(QFile::remove(gone));
        // The same request as before, but now it needs the mosaic, whose file is gone.
        auto picture = vesk::render(**result.value, vesk::Stack{}, r);
        EXPECT_FALSE(picture);
        EXPECT_TRUE(picture.error.contains("Cannot decode")) << picture.error.toStdString();
    }
    // Cleared only after the loop, because the renders above decode too and are meant to do so
    // with the worker under test.
    vesk::setDecodeWorker({});
}

// libvips reads "name[options]" as a file name with load options; the engine never does.
TEST_F(Loading, BracketsInAFileNameArePartOfTheName)
{
    const QString plain = path("a.jpg"), bracketed = path("a.jpg[shrink=8]"), orphan = path("b.png[page=1]");
    picture8().jpegsave(plain.toUtf8().constData());
    // Width 64 against 60 shows which file was opened. The format savers take the name as it
    // stands, whereas write_to_file would read the brackets as options.
    VImage::black(64, 48).cast(VIPS_FORMAT_UCHAR).jpegsave(bracketed.toUtf8().constData());
    // No plain "b.png" exists, so reading the brackets as options would leave nothing to open.
    picture8().pngsave(orphan.toUtf8().constData());
    struct Case {
        QString file;
        int width;
    };
    for (const Case& c : {Case{bracketed, 64}, Case{plain, 60}, Case{orphan, 60}}) {
        auto result = vesk::load(c.file);
        ASSERT_TRUE(result) << c.file.toStdString() << ": " << result.error.toStdString();
        EXPECT_EQ((*result.value)->width(), c.width) << c.file.toStdString();
    }
}

} // namespace
