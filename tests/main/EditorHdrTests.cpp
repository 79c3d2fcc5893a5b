// The editor inside the photo library host, as the harness plays the host: a photo handed over,
// edited and handed back; a photo refused; brackets merged on the HDR screen.
// libvips first: glib's headers use a word that Qt defines.
#include <vips/vips8>

#include "EditorProcess.h"
#include "TestPaths.h"

#include "RVFoundation/RVPropertyList.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Runs the harness as a separate process on an X display, passes it photos and options on the
// command line, and judges it by its log lines, its exit code and the files in its output folder.
// The fixture makes the photos in a temporary home and reads metadata back through exiftool. Each
// test waits for a log line before it clicks, types or takes a screenshot, and for the exit before
// it looks at the output folder. The merge test draws its own scene of known brightness, so its
// limits follow from arithmetic and not from a sample picture.
constexpr char kHarness[] = "sidelume-harness";

class EditorHdr : public testing::Test {
protected:
    void SetUp() override
    {
        if (!hasDisplay())
            GTEST_SKIP() << "no display (the _X11 run has one)";
        // Stays empty when the program is not found: tag() then does nothing, and the tests that
        // depend on metadata skip themselves.
        exiftool = QStandardPaths::findExecutable(QStringLiteral("exiftool"));
    }

    QString path(const QString& name) const { return home.path() + QLatin1Char('/') + name; }

    // A photo with camera EXIF (when exiftool is there to write it).
    QString makePhoto(const QString& name, QSize size, const QStringList& tags = {})
    {
        // The new image's pixels are uninitialised; the gradient fill over the whole rectangle
        // sets every one of them.
        QImage image(size, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, size.width(), size.height());
        gradient.setColorAt(0, QColor(40, 90, 160));
        gradient.setColorAt(1, QColor(230, 180, 70));
        painter.fillRect(image.rect(), gradient);
        painter.end();
        const QString file = path(name);
        // EXPECT and not ASSERT, because the fatal form returns without a value and so compiles
        // only in a void function.
        EXPECT_TRUE(image.save(file, "JPEG", 92));
        tag(file, tags);
        return file;
    }
    // Writes the tags into the file in place. Without exiftool or without tags the photo stays as
    // it was saved and no failure is recorded, so a test that relies on the tags must check
    // `exiftool` first.
    void tag(const QString& file, const QStringList& tags)
    {
        if (exiftool.isEmpty() || tags.isEmpty())
            return;
        // Without -overwrite_original, exiftool would leave a backup copy beside each photo.
        QStringList arguments{QStringLiteral("-q"), QStringLiteral("-overwrite_original")};
        arguments << tags << file;
        EXPECT_EQ(QProcess::execute(exiftool, arguments), 0);
    }
    // Gives the bare value of one tag, or an empty string when the tag is absent or exiftool
    // printed nothing; a comparison with the expected text then fails.
    QString exif(const QString& file, const QString& tagName)
    {
        QProcess p;
        // Three -s options make exiftool print the value alone, with no tag name before it.
        p.start(exiftool, {QStringLiteral("-s"), QStringLiteral("-s"), QStringLiteral("-s"), QLatin1Char('-') + tagName, file});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    void click(EditorProcess& harness, QPoint at)
    {
        // Move and click go in one xdotool call, in that order, so that the click lands on the new
        // position.
        harness.xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                         QStringLiteral("click"), QStringLiteral("1")});
    }

    rvtest::ScopedHome home;
    QString exiftool;
};

