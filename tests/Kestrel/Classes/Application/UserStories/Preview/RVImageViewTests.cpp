// The image view's zoom steps, fit, pan and region reports, on the test clock.
#include "FakeImage.h"

#include "RVImageView.h"
#include "RVImageViewScales.h"
#include "RVImageViewWheel.h"

#include "RVFoundation/RVScheduler.h"

#include "RVImageViewLayers/PreviewLayers/RVOpenGLSupport.h"
#include "Layers/RVLayerHostWidget.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QWheelEvent>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace {

using namespace RVImageViewScales;

TEST(RVImageViewScales, StepsWithTheFitScaleAndTheRoundingMargin)
{
    // A fit scale of 0.1 lies below the smallest fixed step and becomes the first step of the
    // list. A fit scale of 0.4 lies between two steps and is not added.
    const auto withFit = availableScales(0.1);
    EXPECT_EQ(withFit, (std::vector<double>{0.1, 0.25, 0.5, 1, 2, 3, 6, 12, 24, 30}));
    EXPECT_EQ(availableScales(0.4), predefinedScales());
    struct Case { double from; bool in; double to; };
    // Stepping stays inside the list. At either end the scale is returned unchanged, and a scale
    // outside the list comes back to the nearest end: 0.05 steps in to 0.1, and 40 steps out to
    // 30. With the fit scale in the list, 0.25 can still step out to 0.1.
    const Case cases[] = {
        {0.25, false, 0.1}, {0.1, false, 0.1}, {2.005, true, 3}, {30, true, 30}, {0.05, true, 0.1},
        {40, false, 30}, {1.0, false, 0.5},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(c.in ? nextZoomInScale(c.from, withFit) : nextZoomOutScale(c.from, withFit), c.to)
            << c.from << (c.in ? " in" : " out");
}

TEST(RVImageViewWheel, MovingStateFollowsTheGesture)
{
    using namespace RVImageViewWheel;
    using S = MovingState;
    using A = Action;
    // precise, option, hasPhase, atRest, momentum
    const Input notch{false, false, false, true, false};
    // A trackpad event is precise and has a phase. While the gesture is under way it is not at
    // rest, and that is what takes the state out of Idle.
    const Input scroll{true, false, true, false, false};
    const Input scrollEnd{true, false, true, true, false};
    const Input optionScroll{true, true, true, false, false};
    const Input optionMomentum{true, true, true, false, true};
    // Without a phase no later event would announce the end of the gesture. The event counts as at
    // rest, so it pans once and leaves the state Idle.
    const Input phaseless{true, false, false, true, false};
    struct Case { const char* what; S from; Input input; A action; S to; };
    // A pan is sticky and a zoom is not: pressing Option during a pan changes nothing, while
    // letting Option go during a zoom turns it into a pan. The event that ends a scroll is still
    // applied as a pan before the state returns to Idle. Momentum after a zoom gives no action, so
    // the image does not go on zooming once the fingers are lifted.
    const Case cases[] = {
        {"a wheel notch zooms at rest", S::Idle, notch, A::Zoom, S::Idle},
        {"a trackpad scroll begins a pan", S::Idle, scroll, A::Pan, S::Panning},
        {"and its end brings rest", S::Panning, scrollEnd, A::Pan, S::Idle},
        {"Option while panning still pans", S::Panning, optionScroll, A::Pan, S::Panning},
        {"Option with a trackpad zooms", S::Idle, optionScroll, A::Zoom, S::Zooming},
        {"momentum of a zoom does not zoom", S::Zooming, optionMomentum, A::None, S::Zooming},
        {"letting Option go turns the zoom into a pan", S::Zooming, scroll, A::Pan, S::Panning},
        {"a phaseless trackpad event pans alone", S::Idle, phaseless, A::Pan, S::Idle},
    };
    for (const Case& c : cases) {
        // The step function changes the state it is given, so it works on a copy and the case
        // keeps its starting value.
        MovingState state = c.from;
        EXPECT_EQ(step(state, c.input), c.action) << c.what;
        EXPECT_EQ(state, c.to) << c.what;
    }
}

TEST(RVImageViewWheel, StepsInAndOutAreInverse)
{
    using RVImageViewWheel::zoomFactor;
    // One wheel notch is an angle of 120 and gives 1.2. A notch back gives 1 / 1.2, not 0.8, so
    // that the product is exactly 1 and zooming in and out does not drift.
    EXPECT_DOUBLE_EQ(zoomFactor(false, 0, 120), 1.2);
    EXPECT_DOUBLE_EQ(zoomFactor(false, 0, 120) * zoomFactor(false, 0, -120), 1.0);
    // A precise device uses the pixel distance instead: 1 + 30 / 300 = 1.1. Scrolling back divides
    // by 1.1, since multiplying by 0.9 would leave 0.99.
    EXPECT_DOUBLE_EQ(zoomFactor(true, 30, 0), 1.1);
    EXPECT_DOUBLE_EQ(zoomFactor(true, 30, 0) * zoomFactor(true, -30, 0), 1.0);
}

// Records what the view reports, with the latest region at the back of the list. Tests that need
// further callbacks derive a local delegate from it, and must put the fixture's delegate back
// before the local one goes out of scope, because the view is destroyed later, in TearDown.
struct RecordingDelegate : RVImageViewDelegate {
    std::vector<QRectF> regions;
    int willZoom = 0, didEnd = 0;
    void imageViewDidUpdateRegion(RVImageView*, const QRectF& r, double) override { regions.push_back(r); }
    void imageViewWillChangeZoom(RVImageView*) override { ++willZoom; }
    void imageViewDidEndAnimation(RVImageView*) override { ++didEnd; }
};

// The numbers below all come from this set-up. A 1080 by 880 view less 40 points on each side
// leaves 1000 by 800. A 4000 by 2000 image fits into that at 0.25, so it is drawn 1000 by 500,
// from 40 to 1040 across and from 190 to 690 down. A 40 by 20 picture stands for the full image,
// and animations move only when a test advances the manual clock.
class RVImageViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RVScheduler::main().setManualClock(true);
        view = std::make_unique<RVImageView>(false);
        view->show();
        view->resize(1080, 880);
        view->setDelegate(&delegate);
        image = FakeImage::make(40, 20, 0.5f);
        view->configureForImage(image, QSizeF(4000, 2000), image, false);
    }
    void TearDown() override
    {
        // Destroys the view while the clock is still manual, then runs whatever it left in the
        // queue, so that nothing carries over to the next test.
        view.reset();
        RVScheduler::main().runUntilIdle();
        RVScheduler::main().setManualClock(false);
    }
    RecordingDelegate delegate;
    std::unique_ptr<RVImageView> view;
    RVImagePtr image;
};

