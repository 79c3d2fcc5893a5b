// False colour on fine detail of a camera file: the median pass on the colour differences, and a
// grey zone plate developed at full size without the colour moiré of a plain demosaic.
#include "VeskTestSupport.h"
// After the engine's headers: glib's and Qt's keywords must not meet.
#include "FalseColour.h"
#include "RawFile.h"
#include "SyntheticDng.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using namespace vesktest;

struct PictureCase {
    const char* name;
    int width, height;
};

class FalseColourPass : public ::testing::TestWithParam<PictureCase> {};

// Each inner pixel's red and blue take green plus the median of the 3×3 differences of the
// picture as it was; green and the outermost pixels stay.
TEST_P(FalseColourPass, TakesTheMedianOfTheColourDifferences)
{
    const auto [name, w, h] = GetParam();
    std::mt19937 random(w * 31 + h);
    std::uniform_int_distribution<int> level(0, 65535);
    std::vector<std::uint16_t> before(std::size_t(w) * h * 3);
    for (auto& v : before)
        v = std::uint16_t(level(random));
    std::vector<std::uint16_t> after = before;
    vesk::suppressFalseColour(after.data(), w, h);

    auto at = [&](const std::vector<std::uint16_t>& p, int x, int y, int c) { return int(p[(std::size_t(y) * w + x) * 3 + c]); };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            EXPECT_EQ(at(after, x, y, 1), at(before, x, y, 1));
            const bool inner = w >= 3 && h >= 3 && x > 0 && y > 0 && x + 1 < w && y + 1 < h;
            for (int c : {0, 2}) {
                int expected = at(before, x, y, c);
                if (inner) {
                    std::vector<int> differences;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            differences.push_back(at(before, x + dx, y + dy, c) - at(before, x + dx, y + dy, 1));
                    std::nth_element(differences.begin(), differences.begin() + 4, differences.end());
                    expected = std::clamp(at(before, x, y, 1) + differences[4], 0, 65535);
                }
                ASSERT_EQ(at(after, x, y, c), expected) << name << " at " << x << "," << y << " channel " << c;
            }
        }
}

INSTANTIATE_TEST_SUITE_P(, FalseColourPass,
                         ::testing::Values(PictureCase{"Small", 9, 7}, PictureCase{"OddRows", 40, 33},
                                           PictureCase{"ThreeByThree", 3, 3}, PictureCase{"TooNarrow", 2, 5},
                                           PictureCase{"OneRow", 6, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A grey scene of a zone plate up to the sensor's finest detail, with a flat grey card beside it.
bool writeZonePlate(const std::string& file)
{
    rvtest::SyntheticDng dng;
    dng.width = 480;
    dng.height = 320;
    dng.value = [](int x, int y, int) {
        double v = 0.5;
        if (x < 320) {
            const double cx = x - 160, cy = y - 160;
            v = 0.5 + 0.45 * std::cos(M_PI * (cx * cx + cy * cy) / 640.0);
        }
        return std::uint16_t(2000 + std::pow(v, 2.2) * 50000);
    };
    return dng.write(file);
}

// The spread between the largest and smallest channel in sRGB levels: zero on grey.
std::vector<double> chromaOf(const std::vector<std::uint16_t>& pixels, int width, const QRect& box)
{
    std::vector<double> chroma;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const std::uint16_t* p = &pixels[(std::size_t(y) * width + x) * 3];
            double lo = 255, hi = 0;
            for (int c = 0; c < 3; ++c) {
                const double l = levelOfLinear(p[c] / 65535.0);
                lo = std::min(lo, l);
                hi = std::max(hi, l);
            }
            chroma.push_back(hi - lo);
        }
    return chroma;
}

double percentile(std::vector<double> values, double share)
{
    const auto k = std::size_t(share * double(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(k), values.end());
    return values[k];
}

TEST_F(VeskTest, AGreyZonePlateDevelopsWithoutColourMoire)
{
    QTemporaryDir dir;
    const std::string file = dir.filePath("zone.dng").toStdString();
    ASSERT_TRUE(writeZonePlate(file));
    vesk::RawPicture picture;
    std::string error;
    std::vector<std::uint16_t> pixels;
    ASSERT_EQ(vesk::decodeRawFile(file, false, nullptr,
                                  [&](std::size_t bytes) { pixels.resize(bytes / 2); return static_cast<void*>(pixels.data()); },
                                  &picture, &error),
              vesk::RawOutcome::Decoded)
        << error;
    ASSERT_EQ(picture.bands, 3);
    const std::vector<double> plate = chromaOf(pixels, picture.width, QRect(8, 8, 304, 304));
    const std::vector<double> card = chromaOf(pixels, picture.width, QRect(340, 40, 120, 240));
    const double p90 = percentile(plate, 0.9), p99 = percentile(plate, 0.99);
    RecordProperty("chroma", "p90 " + std::to_string(p90) + ", p99 " + std::to_string(p99));
    // A plain demosaic leaves p90 20.3 and p99 52.5 levels here.
    EXPECT_LT(p90, 17.0);
    EXPECT_LT(p99, 51.0);
    EXPECT_LT(percentile(card, 0.99), 1.0) << "the grey card stays grey";
}

} // namespace
