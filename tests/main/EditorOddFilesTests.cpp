// Valid files of unusual make opened in the running editor: TIFFs of five and six bands, and a
// JPEG whose name is not UTF-8, handed over on the command line.
// libvips first: glib's headers use a word that Qt defines.
#include <vips/vips8>

#include "EditorProcess.h"
#include "Screenshots.h"
#include "TestPaths.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using namespace screenshots;

const QString kShown = QStringLiteral("full preview shown");

bool isOrange(QRgb p)
{
    return std::abs(qRed(p) - 208) < 20 && std::abs(qGreen(p) - 144) < 20 && std::abs(qBlue(p) - 64) < 20;
}

// An orange picture with `bands` samples a pixel.
bool writeOrangeTiff(const QByteArray& path, int bands, VipsBandFormat format)
{
    if (VIPS_INIT("EditorOddFilesTests"))
        return false;
    const double scale = format == VIPS_FORMAT_USHORT ? 257 : 1;
    std::vector<double> pixel{208 * scale, 144 * scale, 64 * scale};
    // The first extra sample is opaque alpha (as libvips and other writers mark it), the others far
    // from the colour.
    while (int(pixel.size()) < bands)
        pixel.push_back((pixel.size() == 3 ? 255 : 3) * scale);
    try {
        (vips::VImage::black(600, 400) + pixel)
            .cast(format)
            .copy(vips::VImage::option()->set("interpretation", format == VIPS_FORMAT_USHORT ? VIPS_INTERPRETATION_RGB16
                                                                                             : VIPS_INTERPRETATION_sRGB))
            .tiffsave(path.constData());
        return true;
    } catch (const vips::VError&) {
        return false;
    }
}

class EditorOddFiles : public testing::Test {
protected:
    void SetUp() override
    {
        if (!hasDisplay())
            GTEST_SKIP() << "no display (the _X11 run has one)";
    }
    rvtest::ScopedHome home;
};

// Each opens in its own window with its colour; the editor lives on.
TEST_F(EditorOddFiles, TiffsOfFiveAndSixBandsOpen)
{
    const QString five = home.path() + QStringLiteral("/five-bands.tif");
    const QString six = home.path() + QStringLiteral("/six-bands.tif");
    ASSERT_TRUE(writeOrangeTiff(QFile::encodeName(five), 5, VIPS_FORMAT_UCHAR));
    ASSERT_TRUE(writeOrangeTiff(QFile::encodeName(six), 6, VIPS_FORMAT_USHORT));
    for (const QString& file : {five, six}) {
        SCOPED_TRACE(file.toStdString());
        EditorProcess editor;
        editor.start({file}, QStringLiteral("xcb"), QStringLiteral("debug"));
        ASSERT_TRUE(editor.waitForLog(kShown, 60)) << editor.log().right(3000).toStdString();
        editor.settle(1.5);
        const QString shot = editor.screenshot(QStringLiteral("odd-%1.png").arg(QFileInfo(file).baseName()));
        ASSERT_FALSE(shot.isEmpty());
        EXPECT_GT(shareOf(QImage(shot), isOrange), 0.05) << "the picture is not shown: " << shot.toStdString();
        EXPECT_TRUE(editor.isRunning());
        EXPECT_EQ(editor.terminate(), 0);
    }
}

// A JPEG named "caf\xe9.jpg" (Latin-1, not UTF-8) handed over on the command line as its bytes.
TEST_F(EditorOddFiles, AJpegWhoseNameIsNotUtf8OpensFromTheCommandLine)
{
    if (VIPS_INIT("EditorOddFilesTests"))
        GTEST_SKIP() << "libvips did not start";
    const QByteArray name = QFile::encodeName(home.path()) + "/caf\xe9.jpg";
    (vips::VImage::black(600, 400) + std::vector<double>{208, 144, 64})
        .cast(VIPS_FORMAT_UCHAR)
        .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
        .jpegsave(name.constData());
    // QProcess would pass the name as Qt decodes it: the shell passes the bytes.
    EditorProcess editor;
    editor.setLauncher({QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                        QStringLiteral("exec \"$@\" \"$(printf '%1/caf\\351.jpg')\"").arg(home.path()), QStringLiteral("sh")});
    editor.start({}, QStringLiteral("xcb"), QStringLiteral("debug"));
    ASSERT_TRUE(editor.waitForLog(kShown, 60)) << editor.log().right(3000).toStdString();
    editor.settle(1.5);
    const QString shot = editor.screenshot(QStringLiteral("odd-latin1-name.png"));
    ASSERT_FALSE(shot.isEmpty());
    EXPECT_GT(shareOf(QImage(shot), isOrange), 0.05) << "the picture is not shown: " << shot.toStdString();
    EXPECT_FALSE(editor.log().contains(QStringLiteral("no file given")));
    EXPECT_EQ(editor.terminate(), 0);
    ::unlink(name.constData());   // Qt's own removal of the folder cannot name it
}

} // namespace
