// One brush event after another on a real engine layer: the erase tool's fixed values, pen pressure,
// the Shift continuation of a stroke and the steps that send nothing.
#include "CoreTestSupport.h"

#include "Controllers/RVPreviewViewController/RVPreviewBrushStroke.h"

#include "Service/Settings/RVBaseSettings.h"

#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVMaskProtocol.h"

#include <gtest/gtest.h>

using namespace rvtest;

namespace {

// A loaded 200x100 image with a brush on its active layer, ready for single steps or whole
// strokes. Points are fractions of the canvas, so {0.5, 0.5} is pixel (100, 50). The processor
// must be declared before the layer and the layer before the brush, as each is built from the one
// above. The context points at this object's own brush and settings, so a copied Stroke would
// still use the original's.
struct Stroke {
    static constexpr int kWidth = 200, kHeight = 100;
    std::shared_ptr<RVImageProcessor> processor = makeLoadedProcessor(kWidth, kHeight);
    RVLayerPtr layer = processor->activeLayer();
    RVMaskBrushController brush{layer};
    RVBaseSettings settings;
    RVPreviewBrushStroke pipeline;
    RVPreviewBrushStroke::Context context;

    Stroke()
    {
        settings.setBrushRadius(10);   // view points; at scale 1 a tenth of the shorter side
        settings.setOpacity(30);
        settings.setSoftness(80);
        context.brush = &brush;
        context.settings = &settings;
        context.canvasSize = processor->canvasSize();
        context.history = processor->historyManager().get();
        context.layerName = layer->name();
    }
    void step(QPointF at, double pressure, RVPreviewBrushStroke::DrawingState state)
    {
        pipeline.drawAtPoint(at, 1, pressure, state, context);
    }
    // Only the Move step carries a position and a pressure. The wait at the end lets the engine
    // finish, so the mask can be read right after the call.
    void stroke(QPointF at, double pressure = 1)
    {
        step({}, 0, RVPreviewBrushStroke::Begin);
        step(at, pressure, RVPreviewBrushStroke::Move);
        step({}, 0, RVPreviewBrushStroke::End);
        waitForEngine();
    }
    // Returns -1 when the mask has no buffer, which keeps an unpainted layer apart from a painted
    // one whose value here is 0.
    int maskAt(int x, int y) const
    {
        const auto buffer = layer->mask()->buffer();
        return buffer ? buffer->at(x, y) : -1;
    }
};

} // namespace

// The settings keep opacity 30 and softness 80, and the erase tool must ignore both. Pixel 108 is
// 8 from the centre with a radius of 10, where a soft edge would already have faded. The pressure
// of 0.7 is not recorded either.
TEST(RVPreviewBrushStroke, TheEraseToolPaintsAtFullStrengthWithAHardEdgeWhateverTheBrushSays)
{
    Stroke s;
    s.context.eraseMode = true;
    s.context.eraseToolRadius = 10;
    s.stroke({0.5, 0.5}, 0.7);
    EXPECT_EQ(s.maskAt(100, 50), 255);   // opacity 100, not the brush's 30
    EXPECT_EQ(s.maskAt(108, 50), 255);   // softness 0: full almost to the edge
    EXPECT_EQ(s.pipeline.lastPressure(), 0);
}

TEST(RVPreviewBrushStroke, TheBrushUsesItsOpacityAndPenPressure)
{
    struct Case {
        bool penOpacity;
        double pressure;
        int centre;   // the mask at the stroke's centre
    };
    // Opacity 30 of 255 is 76.5, so about 77. With pen opacity on, pressure 0.5 halves it to
    // 38.25, so about 38. The tolerance of 2 absorbs rounding.
    for (const Case& c : {Case{false, 1, 77}, Case{true, 0.5, 38}}) {
        // A new Stroke for each case, so no paint from the case before adds to the mask.
        Stroke s;
        s.settings.setSoftness(0);
        s.settings.setPenAdjustOpacity(c.penOpacity);
        s.stroke({0.5, 0.5}, c.pressure);
        EXPECT_NEAR(s.maskAt(100, 50), c.centre, 2) << "pen opacity " << c.penOpacity;
    }
}

