// A camera file develops at the exposure it was shot with: a dim scene stays dim, in the full-size
// and the half-size develop alike.
#include "VeskTestSupport.h"
// After the engine's headers: glib's and Qt's keywords must not meet.
#include "RawFile.h"
#include "SyntheticDng.h"

#include <cstdint>
#include <vector>

namespace {

using namespace vesktest;

// A scene 2 EV under: a flat grey card at 1/8 of white on the left, a ramp up to 1/4 of white on
// the right (its brightest pixels far below white, as LibRaw's automatic brightening looks for).
constexpr double kCard = 8192.0 / 65535.0;

bool writeDimScene(const std::string& file)
{
    rvtest::SyntheticDng dng;
    dng.width = 200;
    dng.height = 120;
    dng.value = [](int x, int, int) { return std::uint16_t(x < 100 ? 8192 : 8192 + (x - 100) * 82); };
    return dng.write(file);
}

double cardLevel(const std::vector<std::uint16_t>& samples, int width, int cardWidth, int height)
{
    double sum = 0;
    int n = 0;
    for (int y = height / 4; y < 3 * height / 4; ++y)
        for (int x = cardWidth / 4; x < 3 * cardWidth / 4; ++x, ++n)
            for (int c = 0; c < 3; ++c)
                sum += samples[(std::size_t(y) * width + x) * 3 + c] / 65535.0 / 3;
    return sum / n;
}

class RawExposure : public VeskTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RawExposure, DimSceneKeepsTheCamerasExposure)
{
    QTemporaryDir dir;
    const std::string file = dir.filePath("dim.dng").toStdString();
    ASSERT_TRUE(writeDimScene(file));
    const bool halfSize = GetParam();
    vesk::RawPicture picture;
    std::string error;
    std::vector<std::uint16_t> pixels;
    const auto outcome = vesk::decodeRawFile(
        file, halfSize, nullptr, [&](std::size_t bytes) { pixels.resize(bytes / 2); return static_cast<void*>(pixels.data()); },
        &picture, &error);
    ASSERT_EQ(outcome, vesk::RawOutcome::Decoded) << error;
    ASSERT_EQ(picture.bands, 3);
    const double ratio = cardLevel(pixels, picture.width, picture.width / 2, picture.height) / kCard;
    EXPECT_NEAR(ratio, 1.0, 0.01) << "the grey card's level against the scene's";
}

INSTANTIATE_TEST_SUITE_P(Develops, RawExposure, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("HalfSize") : std::string("FullSize"); });

// What renders read: the loaded camera source's linear light.
TEST_F(VeskTest, DimCameraFileLoadsAtItsExposure)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("dim.dng");
    ASSERT_TRUE(writeDimScene(file.toStdString()));
    auto source = vesk::load(file);
    ASSERT_TRUE(source) << source.error.toStdString();
    const Rgb card = meanOf((*source.value)->linear(), QRect(25, 30, 50, 60));
    for (double level : card)
        EXPECT_NEAR(level / kCard, 1.0, 0.01);
}

} // namespace
