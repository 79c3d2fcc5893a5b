/*
 * Tests the geometry helpers against transforms and paths with known answers, and the image
 * helpers against small files written to temporary folders. Images looked up by name come from a
 * throw-away bundle, while image sizes are read from a path directly.
 */
#include "BundleFixture.h"

#include "RVServices/RVSGeometry.h"
#include "RVServices/RVSImageAdditions.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>

namespace {

TEST(Geometry, TransformFromThreePointPairs)
{
    // QTransform applies the last call to a point first: scale, then rotate, then translate. So
    // (100, 0) becomes (250, 0), then about (238.83, 73.88), then (278.83, 66.88).
    QTransform expected;
    expected.translate(40, -7);
    expected.rotateRadians(0.3);
    expected.scale(2.5, 2.5);
    const std::array<QPointF, 3> from{QPointF(0, 0), QPointF(100, 0), QPointF(0, 50)};
    const std::array<QPointF, 3> to{expected.map(from[0]), expected.map(from[1]), expected.map(from[2])};

    bool ok = false;
    const QTransform t = affineTransformForTransformPoints(from, to, &ok);
    ASSERT_TRUE(ok);
    // These points were not among the three pairs, so they show that the whole transform was
    // recovered and not just its corners.
    for (const QPointF& p : {QPointF(13, 17), QPointF(-200, 5.5)}) {
        EXPECT_NEAR(t.map(p).x(), expected.map(p).x(), 1e-9);
        EXPECT_NEAR(t.map(p).y(), expected.map(p).y(), 1e-9);
    }
    double scale = 0, rotation = 0;
    obtainScale(t, &scale, &rotation);
    EXPECT_NEAR(scale, 2.5, 1e-9);
    EXPECT_NEAR(rotation, 0.3, 1e-9);

    // Three points on one line fix no transform.
    const QTransform none = affineTransformForTransformPoints({QPointF(0, 0), QPointF(1, 1), QPointF(2, 2)}, to, &ok);
    // The flag was true from the first call, so the function has to write it on failure too.
    EXPECT_FALSE(ok);
    EXPECT_TRUE(none.isIdentity());
}

TEST(Geometry, RoundedCornersOnlyWhereAsked)
{
    const QRectF r(0, 0, 100, 40);
    const QPainterPath top = roundedCorners(r, RVCornerTopLeft | RVCornerTopRight, 10);
    EXPECT_FALSE(top.contains(QPointF(0.5, 0.5)));     // rounded away
    EXPECT_TRUE(top.contains(QPointF(0.5, 39.5)));     // square corner kept
    // Cutting corners must not move the edges, so the bounds stay exactly those of the rectangle.
    EXPECT_EQ(top.boundingRect(), r);
    // A radius larger than the shape is limited to a half-round end.
    EXPECT_EQ(roundedCorners(r, RVCornerAll, 500).boundingRect(), r);
}

TEST(ImageAdditions, ResourceImagesAndMissingOnes)
{
    BundleFixture bundle;
    QImage red(4, 3, QImage::Format_RGB32);
    red.fill(Qt::red);
    // Reads the folder that BundleFixture has just put in the environment, so the fixture must be
    // constructed first.
    const QString images = qEnvironmentVariable("RV_BUNDLE_DIR") + "/Resources/Images";
    ASSERT_TRUE(QDir().mkpath(images));
    ASSERT_TRUE(red.save(images + "/dot.png"));
    EXPECT_EQ(properImageNamed("dot").size(), QSize(4, 3));
    EXPECT_EQ(properImageNamed("dot.png").size(), QSize(4, 3));
    EXPECT_TRUE(properImageNamed("missing").isNull());
    EXPECT_TRUE(properImageNamed("").isNull());
}

TEST(ImageAdditions, SizeHonoursTheOrientationTag)
{
    const QString exiftool = QStandardPaths::findExecutable("exiftool");
    if (exiftool.isEmpty())
        GTEST_SKIP() << "exiftool is not installed";
    QTemporaryDir dir;
    const QString path = dir.filePath("turned.jpg");
    // Unequal sides make a swap of width and height visible.
    QImage image(60, 20, QImage::Format_RGB32);
    image.fill(Qt::gray);
    ASSERT_TRUE(image.save(path, "JPEG"));
    // With -n exiftool takes the orientation as a number. In EXIF, 6 means the picture is shown
    // after a quarter turn, so 60x20 stored pixels appear as 20x60.
    ASSERT_EQ(QProcess::execute(exiftool, {"-q", "-n", "-Orientation=6", "-overwrite_original", path}), 0);

    EXPECT_EQ(sizeForImageSource(path, false), QSize(60, 20));
    EXPECT_EQ(sizeForImageSource(path, true), QSize(20, 60));
    EXPECT_FALSE(sizeForImageSource(dir.filePath("missing.jpg"), true).isValid());
}

} // namespace
