// The canvas's brush and gradient on a layer's mask: real pixels of the render change where the
// mask is painted, and one drag is one named history step.
#include "CoreTestSupport.h"

#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVMaskProtocol.h"
#include "RVCore/RVGradientMaskController.h"
#include "RVCore/Protocols/RVImageProtocol.h"
#include "RVCore/RVMaskBrushController.h"

#include <gtest/gtest.h>

using namespace rvtest;

namespace {

// A processor with a brightening layer whose mask is still "everywhere".
struct BrushedEdit {
    static constexpr int kWidth = 200, kHeight = 100;
    std::shared_ptr<RVImageProcessor> processor = makeLoadedProcessor(kWidth, kHeight);
    RVHistoryManagerPtr history = processor->historyManager();
    RVLayerPtr filter;

    BrushedEdit()
    {
        history->setDisableHistoryRegistration(true);
        filter = processor->effectsProvider().makeAdjustmentLayerWithIdentifier(QStringLiteral("ExposureAdjustmentLayer"),
                                                                                 processor->activeLayer().get());
        processor->activeLayer()->addLayer(filter);
        filter->effects().first()->parameterWithIdentifier(QStringLiteral("Exposure"))->setValue(2);
        history->setDisableHistoryRegistration(false);
    }

    int red(int x, int y) const
    {
        RVRenderResult result;
        processor->processImageRect(QRectF(0, 0, kWidth, kHeight), QSizeF(kWidth, kHeight), false, false,
                                    [&](const RVRenderResult& r) { result = r; });
        waitForEngine();
        EXPECT_TRUE(result.image) << result.error.toStdString();
        return result.image ? qRed(result.image->CGImage().pixel(x, y)) : -1;
    }
    unsigned char maskAt(int x, int y) const
    {
        const auto buffer = filter->mask()->buffer();
        return buffer ? buffer->at(x, y) : 255;
    }
};

} // namespace

TEST(RVMaskBrush, AStrokeLimitsTheLayerToWhereItWasPaintedAsOneNamedStep)
{
    BrushedEdit edit;
    const int bright = edit.red(20, 50);
    const int64_t levels = edit.history->levelsOfHistory();

    RVMaskBrushController brush(edit.filter);
    brush.beginStrokeUpdatePreview(false);
    // Relative points of the cropped image, origin at the bottom left: across the left quarter.
    for (double x = 0.05; x <= 0.25; x += 0.02)
        brush.updateAtRelativePoint(QPointF(x, 0.5), 0.1, 100, 0);
    brush.applyFeatherAndDensity();
    waitForEngine();

    EXPECT_EQ(edit.maskAt(30, 50), 255);
    EXPECT_EQ(edit.maskAt(180, 50), 0);
    EXPECT_EQ(edit.red(30, 50), bright);        // painted: the layer still applies
    EXPECT_LT(edit.red(180, 50), bright - 40);  // elsewhere the picture is the unedited one
    ASSERT_EQ(edit.history->levelsOfHistory(), levels + 1);
    EXPECT_EQ(edit.history->actionNameOfLevel(levels), edit.filter->name() + QStringLiteral(": Brush Stroke"));
}

TEST(RVMaskBrush, TheEraseBrushTakesBackWhatWasPainted)
{
    BrushedEdit edit;
    RVMaskBrushController brush(edit.filter);
    for (bool erase : {false, true}) {
        brush.setEraseMode(erase);
        brush.beginStrokeUpdatePreview(false);
        brush.updateAtRelativePoint(QPointF(0.5, 0.5), erase ? 0.05 : 0.2, 100, 0);
        brush.endStroke();
    }
    EXPECT_EQ(edit.maskAt(100, 50), 0);     // erased at the centre
    EXPECT_EQ(edit.maskAt(100 + 15, 50), 255);   // painted around it
}

TEST(RVMaskBrush, AStrokeOnALayerThatIsGoneDoesNothing)
{
    auto brush = [] {
        BrushedEdit edit;
        return std::make_unique<RVMaskBrushController>(edit.filter);
    }();
    brush->beginStrokeUpdatePreview(false);
    brush->updateAtRelativePoint(QPointF(0.5, 0.5), 0.1, 100, 0);
    brush->applyFeatherAndDensity();
    EXPECT_FALSE(brush->strokeInProgress());
}

