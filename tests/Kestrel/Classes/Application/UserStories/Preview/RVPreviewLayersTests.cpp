// The CPU and OpenGL preview layers and the OpenGL error reporting.
#include "FakeImage.h"

#include "Layers/RVLayerCompositor.h"
#include "Layers/RVLayerHostWidget.h"
#include "RVImageViewLayers/PreviewLayers/RVOpenGLError.h"
#include "RVImageViewLayers/PreviewLayers/RVOpenGLSupport.h"
#include "RVImageViewLayers/PreviewLayers/RVPreviewGLLayer.h"
#include "RVImageViewLayers/PreviewLayers/RVPreviewLayer.h"

#include "RVFoundation/RVScheduler.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

class RVPreviewLayersTest : public ::testing::Test {
protected:
    void SetUp() override { RVScheduler::main().setManualClock(true); }
    void TearDown() override
    {
        RVScheduler::main().runUntilIdle();
        RVScheduler::main().setManualClock(false);
    }
};

// A whole picture is shown as it came: its own pixels are the contents, no redraw, no copy, and a
// new size draws the same pixels larger rather than building a picture of that size.
TEST_F(RVPreviewLayersTest, AWholePictureIsShownAsItCame)
{
    RVPreviewLayer layer;
    layer.setBounds(QRectF(0, 0, 8, 8));
    layer.display();
    auto image = FakeImage::make(8, 8, 0.5f);
    layer.updateWithImage(image, QRectF());
    EXPECT_EQ(layer.contents().constBits(), image->CGImage().constBits());
    EXPECT_FALSE(layer.needsDisplay());
    EXPECT_EQ(layer.currentImage(), image);
    layer.setBounds(QRectF(0, 0, 16, 16));
    EXPECT_FALSE(layer.needsDisplay());
    EXPECT_EQ(layer.contents().constBits(), image->CGImage().constBits());
}

TEST_F(RVPreviewLayersTest, PartialUpdatesPatchTheOffscreenImageUntilAWholeOne)
{
    RVPreviewLayer layer;
    layer.setBounds(QRectF(0, 0, 4, 4));
    layer.updateWithImage(FakeImage::make(4, 4, 0.0f), QRectF());
    layer.updateWithImage(FakeImage::make(2, 2, 1.0f), QRectF(0, 0, 2, 2));   // bottom left
    layer.updateWithImage(FakeImage::make(2, 2, 1.0f), QRectF(2, 0, 2, 2));   // its neighbour
    EXPECT_EQ(layer.currentImage(), nullptr);
    const QImage& offscreen = layer.offscreenImage();
    EXPECT_EQ(qRed(offscreen.pixel(0, 3)), 255);
    EXPECT_EQ(qRed(offscreen.pixel(3, 3)), 255);
    EXPECT_EQ(qRed(offscreen.pixel(0, 0)), 0);
    layer.updateWithImage(FakeImage::make(4, 4, 0.0f), QRectF());
    EXPECT_EQ(qRed(layer.offscreenImage().pixel(0, 3)), 0);
}

TEST_F(RVPreviewLayersTest, PartialUpdateAtHalfSizeRedrawsTheScaledRectangle)
{
    RVPreviewLayer layer;
    layer.setBounds(QRectF(0, 0, 200, 200));
    layer.updateWithImage(FakeImage::make(400, 400, 0.0f), QRectF());
    layer.updateWithImage(FakeImage::make(50, 50, 1.0f), QRectF(100, 100, 50, 50));
    EXPECT_EQ(layer.lastDisplayRect(), QRectF(50, 50, 25, 25));
}

TEST_F(RVPreviewLayersTest, PartialUpdateBeforeAnyImageShowsNothing)
{
    RVPreviewLayer layer;
    layer.updateWithImage(FakeImage::make(2, 2, 1.0f), QRectF(0, 0, 2, 2));
    EXPECT_TRUE(layer.offscreenImage().isNull());
    EXPECT_FALSE(layer.hasContents());
}

TEST_F(RVPreviewLayersTest, GLLayerMergesPartialRendersAndRedrawsOnlyForTheSameImage)
{
    RVPreviewGLLayer layer;
    layer.setBounds(QRectF(0, 0, 4, 4));
    auto whole = FakeImage::make(4, 4, 0.0f);
    layer.updateWithImage(whole, QRectF());
    EXPECT_TRUE(layer.invalidateTexture());
    layer.display();

    // Wider than the update and starting left of the image: clamped, no out-of-bounds access.
    layer.updateWithImage(FakeImage::make(2, 1, 1.0f), QRectF(-1, 3, 6, 1));
    EXPECT_EQ(layer.pixels()[0], 1.0f);              // from update column 1
    EXPECT_EQ(layer.pixels()[3], 0.0f);              // column 1 of the target: past the update
    RVScheduler::main().runUntilIdle();
    EXPECT_TRUE(layer.needsDisplay());
    layer.display();
    EXPECT_EQ(layer.lastDisplayRect(), QRectF(-1, 3, 6, 1));

    // A whole image arriving before the redraw request runs wins.
    layer.updateWithImage(FakeImage::make(2, 2, 1.0f), QRectF(0, 0, 2, 2));
    auto next = FakeImage::make(4, 4, 0.5f);
    layer.updateWithImage(next, QRectF());
    layer.display();
    RVScheduler::main().runUntilIdle();
    EXPECT_FALSE(layer.needsDisplay());

    // Zero rows: nothing copied, no redraw.
    layer.updateWithImage(FakeImage::make(2, 2, 1.0f), QRectF(0, 1, 2, 0));
    RVScheduler::main().runUntilIdle();
    EXPECT_FALSE(layer.needsDisplay());
}