TEST_F(RVImageViewTest, ConfiguringFitsTheImageWith40PointMargins)
{
    EXPECT_TRUE(view->isFit());
    EXPECT_DOUBLE_EQ(view->imageScale(), 0.25);   // min(1000 / 4000, 800 / 2000)
    // The fit scale is 0.25, which is also the lowest step, so there is nothing to zoom out to.
    EXPECT_FALSE(view->isZoomOutAvailable());
    EXPECT_TRUE(view->isZoomInAvailable());
    EXPECT_EQ(view->croppedImageRegion(), QRectF(0, 0, 4000, 2000));
}

TEST_F(RVImageViewTest, AnimatedZoomReportsBeforeAndAtTheEnd)
{
    view->zoomIn();
    // The delegate was attached before the image was configured, so a count of 1 also shows that
    // configuring is not reported as a change of zoom.
    EXPECT_EQ(delegate.willZoom, 1);
    EXPECT_EQ(delegate.didEnd, 0);
    // The scale reads as its target, 0.5, as soon as the animation starts. Code that asks for it
    // midway gets the final value, not the one on screen.
    EXPECT_DOUBLE_EQ(view->imageScale(), 0.5);
    EXPECT_FALSE(view->isFit());
    // A quarter of a second on the test clock is enough for the zoom animation to finish and
    // report its end.
    RVScheduler::main().advance(0.25);
    EXPECT_EQ(delegate.didEnd, 1);

    // A change this small is dropped: the scale stays at 0.5, and it adds no end report to the
    // count checked below.
    view->magnifyWithAmount(0.005);   // ignored
    EXPECT_DOUBLE_EQ(view->imageScale(), 0.5);
    view->scale(1000, false, true);   // clamped at 30
    EXPECT_DOUBLE_EQ(view->imageScale(), 30);
    EXPECT_FALSE(view->isZoomInAvailable());
    EXPECT_EQ(delegate.didEnd, 2);    // unanimated: at once
}

TEST_F(RVImageViewTest, FitToScreenWhenFittedDoesNothingButFitToContainerRefits)
{
    // Setting up may already have reported regions, so the count is compared with the one taken
    // here and not with zero.
    const size_t before = delegate.regions.size();
    view->fitToScreenAnimated(false);
    EXPECT_EQ(delegate.regions.size(), before);
    // The layer is pushed off centre by hand while the view still counts as fitted. Only a call
    // that lays the image out again puts it back in the middle.
    view->croppedImageLayer()->setPosition(QPointF(10, 10));
    view->fitToContainerAnimated(false);
    EXPECT_EQ(view->croppedImageLayer()->position(), view->rotatingLayer()->bounds().center());
}

TEST_F(RVImageViewTest, PanningAZoomedImageStopsAtTheMarginAndReportsTheRegion)
{
    // At actual size one image pixel is one point, so the 4000 by 2000 image overfills the view
    // and can be dragged both ways.
    view->actualSizeShouldBeInCenter(true);
    RVScheduler::main().advance(0.25);
    const QRectF centred = view->croppedImageRegion();
    // The region is the part of the image in view, so at scale 1 it has the size of the view
    // itself.
    EXPECT_EQ(centred.size(), QSizeF(1080, 880));
    view->setMode(RVImageView::Hand);
    view->dragImageBy(QPointF(100000, 0));   // far to the right
    // The pan stops with the image's left edge 40 points inside the view, the same margin the fit
    // leaves. The region is cut off at the image, so it starts at 0 and not at -40.
    EXPECT_DOUBLE_EQ(view->croppedImageLayer()->frame().left(), 40.0);
    EXPECT_EQ(delegate.regions.back().x(), 0);
    // Widget y grows downwards: dragging down shows more of the image's top.
    view->dragImageBy(QPointF(0, 100000));
    // Layer coordinates grow upwards, so QRectF's bottom, the larger y, is the image's upper edge
    // on screen. It stops 40 points below the top of the view, and the region then ends at the
    // image's full height of 2000.
    EXPECT_DOUBLE_EQ(view->croppedImageLayer()->frame().bottom(), 880.0 - 40.0);
    EXPECT_EQ(delegate.regions.back().bottom(), 2000);
}