TEST(RVMaskBrush, CanvasPointsBecomeMaskPointsThroughTheCrop)
{
    struct Case {
        QPointF point;
        QRectF crop;
        QPointF mask;
        double rotation = 0;   // of the crop, clockwise
    };
    const QSizeF image(200, 100);
    constexpr double kQuarter = 1.5707963267948966;
    for (const Case& c : {
             Case{{0, 0}, {}, {0, 1}},                         // bottom left is the mask's last row
             Case{{1, 1}, {}, {1, 0}},
             Case{{0.5, 0.5}, {100, 0, 100, 50}, {0.75, 0.75}},  // the crop's centre, y up
             Case{{0.5, 0.5}, {100, 0, 100, 50}, {0.75, 0.75}, kQuarter},   // the centre stays under a turn
             // Turned a quarter clockwise, right of the centre shows what lay above it.
             Case{{0.75, 0.5}, {100, 0, 100, 50}, {0.75, 0.5}, kQuarter},
             Case{{0, 0}, {}, {0, 1}, kQuarter},                            // no crop, no turn
         }) {
        const QPointF m = RVMaskBrushController::maskPointForRelativePoint(c.point, c.crop, image, c.rotation);
        EXPECT_NEAR(m.x(), c.mask.x(), 1e-9);
        EXPECT_NEAR(m.y(), c.mask.y(), 1e-9);
    }
}

TEST(RVGradientMask, ADragDrawsARampAndItsStepsAreOneNamedStep)
{
    BrushedEdit edit;
    const int64_t levels = edit.history->levelsOfHistory();
    RVGradientMaskController gradient(edit.filter);
    // Full at the top, gone at the bottom (canvas points have y up); two low-resolution steps first.
    EXPECT_TRUE(gradient.applyLinearGradient(QPointF(0.5, 0.9), QPointF(0.5, 0.5), true));
    EXPECT_TRUE(gradient.applyLinearGradient(QPointF(0.5, 0.8), QPointF(0.5, 0.3), true));
    EXPECT_TRUE(gradient.applyLinearGradient(QPointF(0.5, 0.8), QPointF(0.5, 0.2), false));
    waitForEngine();
    EXPECT_EQ(edit.maskAt(100, 5), 255);
    EXPECT_EQ(edit.maskAt(100, 95), 0);
    EXPECT_GT(edit.maskAt(100, 50), 0);
    EXPECT_LT(edit.maskAt(100, 50), 255);
    ASSERT_EQ(edit.history->levelsOfHistory(), levels + 1);
    EXPECT_TRUE(edit.history->actionNameOfLevel(levels).endsWith(QStringLiteral(": Gradient Mask")));
    EXPECT_FALSE(gradient.applyLinearGradient(QPointF(0.5, 0.5), QPointF(0.5, 0.5), false));
}

// After a turn to the right the canvas shows the upright image's left side on top; masks stay upright.
TEST(RVMaskBrush, BrushAndGradientPaintTheUprightMaskOfATurnedImage)
{
    {
        BrushedEdit edit;
        edit.processor->rotateFlip(1);
        RVMaskBrushController brush(edit.filter);
        brush.beginStrokeUpdatePreview(false);
        brush.updateAtRelativePoint(QPointF(0.5, 0.9), 0.1, 100, 0);   // near the top of the turned image
        brush.endStroke();
        const auto buffer = edit.filter->mask()->buffer();
        ASSERT_TRUE(buffer);
        EXPECT_EQ(QSize(buffer->width(), buffer->height()), QSize(BrushedEdit::kWidth, BrushedEdit::kHeight));
        EXPECT_EQ(edit.maskAt(20, 50), 255);
        EXPECT_EQ(edit.maskAt(180, 50), 0);
    }
    {
        BrushedEdit edit;
        edit.processor->rotateFlip(1);
        RVGradientMaskController gradient(edit.filter);
        EXPECT_TRUE(gradient.applyLinearGradient(QPointF(0.5, 0.9), QPointF(0.5, 0.5), false));   // full on top
        EXPECT_EQ(edit.maskAt(5, 50), 255);
        EXPECT_EQ(edit.maskAt(195, 50), 0);
    }
}
