// Loading: the raster formats, orientation, profile and depth kept; bad files end with an error.
#include "VeskTestSupport.h"
// After the engine's headers: glib's and Qt's keywords must not meet.
#include "SharedFixtures.h"
#include "TestPaths.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace {

using namespace vesktest;
using vips::VImage;

class Loading : public VeskTest {
protected:
    QTemporaryDir dir;

    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // An 8-bit sRGB test picture 60x40 with colour and tone variation.
    static VImage picture8()
    {
        VImage xy = VImage::xyz(60, 40);
        VImage r = xy.extract_band(0) * 4.0, g = xy.extract_band(1) * 6.0;
        return VImage::bandjoin(std::vector<VImage>{r, g, (r + g) / 2.0}).cast(VIPS_FORMAT_UCHAR).copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
    }
};

struct FormatCase {
    const char* file;
    int depth;
};

class LoadingFormat : public Loading, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(LoadingFormat, DecodesSizeAndDepth)
{
    const FormatCase& c = GetParam();
    const QString file = path(c.file);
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
    EXPECT_EQ(source.linearPreview(30).width(), 30);
}

INSTANTIATE_TEST_SUITE_P(Formats, LoadingFormat,
                         ::testing::Values(FormatCase{"a.jpg", 8}, FormatCase{"a.png", 8}, FormatCase{"a16.png", 16},
                                           FormatCase{"a.tif", 8}, FormatCase{"a16.tif", 16}, FormatCase{"a.webp", 8}),
                         [](const auto& info) {
                             std::string n = info.param.file;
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
    ASSERT_EQ(QProcess::execute(convert, {png, psd}), 0);
    auto result = vesk::load(psd);
    ASSERT_TRUE(result) << result.error.toStdString();
    EXPECT_EQ((*result.value)->width(), 60);
    auto fromPng = vesk::load(png);
    ASSERT_TRUE(fromPng);
    EXPECT_LT(maxDifference((*result.value)->linear(), (*fromPng.value)->linear()), 0.01);
}

TEST_F(Loading, ExifOrientationIsAppliedAndReported)
{
    const QString exiftool = QStandardPaths::findExecutable("exiftool");
    if (exiftool.isEmpty())
        GTEST_SKIP() << "exiftool is not installed";
    const QString file = path("rotated.jpg");
    picture8().jpegsave(file.toUtf8().constData());
    ASSERT_EQ(QProcess::execute(exiftool, {"-q", "-overwrite_original", "-n", "-Orientation=6", file}), 0);
    auto result = vesk::load(file);
    ASSERT_TRUE(result) << result.error.toStdString();
    const auto& source = **result.value;
    EXPECT_EQ(source.orientation(), 6);
    EXPECT_EQ(source.width(), 40);
    EXPECT_EQ(source.height(), 60);
    EXPECT_EQ(source.linearPreview(2048).width(), 40);
}

TEST_F(Loading, EmbeddedProfileIsKept)
{
    const QString file = path("profiled.jpg");
    picture8().icc_transform("srgb").jpegsave(file.toUtf8().constData());
    auto result = vesk::load(file);
    ASSERT_TRUE(result) << result.error.toStdString();
    EXPECT_FALSE((*result.value)->iccProfile().isEmpty());
}

struct BadFile {
    const char* name;
    std::function<void(const QString&)> make;
};

class LoadingBadFile : public Loading, public ::testing::WithParamInterface<BadFile> {};

TEST_P(LoadingBadFile, EndsTheLoadWithAnError)
{
    const QString file = path(GetParam().name);
    GetParam().make(file);
    if (IsSkipped())
        return;
    auto result = vesk::load(file);
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.error.isEmpty());
}

void writeBytes(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Bad, LoadingBadFile,
    ::testing::Values(
        BadFile{"truncated.jpg",
                [](const QString& f) {
                    VImage big = VImage::gaussnoise(400, 300).cast(VIPS_FORMAT_UCHAR);
                    void* buf = nullptr;
                    size_t size = 0;
                    vips_jpegsave_buffer(big.get_image(), &buf, &size, nullptr);
                    writeBytes(f, QByteArray(static_cast<const char*>(buf), qsizetype(size / 2)));
                    g_free(buf);
                }},
        BadFile{"text.tif", [](const QString& f) { writeBytes(f, "this is not a picture\n"); }},
        BadFile{"empty.jpg", [](const QString& f) { writeBytes(f, {}); }},
        BadFile{"text.nef", [](const QString& f) { writeBytes(f, "not a camera file either\n"); }},
        // A real camera file's headers with its picture data cut away.
        BadFile{"trimmed.nef", [](const QString& f) {
                    RV_REQUIRE_SHARED_FIXTURE("exif/Nikon.nef");
                    ASSERT_TRUE(QFile::copy(rvtest::sharedFixturePath(QStringLiteral("exif/Nikon.nef")), f));
                }},
        BadFile{"broken.psd", [](const QString& f) { writeBytes(f, QByteArray("8BPS\0\1", 6) + QByteArray(10, 'x')); }},
        BadFile{"missing.jpg", [](const QString&) {}}),
    [](const auto& info) {
        std::string n = info.param.name;
        std::replace(n.begin(), n.end(), '.', '_');
        return n;
    });

} // namespace