TEST_F(RVImageViewTest, PreviewLayerShowsAfterAWholeRenderAndHidesOnARegionChange)
{
    // A render of the whole visible region makes the low-resolution layer below it unnecessary, so
    // that layer is hidden.
    view->setPreviewImage(FakeImage::make(40, 20, 1.0f));
    EXPECT_FALSE(view->previewLayerHidden());
    EXPECT_TRUE(view->croppedImageLayer()->isHidden());
    // Zooming changes the visible region, and the render no longer matches it. The preview is
    // hidden and its image released, and the low-resolution layer takes over until a new render
    // comes.
    view->zoomIn();
    EXPECT_TRUE(view->previewLayerHidden());
    EXPECT_FALSE(view->croppedImageLayer()->isHidden());
    EXPECT_EQ(view->previewImage(), nullptr);
}

TEST_F(RVImageViewTest, ARenderAskedDuringADragLiesWhereItsRegionHasMovedTo)
{
    view->actualSizeShouldBeInCenter(true);
    RVScheduler::main().advance(0.25);
    view->setMode(RVImageView::Hand);
    // Marks the drag as under way. While this holds a render of an earlier region may still be
    // shown; after release it may not.
    view->setDragging(true);
    view->setPreviewImage(FakeImage::make(1080, 880, 1.0f));
    view->dragImageBy(QPointF(100, 0));
    // The region and its place on screen are noted together, as a render request would see them,
    // before the image moves on.
    const QRectF asked = view->croppedImageRegion();
    const QRectF askedFrame = view->croppedImageLayer()->overlayerFrame();
    view->dragImageBy(QPointF(100, 0));   // the hand moves on while the engine renders

    const RVImagePtr render = FakeImage::make(1080, 880, 0.8f);
    // The region says what the render shows, and the view works out where that part of the image
    // lies now. The drag has gone 100 points further since, so the render is laid 100 points to
    // the right of where it was asked for. It no longer covers the whole view, and the layer below
    // has to stay visible.
    view->setPreviewImageOfRegion(render, asked);
    RVLayer* preview = view->previewLayer()->asLayer();
    EXPECT_EQ(view->previewImage(), render);
    EXPECT_EQ(preview->frame(), askedFrame.translated(100, 0)) << "moved on with the image";
    EXPECT_FALSE(view->croppedImageLayer()->isHidden()) << "the low-resolution picture shows beside it";

    // Of the region shown: laid over it as a render after rest would be.
    const RVImagePtr current = FakeImage::make(1080, 880, 0.6f);
    // With the region that is in view at this moment no shift is needed. The render covers
    // everything, and the layer below can be hidden.
    view->setPreviewImageOfRegion(current, view->croppedImageRegion());
    EXPECT_EQ(preview->frame(), view->croppedImageLayer()->overlayerFrame());
    EXPECT_TRUE(view->croppedImageLayer()->isHidden());

    // Released before it came: the render of the old region is not shown.
    view->dragImageBy(QPointF(100, 0));
    const QRectF left = view->croppedImageRegion();
    view->dragImageBy(QPointF(100, 0));
    // Releasing before the render arrives is the case under test. The region noted above is out of
    // date by then, so the render is refused and the earlier image stays.
    view->setDragging(false);
    view->setPreviewImageOfRegion(FakeImage::make(1080, 880, 0.4f), left);
    EXPECT_EQ(view->previewImage(), current);
}

TEST_F(RVImageViewTest, ConvertsBetweenWidgetViewAndImageCoordinates)
{
    // Fitted at 0.25: the image's bottom-left pixel sits 40 points in from the bottom left.
    const QPointF view00 = view->transformPointFromCroppedImageCoordinateSystem(QPointF(0, 0));
    // The image is 1000 points wide at this scale, which leaves (1080 - 1000) / 2 = 40 on either
    // side.
    EXPECT_NEAR(view00.x(), 40, 1e-9);
    EXPECT_NEAR(view00.y(), 190, 1e-9);   // (880 − 500) / 2
    // View coordinates grow upwards and widget coordinates downwards, so a height of 190 from the
    // bottom becomes 690 from the top.
    const QPointF widget = view->widgetPointFromView(view00);
    EXPECT_NEAR(widget.y(), 880 - 190, 1e-9);
    // The two inverse conversions are chained and must lead back to the image's origin.
    const QPointF back = view->transformPointToCroppedImageCoordinateSystem(view->viewPointFromWidget(widget));
    EXPECT_NEAR(back.x(), 0, 1e-9);
    EXPECT_NEAR(back.y(), 0, 1e-9);
}

TEST_F(RVImageViewTest, ALowResolutionRenderOvertakenByANewerOneIsDiscarded)
{
    auto older = FakeImage::make(4, 2, 0.0f);
    auto newer = FakeImage::make(4, 2, 1.0f);
    // Both pictures are handed over before either result is taken up on the main queue, so the
    // first is already out of date when it gets there.
    view->setProcessedCroppedLowRes(older);
    view->setProcessedCroppedLowRes(newer);
    // The order matters. The workers have to finish first so that their results are in the main
    // queue, and draining that queue then delivers them. The other way round, a result could still
    // be on its way when the checks run.
    QThreadPool::globalInstance()->waitForDone();
    RVScheduler::main().runUntilIdle();
    EXPECT_EQ(view->croppedImageLayer()->contents(), newer->CGImage());
    EXPECT_EQ(view->croppedPreview(), newer);
}

