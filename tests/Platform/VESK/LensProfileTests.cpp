// Lens profiles from the lens database: matching a shot's camera and lens, reading them from a
// photo's EXIF, and the profile's corrections on real renders.
#include "LensDatabase.h"
#include "VeskTestSupport.h"

#include "vesk/EffectIDs.h"

#include <exiv2/exiv2.hpp>

#include <QDir>

using namespace vesktest;
using vips::VImage;
namespace ids = vesk::ids;

namespace {

// The shot the tests expect the database to match. Its fields are reused to build other shots, and
// the match test looks for "24-105" in the result, so a different lens here needs that text
// changed too.
const vesk::LensShot kKnown{"Canon", "Canon EOS 5D Mark II", "", "Canon EF 24-105mm f/4L IS USM", 24, 4};

// Gives each test its own temporary folder, which is deleted with the fixture, so files of the
// same name in two tests cannot meet.
class LensProfile : public VeskTest {
protected:
    QTemporaryDir dir;

    // A JPEG whose EXIF names the shot (nothing when `shot` is empty).
    std::string taggedPhoto(const QString& name, const vesk::LensShot& shot)
    {
        const std::string path = dir.filePath(name).toStdString();
        // The JPEG has to exist before Exiv2 opens it below. Its pixels play no part in the
        // correction tests, which hand their picture to the source separately.
        syntheticLinear(48, 32).linear(255.0, 0.0).cast(VIPS_FORMAT_UCHAR).jpegsave(path.c_str());
        auto image = Exiv2::ImageFactory::open(path);
        Exiv2::ExifData exif;
        // A tag is written only for a field that is set, so a default shot yields a file without
        // these tags rather than one with empty values.
        if (!shot.cameraMaker.empty())
            exif["Exif.Image.Make"] = shot.cameraMaker;
        if (!shot.cameraModel.empty())
            exif["Exif.Image.Model"] = shot.cameraModel;
        if (!shot.lensModel.empty())
            exif["Exif.Photo.LensModel"] = shot.lensModel;
        // Stored in tenths: 24 becomes 240/10 and reads back as exactly 24. Finer digits are
        // dropped, so 24.05 would also be written as 240/10.
        if (shot.focalLength > 0)
            exif["Exif.Photo.FocalLength"] = Exiv2::URational(uint32_t(shot.focalLength * 10), 10);
        if (shot.aperture > 0)
            exif["Exif.Photo.FNumber"] = Exiv2::URational(uint32_t(shot.aperture * 10), 10);
        image->setExifData(exif);
        // setExifData changes only the image object; this call puts the tags into the file.
        image->writeMetadata();
        return path;
    }