TEST_F(EditorHdr, FinishHandsBackASixteenBitTiffOfThePhotoWithItsExifAndTheAdjustmentRecord)
{
    if (exiftool.isEmpty())
        GTEST_SKIP() << "exiftool is not installed";
    const QString photo = makePhoto(QStringLiteral("photo.jpg"), {640, 427},
                                    {QStringLiteral("-Make=Corvane Test"), QStringLiteral("-Model=Harness One")});
    const QString out = path(QStringLiteral("o"));
    EditorProcess harness;
    harness.startProgram(kHarness, {QStringLiteral("--input"), photo, QStringLiteral("--out"), out, QStringLiteral("--finish")},
                         QStringLiteral("xcb"));
    ASSERT_TRUE(harness.waitForLog(QStringLiteral("harness: loaded 640x427"), 60)) << harness.log().toStdString();
    harness.settle(0.8);
    harness.screenshot(QStringLiteral("sidelume-harness-editing.png"));
    // The files below are read only after the process has ended, so none of them is still being
    // written.
    ASSERT_EQ(harness.waitForExit(120), 0) << harness.log().toStdString();
    EXPECT_EQ(harness.logCount(QStringLiteral("extension: presenting")), 1);

    const QString rendered = out + QStringLiteral("/rendered.tiff");
    ASSERT_TRUE(QFileInfo::exists(rendered));
    EXPECT_EQ(exif(rendered, QStringLiteral("BitsPerSample")), QStringLiteral("16 16 16"));
    EXPECT_EQ(exif(rendered, QStringLiteral("ImageWidth")), QStringLiteral("640"));
    EXPECT_EQ(exif(rendered, QStringLiteral("ImageHeight")), QStringLiteral("427"));
    EXPECT_EQ(exif(rendered, QStringLiteral("Make")), QStringLiteral("Corvane Test"));
    EXPECT_EQ(exif(rendered, QStringLiteral("Model")), QStringLiteral("Harness One"));

    const QVariantMap record = RVPropertyList::readDictionary(out + QStringLiteral("/adjustment.plist"));
    EXPECT_EQ(record.value(QStringLiteral("formatVersion")).toString(), QStringLiteral("1.0"));
    EXPECT_EQ(record.value(QStringLiteral("data")).toByteArray(), QByteArray("CorvaneExtentionAdjustData"));
    EXPECT_EQ(record.value(QStringLiteral("data")).toByteArray().size(), 26);
    // Only the ending is compared; what stands before it may vary.
    EXPECT_TRUE(record.value(QStringLiteral("formatIdentifier")).toString().endsWith(QLatin1String(".sidelume")));
}

TEST_F(EditorHdr, EitherOrderOfInputAndViewPresentsOnceAndCancelLeavesNothing)
{
    const QString photo = makePhoto(QStringLiteral("order.jpg"), {400, 300});
    struct Case {
        const char* what;
        QStringList extra;
    };
    for (const Case& c : {Case{"input first", {}}, Case{"view first", {QStringLiteral("--view-first")}}}) {
        // Each case gets its own folder, "out-input-first" and "out-view-first", so what one
        // leaves cannot affect the other's check.
        const QString out = path(QStringLiteral("out-%1").arg(QString::fromLatin1(c.what).replace(' ', '-')));
        EditorProcess harness;
        QStringList arguments{QStringLiteral("--input"), photo, QStringLiteral("--out"), out, QStringLiteral("--cancel")};
        arguments << c.extra;
        harness.startProgram(kHarness, arguments, QStringLiteral("xcb"));
        ASSERT_TRUE(harness.waitForLog(QStringLiteral("harness: loaded"), 60)) << c.what << harness.log().toStdString();
        EXPECT_EQ(harness.waitForExit(60), 0) << c.what;
        EXPECT_EQ(harness.logCount(QStringLiteral("extension: presenting")), 1) << c.what;
        EXPECT_EQ(harness.logCount(QStringLiteral("harness: loaded")), 1) << c.what;
        EXPECT_EQ(harness.logCount(QStringLiteral("harness: cancelled")), 1) << c.what;
        // Looks for the folder itself, so even an empty one counts as something left behind.
        EXPECT_FALSE(QFileInfo::exists(out)) << c.what << ": cancel leaves nothing behind";
    }
}

