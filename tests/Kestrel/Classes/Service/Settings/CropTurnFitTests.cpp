// A turned crop shrinks just enough that no corner leaves the picture, keeping its centre and
// proportion, and never grows.
#include "Service/Settings/RVCropTurnFit.h"

#include <QPolygonF>
#include <QTransform>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The crop frame's corners on the picture: the picture turns under the frame about its centre.
QPolygonF cornersOnPicture(const QRectF& crop, double degrees)
{
    // QTransform applies the left factor first, so this moves the crop's centre to the origin,
    // turns there and moves back. Without the two moves the crop would turn about the picture's
    // corner.
    const QPointF c = crop.center();
    const QTransform back = QTransform::fromTranslate(-c.x(), -c.y()) * QTransform().rotate(-degrees) * QTransform::fromTranslate(c.x(), c.y());
    return back.map(QPolygonF(crop));
}

bool onPicture(const QPolygonF& corners, const QSizeF& image)
{
    // The slack of 1e-6 lets a corner that lies exactly on the border, as a largest crop has, pass
    // despite rounding.
    for (const QPointF& p : corners)
        if (p.x() < -1e-6 || p.y() < -1e-6 || p.x() > image.width() + 1e-6 || p.y() > image.height() + 1e-6)
            return false;
    return true;
}

TEST(CropTurnFit, KeepsEveryCornerOnThePictureWithTheLargestCropOfItsProportion)
{
    const QSizeF image(3000, 2000);
    struct Case {
        QRectF crop;
        double degrees;
    } cases[] = {
        {{0, 0, 3000, 2000}, 10},  {{0, 0, 3000, 2000}, -10}, {{0, 0, 3000, 2000}, 45},  {{0, 0, 3000, 2000}, 1},
        {{500, 0, 2000, 2000}, 10}, {{0, 250, 3000, 1500}, 10}, {{100, 100, 1200, 1800}, 30}, {{0, 0, 3000, 2000}, -45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2 at %3").arg(c.crop.width()).arg(c.crop.height()).arg(c.degrees).toStdString());
        // The fit takes radians, while the table and cornersOnPicture use degrees. For the full
        // 3000x2000 frame at 45 degrees the turned half height is (1500 + 1000) * 0.7071 = 1768
        // against 1000 available, so the factor is about 0.566 and the width about 1697.
        const QRectF fitted = RVCropTurnFit::fitted(c.crop, image, c.degrees * M_PI / 180);
        EXPECT_TRUE(onPicture(cornersOnPicture(fitted, c.degrees), image));
        EXPECT_NEAR(fitted.width() / fitted.height(), c.crop.width() / c.crop.height(), 1e-9);
        EXPECT_NEAR(fitted.center().x(), c.crop.center().x(), 1e-9);
        EXPECT_NEAR(fitted.center().y(), c.crop.center().y(), 1e-9);
        EXPECT_LT(fitted.width(), c.crop.width());
        // One percent larger would leave the picture: it is the largest.
        const QPointF m = fitted.center();
        // 0.505 is half of 1.01, so the larger frame keeps the fitted centre and only its size
        // differs.
        const QRectF larger(m.x() - fitted.width() * 0.505, m.y() - fitted.height() * 0.505, fitted.width() * 1.01, fitted.height() * 1.01);
        EXPECT_FALSE(onPicture(cornersOnPicture(larger, c.degrees), image));
    }
}

TEST(CropTurnFit, LeavesACropThatStaysOnThePictureAsItIs)
{
    const QSizeF image(3000, 2000);
    // The 600x400 crop is centred on (1300, 900) and reaches about 354 from there at 45 degrees,
    // so no corner comes near a border. A turn of 0 and an empty crop also come back as given.
    const struct {
        QRectF crop;
        double degrees;
    } cases[] = {{{0, 0, 3000, 2000}, 0}, {{1000, 700, 600, 400}, 10}, {{1000, 700, 600, 400}, 45}, {{}, 10}};
    for (const auto& c : cases)
        EXPECT_EQ(RVCropTurnFit::fitted(c.crop, image, c.degrees * M_PI / 180), c.crop);
    // With no picture size or no usable angle there is nothing to fit to, so the crop must come
    // back unchanged rather than empty or not a number.
    EXPECT_EQ(RVCropTurnFit::fitted({0, 0, 3000, 2000}, {}, 0.2), QRectF(0, 0, 3000, 2000));
    EXPECT_EQ(RVCropTurnFit::fitted({0, 0, 3000, 2000}, image, std::nan("")), QRectF(0, 0, 3000, 2000));
}

} // namespace
