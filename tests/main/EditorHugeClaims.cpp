// Photos that claim or hold a huge picture in the running editor: a small JPEG whose frame header
// claims 65500 x 65500 pixels is refused at once with the failed-load alert, and a termination
// request while a large photo decodes ends the editor within two seconds.
// libvips first: glib's headers use a word that Qt defines.
#include <vips/vips8>

#include "EditorProcess.h"
#include "Screenshots.h"
#include "TestPaths.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

namespace {

using namespace screenshots;

// Both cases build their own picture with libvips in the scoped home, start the real editor on it
// as its only argument and follow it through its debug log, so every wait below hangs on the
// wording of a log line.
class EditorHugeClaims : public testing::Test {
protected:
    void SetUp() override
    {
        if (!hasDisplay())
            GTEST_SKIP() << "no display (the _X11 run has one)";
        // VIPS_INIT returns non-zero on failure. The pictures are made in this process, so without
        // libvips there is nothing to test, and a skip here keeps the test body from running.
        if (VIPS_INIT("EditorHugeClaims"))
            GTEST_SKIP() << "libvips did not start";
    }
    rvtest::ScopedHome home;
};

// Red noise of about 26 KB, its frame header then set to 65500 x 65500.
QString writeHugeFrameJpeg(const QString& path)
{
    const vips::VImage noise = (vips::VImage::gaussnoise(160, 120, vips::VImage::option()->set("sigma", 40)) + 0)
                                   .bandjoin_const({0, 0});
    // Only the red band carries noise; green and blue are 0 + 30 everywhere. The cast clips sums
    // above 255 to 255.
    const vips::VImage red = (noise + std::vector<double>{200, 30, 30})
                                 .cast(VIPS_FORMAT_UCHAR)
                                 .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
    void* buffer = nullptr;
    size_t size = 0;
    // The call allocates the buffer and leaves it to the caller; QByteArray takes a deep copy, so
    // it can be freed right after.
    red.write_to_buffer(".jpg", &buffer, &size, vips::VImage::option()->set("Q", 100));
    QByteArray bytes(static_cast<const char*>(buffer), qsizetype(size));
    g_free(buffer);
    // FF C0 starts a baseline JPEG's frame header. Without one the function returns an empty path,
    // which the test asserts on.
    const qsizetype frame = bytes.indexOf("\xff\xc0");
    if (frame < 0)
        return {};
    // After the marker (2 bytes), the length (2) and the precision (1) come the height at +5 and
    // the width at +7, high byte first: 0xFFDC = 255 * 256 + 220 = 65500. Only these four bytes
    // change, so the compressed data stays that of a 160 x 120 picture.
    for (const qsizetype at : {frame + 5, frame + 7}) {
        bytes[at] = char(0xff);
        bytes[at + 1] = char(0xdc);
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

TEST_F(EditorHugeClaims, AHugeFrameJpegIsRefusedWithTheAlert)
{
    const QString path = writeHugeFrameJpeg(home.path() + QStringLiteral("/huge-frame.jpg"));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_LT(QFileInfo(path).size(), 40000);
    const QString openImageScreen = QStringLiteral("to mode 100 ended");

    EditorProcess editor;
    editor.start({path}, QStringLiteral("xcb"), QStringLiteral("debug"));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("not opened: ") + path, 60)) << editor.log().right(3000).toStdString();
    EXPECT_TRUE(editor.log().contains(QStringLiteral("claims 65500 x 65500 pixels"))) << editor.log().right(3000).toStdString();
    editor.settle(1.0);
    const QImage alert(editor.screenshot(QStringLiteral("huge-frame-alert.png")));
    ASSERT_FALSE(alert.isNull());
    EXPECT_LT(shareOf(alert, isRed), 0.001) << "the refused picture shows behind the alert";
    ASSERT_EQ(editor.visibleWindows().size(), 1) << "the alert alone";

    // Counted before the key press, so that an earlier change to mode 100 cannot satisfy the wait.
    const int screensBefore = editor.logCount(openImageScreen);
    editor.key(QStringLiteral("Return"));
    ASSERT_TRUE(editor.waitForLogCount(openImageScreen, screensBefore + 1)) << editor.log().right(3000).toStdString();
    editor.settle(1.0);
    const QImage after(editor.screenshot(QStringLiteral("huge-frame-after.png")));
    EXPECT_GT(shareOf(after, isTeal), 0.002) << "the open-image screen";
    EXPECT_TRUE(editor.isRunning());
    EXPECT_EQ(editor.terminate(), 0);
}

// A plain photo of 400 megapixels: its first decode takes seconds.
TEST_F(EditorHugeClaims, TerminationDuringADecodeEndsWithinTwoSeconds)
{
    const QString path = home.path() + QStringLiteral("/large.png");
    (vips::VImage::black(20000, 20000, vips::VImage::option()->set("bands", 3)) + std::vector<double>{200, 30, 30})
        .cast(VIPS_FORMAT_UCHAR)
        .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
        .pngsave(QFile::encodeName(path).constData(), vips::VImage::option()->set("compression", 1));

    EditorProcess editor;
    editor.start({path}, QStringLiteral("xcb"), QStringLiteral("debug"));
    // The clock must not include start-up, so the request waits until the decode is logged as
    // begun.
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("decoding ") + path, 60)) << editor.log().right(3000).toStdString();
    editor.settle(0.3);
    // Had the preview already appeared, a quick exit would prove nothing about a running decode.
    ASSERT_FALSE(editor.log().contains(QStringLiteral("full preview shown"))) << "the decode ended before the request";
    QElapsedTimer clock;
    clock.start();
    editor.requestTermination();
    // The wait is longer than the two seconds allowed, so a slow end is reported with its measured
    // time.
    const int status = editor.waitForExit(10);
    const qint64 took = clock.elapsed();
    EXPECT_EQ(status, 0) << editor.log().right(3000).toStdString();
    EXPECT_LT(took, 2000) << "the editor took " << took << " ms to end";
}

} // namespace