TEST_F(EditorHdr, ATooSmallPhotoShowsTheSizeAlertAndWritesNothing)
{
    const QString photo = makePhoto(QStringLiteral("tiny.jpg"), {40, 60});
    const QString out = path(QStringLiteral("o"));
    EditorProcess harness;
    harness.startProgram(kHarness, {QStringLiteral("--input"), photo, QStringLiteral("--out"), out, QStringLiteral("--finish")},
                         QStringLiteral("xcb"));
    ASSERT_TRUE(harness.waitForLog(QStringLiteral("extension: photo refused, 40x60"), 60)) << harness.log().toStdString();
    harness.settle(1.0);
    harness.screenshot(QStringLiteral("sidelume-harness-size-alert.png"));
    // The harness was started with --finish, yet it is this key that answers the alert; the exit
    // code is then 1, where a finished edit gives 0.
    harness.xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    EXPECT_EQ(harness.waitForExit(30), 1);
    EXPECT_TRUE(harness.log().contains(QLatin1String("harness: photo refused, nothing handed back")));
    EXPECT_FALSE(harness.log().contains(QLatin1String("harness: loaded")));
    EXPECT_FALSE(QFileInfo::exists(out));
}

// The HDR scene: shadows on the left, mid-tones in the middle, highlights on the right, each a
// checker of squares one stop apart; one photo of it at each exposure.
constexpr int kSceneWidth = 720;
constexpr int kSceneHeight = 360;
// 720 / 24 gives 30 columns, ten to a third, so the borders at x = 240 and x = 480 fall on square
// edges and no square mixes two brightness ranges.
constexpr int kSquare = 24;

// Linear light, not display levels. At (480, 0) the column is 20 and the row 0, an even sum, so
// the value is 3.0 * 2 = 6.0; at (504, 0) the sum is 21 and it is 3.0.
double sceneRadiance(int x, int y)
{
    const double base = x < kSceneWidth / 3 ? 0.00012 : x < 2 * kSceneWidth / 3 ? 0.05 : 3.0;
    return base * (((x / kSquare) + (y / kSquare)) % 2 == 0 ? 2.0 : 1.0);
}

int encodeSrgb(double linear)
{
    // This clamp is what clips a bracket: highlights of 3.0 and 6.0 both become 1.0 and encode to
    // 255. Two stops down they are 0.75 and 1.5, which give 225 and 255, so the squares can be
    // told apart again.
    linear = std::clamp(linear, 0.0, 1.0);
    const double v = linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    return int(std::lround(v * 255));
}

QImage bracket(double ev)
{
    QImage image(kSceneWidth, kSceneHeight, QImage::Format_RGB32);
    for (int y = 0; y < kSceneHeight; ++y)
        for (int x = 0; x < kSceneWidth; ++x) {
            // Exposure scales the linear light before encoding: +2 multiplies it by 4, -2 divides
            // it by 4.
            const int v = encodeSrgb(sceneRadiance(x, y) * std::exp2(ev));
            image.setPixel(x, y, qRgb(v, v, v));
        }
    return image;
}

// Display levels of the two kinds of square in a third of an 8-bit picture.
double detail(const vips::VImage& display, int third)
{
    // Starts one square in from the third's left edge: for third 2, 480 + 24 = 504. The two crops
    // are neighbours in the top row, hence of opposite brightness, and a 4-pixel margin leaves
    // 16x16 pixels clear of the edges that JPEG blurs.
    const int x0 = third * kSceneWidth / 3 + kSquare;
    const double a = display.crop(x0 + 4, 4, kSquare - 8, kSquare - 8).avg();
    const double b = display.crop(x0 + kSquare + 4, 4, kSquare - 8, kSquare - 8).avg();
    return std::abs(a - b);
}

vips::VImage greyOf(const QString& file)
{
    if (VIPS_INIT("EditorHdrTests"))
        ADD_FAILURE() << "libvips did not start";
    // libvips may decode the pixels only when they are asked for, so the file has to stay in place
    // until detail() has measured the picture.
    vips::VImage image = vips::VImage::new_from_file(file.toUtf8().constData());
    // 65535 / 257 = 255, which puts the 16-bit TIFF on the same scale as the 8-bit JPEG it is
    // compared with.
    if (image.format() == VIPS_FORMAT_USHORT)
        image = image / 257.0;
    // The scene is grey, so one band, here the second, stands for all; doubles keep the fractions
    // of a level.
    return image[1].cast(VIPS_FORMAT_DOUBLE);
}

