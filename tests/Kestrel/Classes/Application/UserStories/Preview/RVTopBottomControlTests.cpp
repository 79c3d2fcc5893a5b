// The canvas control of the top/bottom tuning modes: its geometry through every turn and flip of
// the picture, and the control and the graduated filter following each other.
#include "Controllers/RVPreviewViewController/RVPreviewCanvasMath.h"
#include "Controllers/RVTopBottomControl/RVTopBottomControlViewController.h"

#include "Service/Services/RVActiveFilterModel.h"

#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/RVIPEffectsProvider.h"
#include "RVCore/RVVeskService.h"

#include <QDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;

TEST(TopBottomGeometry, FollowsTheTurnsAndFlipsOfThePicture)
{
    // Rotation 30°, shifts 25 and 40, blend 50: a = 0.25, f = 0.6, e = π/6 (clockwise, as the fade).
    const RVTopBottomValues values{30, 25, 40, 50};
    const double e = kPi / 6;
    struct Case {
        std::int64_t orientation;
        QPointF origin;
        double tilt;
    } cases[] = {
        {1, {0.25, 0.6}, e},           {2, {0.75, 0.6}, -e},          {3, {0.75, 0.4}, e - kPi},
        {4, {0.25, 0.4}, kPi - e},     {5, {0.4, 0.75}, 3 * kPi / 2 - e}, {6, {0.6, 0.75}, e - 3 * kPi / 2},
        {7, {0.6, 0.25}, kPi / 2 - e}, {8, {0.4, 0.25}, e - kPi / 2},
    };
    for (const Case& c : cases) {
        const RVTopBottomGeometry g = RVTopBottomGeometryForValues(c.orientation, values);
        EXPECT_NEAR(g.origin.x(), c.origin.x(), 1e-12) << c.orientation;
        EXPECT_NEAR(g.origin.y(), c.origin.y(), 1e-12) << c.orientation;
        EXPECT_NEAR(g.tilt, c.tilt, 1e-12) << c.orientation;
        EXPECT_DOUBLE_EQ(g.relativeHeight, 0.25);
        // Back again, the rotation brought into -180..180.
        const RVTopBottomValues back = RVTopBottomValuesForGeometry(c.orientation, g);
        EXPECT_NEAR(back.rotation, 30, 1e-9) << c.orientation;
        EXPECT_NEAR(back.horizontalShift, 25, 1e-9) << c.orientation;
        EXPECT_NEAR(back.verticalShift, 40, 1e-9) << c.orientation;
        EXPECT_NEAR(back.blend, 50, 1e-9) << c.orientation;
    }
    const RVTopBottomGeometry none = RVTopBottomGeometryForValues(0, values);
    EXPECT_EQ(none.origin, QPointF(0, 0));
    EXPECT_EQ(none.tilt, 0);
    EXPECT_EQ(RVTopBottomValuesForGeometry(9, {{0.5, 0.5}, 1, 0.5}).blend, 0);
    // A tilt of 200° turns back into -160°, one of -200° into 160°.
    EXPECT_NEAR(RVTopBottomValuesForGeometry(1, {{0.5, 0.5}, 200 * kPi / 180, 0}).rotation, -160, 1e-9);
    EXPECT_NEAR(RVTopBottomValuesForGeometry(1, {{0.5, 0.5}, -200 * kPi / 180, 0}).rotation, 160, 1e-9);
}

class TopBottomControl : public testing::Test {
protected:
    void SetUp() override
    {
        RVVeskService::veskInitWithResourcePath(QDir::tempPath());
        layer = RVIPEffectsProvider::sharedEffectsProvider().makeAdjustmentLayerWithIdentifier(
            QStringLiteral("GraduatedAdjustmentLayer"), nullptr);
        ASSERT_TRUE(layer && !layer->effects().isEmpty());
        effect = layer->effects().first();
        filterModel = std::make_shared<RVActiveFilterModel>();
        filterModel->setTopBottomEffect(effect);
        parent.resize(400, 200);
    }
    double value(const char* identifier) const
    {
        return effect->parameterWithIdentifier(QString::fromLatin1(identifier))->value();
    }

