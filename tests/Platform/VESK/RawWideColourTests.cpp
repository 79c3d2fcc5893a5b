// A camera's colours beyond sRGB survive the develop: LibRaw hands the samples over in ProPhoto
// and they reach the working space in float, so a saturated green keeps the negative red and blue
// that sRGB primaries cannot hold, while a colour inside sRGB is what LibRaw's own sRGB develop gives.
#include "VeskTestSupport.h"
// After the engine's headers: glib's and Qt's keywords must not meet.
#include "SyntheticDng.h"
#include <libraw/libraw.h>

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>

#include <memory>

namespace {

using namespace vesktest;

// Left half: only the green photosites lit; right half: a muted colour. The camera's red and blue
// photosites are made to see some green: its ColorMatrix1 (XYZ to camera) becomes A × M for a
// camera that sees A × sRGB, so green alone on the sensor is a green purer than sRGB's.
bool writeScene(const std::string& file)
{
    rvtest::SyntheticDng dng;
    dng.width = 200;
    dng.height = 120;
    dng.value = [](int x, int, int c) {
        if (x < 100)
            return std::uint16_t(c == 1 ? 30000 : 200);
        return std::uint16_t(c == 0 ? 12000 : c == 1 ? 15000 : 9000);
    };
    if (!dng.write(file))
        return false;
    QFile f(QString::fromStdString(file));
    if (!f.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = f.readAll();
    const qsizetype entry = bytes.indexOf(QByteArray("\x21\xc6\x0a\x00\x09\x00\x00\x00", 8));
    if (entry < 0)
        return false;
    quint32 offset = 0;
    std::memcpy(&offset, bytes.constData() + entry + 8, 4);
    if (offset + 72 > quint32(bytes.size()))
        return false;
    double m[9];
    for (int k = 0; k < 9; ++k) {
        qint32 numerator = 0, denominator = 1;
        std::memcpy(&numerator, bytes.constData() + offset + 8 * k, 4);
        std::memcpy(&denominator, bytes.constData() + offset + 8 * k + 4, 4);
        m[k] = double(numerator) / denominator;
    }
    const double a[9] = {1.0, 0.3, 0.0, 0.0, 1.0, 0.0, 0.0, 0.3, 1.0};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            double sum = 0;
            for (int k = 0; k < 3; ++k)
                sum += a[r * 3 + k] * m[k * 3 + c];
            const qint32 numerator = qint32(std::lround(sum * 1000000)), denominator = 1000000;
            std::memcpy(bytes.data() + offset + 8 * (r * 3 + c), &numerator, 4);
            std::memcpy(bytes.data() + offset + 8 * (r * 3 + c) + 4, &denominator, 4);
        }
    return f.seek(0) && f.write(bytes) == bytes.size();
}

// LibRaw's own full-size develop in linear sRGB primaries, the mean of a box.
Rgb libRawSrgbMean(const std::string& file, const QRect& box)
{
    auto raw = std::make_unique<LibRaw>();
    auto& params = raw->imgdata.params;
    params.output_bps = 16;
    params.gamm[0] = params.gamm[1] = 1.0;
    params.output_color = 1;
    params.use_camera_wb = 1;
    params.no_auto_bright = 1;
    Rgb mean{};
    if (raw->open_file(file.c_str()) != LIBRAW_SUCCESS || raw->unpack() != LIBRAW_SUCCESS || raw->dcraw_process() != LIBRAW_SUCCESS)
        return mean;
    int rc = 0;
    libraw_processed_image_t* image = raw->dcraw_make_mem_image(&rc);
    if (!image || image->colors != 3 || image->bits != 16)
        return mean;
    const auto* data = reinterpret_cast<const std::uint16_t*>(image->data);
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            for (int c = 0; c < 3; ++c)
                mean[size_t(c)] += data[(std::size_t(y) * image->width + x) * 3 + c] / 65535.0 / (box.width() * box.height());
    LibRaw::dcraw_clear_mem(image);
    return mean;
}

TEST_F(VeskTest, ACamerasColoursBeyondSrgbSurviveTheDevelop)
{
    QTemporaryDir dir;
    const std::string file = dir.filePath("wide.dng").toStdString();
    ASSERT_TRUE(writeScene(file));
    auto source = vesk::load(QString::fromStdString(file));
    ASSERT_TRUE(source) << source.error.toStdString();
    const vips::VImage linear = (*source.value)->linear();

    const Rgb green = meanOf(linear, QRect(20, 30, 50, 60));
    EXPECT_LT(std::min(green[0], green[2]), -0.01) << "the green beyond sRGB kept its negative components: " << green[0]
                                                    << " " << green[1] << " " << green[2];

    const QRect inside(130, 30, 50, 60);
    const Rgb ours = meanOf(linear, inside), libRaw = libRawSrgbMean(file, inside);
    ASSERT_GT(libRaw[1], 0.05);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(ours[size_t(c)], libRaw[size_t(c)], 0.002) << "channel " << c << " of a colour inside sRGB";
}

} // namespace
