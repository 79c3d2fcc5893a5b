// The HDR merge: exposure tags, alignment across exposures, the merge keeping what the middle
// bracket clips, and the file pipeline's refusals.
#include "VeskTestSupport.h"

#include "vesk/Hdr.h"

#include <exiv2/exiv2.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cmath>

using vips::VImage;
using namespace vesktest;

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 96;
constexpr int kSquare = 8;

// Radiance of a scene wider than one exposure: deep shadows on the left third, mid-tones in the
// middle, highlights on the right; each third a checker of squares one stop apart (the detail).
VImage sceneRadiance()
{
    VImage xy = VImage::xyz(kWidth, kHeight);
    VImage x = xy[0];
    VImage y = xy[1];
    // Float planes: ifthenelse of two constants would take the condition's 8-bit format.
    const VImage zero = (x * 0.0).cast(VIPS_FORMAT_FLOAT);
    VImage checker = (((x / kSquare).floor() + (y / kSquare).floor()).remainder_const({2}) == 0).ifthenelse(zero + 2.0, zero + 1.0);
    VImage base = (x < kWidth / 3).ifthenelse(zero + 0.00012, (x < 2 * kWidth / 3).ifthenelse(zero + 0.05, zero + 3.0));
    VImage r = base * checker;
    return r.bandjoin(r).bandjoin(r).cast(VIPS_FORMAT_FLOAT);
}

// What an 8-bit camera picture at `ev` keeps of the scene: clipped, quantized in sRGB, back to linear.
VImage exposure(const VImage& radiance, double ev)
{
    VImage linear = radiance * std::exp2(ev);
    linear = (linear > 1.0).ifthenelse(1.0, linear).copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_scRGB));
    VImage srgb = linear.colourspace(VIPS_INTERPRETATION_sRGB).cast(VIPS_FORMAT_UCHAR);
    return srgb.colourspace(VIPS_INTERPRETATION_scRGB).cast(VIPS_FORMAT_FLOAT);
}

// Display levels (0..255) of the two kinds of square in a third of the picture.
std::pair<double, double> squareLevels(const VImage& linear, int third)
{
    VImage display = linear.copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_scRGB))
                         .colourspace(VIPS_INTERPRETATION_sRGB)
                         .cast(VIPS_FORMAT_FLOAT)[1];
    const int x0 = third * kWidth / 3 + kSquare;   // away from the thirds' borders
    // Squares (x0, 0) and (x0 + kSquare, 0) are of the two kinds; sample their centres.
    const double a = display.crop(x0 + 2, 2, kSquare - 4, kSquare - 4).avg();
    const double b = display.crop(x0 + kSquare + 2, 2, kSquare - 4, kSquare - 4).avg();
    return {a, b};
}

double detail(const VImage& linear, int third)
{
    const auto [a, b] = squareLevels(linear, third);
    return std::abs(a - b);
}

class HdrTest : public VeskTest {};

TEST_F(HdrTest, MergeKeepsDetailWhereTheMiddleBracketClipsOrCrushes)
{
    const VImage radiance = sceneRadiance();
    const std::vector<vesk::hdr::Bracket> brackets{{exposure(radiance, -2), -2}, {exposure(radiance, 0), 0},
                                                   {exposure(radiance, 2), 2}};
    vesk::hdr::MergeOptions options;
    options.referenceIndex = 1;
    const VImage merged = vesk::hdr::toneMap(vesk::hdr::mergeExposures(brackets, options));
    ASSERT_EQ(merged.width(), kWidth);
    ASSERT_EQ(merged.bands(), 3);
    // The middle bracket has no detail left in the highlights (all white) or the deep shadows.
    EXPECT_LT(detail(brackets[1].linear, 2), 0.5);
    EXPECT_LT(detail(brackets[1].linear, 0), 1.5);
    EXPECT_GT(detail(merged, 2), 6.0) << "highlights";
    EXPECT_GT(detail(merged, 0), 3.0) << "shadows";
    EXPECT_GT(detail(merged, 1), 6.0) << "mid-tones";
    // Tone mapping keeps the order of brightness across the scene and stays in range.
    EXPECT_LT(squareLevels(merged, 0).first, squareLevels(merged, 1).first);
    EXPECT_LT(squareLevels(merged, 1).first, squareLevels(merged, 2).first);
    EXPECT_GE(merged.min(), 0.0);
    EXPECT_LE(merged.max(), 1.0);
}