    RVLayerPtr layer;
    RVImageEffectPtr effect;
    std::shared_ptr<RVActiveFilterModel> filterModel;
    QWidget parent;
};

TEST_F(TopBottomControl, TheControlAndTheFilterFollowEachOther)
{
    std::int64_t orientation = 1;
    RVTopBottomControlViewController controller([&] { return orientation; });
    controller.setActiveFilterModel(filterModel);
    RVAdjustableGradientControlView* control = controller.controlView(&parent);
    control->setGeometry(parent.rect());
    // The filter's defaults: a level line through the middle, its fade half the picture high.
    EXPECT_NEAR(control->relativeOrigin().x(), 0.5, 1e-9);
    EXPECT_NEAR(control->relativeOrigin().y(), 0.5, 1e-9);
    EXPECT_NEAR(control->relativeHeight(), 0.5, 1e-9);

    // A drag on the canvas writes the filter.
    control->setRelativeOrigin({0.3, 0.2});
    control->setRelativeHeight(0.1);
    control->sendCallbackForLowRes(true);
    EXPECT_NEAR(value("HorizontalShift"), 30, 1e-9);
    EXPECT_NEAR(value("VerticalShift"), 80, 1e-9);
    EXPECT_TRUE(effect->parameterWithIdentifier(QStringLiteral("Blend"))->isInContinuousChange());
    control->sendCallback();
    EXPECT_NEAR(value("Blend"), 20, 1e-9);
    EXPECT_FALSE(effect->parameterWithIdentifier(QStringLiteral("Blend"))->isInContinuousChange());

    // The bar's change of the filter moves the control; on a picture turned by 90° the line stands.
    effect->parameterWithIdentifier(QStringLiteral("Rotation"))->setValue(45);
    EXPECT_NEAR(control->tilt(), kPi / 4, 1e-9);
    orientation = 6;
    controller.reloadUI();
    EXPECT_NEAR(control->relativeOrigin().x(), 0.2, 1e-9);
    EXPECT_NEAR(control->relativeOrigin().y(), 0.7, 1e-9);
}

TEST_F(TopBottomControl, TheControlIsMadeOnceAndStartsByMovingTheGradient)
{
    RVTopBottomControlViewController controller([] { return std::int64_t(1); });
    controller.setActiveFilterModel(filterModel);
    RVAdjustableGradientControlView* control = controller.controlView(&parent);
    EXPECT_EQ(controller.controlView(&parent), control);
    control->setGeometry(parent.rect());
    // A press on the line's centre takes the existing gradient, no drawing press first.
    const QPointF centre(200, 100);
    control->updateStateForPoint(centre);
    control->pressAt(centre);
    control->dragTo(centre + QPointF(40, 0));
    control->releaseAt();
    EXPECT_NEAR(value("HorizontalShift"), 60, 1e-6);
    EXPECT_NEAR(value("VerticalShift"), 50, 1e-6);
    EXPECT_NEAR(value("Blend"), 100, 1e-6);
}

// The angle brought into [0, 2π).
double turn(double a)
{
    a = std::fmod(a, 2 * kPi);
    return a < 0 ? a + 2 * kPi : a;
}

