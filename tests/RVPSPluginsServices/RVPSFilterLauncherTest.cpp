// Our test filters run through the launcher, each in its own child process.
#include "RVPSPluginsServices/RVPSFilterLauncher.h"
#include "RVPSPluginsServices/RVPSPluginsHelper.h"

#include "TestPaths.h"

#include <QColor>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTimer>

#include <algorithm>
#include <optional>

#include <gtest/gtest.h>

namespace {

// Joins the name to the test filter folder fixed at build time. The path is not checked for
// existence, so a name without a bundle still yields a path to hand to the launcher.
QString bundle(const char* name) { return QStringLiteral(RV_TEST_FILTERS_DIR "/") + QLatin1String(name) + QStringLiteral(".plugin"); }

// The fixed seed gives the same pixels for the same size on every call, so a failing comparison
// can be repeated.
QImage noise(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB888);
    QRandomGenerator random(7);
    // Fills width times three bytes a row, not the whole scan line: Qt pads lines to four bytes,
    // so a 37 pixel row has 111 colour bytes in a 112 byte line.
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
    // Copies row by row and leaves out the padding at the end of each line, whose content would
    // otherwise decide the comparison.
    for (int y = 0; y < i.height(); ++y)
        out.append(reinterpret_cast<const char*>(i.constScanLine(y)), i.width() * 3);
    return out;
}

QByteArray inverse(const QImage& image)
{
    // Converting first leaves three colour bytes and no alpha, so each byte v becomes 255 - v.
    QImage out = image.convertToFormat(QImage::Format_RGB888);
    out.invertPixels();
    return rgb(out);
}

// The launcher is one shared object for the whole process. Its two limits are therefore saved
// before each test and put back after it, while the tool path is simply set anew in SetUp, which
// also undoes a test that pointed it elsewhere.
class FilterLauncher : public testing::Test {
protected:
    void SetUp() override
    {
        launcher().setToolPath(QStringLiteral(RV_PSFILTER_RUN_PATH));
        timeout = launcher().timeoutMilliseconds();
        processorSeconds = launcher().processorSeconds();
    }
    void TearDown() override
    {
        launcher().setTimeoutMilliseconds(timeout);
        launcher().setProcessorSeconds(processorSeconds);
    }
    int timeout = 0;
    int processorSeconds = 0;
    static RVPSFilterLauncher& launcher() { return RVPSFilterLauncher::sharedLauncher(); }
    // Blocks until the filter has ended, with a fixed title and no EXIF block.
    RVPSFilterOutcome outcome(const char* filter, const QImage& image)
    {
        return launcher().filterImage(image, bundle(filter), QStringLiteral("photo.jpg"), {});
    }
    // Drops the failure reason; a null image is then the only sign that the filter gave nothing.
    QImage run(const char* filter, const QImage& image) { return outcome(filter, image).image; }
};