TEST_F(HdrTest, MergeOfOneBracketIsItsOwnPictureToneMapped)
{
    const VImage picture = exposure(sceneRadiance(), 0);
    const VImage merged = vesk::hdr::mergeExposures({{picture, 0}}, {});
    EXPECT_LT(maxDifference(merged, picture), 1e-3);
}

TEST_F(HdrTest, GhostReductionTakesTheReferenceWhereABracketDisagrees)
{
    const VImage radiance = sceneRadiance();
    // Something moved in the bright bracket: one mid-tone square is dark there only.
    VImage moved = exposure(radiance, 2).copy_memory();
    moved.draw_rect({0.0, 0.0, 0.0}, kWidth / 2, 40, 16, 16, VImage::option()->set("fill", true));
    const std::vector<vesk::hdr::Bracket> brackets{{exposure(radiance, -2), -2}, {exposure(radiance, 0), 0}, {moved, 2}};
    vesk::hdr::MergeOptions plain;
    plain.referenceIndex = 1;
    vesk::hdr::MergeOptions ghosts = plain;
    ghosts.ghostReduction = true;
    ghosts.ghostAmount = 3;
    const VImage reference = vesk::hdr::mergeExposures({brackets[1]}, {});
    const auto at = [](const VImage& image) { return image.crop(kWidth / 2 + 4, 44, 8, 8)[1].avg(); };
    const double withGhost = at(vesk::hdr::mergeExposures(brackets, plain));
    const double reduced = at(vesk::hdr::mergeExposures(brackets, ghosts));
    EXPECT_LT(withGhost, at(reference) * 0.8);
    EXPECT_NEAR(reduced, at(reference), at(reference) * 0.1);
}

TEST_F(HdrTest, AlignmentFindsTheShiftBetweenExposures)
{
    // Smooth random blobs: features in every direction, nothing periodic.
    const VImage noise = VImage::gaussnoise(320, 200, VImage::option()->set("sigma", 1.0)->set("seed", 7)).gaussblur(4.0);
    const VImage blobs = ((noise - noise.min()) / (noise.max() - noise.min()) * 0.8 + 0.1).cast(VIPS_FORMAT_FLOAT);
    const VImage reference = exposure(blobs.bandjoin(blobs).bandjoin(blobs), 0);
    struct Case {
        int dx, dy;
    };
    for (const Case c : {Case{0, 0}, Case{5, -3}, Case{-12, 7}}) {
        // The other bracket is two stops darker and shifted.
        const VImage shifted = (reference * 0.25).embed(-c.dx, -c.dy, reference.width(), reference.height(),
                                                        VImage::option()->set("extend", VIPS_EXTEND_COPY));
        const QPoint found = vesk::hdr::alignmentOffset(reference, shifted, 32);
        EXPECT_NEAR(found.x(), c.dx, 1) << c.dx << "," << c.dy;
        EXPECT_NEAR(found.y(), c.dy, 1) << c.dx << "," << c.dy;
    }
}

TEST_F(HdrTest, MergeToFileRefusesWhatItCannotMerge)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.png"));
    const QString small = dir.filePath(QStringLiteral("small.png"));
    ASSERT_NO_THROW(flatLinear(64, 48, {0.2, 0.2, 0.2}).colourspace(VIPS_INTERPRETATION_sRGB).cast(VIPS_FORMAT_UCHAR)
                        .write_to_file(a.toUtf8().constData()));
    ASSERT_NO_THROW(flatLinear(32, 48, {0.2, 0.2, 0.2}).colourspace(VIPS_INTERPRETATION_sRGB).cast(VIPS_FORMAT_UCHAR)
                        .write_to_file(small.toUtf8().constData()));
    vesk::hdr::MergeFileOptions options;
    options.outputPath = dir.filePath(QStringLiteral("out.tiff"));
    struct Case {
        const char* what;
        QStringList paths;
        std::vector<double> evs;
        const char* error;
    };
    const Case cases[] = {
        {"nothing", {}, {}, "no images"},
        {"an exposure missing", {a, a}, {0}, "exposure value"},
        {"sizes differ", {a, small}, {0, 1}, "differ in size"},
        {"unreadable", {a, dir.filePath(QStringLiteral("missing.png"))}, {0, 1}, "could not be read"},
    };
    for (const Case& c : cases) {
        const auto result = vesk::hdr::mergeToFile(c.paths, c.evs, options);
        EXPECT_FALSE(result) << c.what;
        EXPECT_TRUE(result.error.contains(QLatin1String(c.error))) << c.what << ": " << result.error.toStdString();
    }
    EXPECT_FALSE(QFile::exists(options.outputPath));
}