// The control over a cropped picture shown at twice its pixels: the line sits on the picture as
// cropped, and a drag gives the filter the values it would give without the crop.
TEST_F(TopBottomControl, GradientCallbackMathsWithARotatedCrop)
{
    // The oriented image is 400 x 200; the filter: rotation 30° (the fade turned clockwise on screen, as
    // the control turns by its tilt), shifts 25 and 40, blend 50, so its centre is the image point
    // (100, 120), y up, and its half height 50 image pixels.
    const QSizeF image(400, 200);
    const double e = kPi / 6;
    struct Case {
        const char* name;
        std::int64_t orientation;
        QRectF crop;   // y up; empty: none
        double rotation;
        QPointF origin;   // expected on the control, relative, y up
        double tilt;
        double filterRotation = 30;
    } cases[] = {
        {"no crop", 1, {}, 0, {0.25, 0.6}, e},
        {"no crop, turned back", 1, {}, 0, {0.25, 0.6}, -e, -30},
        {"mirrored, turned back", 2, {}, 0, {0.75, 0.6}, e, -30},
        {"offset crop", 1, {100, 50, 200, 100}, 0, {0, 0.7}, e},
        {"turned crop", 1, {100, 50, 200, 100}, kPi / 2, {0.6, 1.5}, e + kPi / 2},
        {"offset crop, mirrored", 2, {100, 50, 200, 100}, 0, {1.0, 0.7}, -e},
        {"turned crop, turned picture", 6, {100, 50, 200, 100}, kPi / 2, {0.75, 0.1}, e - 3 * kPi / 2 + kPi / 2},
    };
    parent.resize(800, 400);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RVTopBottomValues values{c.filterRotation, 25, 40, 50};
        const QRectF frame = c.crop.isEmpty() ? QRectF(QPointF(0, 0), image) : c.crop;
        const RVCanvasControlPlacement placement{QTransform::fromScale(0.5, 0.5) * RVCroppedPictureToImage(frame, c.rotation),
                                                 image};
        RVTopBottomControlViewController controller([&] { return c.orientation; },
                                                    [&] { return std::optional<RVCanvasControlPlacement>(placement); });
        controller.setActiveFilterModel(filterModel);
        RVAdjustableGradientControlView* control = controller.controlView(&parent);
        control->setGeometry(0, 0, int(frame.width() * 2), int(frame.height() * 2));
        effect->parameterWithIdentifier(QStringLiteral("Rotation"))->setValue(values.rotation);
        effect->parameterWithIdentifier(QStringLiteral("HorizontalShift"))->setValue(values.horizontalShift);
        effect->parameterWithIdentifier(QStringLiteral("VerticalShift"))->setValue(values.verticalShift);
        effect->parameterWithIdentifier(QStringLiteral("Blend"))->setValue(values.blend);
        controller.reloadUI();
        EXPECT_NEAR(control->relativeOrigin().x(), c.origin.x(), 1e-9);
        EXPECT_NEAR(control->relativeOrigin().y(), c.origin.y(), 1e-9);
        EXPECT_NEAR(turn(control->tilt()), turn(c.tilt), 1e-9);
        // 50 image pixels are 100 control pixels, whatever the turn.
        EXPECT_NEAR(control->relativeHeight() * control->height(), 100, 1e-9);

        // A release where the control stands gives the filter its own values back.
        control->sendCallback();
        EXPECT_NEAR(value("Rotation"), values.rotation, 1e-9);
        EXPECT_NEAR(value("HorizontalShift"), values.horizontalShift, 1e-9);
        EXPECT_NEAR(value("VerticalShift"), values.verticalShift, 1e-9);
        EXPECT_NEAR(value("Blend"), values.blend, 1e-9);
    }
}

TEST(TopBottomGeometryThrough, KeepsTheLineWhenTheMapCannotBeUsed)
{
    const RVTopBottomGeometry g{{0.3, 0.4}, 0.5, 0.2};
    for (const QTransform& bad : {QTransform(0, 0, 0, 0, 0, 0), QTransform::fromScale(1, -1)}) {
        const RVTopBottomGeometry out = RVTopBottomGeometryThrough(g, bad, {100, 100}, {100, 100});
        EXPECT_EQ(out.origin, g.origin);
        EXPECT_EQ(out.tilt, g.tilt);
    }
    EXPECT_EQ(RVTopBottomGeometryThrough(g, QTransform(), {}, {100, 100}).origin, g.origin);
}

} // namespace
