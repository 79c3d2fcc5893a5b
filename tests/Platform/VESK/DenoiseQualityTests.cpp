// Noise reduction judged as a photographer would, in the 8-bit sRGB levels of the written file:
// a real photo (fur, eyes, whiskers) with Gaussian noise of a known deviation added to its levels,
// then PSNR and SSIM of the denoised picture against the clean one.
#include "VeskTestSupport.h"
#include "vesk/EffectIDs.h"

#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

using namespace vesktest;
using vips::VImage;
namespace ids = vesk::ids;

struct Levels {
    int width = 0, height = 0;
    std::vector<double> v;   // RGB, row-major
};

Levels cleanPhoto()
{
    const VImage file = VImage::new_from_file(RV_TEST_FIXTURES_DIR "/photos/cat-160.png").cast(VIPS_FORMAT_DOUBLE).copy_memory();
    Levels l{file.width(), file.height(), {}};
    const auto* data = static_cast<const double*>(file.data());
    l.v.assign(data, data + std::size_t(l.width) * l.height * 3);
    return l;
}

// Noise of deviation `sigma` levels, clipped and rounded as a file keeps it: each channel on its
// own (a sensor's), or one grain for all three (a camera that smoothed its colour noise away).
Levels noisy(const Levels& clean, double sigma, bool grey = false)
{
    std::mt19937 random(5);
    std::normal_distribution<double> noise(0, sigma);
    Levels l = clean;
    double grain = 0;
    for (std::size_t i = 0; i < l.v.size(); ++i) {
        if (!grey || i % 3 == 0)
            grain = noise(random);
        l.v[i] = std::clamp(std::round(l.v[i] + grain), 0.0, 255.0);
    }
    return l;
}

