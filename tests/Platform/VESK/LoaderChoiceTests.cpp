// Only the formats the editor opens reach a decoder: files that libvips' chosen loaders refuse
// never go on to ImageMagick's coders or libvips' other loaders.
#include "VeskTestSupport.h"

#include <QFile>
#include <QImage>

namespace {

using vips::VImage;

class LoaderChoice : public vesktest::VeskTest {
protected:
    QTemporaryDir dir;
};

TEST_F(LoaderChoice, OtherFormatsAreRefused)
{
    const VImage grey = (VImage::black(16, 12) + 90).cast(VIPS_FORMAT_UCHAR);
    struct Case {
        const char* name;
        std::function<bool(const QString&)> write;
    };
    const Case cases[] = {
        // Only ImageMagick reads it.
        {"picture.bmp", [](const QString& p) { QImage i(16, 12, QImage::Format_RGB32); i.fill(Qt::gray); return i.save(p, "BMP"); }},
        {"picture.ppm", [&](const QString& p) { grey.ppmsave(QFile::encodeName(p).constData()); return true; }},
        {"picture.gif", [&](const QString& p) { grey.gifsave(QFile::encodeName(p).constData()); return true; }},
        {"picture.v", [&](const QString& p) { grey.vipssave(QFile::encodeName(p).constData()); return true; }},
        {"picture.svg", [](const QString& p) {
             QFile f(p);
             return f.open(QIODevice::WriteOnly)
                    && f.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"12\"><rect width=\"16\" height=\"12\"/></svg>") > 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(c.write(path));
        auto loaded = vesk::load(path);
        EXPECT_FALSE(loaded) << "decoded by a loader of a format the editor does not open";
        EXPECT_TRUE(loaded.error.contains(QStringLiteral("is not an image this application can open"))) << loaded.error.toStdString();
    }
    // Not even libvips' own lookup by file name reaches ImageMagick in this process.
    EXPECT_EQ(vips_foreign_find_load(QFile::encodeName(dir.filePath("picture.bmp")).constData()), nullptr);
    vips_error_clear();
}

} // namespace