TEST_F(RVImageViewTest, DrawModeStrokesStartOnlyInsideTheActionRectangle)
{
    struct StrokeDelegate : RecordingDelegate {
        int began = 0;
        std::vector<std::pair<double, bool>> dabs;
        void imageViewDidBeginDrawing(RVImageView*) override { ++began; }
        void imageViewDidDrawAtRelatedPoint(RVImageView*, QPointF, double p, bool sensitive) override { dabs.push_back({p, sensitive}); }
    } strokes;
    view->setDelegate(&strokes);
    view->setMode(RVImageView::Draw);
    // Sends a press and a release at the same point, so a stroke that was begun is also ended
    // before the next one.
    auto press = [&](QPointF widget) {
        QMouseEvent down(QEvent::MouseButtonPress, widget, view->mapToGlobal(widget), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view.get(), &down);
        QMouseEvent up(QEvent::MouseButtonRelease, widget, view->mapToGlobal(widget), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view.get(), &up);
    };
    press(QPointF(5, 5));             // in the 40-point margin, outside the image
    EXPECT_EQ(strokes.began, 0);
    // The stored pen pressure is 0.25, and a mouse press reports its square root, 0.5. The false
    // beside it in the recorded dab marks the stroke as not pressure sensitive.
    view->pressureChange(0.25);
    press(QPointF(540, 440));         // the image centre: the first dab is painted on the click
    EXPECT_EQ(strokes.began, 1);
    ASSERT_EQ(strokes.dabs.size(), 1u);
    EXPECT_DOUBLE_EQ(strokes.dabs[0].first, 0.5);   // a mouse reports sqrt of the last pen pressure
    EXPECT_FALSE(strokes.dabs[0].second);
    // The local delegate is destroyed at the end of this test, before the view is, so the view
    // must stop pointing to it.
    view->setDelegate(&delegate);
}