VImage linearPicture(const Levels& l)
{
    std::vector<float> rgb(l.v.size());
    for (std::size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = float(linearOfLevel(l.v[i]));
    return imageCopy(rgb.data(), rgb.size() * sizeof(float), l.width, l.height, 3, VIPS_FORMAT_FLOAT);
}

Levels levelsOf(const VImage& image)
{
    const VImage d = image.cast(VIPS_FORMAT_DOUBLE).copy_memory();
    Levels l{d.width(), d.height(), {}};
    const auto* data = static_cast<const double*>(d.data());
    l.v.resize(std::size_t(l.width) * l.height * 3);
    for (std::size_t i = 0; i < l.v.size(); ++i)
        l.v[i] = std::round(levelOfLinear(data[i]));
    return l;
}

double psnr(const Levels& a, const Levels& b)
{
    double squares = 0;
    for (std::size_t i = 0; i < a.v.size(); ++i)
        squares += (a.v[i] - b.v[i]) * (a.v[i] - b.v[i]);
    return 10 * std::log10(255.0 * 255.0 / (squares / double(a.v.size())));
}

// Mean SSIM over 8×8 windows on a 4-pixel grid, per channel (the usual constants for 8-bit).
double ssim(const Levels& a, const Levels& b)
{
    const double c1 = 6.5025, c2 = 58.5225;
    double total = 0;
    int n = 0;
    for (int c = 0; c < 3; ++c)
        for (int y = 0; y + 8 <= a.height; y += 4)
            for (int x = 0; x + 8 <= a.width; x += 4, ++n) {
                double ma = 0, mb = 0, va = 0, vb = 0, cov = 0;
                for (int j = 0; j < 8; ++j)
                    for (int i = 0; i < 8; ++i) {
                        const std::size_t k = (std::size_t(y + j) * a.width + x + i) * 3 + c;
                        ma += a.v[k];
                        mb += b.v[k];
                    }
                ma /= 64;
                mb /= 64;
                for (int j = 0; j < 8; ++j)
                    for (int i = 0; i < 8; ++i) {
                        const std::size_t k = (std::size_t(y + j) * a.width + x + i) * 3 + c;
                        va += (a.v[k] - ma) * (a.v[k] - ma);
                        vb += (b.v[k] - mb) * (b.v[k] - mb);
                        cov += (a.v[k] - ma) * (b.v[k] - mb);
                    }
                va /= 63;
                vb /= 63;
                cov /= 63;
                total += (2 * ma * mb + c1) * (2 * cov + c2) / ((ma * ma + mb * mb + c1) * (va + vb + c2));
            }
    return total / n;
}

Levels denoised(const Levels& in, const std::string& effect, const vesk::ParamValues& values)
{
    return levelsOf(applyStack(linearPicture(in), singleEffect(effect, values)));
}

struct Figures {
    double psnr, ssim;
};

Figures figures(const Levels& out, const Levels& clean) { return {psnr(out, clean), ssim(out, clean)}; }

class DenoiseQuality : public VeskTest {};

// The Denoise filter at its defaults on σ 10 noise: an edge-aware filter gains over 5 dB here,
// a blur with a global threshold under 1.5.
TEST_F(DenoiseQuality, TheDefaultsGainOnARealPhotoAtSigma10)
{
    const Levels clean = cleanPhoto();
    const Levels in = noisy(clean, 10);
    const Figures before = figures(in, clean);
    const Figures after = figures(denoised(in, ids::denoise, {}), clean);
    RecordProperty("psnr", std::to_string(before.psnr) + " -> " + std::to_string(after.psnr));
    RecordProperty("ssim", std::to_string(before.ssim) + " -> " + std::to_string(after.ssim));
    EXPECT_GT(after.psnr - before.psnr, 5.0) << before.psnr << " dB -> " << after.psnr << " dB";
    EXPECT_GT(after.ssim - before.ssim, 0.1) << before.ssim << " -> " << after.ssim;
}

// Every strength a user can pick, of the filter and of the denoise tool, leaves a noisy photo
// nearer the clean one than it was, in PSNR and SSIM, at light, medium and heavy noise.
TEST_F(DenoiseQuality, EveryPresetImprovesTheNoisyPhoto)
{
    struct Preset {
        const char* name;
        std::string effect;
        vesk::ParamValues values;
    };
    std::vector<Preset> presets;
    for (const char* effect : {ids::denoise, ids::brennic})
        for (const vesk::PresetDef& p : vesk::EffectRegistry::find(effect)->presets) {
            vesk::ParamValues values;
            for (const auto& [id, value] : p.values)
                values[id] = value;
            presets.push_back({p.name.c_str(), effect, values});
        }
    // The tool's strengths ("BundleDenoisePresetInfo.plist") on its effect's default colour.
    for (const auto& [name, strength] : std::vector<std::pair<const char*, double>>{{"tool Low", 25}, {"tool Medium", 50},
                                                                                   {"tool High", 75}, {"tool Very High", 95}})
        presets.push_back({name, ids::brennic, {{"DullParameter", strength}}});
    ASSERT_GE(presets.size(), 13u);

    const Levels clean = cleanPhoto();
    for (const bool grey : {false, true})
        for (const double sigma : {5.0, 10.0, 20.0}) {
            const Levels in = noisy(clean, sigma, grey);
            const Figures before = figures(in, clean);
            for (const Preset& p : presets) {
                const Figures after = figures(denoised(in, p.effect, p.values), clean);
                const std::string what = p.effect + " " + p.name + (grey ? " on grey noise" : "") + " at sigma " + std::to_string(int(sigma));
                EXPECT_GT(after.psnr, before.psnr + 1.0) << what;
                EXPECT_GT(after.ssim, before.ssim) << what;
            }
        }
}

// A clean photo keeps its fur: the defaults change it less than the faintest noise would.
TEST_F(DenoiseQuality, ACleanPhotoKeepsItsDetail)
{
    const Levels clean = cleanPhoto();
    EXPECT_GT(psnr(denoised(clean, ids::denoise, {}), clean), psnr(noisy(clean, 3), clean));
}

// A picture smaller than one patch or noise block is read mirrored around itself.
TEST_F(DenoiseQuality, ATinyPictureIsDenoisedWithoutError)
{
    for (const QSize size : {QSize(1, 1), QSize(5, 3), QSize(40, 7)}) {
        const VImage in = syntheticLinear(size.width(), size.height());
        const VImage out = applyStack(in, singleEffect(ids::denoise, {{"Luminance", 100.0}, {"Color", 100.0}}));
        ASSERT_EQ(out.width(), size.width());
        ASSERT_EQ(out.height(), size.height());
        EXPECT_LT(maxDifference(out, in), 0.05) << size.width() << "x" << size.height();
    }
}

// An export reads a file once from top to bottom, keeping only a window of rows behind: the
// noise reduction reads the rows around the picture's edges in that order too.
TEST_F(DenoiseQuality, AnExportInOnePassOverTheFileWritesTheDenoisedPicture)
{
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("noisy.jpg")), out = dir.filePath(QStringLiteral("out.jpg"));
    const VImage noise = VImage::gaussnoise(3000, 2000, VImage::option()->set("sigma", 12.0)->set("mean", 128.0)->set("seed", 3));
    VImage::bandjoin({noise, noise.rot180(), noise.flip(VIPS_DIRECTION_HORIZONTAL)}).cast(VIPS_FORMAT_UCHAR)
        .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
        .jpegsave(in.toUtf8().constData(), VImage::option()->set("Q", 95));
    vesk::LoadOptions load;
    load.previewSide = 0;   // as an export opens a file
    auto source = vesk::load(in, load);
    ASSERT_TRUE(source) << source.error.toStdString();
    vesk::ExportOptions options;
    options.path = out;
    auto done = vesk::exportImage(**source.value, singleEffect(ids::brennic, {{"DullParameter", 75.0}}), options);
    ASSERT_TRUE(done) << done.error.toStdString();
    const VImage written = VImage::new_from_file(out.toUtf8().constData());
    EXPECT_EQ(written.width(), 3000);
    EXPECT_LT(written.extract_area(100, 100, 400, 400).deviate(), 6.0);
}

// The patches and noise blocks follow the whole picture: a region renders as the full image
// does there, in the middle and at the picture's corner, at 1:1 and scaled down.
TEST_F(DenoiseQuality, ARegionRendersAsTheFullImage)
{
    const Levels clean = cleanPhoto();
    auto source = sourceOf(linearPicture(noisy(clean, 10)));
    const vesk::Stack stack = singleEffect(ids::denoise, {{"Luminance", 90.0}, {"Color", 90.0}});
    for (const QRect region : {QRect(38, 54, 80, 64), QRect(100, 110, 60, 50)})
        for (const double scale : {1.0, 0.5}) {
            vesk::RenderRequest whole;
            whole.fitSize = QSize(int(clean.width * scale), int(clean.height * scale));
            vesk::RenderRequest part;
            part.region = region;
            part.fitSize = QSize(int(region.width() * scale), int(region.height() * scale));
            auto full = vesk::render(*source, stack, whole);
            auto cut = vesk::render(*source, stack, part);
            ASSERT_TRUE(full && cut);
            const QImage expected = vesk::toQImage(*full.value)
                                        .copy(int(region.x() * scale), int(region.y() * scale), part.fitSize.width(), part.fitSize.height());
            EXPECT_LE(maxDifference(fromQImage(vesk::toQImage(*cut.value)), fromQImage(expected)), 2.0)
                << region.x() << "," << region.y() << " at scale " << scale;
        }
}

} // namespace