TEST_F(RVPreviewLayersTest, GLLayerMaskUpdateUsesOneChannel)
{
    RVPreviewGLLayer layer;
    layer.updateWithImage(FakeImage::make(3, 2, 0.0f, true), QRectF());
    layer.updateWithImage(FakeImage::make(1, 1, 0.7f, true), QRectF(2, 0, 1, 1));
    ASSERT_EQ(layer.pixels().size(), 6u);
    EXPECT_FLOAT_EQ(layer.pixels()[5], 0.7f);   // bottom row, last column
    EXPECT_FLOAT_EQ(layer.pixels()[2], 0.0f);
}

TEST(RVOpenGLError, CodesKeepTheirMeaningOrBecome1286)
{
    struct Case { unsigned read; unsigned code; QString text; };
    const Case cases[] = {
        {1280, 1280, "The graphics driver refused an invalid OpenGL name."},
        {1285, 1285, "The graphics driver is out of memory."},
        {1283, 1286, "OpenGL code 1283"},
    };
    for (const Case& c : cases) {
        const RVOpenGLError e = RVOpenGLErrorForCode(c.read);
        EXPECT_EQ(e.domain, "RVOpenGLDomain");
        EXPECT_EQ(e.code, c.code);
        EXPECT_EQ(e.localizedDescription, c.text);
    }
    EXPECT_FALSE(rv_getGLError().has_value());   // no current context, nothing pending
}

// Needs a display with OpenGL 3.2 (xvfb-run with QT_QPA_PLATFORM=xcb); skipped offscreen.
TEST_F(RVPreviewLayersTest, GLLayerDrawsImageAndReusesItsTexture)
{
    if (!RVOpenGLSupport::canCreateCoreProfileContext())
        GTEST_SKIP() << "no OpenGL 3.2 core context";
    auto root = RVLayer::layer();
    root->setAnchorPoint(QPointF(0, 0));
    root->setBounds(QRectF(0, 0, 32, 32));
    auto gl = std::make_shared<RVPreviewGLLayer>();
    gl->setAnchorPoint(QPointF(0, 0));
    gl->setBounds(QRectF(0, 0, 32, 32));
    root->addSublayer(gl);
    RVLayerGLHostWidget host(root);
    host.resize(32, 32);
    gl->updateWithImage(FakeImage::make(8, 8, 1.0f), QRectF());
    QImage first = host.grabFramebuffer();
    EXPECT_EQ(gl->textureDefinitions(), 1);
    EXPECT_EQ(qRed(first.pixel(16, 16)), 255);
    gl->updateWithImage(FakeImage::make(8, 8, 0.0f), QRectF(0, 0, 8, 8));
    RVScheduler::main().runUntilIdle();
    QImage second = host.grabFramebuffer();
    EXPECT_EQ(gl->textureDefinitions(), 1);
    EXPECT_GE(gl->textureReplacements(), 1);
    EXPECT_EQ(qRed(second.pixel(16, 16)), 0);
    // A frame with unchanged pixels sends nothing again.
    const int replacements = gl->textureReplacements();
    QImage third = host.grabFramebuffer();
    EXPECT_EQ(gl->textureReplacements(), replacements);
    EXPECT_EQ(qRed(third.pixel(16, 16)), 0);
}

// The texture takes an 8-bit picture's own rows, tight as the engine gives them or padded to a
// word as Qt lays them out: each row shows its own colour (a wrong stride shears the bytes).
TEST_F(RVPreviewLayersTest, GLLayerDrawsAPictureFromItsOwnRows)
{
    if (!RVOpenGLSupport::canCreateCoreProfileContext())
        GTEST_SKIP() << "no OpenGL 3.2 core context";
    constexpr int kW = 5, kH = 4;
    for (const int stride : {3 * kW, 3 * kW + 1}) {
        SCOPED_TRACE(stride);
        std::vector<uchar> bytes(size_t(stride) * kH, 0);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                bytes[size_t(y * stride + 3 * x) + (y < 2 ? 0 : 2)] = 255;   // red rows, then blue
        auto image = std::make_shared<FakeImage>(kW, kH, false, 0.0f);
        image->m_bitmap = QImage(bytes.data(), kW, kH, stride, QImage::Format_RGB888);
        auto root = RVLayer::layer();
        root->setAnchorPoint(QPointF(0, 0));
        root->setBounds(QRectF(0, 0, 32, 32));
        auto gl = std::make_shared<RVPreviewGLLayer>();
        gl->setAnchorPoint(QPointF(0, 0));
        gl->setBounds(QRectF(0, 0, 32, 32));
        gl->setNearestMagnification(true);   // each row's colour unblended with the next
        root->addSublayer(gl);
        RVLayerGLHostWidget host(root);
        host.resize(32, 32);
        gl->updateWithImage(image, QRectF());
        const QImage shot = host.grabFramebuffer();
        for (int row = 0; row < kH; ++row) {
            const QRgb p = shot.pixel(16, 4 + 8 * row);
            EXPECT_EQ(qRed(p), row < 2 ? 255 : 0) << "row " << row;
            EXPECT_EQ(qBlue(p), row < 2 ? 0 : 255) << "row " << row;
        }
    }
}

} // namespace