TEST(RVPreviewBrushStroke, SmallPressureChangesAreIgnoredAndAZeroRadiusSendsNothing)
{
    Stroke s;
    s.settings.setPenAdjustRadius(true);
    s.step({}, 0, RVPreviewBrushStroke::Begin);
    s.step({0.3, 0.5}, 0.5, RVPreviewBrushStroke::Move);
    // The pressure moves by only 0.005, which is too little to replace the 0.5 kept from the step
    // before.
    s.step({0.31, 0.5}, 0.505, RVPreviewBrushStroke::Move);
    EXPECT_EQ(s.pipeline.lastPressure(), 0.5);
    s.step({0.8, 0.5}, 0, RVPreviewBrushStroke::Move);   // pressure 0: radius 0, nothing painted there
    s.step({}, 0, RVPreviewBrushStroke::End);
    waitForEngine();
    EXPECT_GT(s.maskAt(60, 50), 0);
    // x 0.8 is pixel 160. The earlier steps have created the buffer, so an untouched pixel reads 0
    // here and not -1.
    EXPECT_EQ(s.maskAt(160, 50), 0);
}

// Two Begin steps with no End between them must form one stroke when Shift is held at the second.
// Both ends, pixels 40 and 160, are painted, and the history entry carries the layer's name before
// the action.
TEST(RVPreviewBrushStroke, AShiftClickGoesOnWithTheOpenStrokeAndNamesItsSteps)
{
    Stroke s;
    s.step({}, 0, RVPreviewBrushStroke::Begin);
    s.step({0.2, 0.5}, 1, RVPreviewBrushStroke::Move);
    ASSERT_TRUE(s.brush.strokeInProgress());
    s.context.shiftPressed = true;
    s.step({}, 0, RVPreviewBrushStroke::Begin);   // the click continues the stroke
    EXPECT_TRUE(s.brush.strokeInProgress());
    s.step({0.8, 0.5}, 1, RVPreviewBrushStroke::Move);
    s.step({}, 0, RVPreviewBrushStroke::End);
    waitForEngine();
    EXPECT_GT(s.maskAt(40, 50), 0);
    EXPECT_GT(s.maskAt(160, 50), 0);
    const auto history = s.processor->historyManager();
    EXPECT_EQ(history->actionNameOfLevel(history->currentLevelOfHistory()), s.layer->name() + QStringLiteral(": Brush Stroke"));
}

// The first stroke fills the centre to 255, so the final 0 can only come from erasing. The flag
// changes after Begin, so the pipeline has to look at the context on each Move and not just when
// the stroke opens.
TEST(RVPreviewBrushStroke, SwitchingToTheEraseBrushMidDragStartsAnErasingStroke)
{
    Stroke s;
    s.settings.setSoftness(0);
    s.settings.setOpacity(100);
    s.stroke({0.5, 0.5});
    ASSERT_EQ(s.maskAt(100, 50), 255);
    s.step({}, 0, RVPreviewBrushStroke::Begin);
    s.context.eraseBrush = true;   // the erase key pressed during the drag
    s.step({0.5, 0.5}, 1, RVPreviewBrushStroke::Move);
    EXPECT_TRUE(s.brush.eraseMode());
    s.step({}, 0, RVPreviewBrushStroke::End);
    waitForEngine();
    EXPECT_EQ(s.maskAt(100, 50), 0);
}

// All three steps must cope with a null brush. The result is -1 because no mask buffer was ever
// created.
TEST(RVPreviewBrushStroke, WithoutABrushNothingHappens)
{
    Stroke s;
    s.context.brush = nullptr;
    s.stroke({0.5, 0.5});
    EXPECT_EQ(s.maskAt(100, 50), -1);   // the mask still applies everywhere
}
