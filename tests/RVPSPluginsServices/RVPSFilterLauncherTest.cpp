// Our test filters run through the launcher, each in its own child process.
#include "RVPSPluginsServices/RVPSFilterLauncher.h"
#include "RVPSPluginsServices/RVPSPluginsHelper.h"

#include "TestPaths.h"

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

QString bundle(const char* name) { return QStringLiteral(RV_TEST_FILTERS_DIR "/") + QLatin1String(name) + QStringLiteral(".plugin"); }

QImage noise(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB888);
    QRandomGenerator random(7);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w * 3; ++x)
            image.scanLine(y)[x] = uchar(random.bounded(256));
    return image;
}

// The pixels as bytes: the colour space a file carries is not part of the comparison.
QByteArray rgb(const QImage& image)
{
    const QImage i = image.convertToFormat(QImage::Format_RGB888);
    QByteArray out;
    for (int y = 0; y < i.height(); ++y)
        out.append(reinterpret_cast<const char*>(i.constScanLine(y)), i.width() * 3);
    return out;
}

QByteArray inverse(const QImage& image)
{
    QImage out = image.convertToFormat(QImage::Format_RGB888);
    out.invertPixels();
    return rgb(out);
}

class FilterLauncher : public testing::Test {
protected:
    void SetUp() override { RVPSFilterLauncher::sharedLauncher().setToolPath(QStringLiteral(RV_PSFILTER_RUN_PATH)); }
    QImage run(const char* filter, const QImage& image)
    {
        return RVPSFilterLauncher::sharedLauncher().filterImage(image, bundle(filter), QStringLiteral("photo.jpg"), {});
    }
};

TEST_F(FilterLauncher, InvertGivesTheExactInverse)
{
    for (const QImage& image : {noise(37, 23), noise(1203, 5)}) {
        const QImage result = run("Invert", image);
        ASSERT_FALSE(result.isNull());
        EXPECT_EQ(rgb(result), inverse(image));
    }
}

TEST_F(FilterLauncher, ARequestPastTheImageIsClipped)
{
    const QImage image = noise(40, 30);
    const QImage result = run("OutOfBounds", image);
    ASSERT_FALSE(result.isNull());
    EXPECT_EQ(rgb(result), inverse(image));
}

// Each gives no image, and this process goes on to run the next.
TEST_F(FilterLauncher, FiltersThatGiveNothing)
{
    const QImage image = noise(16, 16);
    for (const char* filter : {"CancelInParameters", "Throw", "Crash", "NotAFilter", "Missing"}) {
        EXPECT_TRUE(run(filter, image).isNull()) << filter;
        EXPECT_FALSE(run("Invert", image).isNull()) << "after " << filter;
    }
}

TEST_F(FilterLauncher, TheChildSaysWhyABundleIsRefused)
{
    rvtest::ScopedHome home;
    const QString in = home.path() + QStringLiteral("/in.png");
    ASSERT_TRUE(noise(8, 8).save(in));
    QProcess child;
    child.start(QStringLiteral(RV_PSFILTER_RUN_PATH), {QStringLiteral("--plugin"), bundle("NotAFilter"), QStringLiteral("--in"), in,
                                                       QStringLiteral("--out"), home.path() + QStringLiteral("/out.png")});
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.exitCode(), 1);
    EXPECT_TRUE(child.readAllStandardError().contains("unsupported package type"));
}

// The helper filters a file in place, and leaves it as it was when the filter gives nothing.
TEST_F(FilterLauncher, TheHelperRewritesTheFileOnlyOnSuccess)
{
    rvtest::ScopedHome home;
    const QString path = home.path() + QStringLiteral("/texture.png");
    const QImage image = noise(20, 10);
    ASSERT_TRUE(image.save(path));
    EXPECT_FALSE(RVPSPluginsHelper::launchPlugin(bundle("Throw"), path, {}, {}));
    EXPECT_EQ(rgb(QImage(path)), rgb(image));
    EXPECT_TRUE(RVPSPluginsHelper::launchPlugin(bundle("Invert"), path, {}, {}));
    EXPECT_EQ(rgb(QImage(path)), inverse(image));
}

} // namespace

namespace {

// What the host answers a filter: the title in Mac OS Roman (empty, without error, when there is
// none), the caller's EXIF block as it was given and none without one, no unknown suite (the
// caller's pointer kept); pixels the filter never wrote come back white.
TEST_F(FilterLauncher, TheHostsAnswers)
{
    const QImage image = noise(12, 6);
    const struct {
        QString name;
        QByteArray title;
        QByteArray exif;
    } cases[] = {{QStringLiteral("Caf\u00e9.jpg"), QByteArray("Caf\x8E.jpg"), QByteArray()},
                 {QString(), QByteArray(), QByteArray()},
                 {QStringLiteral("x.jpg"), QByteArray("x.jpg"), QByteArray("Exif\0\0II*\0\x08\0\0\0", 14).repeated(30)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QImage result = RVPSFilterLauncher::sharedLauncher()
                                  .filterImage(image, bundle("Probe"), c.name, c.exif)
                                  .convertToFormat(QImage::Format_RGB888);
        ASSERT_FALSE(result.isNull());
        const uchar* row0 = result.constScanLine(0);
        const uchar* row1 = result.constScanLine(1);
        EXPECT_EQ(row0[0], 1) << "the title is answered";
        EXPECT_EQ(row0[1], c.title.size());
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(row1), c.title.size()), c.title);
        EXPECT_EQ(row0[3], c.exif.isEmpty() ? 1 : 0) << "no EXIF without a block";
        EXPECT_EQ(row0[4] | row0[5] << 8, c.exif.size());
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(result.constScanLine(2)), std::min<qsizetype>(24, c.exif.size())),
                  c.exif.left(24));
        EXPECT_EQ(row0[6], 1) << "an unknown suite is refused";
        EXPECT_EQ(row0[7], 1) << "and the pointer kept";
        EXPECT_EQ(result.pixelColor(11, 5), QColor(Qt::white));
        EXPECT_EQ(result.pixelColor(8, 0), QColor(Qt::white));
    }
}

} // namespace
