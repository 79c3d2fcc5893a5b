// The denoise tool on a real photo with noise, through the whole path a user takes: the strength
// menu's strongest preset, Done, the new layer, File ▸ Export. The written file is nearer the clean
// photo than the noisy one was.
#include "EditorProcess.h"
#include "Screenshots.h"
#include "TestPaths.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

class EditorDenoiseQuality : public EditorExportOnScreenTest {};

double psnr(const QImage& a, const QImage& b)
{
    double squares = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (const int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)})
                squares += double(d) * d;
        }
    return 10 * std::log10(255.0 * 255.0 / (squares / (3.0 * a.width() * a.height())));
}

// Noise of `sigma` levels in each channel on its own, as a sensor gives it.
QImage withNoise(const QImage& clean, double sigma)
{
    std::mt19937 random(9);
    std::normal_distribution<double> noise(0, sigma);
    QImage out = clean.convertToFormat(QImage::Format_RGB32);
    auto level = [&](int v) { return std::clamp(int(std::lround(v + noise(random))), 0, 255); };
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = out.pixel(x, y);
            out.setPixel(x, y, qRgb(level(qRed(p)), level(qGreen(p)), level(qBlue(p))));
        }
    return out;
}

TEST_F(EditorDenoiseQuality, TheStrongestPresetLeavesTheWrittenPhotoNearerTheCleanOne)
{
    const QImage clean(rvtest::fixturePath(QStringLiteral("photos/cat-160.png")));
    ASSERT_FALSE(clean.isNull());
    const QImage noisy = withNoise(clean, 5);
    const QString photo = home.path() + QStringLiteral("/noisy-cat.png");
    ASSERT_TRUE(noisy.save(photo));
    const double before = psnr(noisy, clean);

    ASSERT_TRUE(editor.openOnScreen({photo})) << editor.log().toStdString();
    const QRect frame = editor.windowGeometry(editor.visibleWindows().value(0));
    ASSERT_TRUE(editor.enterMode(frame.center(), QStringLiteral("ctrl+d"), 6)) << editor.log().toStdString();
    // Without an ISO speed the photo starts on the first preset.
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("denoise strength preset chosen: Low"), 15)) << editor.log().toStdString();
    const QString bar = QStringLiteral("denoise bar controls: ");
    const auto strength = editor.waitForBox(bar, QStringLiteral("btnStrenthPresets"));
    ASSERT_TRUE(strength) << editor.log().toStdString();
    editor.settle(1.0);
    editor.clickAt(strength->center(), {}, 0.8);
    const auto veryHigh = editor.waitForBox(QStringLiteral("denoise preset rows: "), QStringLiteral("Very High"));
    ASSERT_TRUE(veryHigh) << editor.log().toStdString();
    editor.clickAt(veryHigh->center(), {}, 0.5);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("denoise strength preset chosen: Very High"), 10)) << editor.log().toStdString();
    editor.settle(2.0);
    editor.screenshot(QStringLiteral("denoise-quality-very-high.png"));

    // The title changed: the bar laid its controls out again.
    const auto done = editor.waitForBox(bar, QStringLiteral("doneButton"));
    ASSERT_TRUE(done) << editor.log().toStdString();
    editor.clickAt(done->center(), {}, 0.5);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("denoise layer added"), 60)) << editor.log().toStdString();
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("from mode 6 to mode 2 ended"), 30)) << editor.log().toStdString();
    editor.settle(1.5);

    const QImage written = editor.exportTo(home.path() + QStringLiteral("/denoised.png"), QStringLiteral("denoise-quality-exported.png"));
    ASSERT_FALSE(written.isNull()) << editor.log().toStdString();
    ASSERT_EQ(written.size(), clean.size());
    written.save(rvtest::outputPath(QStringLiteral("denoise-quality-written.png")));
    const double after = psnr(written.convertToFormat(QImage::Format_RGB32), clean.convertToFormat(QImage::Format_RGB32));
    RecordProperty("psnr", std::to_string(before) + " -> " + std::to_string(after));
    EXPECT_GT(after, before + 1.0) << "noisy " << before << " dB, denoised " << after << " dB";
    editor.terminate(3);
}

} // namespace