TEST_F(EditorHdr, BracketsAreSortedByExposureMergedOnCreateAndKeepWhatTheMiddleOneClips)
{
    if (exiftool.isEmpty())
        GTEST_SKIP() << "exiftool is not installed";
    struct Shot {
        const char* name;
        double ev;
        const char* tagValue;
    };
    // The order given is neither by exposure nor by file name, so the sorted line expected below
    // (minus, zero, plus) can come neither from keeping the input order nor from sorting by name.
    const Shot shots[] = {{"plus.jpg", 2, "+2"}, {"minus.jpg", -2, "-2"}, {"zero.jpg", 0, "0"}};
    QStringList arguments;
    for (const Shot& s : shots) {
        const QString file = path(QString::fromLatin1(s.name));
        ASSERT_TRUE(bracket(s.ev).save(file, "JPEG", 95));
        tag(file, {QStringLiteral("-ExposureCompensation=%1").arg(QLatin1String(s.tagValue)), QStringLiteral("-Make=Corvane Test")});
        arguments << QStringLiteral("--input") << file;
    }
    const QString out = path(QStringLiteral("o"));
    arguments << QStringLiteral("--out") << out << QStringLiteral("--finish");
    EditorProcess harness;
    harness.startProgram(kHarness, arguments, QStringLiteral("xcb"));
    ASSERT_TRUE(harness.waitForLog(QStringLiteral("HDR merge: sorted"), 60)) << harness.log().toStdString();
    EXPECT_TRUE(harness.log().contains(QLatin1String("HDR merge: sorted minus.jpg -2.0, zero.jpg 0.0, plus.jpg 2.0")))
        << harness.log().toStdString();
    ASSERT_TRUE(harness.waitForLog(QStringLiteral("control create at"), 30));
    harness.settle(1.0);
    harness.screenshot(QStringLiteral("hdr-merge-screen.png"));

    // Create, then Create again at once: the merge is asked for once.
    const QRegularExpressionMatch at =
        QRegularExpression(QStringLiteral("control create at (-?\\d+),(-?\\d+)")).match(harness.log());
    // Without a match the captured texts would be empty, both numbers 0, and the clicks would go
    // to the screen's corner.
    ASSERT_TRUE(at.hasMatch());
    const QPoint create(at.captured(1).toInt(), at.captured(2).toInt());
    click(harness, create);
    click(harness, create);
    harness.xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    ASSERT_TRUE(harness.waitForLog(QStringLiteral("HDR merge: merged into"), 120)) << harness.log().toStdString();
    EXPECT_EQ(harness.logCount(QStringLiteral("HDR merge: mark 108")), 1);
    EXPECT_EQ(harness.logCount(QStringLiteral("HDR merge: merging 3 images")), 1);
    ASSERT_TRUE(harness.waitForLog(QStringLiteral("harness: loaded 720x360"), 60)) << harness.log().toStdString();
    harness.settle(0.5);
    harness.screenshot(QStringLiteral("hdr-merged-in-editor.png"));
    ASSERT_EQ(harness.waitForExit(120), 0) << harness.log().toStdString();

    const QString rendered = out + QStringLiteral("/rendered.tiff");
    ASSERT_TRUE(QFileInfo::exists(rendered));
    EXPECT_EQ(exif(rendered, QStringLiteral("Make")), QStringLiteral("Corvane Test"));
    const vips::VImage merged = greyOf(rendered);
    const vips::VImage middle = greyOf(path(QStringLiteral("zero.jpg")));
    // detail() crops at fixed scene coordinates, so a picture of another width would be measured
    // in the wrong squares.
    ASSERT_EQ(merged.width(), kSceneWidth);
    // Where the middle bracket is white or black, the merged picture still tells the squares apart.
    EXPECT_LT(detail(middle, 2), 1.0);
    // The shadows of 0.00012 and 0.00024 encode to about 0.4 and 0.8 of a level and round to 0 and
    // 1, so one level of difference is expected here, while the highlights both sit at 255.
    EXPECT_LT(detail(middle, 0), 2.0);
    EXPECT_GT(detail(merged, 2), 6.0) << "highlights";
    EXPECT_GT(detail(merged, 0), 3.0) << "shadows";
}

} // namespace
