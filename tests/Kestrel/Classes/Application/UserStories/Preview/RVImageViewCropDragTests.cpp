// Dragging the crop frame with the mouse: moving, resizing by sides and corners, turning from
// outside, the limits of the image, the delegate's veto, and the cursor under the pointer.
#include "CropTestSupport.h"
#include "FakeImage.h"

#include "RVCropCursors.h"
#include "RVImageView.h"

#include "RVFoundation/RVScheduler.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// A 2000 x 1000 image in a 1080 x 880 view: fit scale 0.5. The crop (500, 250, 1000, 500) is a
// 500 x 250 point frame centred at (540, 440): x 290…790, y 315…565 (view points, y up).
class RVImageViewCropDragTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RVScheduler::main().setManualClock(true);
        view = std::make_unique<RVImageView>(false);
        view->resize(1080, 880);
        view->show();
        view->configureForOriginalImageWithSize(QSizeF(2000, 1000));
        view->setProcessedNotCroppedLowResImage(FakeImage::make(200, 100, 0.5f));
        view->setCropDescription(description(QRectF(500, 250, 1000, 500)));
        view->setMode(RVImageView::Crop);
        RVScheduler::main().runUntilIdle();
        view->setDelegate(&delegate);
    }
    void TearDown() override
    {
        view.reset();
        RVScheduler::main().runUntilIdle();
        RVScheduler::main().setManualClock(false);
    }
    static RVTCropDescription description(QRectF rect, QSizeF ratio = RVAspectRatioFreeform)
    {
        RVTCropDescription d;
        d.setImageSize(QSizeF(2000, 1000));
        d.setCropRect(rect);
        d.setAspectRatio(ratio);
        return d;
    }
    void send(QEvent::Type type, QPointF viewPoint, Qt::MouseButtons buttons)
    {
        const QPointF widget = view->widgetPointFromView(viewPoint);
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, widget, view->mapToGlobal(widget), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(view.get(), &event);
    }
    void hover(QPointF p) { send(QEvent::MouseMove, p, Qt::NoButton); }
    // Press, move through `path`, release at its end.
    void drag(QPointF from, const std::vector<QPointF>& path)
    {
        hover(from);
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        for (QPointF p : path)
            send(QEvent::MouseMove, p, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, path.empty() ? from : path.back(), Qt::NoButton);
    }
    void drag(QPointF from, QPointF to) { drag(from, std::vector<QPointF>{to}); }
    QRectF crop() const { return view->cropDescription().cropRect(); }

    CropDelegate delegate;
    std::unique_ptr<RVImageView> view;
};

TEST_F(RVImageViewCropDragTest, ASideFollowsThePointerAndTheOppositeSideStays)
{
    // 30 points at fit scale 0.5 is 60 pixels on screen each way: the frame grows by 120 pixels.
    struct Case { const char* side; QPointF from, to; QRectF expected; };
    const Case cases[] = {
        {"right", {785, 440}, {815, 440}, QRectF(500, 250, 1120, 500)},
        {"left", {295, 440}, {265, 440}, QRectF(380, 250, 1120, 500)},
        {"top", {540, 560}, {540, 590}, QRectF(500, 250, 1000, 620)},
        {"bottom", {540, 320}, {540, 290}, QRectF(500, 130, 1000, 620)},
        {"right inwards", {785, 440}, {755, 440}, QRectF(500, 250, 880, 500)},
        {"top-right corner", {785, 560}, {795, 570}, QRectF(500, 250, 1040, 540)},
        {"bottom-left corner", {295, 320}, {285, 310}, QRectF(460, 210, 1040, 540)},
    };
    for (const Case& c : cases) {
        view->setCropDescription(description(QRectF(500, 250, 1000, 500)));
        drag(c.from, c.to);
        EXPECT_EQ(crop(), c.expected) << c.side;
    }
}

// A point of the turned crop frame ((-1, 0) its left edge's middle) in image pixels.
QPointF framePointInImage(const RVTCropDescription& d, QPointF unit)
{
    const QRectF r = d.cropRect();
    const double c = std::cos(d.rotation()), s = std::sin(d.rotation());
    const QPointF v(unit.x() * r.width() / 2, unit.y() * r.height() / 2);
    return r.center() + QPointF(v.x() * c - v.y() * s, v.x() * s + v.y() * c);
}

