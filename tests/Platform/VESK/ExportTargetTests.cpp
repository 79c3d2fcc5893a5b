// Around an export's target: the staging folders of interrupted exports go, and nothing else; a
// photo another program replaced after it was opened is never exported with the new file's pixels.
#include "VeskTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utime.h>

using namespace vesktest;
using vips::VImage;

namespace {

class ExportTarget : public VeskTest {
protected:
    QTemporaryDir dir;

    // A folder beside the target with `files` inside, last changed `age` seconds ago.
    QString folder(const QString& name, const QStringList& files, int age = 3600)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(QDir().mkpath(path));
        for (const QString& file : files) {
            QFile f(QDir(path).filePath(file));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("half an export");
        }
        const time_t when = time(nullptr) - age;
        struct utimbuf times {when, when};
        EXPECT_EQ(::utime(QFile::encodeName(path).constData(), &times), 0);
        return path;
    }

    // A JPEG of one colour.
    QString flatJpeg(const QString& name, double red, double green, double blue)
    {
        const QString path = dir.filePath(name);
        (VImage::black(120, 80, VImage::option()->set("bands", 3)) + std::vector<double>{red, green, blue})
            .cast(VIPS_FORMAT_UCHAR)
            .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
            .jpegsave(QFile::encodeName(path).constData());
        return path;
    }
};

TEST_F(ExportTarget, LeftoversOfInterruptedExportsGoAndNothingElse)
{
    const QString killed = folder(".out.jpg-a1B2c3", {"export"});
    const QString killedEmpty = folder(".out.jpg-Zz9Yy8", {});
    const QStringList kept = {
        folder(".out.jpg-a1B2c", {"export"}),                 // not our name
        folder(".out.jpg-a1B2c3d", {"export"}),
        folder(".other.jpg-a1B2c3", {"export"}),              // another target's
        folder(".out.jpg-q1w2e3", {"export", "notes.txt"}),   // holds more than an export
        folder(".out.jpg-r4t5y6", {"export"}, -3600),         // newer than this export
        folder(".out.jpg-u7i8o9", {"export"}),                // held by an export running now
    };
    const int held = ::open(QFile::encodeName(kept.last()).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    auto source = sourceOf(syntheticLinear(60, 40));
    vesk::ExportOptions o;
    o.path = dir.filePath("out.jpg");
    o.format = "jpeg";
    ASSERT_TRUE(vesk::exportImage(*source, {}, o));
    ::close(held);

    EXPECT_FALSE(QFileInfo::exists(killed));
    EXPECT_FALSE(QFileInfo::exists(killedEmpty));
    for (const QString& path : kept)
        EXPECT_TRUE(QFileInfo::exists(path + "/export")) << path.toStdString();
    // The export's own folder went with it.
    QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    left.removeOne("out.jpg");
    EXPECT_EQ(left.size(), kept.size()) << left.join(' ').toStdString();
}

// Red when opened; then another program puts a blue file in its place.
TEST_F(ExportTarget, APhotoReplacedOnDiskIsNotExportedWithTheNewPixels)
{
    const QString photo = flatJpeg("photo.jpg", 220, 30, 30);
    auto loaded = vesk::load(photo);
    ASSERT_TRUE(loaded) << loaded.error.toStdString();
    const QString blue = flatJpeg("blue.jpg", 30, 30, 220);
    ASSERT_EQ(::rename(QFile::encodeName(blue).constData(), QFile::encodeName(photo).constData()), 0);

    vesk::ExportOptions o;
    o.path = dir.filePath("out.png");
    o.format = "png";
    const auto written = vesk::exportImage(**loaded.value, {}, o);
    ASSERT_FALSE(written) << "exported " << (QFileInfo::exists(o.path) ? "a file" : "nothing");
    EXPECT_TRUE(written.error.contains("was changed or replaced on disk")) << written.error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(o.path));

    // A photo held whole (a Photoshop composite, a merged picture) is exported as it was opened.
    auto held = vesk::sourceFromLinear(flatLinear(60, 40, {0.7, 0.02, 0.02}), photo);
    ASSERT_TRUE(held);
    const QString later = flatJpeg("later.jpg", 30, 220, 30);
    ASSERT_EQ(::rename(QFile::encodeName(later).constData(), QFile::encodeName(photo).constData()), 0);
    ASSERT_TRUE(vesk::exportImage(**held.value, {}, o));
    const VImage out = VImage::new_from_file(QFile::encodeName(o.path).constData());
    const std::vector<double> pixel = out.getpoint(30, 20);
    EXPECT_GT(pixel[0], 150);
    EXPECT_LT(pixel[1], 80);
}

} // namespace
