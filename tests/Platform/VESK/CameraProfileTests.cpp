// Camera profiles in the develop stage: the chosen profile changes the colours of camera data,
// keeps greys grey, and a missing or broken profile leaves the picture as the decode gave it.
#include "VeskTestSupport.h"

#include "CameraProfile.h"
#include "vesk/EffectIDs.h"

#include <QFile>

namespace {

using namespace vesktest;
using vips::VImage;

QString profileFixture(const char* name)
{
    // The directory macro has to expand to a string literal, since it is joined to the rest at
    // compile time.
    return QStringLiteral(RV_TEST_FIXTURES_DIR "/dcp/") + QString::fromLatin1(name);
}

class CameraProfiles : public VeskTest {};

} // namespace

TEST_F(CameraProfiles, ChangeColoursAndKeepGreysGrey)
{
    const auto profile = vesk::loadCameraProfile(profileFixture("vivid.dcp").toStdString());
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->name, "Crafted Vivid");
    // A grey stays neutral through the forward matrix; the hue map leaves it alone.
    const auto grey = vesk::cameraProfilePixel(*profile, 6500, {0.18f, 0.18f, 0.18f});
    // The channels are compared with each other and not with 0.18, because a profile may change
    // brightness but not tint a grey.
    EXPECT_NEAR(grey[0], grey[1], 2e-3);
    EXPECT_NEAR(grey[2], grey[1], 2e-3);
    // A saturated red moves.
    const auto red = vesk::cameraProfilePixel(*profile, 6500, {0.5f, 0.05f, 0.05f});
    // Green and blue movements are added up, so a shift in either one counts.
    EXPECT_GT(std::fabs(red[1] - 0.05f) + std::fabs(red[2] - 0.05f), 0.02);
    for (float c : red)
        EXPECT_TRUE(std::isfinite(c));
}

TEST_F(CameraProfiles, TheDevelopStageAppliesTheChosenProfileOnly)
{
    const VImage picture = syntheticLinear();
    // The baseline runs the same develop effect without a profile, so any difference comes from
    // the profile.
    const VImage plain = applyStack(picture, singleEffect(vesk::ids::developCommonRaw));
    const VImage profiled = applyStack(
        picture, singleEffect(vesk::ids::developCommonRaw, {{"Texture", profileFixture("vivid.dcp").toStdString()}}));
    EXPECT_GT(maxDifference(plain, profiled), 0.01);

    QTemporaryDir dir;
    const QString broken = dir.filePath("broken.dcp");
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The length is passed explicitly because the data contains zero bytes, at which a plain
    // string write would stop.
    f.write("IIRC\x08\0\0\0\xff\xff", 10);
    f.close();
    // A malformed file, an absent one and a directory must all load as null and develop exactly
    // like the baseline.
    for (const QString& path : {broken, dir.filePath("missing.dcp"), dir.path()}) {
        EXPECT_EQ(vesk::loadCameraProfile(path.toStdString()), nullptr) << path.toStdString();
        const VImage same = applyStack(picture, singleEffect(vesk::ids::developCommonRaw, {{"Texture", path.toStdString()}}));
        EXPECT_LT(maxDifference(plain, same), 1e-6) << path.toStdString();
    }
}

TEST_F(CameraProfiles, ARewrittenFileIsReadAgain)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("p.dcp");
    ASSERT_TRUE(QFile::copy(profileFixture("vivid.dcp"), path));
    // This first load matters: a result remembered by path alone would come back at the end in
    // place of null.
    ASSERT_TRUE(vesk::loadCameraProfile(path.toStdString()));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("not a profile at all");
    f.close();
    EXPECT_EQ(vesk::loadCameraProfile(path.toStdString()), nullptr);
}

TEST_F(CameraProfiles, TwoIlluminantsAreMixedByTheLightsTemperature)
{
    vesk::CameraProfile p;
    // The second matrix is twice the first, so the size of the output shows the mix.
    p.toProPhoto1 = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    p.toProPhoto2 = {2, 0, 0, 0, 2, 0, 0, 0, 2};
    p.temperature1 = 2856;
    p.temperature2 = 6504;
    const std::array<float, 3> in{0.1f, 0.1f, 0.1f};
    // 2000 lies below the first temperature and 9000 above the second, so these use one matrix
    // each and differ by a factor of 2; 4000 must fall strictly between.
    const float atA = vesk::cameraProfilePixel(p, 2000, in)[1];
    const float atD65 = vesk::cameraProfilePixel(p, 9000, in)[1];
    const float between = vesk::cameraProfilePixel(p, 4000, in)[1];
    EXPECT_NEAR(atD65 / atA, 2.0, 1e-3);   // clamped to each end
    EXPECT_GT(between, atA);
    EXPECT_LT(between, atD65);
}