TEST_F(RVImageViewCropDragTest, OnATurnedCropDragsWorkAlongTheFramesOwnAxes)
{
    RVTCropDescription turned = description(QRectF(500, 250, 1000, 500));
    turned.setRotation(0.3);
    view->setCropDescription(turned);
    const RVTCropDescription before = view->cropDescription();

    drag({785, 440}, {815, 440});   // the right edge, 120 pixels out
    const RVTCropDescription resized = view->cropDescription();
    EXPECT_NEAR(resized.cropRect().width(), 1120, 1);
    // The left edge stays where it was on the image.
    const QPointF leftBefore = framePointInImage(before, {-1, 0}), leftAfter = framePointInImage(resized, {-1, 0});
    EXPECT_NEAR(leftAfter.x(), leftBefore.x(), 1.5);
    EXPECT_NEAR(leftAfter.y(), leftBefore.y(), 1.5);

    // Moved 50 points right, the image follows the pointer: the crop goes 100 pixels the other
    // way along the frame's turned x axis.
    drag({540, 440}, {590, 440});
    const QPointF moved = view->cropDescription().cropRect().center() - resized.cropRect().center();
    EXPECT_NEAR(moved.x(), -100 * std::cos(0.3), 1.5);
    EXPECT_NEAR(moved.y(), -100 * std::sin(0.3), 1.5);
}

TEST_F(RVImageViewCropDragTest, ATurnedCropKeepsItsCornersOnTheImage)
{
    const QRectF image(0, 0, 2000, 1000);
    auto expectCornersOnImage = [&](const char* what) {
        const RVTCropDescription d = view->cropDescription();
        for (QPointF unit : {QPointF(-1, -1), QPointF(-1, 1), QPointF(1, -1), QPointF(1, 1)}) {
            const QPointF p = framePointInImage(d, unit);
            EXPECT_TRUE(p.x() >= -1.5 && p.x() <= 2001.5 && p.y() >= -1.5 && p.y() <= 1001.5)
                << what << ": corner at " << p.x() << ", " << p.y();
        }
    };
    // Turning the whole image (a frame of y 190…690) by 10 degrees shrinks the crop about its centre.
    view->setCropDescription(description(image));
    drag({540, 740}, {540 + 300 * std::sin(0.35), 440 + 300 * std::cos(0.35)});
    EXPECT_NEAR(view->cropDescription().rotation(), 0.175, 1e-5);
    expectCornersOnImage("turned");
    EXPECT_NEAR(crop().center().x(), 1000, 1);
    EXPECT_NEAR(crop().center().y(), 500, 1);
    EXPECT_LT(crop().width(), 2000);

    RVTCropDescription turned = description(QRectF(500, 250, 1000, 500));
    turned.setRotation(0.3);
    struct Case { const char* what; QPointF from, to; };
    const Case cases[] = {
        {"right edge out", {785, 440}, {1070, 440}},
        {"top-left corner out", {295, 560}, {40, 860}},
        {"moved far", {540, 440}, {1070, 100}},
    };
    for (const Case& c : cases) {
        view->setCropDescription(turned);
        drag(c.from, c.to);
        expectCornersOnImage(c.what);
        EXPECT_GE(crop().width(), 1000) << c.what;   // held, not shrunk
    }
}

TEST_F(RVImageViewCropDragTest, ACornerKeepsAFixedRatio)
{
    view->setCropDescription(description(QRectF(500, 250, 1000, 500), QSizeF(2, 1)));
    drag({785, 560}, {835, 565});   // mostly sideways: the width leads
    const QRectF r = crop();
    EXPECT_NEAR(r.width(), 1200, 1);
    EXPECT_NEAR(r.width() / r.height(), 2.0, 0.01);
    EXPECT_EQ(r.topLeft(), QPointF(500, 250));   // the opposite corner stays (y up: the bottom left)
    EXPECT_EQ(view->cropDescription().aspectRatio(), QSizeF(2, 1));
}

TEST_F(RVImageViewCropDragTest, ADragThatWouldLeaveTheImageIsHeldAtItsEdges)
{
    struct Case { const char* what; QPointF from, to; QRectF expected; };
    const Case cases[] = {
        // The right edge stops at the image's right edge; the left one does not move.
        {"right edge out", {785, 440}, {1070, 440}, QRectF(500, 250, 1500, 500)},
        {"top edge out", {540, 560}, {540, 870}, QRectF(500, 250, 1000, 750)},
        // Dragged inside, the image follows the pointer: the crop moves the other way until it
        // meets the image's left edge, keeping its size.
        {"moved past the left", {540, 440}, {1040, 440}, QRectF(0, 250, 1000, 500)},
        {"moved past the bottom", {540, 440}, {540, 800}, QRectF(500, 0, 1000, 500)},
        // Never smaller than 50 pixels.
        {"right edge past the left", {785, 440}, {100, 440}, QRectF(500, 250, 50, 500)},
    };
    for (const Case& c : cases) {
        view->setCropDescription(description(QRectF(500, 250, 1000, 500)));
        drag(c.from, c.to);
        EXPECT_EQ(crop(), c.expected) << c.what;
    }
}