TEST_F(FilterLauncher, InvertGivesTheExactInverse)
{
    // Both widths give rows that are not a multiple of four bytes (111 and 3609), so a mix-up
    // between row length and line stride shows up as wrong pixels.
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

// Each gives no image and says why, and this process goes on to run the next.
TEST_F(FilterLauncher, FiltersThatFailSayWhy)
{
    const QImage image = noise(16, 16);
    const struct {
        const char* filter;
        RVPSFilterFailure failure;
        // Rows that name no limits get 60 seconds of each. The two Hang rows lower one limit
        // apiece, 1500 milliseconds of clock time or 1 second of processor time, so each shows
        // which limit ended the child.
        int timeout = 60000;
        int processorSeconds = 60;
    } cases[] = {
        {"CancelInParameters", RVPSFilterFailure::NoImage},
        {"Throw", RVPSFilterFailure::NoImage},
        {"NotAFilter", RVPSFilterFailure::NoImage},
        {"Missing", RVPSFilterFailure::NoImage},
        {"Crash", RVPSFilterFailure::Crashed},
        {"Garbage", RVPSFilterFailure::BadAnswer},
        {"Hungry", RVPSFilterFailure::OutOfMemory},
        {"Hang", RVPSFilterFailure::TimedOut, 1500},
        {"Hang", RVPSFilterFailure::OutOfProcessorTime, 60000, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        if (c.failure == RVPSFilterFailure::OutOfMemory && !RVPSFilterLauncher::limitsMemory()) {
            SUCCEED() << "no address-space limit under AddressSanitizer";
            continue;
        }
        // Both limits are set on every pass, since the shared launcher would otherwise keep those
        // of the previous row.
        launcher().setTimeoutMilliseconds(c.timeout);
        launcher().setProcessorSeconds(c.processorSeconds);
        QElapsedTimer clock;
        clock.start();
        const RVPSFilterOutcome result = outcome(c.filter, image);
        EXPECT_EQ(result.failure, c.failure);
        EXPECT_TRUE(result.image.isNull());
        EXPECT_LT(clock.elapsed(), 20000) << "a limit stops the filter";
        // This run is still under the row's own limits, so after the Hang rows Invert has to
        // finish within 1500 milliseconds or 1 processor second.
        EXPECT_FALSE(run("Invert", image).isNull()) << "after " << c.filter;
    }
}

TEST_F(FilterLauncher, AMissingToolIsReportedAsNotStarted)
{
    launcher().setToolPath(QStringLiteral("/nonexistent/psfilter-run"));
    EXPECT_EQ(outcome("Invert", noise(8, 8)).failure, RVPSFilterFailure::NotStarted);
}

// The caller's event loop turns while a filter hangs, and Cancel ends the child at once.
TEST_F(FilterLauncher, CancelEndsAHangingFilter)
{
    QEventLoop loop;
    int ticks = 0;
    QTimer tick;
    // At 50 milliseconds a tick, the 800 before the cancel allow about 16 ticks, which leaves room
    // above the 10 asked for below.
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(50);
    std::optional<RVPSFilterOutcome> result;
    int calls = 0;
    const auto task = launcher().startFilter(noise(16, 16), bundle("Hang"), {}, {}, [&](const RVPSFilterOutcome& o) {
        result = o;
        ++calls;
        loop.quit();
    });
    // A callback made inside startFilter would call quit before exec, which has no effect, and the
    // loop would then run on to the 20 second guard.
    EXPECT_FALSE(result) << "never from inside the call";
    QTimer::singleShot(800, [&] { task->cancel(); });
    // Ends the loop if no callback comes, so the test fails at the result check instead of waiting
    // forever.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    loop.exec();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->failure, RVPSFilterFailure::Cancelled);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_GT(ticks, 10) << "the event loop kept turning";
    task->cancel();   // after the end: nothing
    // Delivers anything the second cancel may have queued, so that the count below would show a
    // repeated callback.
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
}

TEST_F(FilterLauncher, TheChildSaysWhyABundleIsRefused)
{
    rvtest::ScopedHome home;
    const QString in = home.path() + QStringLiteral("/in.png");
    ASSERT_TRUE(noise(8, 8).save(in));
    QProcess child;
    // Started directly rather than through the launcher, so the exit code and the error text of
    // the child can be read.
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
    // Turns the asynchronous helper call into a blocking one: the callback stores the reason and
    // ends the loop, and the task is held until then.
    const auto launch = [&](const char* filter) {
        QEventLoop loop;
        RVPSFilterFailure failure = RVPSFilterFailure::NotStarted;
        const auto task = RVPSPluginsHelper::launchPlugin(bundle(filter), path, {}, {}, [&](RVPSFilterFailure f) {
            failure = f;
            loop.quit();
        });
        loop.exec();
        return failure;
    };
    // The failing filter goes first, so the inverse expected afterwards is still that of the
    // original pixels. PNG is lossless, which allows a byte comparison.
    EXPECT_EQ(launch("Throw"), RVPSFilterFailure::NoImage);
    EXPECT_EQ(rgb(QImage(path)), rgb(image));
    EXPECT_EQ(launch("Invert"), RVPSFilterFailure::None);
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
    // The accented letter is one byte in Mac OS Roman, so that title counts 8 bytes where UTF-8
    // would need 9. The EXIF block is 14 bytes, with its length given because of the zeros inside,
    // repeated 30 times to 420.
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
                                  .image.convertToFormat(QImage::Format_RGB888);
        ASSERT_FALSE(result.isNull());
        // Probe reports through its pixels: flags and sizes in row 0, the title in row 1, the
        // start of the EXIF block in row 2. A row of 12 pixels holds 36 bytes, enough for each.
        const uchar* row0 = result.constScanLine(0);
        const uchar* row1 = result.constScanLine(1);
        EXPECT_EQ(row0[0], 1) << "the title is answered";
        EXPECT_EQ(row0[1], c.title.size());
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(row1), c.title.size()), c.title);
        EXPECT_EQ(row0[3], c.exif.isEmpty() ? 1 : 0) << "no EXIF without a block";
        // The size comes as two bytes, low one first: 420 is 164 | 1 << 8, so a block above 255
        // bytes tests both.
        EXPECT_EQ(row0[4] | row0[5] << 8, c.exif.size());
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(result.constScanLine(2)), std::min<qsizetype>(24, c.exif.size())),
                  c.exif.left(24));
        EXPECT_EQ(row0[6], 1) << "an unknown suite is refused";
        EXPECT_EQ(row0[7], 1) << "and the pointer kept";
        // The last pixel of the image, and below it the one at bytes 24 to 26 of row 0, lie beyond
        // the answers read above.
        EXPECT_EQ(result.pixelColor(11, 5), QColor(Qt::white));
        EXPECT_EQ(result.pixelColor(8, 0), QColor(Qt::white));
    }
}

} // namespace
