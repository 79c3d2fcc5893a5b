// Reducing linear light beside a high-contrast edge: no dark rim, and the edge as sharp as the
// plain kernel makes it.
#include "VeskTestSupport.h"
// After the engine's headers: glib's and Qt's keywords must not meet.
#include "LinearResample.h"
#include "vesk/LayerImage.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace vesktest;
using vips::VImage;

constexpr double kDark = 40, kLight = 220;

// A grey 40|220 step between columns `at - 1` and `at`, `blur` pixels wide (0: hard).
VImage edgePicture(int width, int height, int at, double blur)
{
    std::vector<float> rgb;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double t = blur > 0 ? 0.5 * std::erfc(-(x + 0.5 - at) / (blur * std::sqrt(2.0))) : x >= at;
            const double v = linearOfLevel(kDark) + (linearOfLevel(kLight) - linearOfLevel(kDark)) * t;
            rgb.insert(rgb.end(), 3, float(v));
        }
    return imageCopy(rgb.data(), rgb.size() * sizeof(float), width, height, 3, VIPS_FORMAT_FLOAT);
}

// The levels of the middle row (green band), as the written file holds them.
std::vector<double> middleRow(const VImage& image)
{
    const VImage row = image.extract_area(0, image.height() / 2, image.width(), 1).extract_band(1).cast(VIPS_FORMAT_DOUBLE).copy_memory();
    const auto* data = static_cast<const double*>(row.data());
    std::vector<double> levels(std::size_t(row.width()));
    for (std::size_t i = 0; i < levels.size(); ++i)
        levels[i] = levelOfLinear(data[i]);
    return levels;
}

// Output pixels between 10 % and 90 % of the step (in linear light), interpolated.
double riseWidth(const VImage& image)
{
    const VImage row = image.extract_area(0, image.height() / 2, image.width(), 1).extract_band(1).cast(VIPS_FORMAT_DOUBLE).copy_memory();
    const auto* v = static_cast<const double*>(row.data());
    const double lo = linearOfLevel(kDark), hi = linearOfLevel(kLight);
    auto crossing = [&](double share) {
        const double level = lo + (hi - lo) * share;
        for (int x = 1; x < row.width(); ++x)
            if (v[x - 1] < level && v[x] >= level)
                return x - 1 + (level - v[x - 1]) / (v[x] - v[x - 1]);
        return -1.0;
    };
    return crossing(0.9) - crossing(0.1);
}

struct Reduction {
    const char* name;
    double scale;
    int edgeAt;
};

class LinearReduction : public VeskTest, public ::testing::WithParamInterface<Reduction> {};

TEST_P(LinearReduction, LeavesNoRimAndKeepsTheEdgeSharp)
{
    const double s = GetParam().scale;
    const VImage hard = edgePicture(240, 12, GetParam().edgeAt, 0);
    const std::vector<double> row = middleRow(vesk::resampleLinear(hard, s, s));
    const double darkest = *std::min_element(row.begin(), row.end());
    const double lightest = *std::max_element(row.begin(), row.end());
    EXPECT_GE(darkest, kDark - 2) << "a dark rim beside the edge";
    EXPECT_LE(lightest, kLight + 2);
    // A lens-blurred edge rises over as few pixels as through the kernel alone.
    const VImage soft = edgePicture(240, 12, GetParam().edgeAt, 1.0);
    const double plain = riseWidth(soft.resize(s, VImage::option()->set("kernel", VIPS_KERNEL_LANCZOS3)));
    const double rise = riseWidth(vesk::resampleLinear(soft, s, s));
    RecordProperty("rise", std::to_string(plain) + " -> " + std::to_string(rise));
    RecordProperty("levels", std::to_string(darkest) + " .. " + std::to_string(lightest));
    EXPECT_LE(rise, plain * 1.02 + 0.01);
}

INSTANTIATE_TEST_SUITE_P(Scales, LinearReduction,
                         ::testing::Values(Reduction{"Half", 0.5, 121}, Reduction{"Third", 1.0 / 3, 120},
                                           Reduction{"Uneven", 0.37, 119}, Reduction{"Slight", 0.9, 121}),
                         [](const auto& info) { return std::string(info.param.name); });

// A picture placed as a layer is reduced to cover the document: its edges keep their dark side.
TEST_F(VeskTest, PictureLayerReducedWithoutARim)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("edge.png");
    std::vector<unsigned char> levels;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 240; ++x)
            levels.insert(levels.end(), 3, x < 121 ? (unsigned char)kDark : (unsigned char)kLight);
    imageCopy(levels.data(), levels.size(), 240, 160, 3, VIPS_FORMAT_UCHAR)
        .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
        .pngsave(file.toUtf8().constData());
    const vesk::LayerImage layer = vesk::layerImageFromFile(file, 120, 80);
    ASSERT_TRUE(layer.texture) << layer.message.toStdString();
    const std::vector<double> row = middleRow(layer.texture->linear());
    EXPECT_GE(*std::min_element(row.begin(), row.end()), kDark - 2) << "a dark rim beside the edge";
}

} // namespace