TEST_F(RVImageViewTest, APenStrokeReportsItsPressureAndAMouseAfterItFullStrength)
{
    struct StrokeDelegate : RecordingDelegate {
        std::vector<std::pair<double, bool>> dabs;
        void imageViewDidDrawAtRelatedPoint(RVImageView*, QPointF, double p, bool sensitive) override { dabs.push_back({p, sensitive}); }
    } strokes;
    view->setDelegate(&strokes);
    view->setMode(RVImageView::Draw);
    // The device type is what separates a pen stroke from a mouse stroke, since both reach the
    // view as mouse events.
    const QPointingDevice pen(QStringLiteral("pen"), 77, QInputDevice::DeviceType::Stylus,
                                     QPointingDevice::PointerType::Pen,
                                     QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
    const QPointF at(540, 440);
    // Sends a tablet event and returns whether the view accepted it. Qt makes a mouse event from a
    // tablet event only if the tablet event is left unaccepted, so accepting it would keep the
    // stroke from starting.
    auto tablet = [&](QEvent::Type type, double pressure) {
        QTabletEvent event(type, &pen, at, view->mapToGlobal(at), pressure, 0, 0, 0, 0, 0, Qt::NoModifier, Qt::LeftButton,
                           type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton);
        QCoreApplication::sendEvent(view.get(), &event);
        return event.isAccepted();
    };
    // Events sent straight to the widget do not go through Qt's conversion, so the test sends the
    // matching mouse event itself and names the device it came from.
    auto mouse = [&](QEvent::Type type, QPointF p, const QPointingDevice* device) {
        QMouseEvent event(type, p, view->mapToGlobal(p), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier, device);
        QCoreApplication::sendEvent(view.get(), &event);
    };
    // The pen: its pressure reaches the stroke, and the event is left for Qt to turn into a mouse event.
    EXPECT_FALSE(tablet(QEvent::TabletPress, 0.36));
    EXPECT_DOUBLE_EQ(view->pressure(), 0.36);
    mouse(QEvent::MouseButtonPress, at, &pen);
    EXPECT_FALSE(tablet(QEvent::TabletMove, 0.49));
    mouse(QEvent::MouseMove, at + QPointF(10, 0), &pen);
    ASSERT_FALSE(strokes.dabs.empty());
    // A pen's pressure reaches the dab unchanged. The square root used for a mouse would have made
    // 0.7 of 0.49.
    EXPECT_DOUBLE_EQ(strokes.dabs.back().first, 0.49);
    EXPECT_TRUE(strokes.dabs.back().second);
    EXPECT_FALSE(tablet(QEvent::TabletRelease, 0));
    mouse(QEvent::MouseButtonRelease, at + QPointF(10, 0), &pen);
    // Lifting the pen sets the pressure back to full. The mouse stroke below depends on this: the
    // square root of 1 is 1, whereas a pressure left at 0.49 would draw it at 0.7.
    EXPECT_DOUBLE_EQ(view->pressure(), 1.0) << "lifting the pen";

    // A mouse stroke afterwards draws at full strength.
    strokes.dabs.clear();
    mouse(QEvent::MouseButtonPress, at, QPointingDevice::primaryPointingDevice());
    mouse(QEvent::MouseMove, at + QPointF(10, 0), QPointingDevice::primaryPointingDevice());
    mouse(QEvent::MouseButtonRelease, at + QPointF(10, 0), QPointingDevice::primaryPointingDevice());
    // The loop below would pass on an empty list, so there must be at least one dab.
    ASSERT_FALSE(strokes.dabs.empty());
    for (const auto& [pressure, sensitive] : strokes.dabs) {
        EXPECT_DOUBLE_EQ(pressure, 1.0);
        EXPECT_FALSE(sensitive);
    }
    view->setDelegate(&delegate);
}

TEST_F(RVImageViewTest, APenTellsWhichEndTouchedBeforeItsStrokeBegins)
{
    struct EndDelegate : RecordingDelegate {
        std::vector<std::string> calls;
        void imageViewDidPressTabletTool(RVImageView*, bool eraser) override { calls.push_back(eraser ? "eraser" : "tip"); }
        void imageViewDidBeginDrawing(RVImageView*) override { calls.push_back("stroke"); }
    } ends;
    view->setDelegate(&ends);
    view->setMode(RVImageView::Draw);
    // The two devices differ in their pointer type, which is what tells the eraser end from the
    // tip. Neither reports pressure, so the choice of end does not depend on it.
    const QPointingDevice eraser(QStringLiteral("eraser"), 78, QInputDevice::DeviceType::Stylus,
                                 QPointingDevice::PointerType::Eraser, QInputDevice::Capability::Position, 1, 3);
    const QPointingDevice pen(QStringLiteral("pen"), 79, QInputDevice::DeviceType::Stylus,
                              QPointingDevice::PointerType::Pen, QInputDevice::Capability::Position, 1, 3);
    const QPointF at(540, 440);
    // Plays a whole touch in the order Qt would deliver it. The mouse press follows the tablet
    // press at once, before the pen moves, and the mouse release comes last.
    auto touch = [&](const QPointingDevice& device) {
        for (QEvent::Type type : {QEvent::TabletPress, QEvent::TabletMove, QEvent::TabletRelease}) {
            QTabletEvent event(type, &device, at, view->mapToGlobal(at), 0.5, 0, 0, 0, 0, 0, Qt::NoModifier,
                               Qt::LeftButton, type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton);
            QCoreApplication::sendEvent(view.get(), &event);
            EXPECT_FALSE(event.isAccepted()) << "left for Qt to turn into the stroke's mouse event";
            if (type == QEvent::TabletPress) {
                QMouseEvent down(QEvent::MouseButtonPress, at, view->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                                 Qt::NoModifier, &device);
                QCoreApplication::sendEvent(view.get(), &down);
            }
        }
        QMouseEvent up(QEvent::MouseButtonRelease, at, view->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier, &device);
        QCoreApplication::sendEvent(view.get(), &up);
    };
    touch(eraser);
    touch(pen);
    // The end is told before the stroke begins, so the delegate can change its tool in time for
    // the first dab. It is told once for a touch, although a move and a release are sent as well.
    EXPECT_EQ(ends.calls, (std::vector<std::string>{"eraser", "stroke", "tip", "stroke"}));
    view->setDelegate(&delegate);
}

TEST_F(RVImageViewTest, QuickCompareReplacesThePreviewAndTheMaskStaysOnTop)
{
    view->setPreviewImage(FakeImage::make(40, 20, 1.0f));
    view->setShowMask(true);
    view->setMaskPreview(FakeImage::make(40, 20, 0.5f, true));
    RVLayer* mask = view->maskPreviewLayerAsLayer();
    // The mask is a sibling of the picture layers under the rotating layer, so its place among the
    // sublayers decides what it covers.
    ASSERT_EQ(mask->superlayer(), view->rotatingLayer());
    EXPECT_FALSE(mask->isHidden());

    view->setQuickCompareImage(FakeImage::make(40, 20, 0.0f));
    view->setCompareVisible(true);
    // The picture for comparing is prepared on a worker thread. The workers are waited for first
    // and the main queue is drained after them, so that the result is in place for the checks.
    QThreadPool::globalInstance()->waitForDone();
    RVScheduler::main().runUntilIdle();
    EXPECT_TRUE(view->previewLayerHidden());
    const auto& subs = view->rotatingLayer()->sublayers();
    // Two entries are needed, because the checks below read the last sublayer and the one before
    // it. The mask has to come last, directly above the compared picture.
    ASSERT_GE(subs.size(), 2u);
    EXPECT_EQ(subs.back().get(), mask);
    EXPECT_EQ(subs[subs.size() - 2].get(), view->quickCompareLayer());
    EXPECT_TRUE(view->croppedImageLayer()->isHidden());
    // A render that comes while it is held leaves the unedited picture in view.
    view->setPreviewImage(FakeImage::make(40, 20, 1.0f));
    EXPECT_TRUE(view->previewLayerHidden());
    EXPECT_EQ(view->quickCompareLayer()->superlayer(), view->rotatingLayer());

    // Ending the comparison detaches its layer and shows the preview again, with no new render
    // needed from the caller.
    view->setCompareVisible(false);
    EXPECT_EQ(view->quickCompareLayer()->superlayer(), nullptr);
    EXPECT_FALSE(view->previewLayerHidden());

    // While the cropped layer animates the low-resolution mask stands in, if there is one.
    view->updateLowResMaskPreviewWithImage(FakeImage::make(10, 5, 1.0f, true));
    // Starts an animation and leaves it unfinished. During it the full mask is hidden and the
    // low-resolution one shows.
    view->zoomIn();
    view->validateMaskPreviewLayerVisibility();
    EXPECT_TRUE(mask->isHidden());
    EXPECT_FALSE(view->lowResMaskPreviewLayer()->isHidden());
    // The animation has to end before the new mask is set. With the layer at rest the full mask
    // can show again, and the low-resolution one steps back.
    RVScheduler::main().advance(0.25);
    view->setMaskPreview(FakeImage::make(40, 20, 0.5f, true));
    EXPECT_FALSE(mask->isHidden());
    EXPECT_TRUE(view->lowResMaskPreviewLayer()->isHidden());
}

TEST_F(RVImageViewTest, TheCanvasShowsTheRenderUpright)
{
    auto picture = std::make_shared<FakeImage>(40, 20, false, 0.0f);
    picture->m_bitmap.fill(Qt::blue);
    // Half of the picture's 20 rows are painted red. The halves differ only from top to bottom, so
    // the test detects a flip in that direction.
    for (int y = 0; y < 10; ++y)   // the top rows red
        for (int x = 0; x < 40; ++x)
            picture->m_bitmap.setPixel(x, y, qRgb(255, 0, 0));
    view->setPreviewImage(picture);
    // On screen the red half covers rows 190 to 440 and the blue half 440 to 690. The two samples
    // lie 60 rows inside the top and bottom edges, and an upside-down picture would swap their
    // colours.
    const QImage shot = view->grab().toImage();
    // The fitted image spans widget rows 190..690.
    EXPECT_EQ(shot.pixel(540, 250), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(540, 630), qRgb(0, 0, 255));
}

TEST_F(RVImageViewTest, OrientationSixTurnsThePictureClockwise)
{
    auto picture = std::make_shared<FakeImage>(40, 20, false, 0.0f);
    picture->m_bitmap.fill(Qt::blue);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 40; ++x)
            picture->m_bitmap.setPixel(x, y, qRgb(255, 0, 0));
    // The size passed in is that of the stored, unturned picture. After the quarter turn it is
    // 2000 wide and 4000 tall, so the fit is min(1000 / 2000, 800 / 4000) = 0.2.
    view->configureForPreview(picture, QSizeF(4000, 2000), 6);
    // Turned a quarter, the 4000 × 2000 image fits 800 tall in the 1080 × 880 view.
    EXPECT_DOUBLE_EQ(view->imageScale(), 0.2);
    const QRectF onScreen = view->frameForImageVisiblePart();
    // 2000 and 4000 pixels at 0.2 make 400 by 800 points, centred from x 340 to 740. The colours
    // meet at x 540, with one sample 100 points to either side.
    EXPECT_NEAR(onScreen.width(), 400, 1e-9);
    EXPECT_NEAR(onScreen.height(), 800, 1e-9);
    const QImage shot = view->grab().toImage();
    EXPECT_EQ(shot.pixel(640, 440), qRgb(255, 0, 0));   // the picture's top is on the right
    EXPECT_EQ(shot.pixel(440, 440), qRgb(0, 0, 255));
}