TEST_F(RVImageViewCropDragTest, ARefusedStepChangesNothing)
{
    delegate.accepts = false;
    const QRectF before = view->cropLayer()->relativeRect();
    drag({785, 440}, {815, 440});                    // resize
    drag({540, 440}, {600, 470});                    // move
    drag({540, 615}, {600, 605});                    // turn
    ASSERT_EQ(delegate.reported.size(), 3u);
    EXPECT_EQ(delegate.reported[0].cropRect(), QRectF(500, 250, 1120, 500));   // what was proposed
    EXPECT_EQ(view->cropLayer()->relativeRect(), before);
    EXPECT_EQ(view->cropLayer()->rotation(), 0);
    // A later accepted turn starts from the unchanged angle.
    delegate.accepts = true;
    drag({540, 615}, {540 + 175 * std::sin(0.2), 440 + 175 * std::cos(0.2)});
    EXPECT_NEAR(view->cropLayer()->rotation(), 0.1, 1e-5);
}

TEST_F(RVImageViewCropDragTest, TurningFromOutsideFollowsThePointerAtHalfSpeedUpTo45Degrees)
{
    // Circling clockwise on screen from above the frame, 10 degrees a step, for 120 degrees.
    const QPointF centre(540, 440);
    std::vector<QPointF> path;
    for (int i = 1; i <= 12; ++i) {
        const double a = i * 10 * std::numbers::pi / 180;
        path.push_back(centre + QPointF(175 * std::sin(a), 175 * std::cos(a)));
    }
    drag({540, 615}, std::vector<QPointF>(path.begin(), path.begin() + 4));
    EXPECT_NEAR(view->cropDescription().rotation(), 20 * std::numbers::pi / 180, 1e-5);
    EXPECT_FALSE(view->cropLayer()->isAdjustingRotation());   // the narrow grid ends with the drag

    view->setCropDescription(description(QRectF(500, 250, 1000, 500)));
    drag({540, 615}, path);
    // Held within the last step (5 degrees) below 45 degrees.
    const double rotation = view->cropDescription().rotation();
    EXPECT_LE(rotation, std::numbers::pi / 4 + 1e-6);
    EXPECT_GE(rotation, 40 * std::numbers::pi / 180 - 1e-6);
}

TEST_F(RVImageViewCropDragTest, FarOutsideADragChangesNothing)
{
    drag({540, 850}, {800, 850});   // 285 points above the frame
    EXPECT_EQ(crop(), QRectF(500, 250, 1000, 500));
    EXPECT_EQ(view->cropLayer()->rotation(), 0);
}

TEST_F(RVImageViewCropDragTest, TheCursorShowsWhatADragWouldDo)
{
    struct Case { const char* where; QPointF point; Qt::CursorShape shape; };
    const Case cases[] = {
        {"inside", {540, 440}, Qt::OpenHandCursor},
        {"left edge", {295, 440}, Qt::SizeHorCursor},
        {"top edge", {540, 560}, Qt::SizeVerCursor},
        {"top-right corner", {785, 560}, Qt::SizeBDiagCursor},
        {"top-left corner", {295, 560}, Qt::SizeFDiagCursor},
        {"beside the top", {540, 615}, Qt::BitmapCursor},   // a turning arrow
        {"far away", {540, 860}, Qt::ArrowCursor},
    };
    for (const Case& c : cases) {
        hover(c.point);
        EXPECT_EQ(view->cursor().shape(), c.shape) << c.where;
    }
}

TEST_F(RVImageViewCropDragTest, WhileDraggingTheCursorKeepsItsArrowAndCarriesTheCropSize)
{
    // The arrow the drag began with (right edge), with the crop's size in pixels beside it.
    auto withSize = [](QSizeF size) {
        const auto arrow = RVCropCursors::imageOfCursor(QCursor(Qt::SizeHorCursor));
        return RVCropCursors::imageByAddingSizePopup(arrow, size, RVCropSideRight).image.convertToFormat(QImage::Format_ARGB32);
    };
    auto shown = [&] { return view->cursor().pixmap().toImage().convertToFormat(QImage::Format_ARGB32); };
    hover({785, 440});
    send(QEvent::MouseButtonPress, {785, 440}, Qt::LeftButton);
    send(QEvent::MouseMove, {815, 440}, Qt::LeftButton);
    EXPECT_EQ(view->cursor().shape(), Qt::BitmapCursor);
    EXPECT_TRUE(shown() == withSize(QSizeF(1120, 500)));
    // Over the new top-right corner: still the arrow the drag began with, and the new size.
    send(QEvent::MouseMove, {700, 560}, Qt::LeftButton);
    EXPECT_TRUE(shown() == withSize(QSizeF(660, 500)));
    EXPECT_FALSE(shown() == withSize(QSizeF(1120, 500)));
    send(QEvent::MouseButtonRelease, {700, 560}, Qt::NoButton);
    EXPECT_EQ(view->cursor().shape(), Qt::SizeBDiagCursor) << "no popup once the drag ends";
}

} // namespace
