// The pipette loupe: the sample cut from the render around the pointer, its magnified drawing and
// the values of its centre pixel.
#include "Controllers/RVPipetLensController/RVPipetLensSample.h"
#include "Controllers/RVPipetLensController/RVPipetLensViewController.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A render whose every pixel tells where it lies: red = column, green = row (top row 0).
QImage coordinateImage(QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x, y, 7));
    return image;
}

TEST(RVPipetLensSample, TheSampleIsCentredUnderThePointerInsideAndAtTheEdge)
{
    const QSizeF image(300, 200);
    struct Case {
        const char* name;
        QPointF pointer;   // image pixels, origin bottom left
    };
    const Case cases[] = {
        {"interior", {150.5, 100.5}},
        {"bottom-left corner", {1.5, 1.5}},
        {"top-right corner", {298.5, 198.5}},
        {"left edge", {0.2, 120.7}},
    };
    for (const Case& c : cases) {
        const QRectF inner = RVPipetLensSample::roiCenteredAt(c.pointer, {5, 5});
        const QRectF outer = RVPipetLensSample::roiCenteredAt(c.pointer, {45, 45});
        const QRectF region = outer.intersected(QRectF(QPointF(0, 0), image));
        ASSERT_FALSE(region.isEmpty()) << c.name;
        const QImage rendered = coordinateImage(region.size().toSize());
        const QImage sample = RVPipetLensSample::compose(rendered, region, inner, {5, 5});
        ASSERT_EQ(sample.size(), QSize(5, 5)) << c.name;
        // The pixel under the pointer, found in the render: its column from the region's left,
        // its row from the region's top (rows run downwards).
        const int column = int(std::floor(c.pointer.x()) - region.x());
        const int row = int(region.y() + region.height() - 1 - std::floor(c.pointer.y()));
        const QColor centre = RVPipetLensSample::centreColor(sample);
        EXPECT_EQ(centre.red(), column) << c.name;
        EXPECT_EQ(centre.green(), row) << c.name;
        EXPECT_EQ(centre.alpha(), 255) << c.name;
    }
}

TEST(RVPipetLensSample, AnInteriorRequestRendersTheEnlargedSquare)
{
    const QRectF inner = RVPipetLensSample::roiCenteredAt({150.5, 100.5}, {5, 5});
    const QRectF outer = RVPipetLensSample::roiCenteredAt({150.5, 100.5}, {45, 45});
    EXPECT_EQ(inner, QRectF(148, 98, 5, 5));
    EXPECT_EQ(outer, QRectF(128, 78, 45, 45));
    EXPECT_FALSE(RVPipetLensSample::centreColor({}).isValid());
}

TEST(RVPipetLensViewController, ShowsTruncatedValuesAndSharpSquares)
{
    RVPipetLensViewController lens;
    lens.updateWithImage(coordinateImage({5, 5}), 0.999, 1.0, 0.5);
    EXPECT_EQ(lens.redText(), QStringLiteral("R 254"));
    EXPECT_EQ(lens.greenText(), QStringLiteral("G 255"));
    EXPECT_EQ(lens.blueText(), QStringLiteral("B 127"));

    // 25 squares of 20 pixels with hard edges.
    const QImage drawn = RVPipetLensViewController::magnified(coordinateImage({5, 5}), 100);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(qRed(drawn.pixel(i * 20, 50)), i);
        EXPECT_EQ(qRed(drawn.pixel(i * 20 + 19, 50)), i) << "no blend at a square's edge";
        EXPECT_EQ(qGreen(drawn.pixel(50, i * 20 + 19)), i);
    }
}

} // namespace