TEST_F(RVImageViewTest, WheelNotchesZoomAndTrackpadScrollsPanOrPassOn)
{
    struct PassDelegate : RecordingDelegate {
        int passed = 0;
        void imageViewDidPassScrollWheel(RVImageView*, QInputEvent*) override { ++passed; }
    } wheel;
    view->setDelegate(&wheel);
    // An event with a pixel distance counts as a trackpad scroll, and one with an empty pixel
    // distance as a wheel notch. None of them has a phase, so the state is Idle again after each.
    auto send = [&](QPoint pixel, QPoint angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWheelEvent event(QPointF(540, 440), view->mapToGlobal(QPointF(540, 440)), pixel, angle, Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view.get(), &event);
    };
    // The fitted image cannot move: a trackpad scroll goes to the delegate.
    send(QPoint(0, 30), QPoint(0, 30));
    EXPECT_EQ(wheel.passed, 1);
    send(QPoint(), QPoint(0, 120));            // a notch up zooms by 1.2
    // The scale goes from the fitted 0.25 to 0.25 × 1.2 = 0.3.
    EXPECT_NEAR(view->imageScale(), 0.3, 1e-9);
    send(QPoint(), QPoint(-120, 0));           // no vertical delta: the horizontal one, down by 1 / 1.2
    EXPECT_NEAR(view->imageScale(), 0.25, 1e-9);   // 0.24 is below the first step
    send(QPoint(0, 30), QPoint(0, 30), Qt::AltModifier);   // Option with a trackpad zooms by 1 + 30 / 300
    // Option makes the trackpad distance a zoom: 0.25 × 1.1 = 0.275. Without it the same scroll
    // was passed to the delegate above.
    EXPECT_NEAR(view->imageScale(), 0.275, 1e-9);
    view->setDelegate(&delegate);
}

TEST_F(RVImageViewTest, WheelInThenOutReturnsToTheSameScale)
{
    // The pointer is held at (300, 200), away from the middle of the view, so the zooms here are
    // not about the centre.
    auto send = [&](QPoint pixel, QPoint angle, Qt::KeyboardModifiers modifiers, Qt::ScrollPhase phase) {
        QWheelEvent event(QPointF(300, 200), view->mapToGlobal(QPointF(300, 200)), pixel, angle, Qt::NoButton,
                          modifiers, phase, false);
        QCoreApplication::sendEvent(view.get(), &event);
    };
    view->zoomToPercentage(100);
    RVScheduler::main().advance(0.25);
    ASSERT_DOUBLE_EQ(view->imageScale(), 1.0);
    for (int i = 0; i < 3; ++i)
        send(QPoint(), QPoint(0, 120), Qt::NoModifier, Qt::NoScrollPhase);
    // Three notches multiply: 1.2 × 1.2 × 1.2 = 1.728. Three notches back divide by the same
    // amount, and the scale returns to 1 without being rounded to a step.
    EXPECT_NEAR(view->imageScale(), 1.728, 1e-9);
    for (int i = 0; i < 3; ++i)
        send(QPoint(), QPoint(0, -120), Qt::NoModifier, Qt::NoScrollPhase);
    EXPECT_NEAR(view->imageScale(), 1.0, 1e-9);

    // A trackpad zoom with Option: in, out, and the end of the gesture brings rest.
    send(QPoint(0, 45), QPoint(0, 45), Qt::AltModifier, Qt::ScrollBegin);
    EXPECT_EQ(view->movingState(), RVImageViewWheel::MovingState::Zooming);
    // The way in multiplies by 1 + 45 / 300 = 1.15 and the way back divides by it.
    send(QPoint(0, -45), QPoint(0, -45), Qt::AltModifier, Qt::ScrollUpdate);
    // The closing event carries no distance, so it leaves the scale alone and only brings the
    // state back to Idle.
    send(QPoint(), QPoint(), Qt::AltModifier, Qt::ScrollEnd);
    EXPECT_NEAR(view->imageScale(), 1.0, 1e-9);
    EXPECT_EQ(view->movingState(), RVImageViewWheel::MovingState::Idle);
}