TEST_F(HdrTest, ExposureBiasIsReadFromTheExifTag)
{
    const QString exiftool = QStandardPaths::findExecutable(QStringLiteral("exiftool"));
    if (exiftool.isEmpty())
        GTEST_SKIP() << "exiftool is not installed";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bracket.jpg"));
    exposure(sceneRadiance(), 0).colourspace(VIPS_INTERPRETATION_sRGB).cast(VIPS_FORMAT_UCHAR).write_to_file(path.toUtf8().constData());
    EXPECT_FALSE(vesk::hdr::exposureBias(path).has_value());
    ASSERT_EQ(QProcess::execute(exiftool, {QStringLiteral("-q"), QStringLiteral("-overwrite_original"),
                                           QStringLiteral("-ExposureCompensation=-1.3"), path}), 0);
    const auto ev = vesk::hdr::exposureBias(path);
    ASSERT_TRUE(ev.has_value());
    EXPECT_NEAR(*ev, -1.3, 0.01);
    EXPECT_FALSE(vesk::hdr::exposureBias(dir.filePath(QStringLiteral("none.jpg"))).has_value());
}

// Brackets of a known lens lose their colour fringes before the merge when asked to; brackets of a
// lens the database lacks merge as they are. The fix grows towards the corners.
TEST_F(HdrTest, ChromaticAberrationReductionUsesEachBracketsLensProfile)
{
    QTemporaryDir dir;
    const auto brackets = [&](const QString& prefix, const char* lens) {
        QStringList paths;
        for (const double ev : {-2.0, 0.0, 2.0}) {
            const QString path = dir.filePath(prefix + QString::number(ev) + QStringLiteral(".jpg"));
            exposure(sceneRadiance(), ev).colourspace(VIPS_INTERPRETATION_sRGB).cast(VIPS_FORMAT_UCHAR)
                .jpegsave(path.toUtf8().constData(), VImage::option()->set("Q", 95));
            auto image = Exiv2::ImageFactory::open(path.toStdString());
            Exiv2::ExifData exif;
            exif["Exif.Image.Make"] = "Canon";
            exif["Exif.Image.Model"] = "Canon EOS 5D Mark II";
            exif["Exif.Photo.LensModel"] = lens;
            exif["Exif.Photo.FocalLength"] = Exiv2::URational(240, 10);
            exif["Exif.Photo.FNumber"] = Exiv2::URational(40, 10);
            image->setExifData(exif);
            image->writeMetadata();
            paths << path;
        }
        return paths;
    };
    const auto merged = [&](const QStringList& paths, bool reduce) {
        vesk::hdr::MergeFileOptions options;
        options.referenceIndex = 1;
        options.alignment = false;
        options.chromaticAberration = reduce;
        options.outputPath = dir.filePath(QStringLiteral("%1-%2.tiff").arg(QFileInfo(paths[0]).baseName()).arg(reduce));
        const auto result = vesk::hdr::mergeToFile(paths, {-2, 0, 2}, options);
        EXPECT_TRUE(result) << result.error.toStdString();
        return VImage::new_from_file(options.outputPath.toUtf8().constData()).cast(VIPS_FORMAT_FLOAT);
    };
    const auto difference = [](const VImage& a, const VImage& b, int left, int top, int w, int h) {
        return (a.crop(left, top, w, h) - b.crop(left, top, w, h)).abs().max();
    };

    const QStringList known = brackets(QStringLiteral("known"), "Canon EF 24-105mm f/4L IS USM");
    const VImage plain = merged(known, false);
    const VImage fixed = merged(known, true);
    const double corner = difference(plain, fixed, 0, 0, 24, 24);
    const double centre = difference(plain, fixed, kWidth / 2 - 12, kHeight / 2 - 12, 24, 24);
    EXPECT_GT(corner, 0.0) << "the fringes of a known lens are fixed";
    EXPECT_GT(corner, centre) << "lateral aberration grows with the distance from the centre";

    const QStringList unknown = brackets(QStringLiteral("unknown"), "Imaginary 13-17mm f/0.7");
    EXPECT_EQ(difference(merged(unknown, false), merged(unknown, true), 0, 0, kWidth, kHeight), 0.0);
}

} // namespace
