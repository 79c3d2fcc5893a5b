/*
 * Builds small linear float images, runs them through the engine and reduces the results to
 * numbers a test can compare. An image and a stack go into applyStack, which wraps the image as a
 * source and renders it; meanOf and maxDifference then read the pixels. The suite's set-up starts
 * the engine before its tests run.
 */
#include "VeskTestSupport.h"

#include "vesk/Engine.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <complex>

namespace vesktest {

using vips::VImage;

void VeskTest::SetUpTestSuite()
{
    ASSERT_TRUE(vesk::initialize(QString()));
}

VImage syntheticLinear(int width, int height)
{
    VImage xy = VImage::xyz(width, height);
    // At width 96 red runs from 0.05 to 0.9 * 95 / 96 + 0.05 = 0.941, so neither end touches 0 or
    // 1.
    VImage r = xy.extract_band(0) * (0.9 / width) + 0.05;
    VImage g = xy.extract_band(1) * (0.9 / height) + 0.05;
    VImage b = (r * 0.5 + g * 0.3 + 0.1);
    VImage rgb = VImage::bandjoin(std::vector<VImage>{r, g, b}).cast(VIPS_FORMAT_FLOAT);
    return rgb.copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_scRGB)).copy_memory();
}

VImage flatLinear(int width, int height, const Rgb& c)
{
    VImage black = VImage::black(width, height, VImage::option()->set("bands", 3));
    return black.linear({0, 0, 0}, {c[0], c[1], c[2]}).cast(VIPS_FORMAT_FLOAT)
        .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_scRGB)).copy_memory();
}

std::shared_ptr<const vesk::Source> sourceOf(const VImage& linear)
{
    auto result = vesk::sourceFromLinear(linear, QStringLiteral("synthetic"));
    // EXPECT, not ASSERT: gtest's fatal assertions need a function returning void.
    EXPECT_TRUE(result) << result.error.toStdString();
    return result ? *result.value : nullptr;
}

Rgb meanOf(const VImage& image, const QRect& rect)
{
    VImage cut = rect.isEmpty() ? image : image.extract_area(rect.x(), rect.y(), rect.width(), rect.height());
    Rgb m{};
    // Bands the image lacks stay 0 in the result.
    for (int b = 0; b < 3 && b < cut.bands(); ++b)
        m[size_t(b)] = cut.extract_band(b).avg();
    return m;
}

double maxDifference(const VImage& a, const VImage& b)
{
    return (a.cast(VIPS_FORMAT_FLOAT) - b.cast(VIPS_FORMAT_FLOAT)).abs().max();
}

VImage imageCopy(const void* data, size_t size, int width, int height, int bands, VipsBandFormat format)
{
    return VImage(vips_image_new_from_memory_copy(data, size, width, height, bands, format));
}

VImage fromQImage(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    std::vector<unsigned char> bytes(size_t(rgb.width()) * rgb.height() * 3);
    // Copied row by row because QImage pads scan lines to 4 bytes: 5 RGB pixels fill 15 bytes of a
    // 16-byte line.
    for (int y = 0; y < rgb.height(); ++y)
        std::copy(rgb.constScanLine(y), rgb.constScanLine(y) + rgb.width() * 3, bytes.begin() + size_t(y) * rgb.width() * 3);
    return imageCopy(bytes.data(), bytes.size(), rgb.width(), rgb.height(), 3, VIPS_FORMAT_UCHAR).cast(VIPS_FORMAT_FLOAT);
}

VImage applyStack(const VImage& linear, const vesk::Stack& stack)
{
    auto source = sourceOf(linear);
    // libvips evaluates lazily; copy_memory computes the pixels here, while the source is still
    // held.
    return vesk::renderLinear(*source, stack).copy_memory();
}

vesk::Stack singleEffect(const std::string& id, vesk::ParamValues values)
{
    vesk::Stack stack;
    vesk::LayerState layer;
    layer.id = "TestAdjustmentLayer";
    layer.effects.push_back({id, true, std::move(values)});
    stack.layers.push_back(std::move(layer));
    return stack;
}

double linearOfLevel(double level)
{
    const double v = level / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double levelOfLinear(double linear)
{
    const double v = std::clamp(linear, 0.0, 1.0);
    return 255.0 * (v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055);
}

double mtf50OfRow(const std::vector<double>& row)
{
    // The guard keeps size() - 1 from wrapping on an empty row, which then returns 0 below.
    std::vector<double> spread(row.size() > 1 ? row.size() - 1 : 0);
    for (std::size_t x = 0; x < spread.size(); ++x)
        spread[x] = row[x + 1] - row[x];
    auto response = [&](double f) {
        std::complex<double> sum;
        for (std::size_t x = 0; x < spread.size(); ++x)
            sum += spread[x] * std::polar(1.0, -2 * M_PI * f * double(x));
        return std::abs(sum);
    };
    // The differences sum to last minus first, so abs accepts falling edges too, and equal ends
    // give 0.
    const double dc = response(0);
    if (dc <= 0)
        return 0;
    double previous = 1;
    for (double f = 0.005; f <= 0.5; f += 0.005) {
        const double m = response(f) / dc;
        // Interpolates between the two steps around one half: 0.6 before and 0.4 at f = 0.1 give
        // 0.0975.
        if (m < 0.5)
            return f - 0.005 * (0.5 - m) / (previous - m);
        previous = m;
    }
    // A one-pixel step has a flat response of 1 and ends here.
    return 0.5;
}

} // namespace vesktest