TEST_F(RVImageViewTest, PinchZoomsAboutItsCentreAndDoubleTapToggles)
{
    const QPointF centre(700, 300);
    // Gives the image point that lies under a widget point, going through view coordinates because
    // the y axis turns over on the way.
    auto imagePointAt = [&](QPointF widget) {
        return view->transformPointToCroppedImageCoordinateSystem(view->viewPointFromWidget(widget));
    };
    // The position is the same for all the gestures, so a shift of the image point under it comes
    // from the zoom and not from the fingers.
    auto gesture = [&](Qt::NativeGestureType type, double value) {
        QNativeGestureEvent event(type, QPointingDevice::primaryPointingDevice(), 2, centre, centre,
                                  view->mapToGlobal(centre), value, QPointF());
        QCoreApplication::sendEvent(view.get(), &event);
    };
    // At 100 % the image overfills the view both ways, so the pan limits leave the pinch alone.
    view->actualSizeShouldBeInCenter(true);
    RVScheduler::main().advance(0.25);
    const QPointF before = imagePointAt(centre);
    gesture(Qt::BeginNativeGesture, 0);
    gesture(Qt::ZoomNativeGesture, 0.5);
    EXPECT_EQ(view->movingState(), RVImageViewWheel::MovingState::Zooming);
    // Successive amounts multiply. 0.5 and 0.2 give 1.5 × 1.2 = 1.8, where adding them would give
    // 1.7.
    gesture(Qt::ZoomNativeGesture, 0.2);
    EXPECT_NEAR(view->imageScale(), 1.5 * 1.2, 1e-6);   // the amount is taken in single precision
    // The image point under the fingers has to be the same before and after, which is what zooming
    // about the gesture's centre means.
    const QPointF after = imagePointAt(centre);
    EXPECT_NEAR(after.x(), before.x(), 1e-6);
    EXPECT_NEAR(after.y(), before.y(), 1e-6);
    gesture(Qt::ZoomNativeGesture, 0.005);   // too small a change
    EXPECT_NEAR(view->imageScale(), 1.8, 1e-6);
    gesture(Qt::EndNativeGesture, 0);
    EXPECT_EQ(view->movingState(), RVImageViewWheel::MovingState::Idle);

    // Two-finger double tap: fit when zoomed, actual size (about the tap) when fitted.
    gesture(Qt::SmartZoomNativeGesture, 1);
    RVScheduler::main().advance(0.25);
    EXPECT_TRUE(view->isFit());
    // Taken while the image is fitted. The tap lies inside the image, so the same point can stay
    // under it at actual size.
    const QPointF tapped = imagePointAt(centre);
    gesture(Qt::SmartZoomNativeGesture, 1);
    RVScheduler::main().advance(0.25);
    EXPECT_DOUBLE_EQ(view->imageScale(), 1.0);
    EXPECT_NEAR(imagePointAt(centre).x(), tapped.x(), 1e-6);
    EXPECT_NEAR(imagePointAt(centre).y(), tapped.y(), 1e-6);
}

TEST_F(RVImageViewTest, FullScreenChangeKeepsTheVisibleCentreWhereItIs)
{
    auto* layer = view->croppedImageLayer();
    const QPointF fittedAnchor = layer->anchorPoint();
    // With a fitted image the call must leave the anchor alone, since the resize that follows lays
    // the image out afresh.
    view->windowWillChangeState();   // a fitted image refits instead
    EXPECT_EQ(layer->anchorPoint(), fittedAnchor);

    view->actualSizeShouldBeInCenter(true);
    RVScheduler::main().advance(0.25);
    view->setMode(RVImageView::Hand);
    // Moves the image off centre, so that the middle of the view and the middle of the image are
    // different points.
    view->dragImageBy(QPointF(300, -120));
    const QRectF frame = layer->frame();
    // This has to come before the resize. It moves the layer's anchor to the centre of the visible
    // part and corrects the position to match, so the frame stays put while the point that the
    // resize will hold in place changes.
    view->windowWillChangeState();
    EXPECT_EQ(layer->anchorPoint(), layer->anchorPointForVisibleCenter());
    EXPECT_NEAR(layer->frame().left(), frame.left(), 1e-6) << "the image does not move";
    EXPECT_NEAR(layer->frame().top(), frame.top(), 1e-6);

    // The window grows: the point that was in the middle stays in the middle.
    const QPointF middle = view->transformPointToCroppedImageCoordinateSystem(view->rotatingLayer()->bounds().center());
    // The view grows by 320 and 120 points. At scale 1 the margin of 1.0 below is one image pixel,
    // or one point on screen.
    view->resize(1400, 1000);
    const QPointF after = view->transformPointToCroppedImageCoordinateSystem(view->rotatingLayer()->bounds().center());
    EXPECT_NEAR(after.x(), middle.x(), 1.0);
    EXPECT_NEAR(after.y(), middle.y(), 1.0);
}