    static QImage renderOk(const vesk::Source& s, const vesk::Stack& stack, const vesk::RenderRequest& r = {})
    {
        // A failed render is recorded without ending the test, because the fatal gtest macros
        // cannot be used in a function that returns a value. The caller then gets a null image.
        auto result = vesk::render(s, stack, r);
        EXPECT_TRUE(result) << result.error.toStdString();
        return result ? vesk::toQImage(*result.value) : QImage();
    }
};

struct MatchCase {
    const char* name;
    vesk::LensShot shot;
    bool matches;
};

TEST_F(LensProfile, MatchesOnlyLensesTheDatabaseKnows)
{
    // The lens name decides: a body the database lacks still matches, while a known body without a
    // known lens does not. Focal length and aperture may be zero.
    const MatchCase cases[] = {
        {"known body and lens", kKnown, true},
        {"lens on a body the database lacks", {"Nobody", "Prototype 1", "", kKnown.lensModel, 50, 8}, true},
        {"no focal length or aperture", {"Canon", "Canon EOS 5D Mark II", "", kKnown.lensModel, 0, 0}, true},
        {"no lens named", {"Canon", "Canon EOS 5D Mark II", "", "", 24, 4}, false},
        {"unknown lens", {"Canon", "Canon EOS 5D Mark II", "", "Imaginary 13-17mm f/0.7", 14, 1}, false},
        {"names shaped like paths", {"../../etc", "../passwd", "", "../../../tmp/x", 24, 4}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const vesk::LensMatchPtr m = vesk::matchLens(c.shot);
        ASSERT_EQ(m != nullptr, c.matches);
        if (m) {
            // Only the focal range is looked for, which leaves the rest of the database's spelling
            // of the name open.
            EXPECT_NE(m->lensName().find("24-105"), std::string::npos) << m->lensName();
        }
    }
}

TEST_F(LensProfile, ReadsTheShotFromTheFilesExif)
{
    const vesk::LensShot read = vesk::lensShotOfFile(taggedPhoto("tagged.jpg", kKnown));
    EXPECT_EQ(read.cameraMaker, kKnown.cameraMaker);
    EXPECT_EQ(read.cameraModel, kKnown.cameraModel);
    EXPECT_EQ(read.lensModel, kKnown.lensModel);
    EXPECT_DOUBLE_EQ(read.focalLength, 24);
    EXPECT_DOUBLE_EQ(read.aperture, 4);
    // Missing, unreadable and absent files give an empty shot rather than an error.
    EXPECT_TRUE(vesk::lensShotOfFile(taggedPhoto("bare.jpg", {})).lensModel.empty());
    QFile junk(dir.filePath("junk.jpg"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("\xff\xd8\xff\xe1 not really");
    junk.close();
    EXPECT_TRUE(vesk::lensShotOfFile(junk.fileName().toStdString()).lensModel.empty());
    EXPECT_TRUE(vesk::lensShotOfFile(dir.filePath("missing.jpg").toStdString()).lensModel.empty());
    EXPECT_TRUE(vesk::lensShotOfFile("").lensModel.empty());
}

TEST_F(LensProfile, ProfileCorrectsOnlyAPhotoOfAKnownLens)
{
    // Computed once into memory, so the known and the unknown lens are tried on the very same
    // pixels.
    const VImage picture = syntheticLinear(240, 160).copy_memory();
    const vesk::Stack off = singleEffect(ids::lensCorrection);
    const vesk::Stack on = singleEffect(ids::lensCorrection, {{"AutoLensCorrectionOn", 10.0}});
    const vesk::Stack chromatic = singleEffect(ids::lensCorrection, {{"ChromaticAberrationOn", 10.0}});

    auto known = vesk::sourceFromLinear(picture, QString::fromStdString(taggedPhoto("known.jpg", kKnown)));
    ASSERT_TRUE(known);
    // The baseline also holds the effect, just without the switch, so a difference can come only
    // from turning the correction on.
    const QImage plain = renderOk(**known.value, off);
    const QImage corrected = renderOk(**known.value, on);
    EXPECT_GT(maxDifference(fromQImage(plain), fromQImage(corrected)), 10.0);
    // Vignetting is lifted: a corner brightens more than the centre.
    const Rgb cornerGain = meanOf(fromQImage(corrected), QRect(0, 0, 12, 12));
    const Rgb cornerPlain = meanOf(fromQImage(plain), QRect(0, 0, 12, 12));
    EXPECT_GT(cornerGain[1], cornerPlain[1]);
    EXPECT_GT(maxDifference(fromQImage(plain), fromQImage(renderOk(**known.value, chromatic))), 0.0);

    vesk::LensShot unknown = kKnown;
    unknown.lensModel = "Imaginary 13-17mm f/0.7";
    auto other = vesk::sourceFromLinear(picture, QString::fromStdString(taggedPhoto("unknown.jpg", unknown)));
    ASSERT_TRUE(other);
    // The difference must be exactly zero: a lens without a match leaves the picture alone instead
    // of getting some nearby profile.
    EXPECT_EQ(maxDifference(fromQImage(renderOk(**other.value, off)), fromQImage(renderOk(**other.value, on))), 0.0);
}

TEST_F(LensProfile, ARegionMatchesTheSameRegionOfTheWholeCorrectedPicture)
{
    auto source = vesk::sourceFromLinear(syntheticLinear(240, 160).copy_memory(),
                                         QString::fromStdString(taggedPhoto("region.jpg", kKnown)));
    ASSERT_TRUE(source);
    const vesk::Stack on = singleEffect(ids::lensCorrection, {{"AutoLensCorrectionOn", 10.0}, {"ChromaticAberrationOn", 10.0}});
    // The regions cover the top left corner, the bottom right one (150 + 90 = 240, 90 + 70 = 160)
    // and the middle. Corrections depend on the distance from the picture's centre, so a region
    // treated as a picture of its own would differ.
    for (const QRect region : {QRect(0, 0, 80, 60), QRect(150, 90, 90, 70), QRect(60, 40, 100, 80)}) {
        SCOPED_TRACE(region.x());
        vesk::RenderRequest part;
        part.region = region;
        const QImage whole = renderOk(**source.value, on);
        const QImage cut = renderOk(**source.value, on, part);
        EXPECT_LE(maxDifference(fromQImage(cut), fromQImage(whole.copy(region))), 4.0);
    }
}

} // namespace