TEST_F(RVImageViewTest, TheCompareCanvasFollowsTheCanvasTheUserTouches)
{
    QWidget window;
    // A parent widget deletes its children, but the fixture's unique_ptr owns this view too. It
    // must be taken out of the window again before the window is destroyed at the end of the test.
    view->setParent(&window);
    RVImageView compare(false, &window);
    compare.resize(1080, 880);
    compare.configureForImage(image, QSizeF(4000, 2000), image, false);
    // The link is set from one side only, yet it works both ways: the compare canvas can drive the
    // main one further down.
    view->setSyncView(&compare);

    view->zoomIn();
    // Whichever canvas was touched last is the sender, and the other one follows. The flag changes
    // hands, so the two are not both senders at once.
    EXPECT_TRUE(view->sendingSyncEvents());
    EXPECT_EQ(compare.croppedImageLayer()->oTransform(), view->croppedImageLayer()->oTransform());
    EXPECT_EQ(compare.croppedImageLayer()->position(), view->croppedImageLayer()->position());
    // Following copies the scale, so the compare canvas stops being fitted as well.
    EXPECT_FALSE(compare.isFit());

    // Zooming out on the compare canvas makes it the sender, and the main canvas takes over its
    // transform.
    compare.zoomOut();   // now the compare canvas drives
    EXPECT_TRUE(compare.sendingSyncEvents());
    EXPECT_FALSE(view->sendingSyncEvents());
    EXPECT_EQ(view->croppedImageLayer()->oTransform(), compare.croppedImageLayer()->oTransform());
    RVScheduler::main().advance(0.25);
    view->setParent(nullptr);
}

TEST_F(RVImageViewTest, LeavingTheWindowClearsTheHeavyContents)
{
    QWidget window;
    view->setParent(&window);
    // The preview is set after the view has joined the window, so what is cleared below was there
    // until the view left.
    view->setPreviewImage(FakeImage::make(40, 20, 1.0f));
    ASSERT_TRUE(view->croppedImageLayer()->hasContents());
    // Taking the view out of its window drops the pictures, not just the display of them. A caller
    // that puts it into a window again has to supply new ones.
    view->setParent(nullptr);
    EXPECT_FALSE(view->croppedImageLayer()->hasContents());
    EXPECT_EQ(view->croppedPreview(), nullptr);
    EXPECT_EQ(view->previewImage(), nullptr);
    EXPECT_TRUE(view->previewLayerHidden());
}

// The try begun on a thread of its own answers as a context made here does (first of the OpenGL
// cases: the answer is kept for the process).
TEST(RVImageViewOpenGL, TheTryBegunOffTheMainThreadAnswersAsTheMainThreadDoes)
{
    RVOpenGLSupport::prepareInBackground();
    QOpenGLContext context;
    context.setFormat(RVLayerGLHostWidget::coreProfileFormat());
    // Creating the context is not enough, because OpenGL may grant a different format from the one
    // asked for. The version and profile are read back from the context, and the pair compares
    // major version first, so 4.1 passes as at least 3.2.
    const bool here = context.create() && context.format().version() >= qMakePair(3, 2)
                   && context.format().profile() == QSurfaceFormat::CoreProfile;
    EXPECT_EQ(RVOpenGLSupport::canCreateCoreProfileContext(), here);
    // Asking for OpenGL in the constructor is a request. The view uses it only where a core
    // context can be made.
    EXPECT_EQ(RVImageView(true).usesOpenGL(), here);
}

// Needs a display with OpenGL 3.2 (xvfb-run with QT_QPA_PLATFORM=xcb); skipped offscreen.
TEST(RVImageViewOpenGL, ShowsTheRenderThroughTheOpenGLPreviewLayer)
{
    if (!RVOpenGLSupport::canCreateCoreProfileContext())
        GTEST_SKIP() << "no OpenGL 3.2 core context";
    // There is no fixture here, so the test handles the clock itself. It does so after the skip
    // above, which therefore leaves nothing to undo.
    RVScheduler::main().setManualClock(true);
    {
        // The view lives in an inner block, so it is destroyed before the queue is drained and the
        // clock handed back, in the same order as the fixtures use.
        RVImageView view(true);
        EXPECT_TRUE(view.usesOpenGL());
        view.show();
        view.resize(400, 300);
        auto image = FakeImage::make(40, 20, 1.0f);
        view.configureForImage(image, QSizeF(40, 20), image, false);
        view.setPreviewImage(FakeImage::make(40, 20, 1.0f));
        EXPECT_FALSE(view.previewLayerHidden());
        const QImage shot = view.grab().toImage();
        EXPECT_EQ(qRed(shot.pixel(200, 150)), 255);
    }
    RVScheduler::main().runUntilIdle();
    RVScheduler::main().setManualClock(false);
}

TEST(RVImageViewOrientation, TransformsForEveryExifValue)
{
    struct Case { uint64_t o; QPointF xAxis; };
    // A unit step along a stored row is mapped and compared with its direction on screen. Value 6
    // turns a row to run downwards, which is the clockwise quarter turn tested above. Value 9 is
    // outside the Exif range of 1 to 8 and is treated as 1.
    const Case cases[] = {
        // The stored rows' direction on screen (y up): 5 runs down the left side, 7 up the right.
        {1, {1, 0}}, {2, {-1, 0}}, {3, {-1, 0}}, {4, {1, 0}}, {5, {0, -1}}, {6, {0, -1}}, {7, {0, 1}}, {8, {0, 1}}, {9, {1, 0}},
    };
    for (const Case& c : cases) {
        // Mapping a point would also add a translation, so the expected unit vectors hold only for
        // a transform that does not shift.
        const QPointF x = RVImageView::orientationTransform(c.o).map(QPointF(1, 0));
        EXPECT_NEAR(x.x(), c.xAxis.x(), 1e-12) << c.o;
        EXPECT_NEAR(x.y(), c.xAxis.y(), 1e-12) << c.o;
    }
    // 5 and 7 flip: the determinant is negative.
    EXPECT_LT(RVImageView::orientationTransform(5).determinant(), 0);
    // The row direction cannot tell 5 from 6 or 7 from 8, because each pair shares it. The sign of
    // the determinant shows that 5 and 7 mirror the picture as well as turn it.
    EXPECT_LT(RVImageView::orientationTransform(7).determinant(), 0);
}

} // namespace
