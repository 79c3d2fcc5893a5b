// The first preview: a JPEG decoded at the least DCT scale that covers the side asked, looking as
// the full decode resized does and as sharp as a thumbnailer's, and a layer's pointwise tone steps
// run as one pass.
#include "VeskTestSupport.h"

#include "ColorMath.h"
#include "JpegScaledDecoder.h"
#include "vesk/Effect.h"
#include "vesk/EffectIDs.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

using namespace vesktest;
using vips::VImage;
namespace ids = vesk::ids;

// An 8-bit sRGB picture with smooth tone and colour and some fine texture.
VImage picture(int w, int h)
{
    VImage xy = VImage::xyz(w, h);
    VImage x = xy.extract_band(0), y = xy.extract_band(1);
    VImage texture = ((x * 0.21).sin() * (y * 0.17).cos()) * 25.0;
    VImage r = x * (200.0 / w) + 30 + texture, g = y * (180.0 / h) + 40, b = (x + y) * (120.0 / (w + h)) + 60 - texture;
    VImage noise = VImage::gaussnoise(w, h, VImage::option()->set("sigma", 3.0)->set("mean", 0.0)->set("seed", 7));
    return (VImage::bandjoin(std::vector<VImage>{r, g, b}) + noise)
        .cast(VIPS_FORMAT_UCHAR)
        .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
        .copy_memory();
}

class FirstPreview : public VeskTest {
protected:
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

// ---- the decoder's scale and what it leaves to the other path ----

struct ScaleCase {
    const char* name;
    int width, height, side;
    std::function<VImage(const VImage&)> kind;   // from 8-bit sRGB to the stored picture
    vesk::ScaledJpeg outcome;
    int outWidth, outHeight, outBands;
    bool progressive = false;
};

VImage asIs(const VImage& x) { return x; }

class ScaledDecode : public FirstPreview, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ScaledDecode, TakesTheLeastScaleThatCoversTheSide)
{
    const ScaleCase& c = GetParam();
    const QString file = path("in.jpg");
    c.kind(picture(c.width, c.height))
        .jpegsave(file.toUtf8().constData(), VImage::option()->set("strip", true)->set("interlace", c.progressive));
    VImage out;
    std::string error;
    ASSERT_EQ(vesk::decodeJpegScaled(file.toStdString(), c.side, &out, &error), c.outcome) << error;
    if (c.outcome != vesk::ScaledJpeg::Decoded)
        return;
    EXPECT_EQ(out.width(), c.outWidth);
    EXPECT_EQ(out.height(), c.outHeight);
    EXPECT_EQ(out.bands(), c.outBands);
    EXPECT_EQ(out.format(), VIPS_FORMAT_UCHAR);
}

using S = vesk::ScaledJpeg;
INSTANTIATE_TEST_SUITE_P(
    , ScaledDecode,
    ::testing::Values(
        // 600 * 3/8 = 225 covers 200 where 2/8 (150) does not.
        ScaleCase{"ThreeEighths", 600, 400, 200, asIs, S::Decoded, 225, 150, 3},
        ScaleCase{"Half", 600, 400, 300, asIs, S::Decoded, 300, 200, 3},
        // libjpeg rounds up: 601 * 4/8 is 301.
        ScaleCase{"RoundedUp", 601, 401, 301, asIs, S::Decoded, 301, 201, 3},
        ScaleCase{"Portrait", 400, 600, 130, asIs, S::Decoded, 100, 150, 3},
        ScaleCase{"SmallerThanTheSide", 600, 400, 1000, asIs, S::Decoded, 600, 400, 3},
        ScaleCase{"Grey", 600, 400, 300, [](const VImage& x) { return x.colourspace(VIPS_INTERPRETATION_B_W); },
                  S::Decoded, 300, 200, 1},
        ScaleCase{"Progressive", 600, 400, 300, asIs, S::Decoded, 300, 200, 3, true},
        // Even 1/8 would be more than twice the side: left to the streaming path.
        ScaleCase{"FarLargerThanTheSide", 4000, 40, 200, asIs, S::NotTaken, 0, 0, 0},
        ScaleCase{"Cmyk", 200, 100, 100, [](const VImage& x) { return x.colourspace(VIPS_INTERPRETATION_CMYK); },
                  S::NotTaken, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FirstPreview, ACutShortFileFailsOnTheScaledPath)
{
    const QString file = path("cut.jpg");
    void* buf = nullptr;
    size_t size = 0;
    VImage big = picture(1600, 1200);
    vips_jpegsave_buffer(big.get_image(), &buf, &size, nullptr);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(static_cast<const char*>(buf), qsizetype(size / 2));
    f.close();
    g_free(buf);

    VImage out;
    std::string error;
    EXPECT_EQ(vesk::decodeJpegScaled(file.toStdString(), 400, &out, &error), vesk::ScaledJpeg::Failed);
    EXPECT_NE(error.find("Premature end"), std::string::npos) << error;
    vesk::LoadOptions options;
    options.previewSide = 400;
    auto result = vesk::load(file, options);
    EXPECT_FALSE(result);
    EXPECT_TRUE(result.error.contains("cut.jpg")) << result.error.toStdString();
}

// ---- the preview looks as the full decode resized does ----

struct LookCase {
    const char* name;
    // Writes the file; false when a tool it needs is missing.
    std::function<bool(const VImage&, const QString&)> write;
    int turnedWidth;   // width of the upright picture made from the 360 x 240 one
};

bool plainJpeg(const VImage& x, const QString& f)
{
    x.jpegsave(f.toUtf8().constData());
    return true;
}

class PreviewLook : public FirstPreview, public ::testing::WithParamInterface<LookCase> {};

TEST_P(PreviewLook, MatchesTheFullDecodeResized)
{
    const QString file = path("look.jpg");
    if (!GetParam().write(picture(1440, 960), file))
        GTEST_SKIP() << "exiftool is not installed";
    constexpr int kSide = 500;
    vesk::LoadOptions scaled, full;
    scaled.previewSide = kSide;
    full.previewSide = 0;   // the small copy then comes from the whole decoded picture
    auto fast = vesk::load(file, scaled);
    auto whole = vesk::load(file, full);
    ASSERT_TRUE(fast) << fast.error.toStdString();
    ASSERT_TRUE(whole) << whole.error.toStdString();
    vesk::RenderRequest r;
    r.fitSize = QSize(kSide, kSide);
    r.lowResolution = true;
    auto a = vesk::render(**fast.value, {}, r);
    auto b = vesk::render(**whole.value, {}, r);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a.value->width(), GetParam().turnedWidth * kSide / 1440);
    ASSERT_EQ(vesk::toQImage(*a.value).size(), vesk::toQImage(*b.value).size());
    const VImage difference = (fromQImage(vesk::toQImage(*a.value)) - fromQImage(vesk::toQImage(*b.value))).abs();
    EXPECT_LT(difference.avg(), 2.0);
    EXPECT_LT(difference.max(), 48.0);
}

INSTANTIATE_TEST_SUITE_P(
    , PreviewLook,
    ::testing::Values(
        LookCase{"Plain", plainJpeg, 1440},
        LookCase{"Progressive",
                 [](const VImage& x, const QString& f) {
                     x.jpegsave(f.toUtf8().constData(), VImage::option()->set("interlace", true));
                     return true;
                 },
                 1440},
        LookCase{"Grey",
                 [](const VImage& x, const QString& f) { return plainJpeg(x.colourspace(VIPS_INTERPRETATION_B_W), f); },
                 1440},
        LookCase{"Turned",
                 [](const VImage& x, const QString& f) {
                     const QString exiftool = QStandardPaths::findExecutable("exiftool");
                     if (exiftool.isEmpty())
                         return false;
                     plainJpeg(x, f);
                     return QProcess::execute(exiftool, {"-q", "-overwrite_original", "-n", "-Orientation=6", f}) == 0;
                 },
                 960},
        // Left to the other path: a profile to honour, inks to convert.
        LookCase{"Profiled", [](const VImage& x, const QString& f) { return plainJpeg(x.icc_transform("srgb"), f); }, 1440},
        LookCase{"Cmyk",
                 [](const VImage& x, const QString& f) { return plainJpeg(x.colourspace(VIPS_INTERPRETATION_CMYK), f); },
                 1440}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- tone steps in one pass ----

class ToneSteps : public FirstPreview, public ::testing::WithParamInterface<std::vector<vesk::EffectState>> {};

TEST_P(ToneSteps, InOnePassEqualEachEffectInTurn)
{
    const auto source = sourceOf(syntheticLinear(120, 80));
    vesk::Stack stack = singleEffect(ids::exposure);
    stack.layers[0].effects = GetParam();
    const VImage linear = source->linear();
    VImage expected = linear;
    vesk::RenderContext context;
    context.fullWidth = linear.width();
    context.fullHeight = linear.height();
    for (const vesk::EffectState& e : GetParam())
        expected = vesk::EffectRegistry::find(e.id)->apply(expected, e.values, context).cast(VIPS_FORMAT_FLOAT);
    EXPECT_LT(maxDifference(vesk::renderLinear(*source, stack), expected), 1e-5);
}

INSTANTIATE_TEST_SUITE_P(
    , ToneSteps,
    ::testing::Values(
        std::vector<vesk::EffectState>{{ids::exposure, true, {{"Exposure", 0.5}}},
                                       {ids::contrast, true, {{"Contrast", 30.0}}},
                                       {ids::saturation, true, {{"Saturation", 25.0}, {"Vibrance", 40.0}}}},
        // A spatial effect between them: the steps before it run before it.
        std::vector<vesk::EffectState>{{ids::contrast, true, {{"Contrast", -40.0}}},
                                       {ids::sharpen, true, {{"Amount", 150.0}}},
                                       {ids::exposure, true, {{"Exposure", -1.0}}},
                                       {ids::saturation, true, {{"Saturation", -60.0}}}}));

// ---- the fitted preview as sharp as the thumbnailer's ----

// A 4800 x 3200 JPEG of a grey step, soft as a good lens makes it, against libvips' own thumbnail
// of the same file at the same side: the contrast of the edge at the preview's scale.
TEST_F(FirstPreview, TheFittedPreviewIsAsSharpAsTheThumbnailers)
{
    constexpr int kWide = 4800, kHigh = 3200, kSide = 1600;
    const QString file = path("edge.jpg");
    // A step at 40 % of the width, a Gaussian of sigma 1.2 px wide (in levels: close enough here).
    std::vector<double> row(kWide);
    for (int i = 0; i < kWide; ++i)
        row[i] = 40 + 180 * 0.5 * std::erfc(-(i + 0.5 - kWide * 0.4) / (1.2 * std::sqrt(2.0)));
    VImage line = VImage::new_from_memory(row.data(), row.size() * sizeof(double), kWide, 1, 1, VIPS_FORMAT_DOUBLE);
    VImage grey = line.embed(0, 0, kWide, kHigh, VImage::option()->set("extend", VIPS_EXTEND_COPY)).cast(VIPS_FORMAT_UCHAR);
    grey = VImage::bandjoin(std::vector<VImage>{grey, grey, grey}).copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
    grey.jpegsave(file.toUtf8().constData(), VImage::option()->set("Q", 95));

    vesk::LoadOptions options;
    options.previewSide = kSide;
    auto loaded = vesk::load(file, options);
    ASSERT_TRUE(loaded) << loaded.error.toStdString();
    vesk::RenderRequest r;
    r.fitSize = QSize(kSide, kSide);
    r.lowResolution = false;
    auto shown = vesk::render(**loaded.value, {}, r);
    ASSERT_TRUE(shown) << shown.error.toStdString();
    const VImage ours = fromQImage(vesk::toQImage(*shown.value));
    const VImage theirs = VImage::thumbnail(file.toUtf8().constData(), kSide).cast(VIPS_FORMAT_DOUBLE);
    ASSERT_EQ(ours.width(), theirs.width());

    // The middle row, across the edge only (the flat parts add nothing but JPEG noise).
    auto edgeRow = [&](const VImage& image) {
        const VImage g = image.extract_band(1).extract_area(int(kSide * 0.4) - 32, image.height() / 2, 64, 1)
                             .cast(VIPS_FORMAT_DOUBLE).copy_memory();
        const auto* data = static_cast<const double*>(g.data());
        return std::vector<double>(data, data + 64);
    };
    const double ourMtf = mtf50OfRow(edgeRow(ours)), theirMtf = mtf50OfRow(edgeRow(theirs));
    EXPECT_GE(ourMtf, 0.95 * theirMtf) << "MTF50 " << ourMtf << " against the thumbnailer's " << theirMtf;
    RecordProperty("mtf50", std::to_string(ourMtf) + " against " + std::to_string(theirMtf));
}

} // namespace

namespace {

TEST(FastPow, AgreesWithStdPowOverTheRangeOfLinearLight)
{
    for (double x = 1e-6; x < 300; x *= 1.37)
        for (const float k : {0.4f, 0.94f, 1.6f}) {
            const double exact = std::pow(x, double(k));
            const double fast = vesk::px::fastExp2(k * vesk::px::fastLog2(float(x)));
            EXPECT_NEAR(fast / exact, 1.0, 2e-6) << x << "^" << k;
        }
}

TEST(FastPow, ClampsItsArgumentsInsteadOfOverflowing)
{
    EXPECT_EQ(vesk::px::atLeast(-3.f, 1e-20f), 1e-20f);
    EXPECT_EQ(vesk::px::atLeast(-0.f, 1e-20f), 1e-20f);
    EXPECT_EQ(vesk::px::atLeast(0.5f, 1e-20f), 0.5f);
    EXPECT_FLOAT_EQ(vesk::px::fastExp2(127.f), std::ldexp(1.f, 127));
    EXPECT_TRUE(std::isfinite(vesk::px::fastExp2(1e30f)));
    EXPECT_LT(vesk::px::fastExp2(-1e30f), 1e-37f);
    EXPECT_NEAR(vesk::px::fastExp2(-0.9999999f), 0.5f, 1e-6f);   // just below a whole number
}

// A row whose length is no multiple of the steps' blocks, with black, near-black, negative and
// bright pixels among smooth ones.
std::vector<float> raggedRow()
{
    std::vector<float> row;
    for (int i = 0; i < 131; ++i)
        row.insert(row.end(), {0.002f * float(i * i) / 7, 0.5f / float(i + 1), 0.01f * float(i % 13)});
    const auto set = [&](int i, float r, float g, float b) { row[3 * i] = r, row[3 * i + 1] = g, row[3 * i + 2] = b; };
    set(5, 0, 0, 0);
    set(64, 9e-6f, 0, 0);   // its brightest channel below the vibrance floor
    set(70, -0.5f, 0.05f, 0);   // negative luminance
    set(130, 7, 0.2f, 0.01f);
    return row;
}

double lumOf(const float* p) { return 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]; }

// The formulas written out in double precision, one pixel at a time.
void contrastCurve(double amount, const float* in, double* out)
{
    const double lum = lumOf(in), k = 1 + 0.6 * amount / 100;
    const double gain = lum > 1e-20 ? 0.18 * std::pow(lum / 0.18, k) / lum : 0.0;
    for (int c = 0; c < 3; ++c)
        out[c] = in[c] * gain;
}

void saturationCurve(double saturation, double vibrance, const float* in, double* out)
{
    const double lum = lumOf(in);
    const double hi = std::max({in[0], in[1], in[2]}), lo = std::min({in[0], in[1], in[2]});
    const double chroma = hi > 1e-5 ? std::clamp((hi - lo) / hi, 0.0, 1.0) : 0.0;
    const double factor = (1 + saturation / 100) * (1 + vibrance / 100 * (1 - chroma));
    for (int c = 0; c < 3; ++c)
        out[c] = lum + (in[c] - lum) * factor;
}

struct StepCase {
    const char* effect;
    vesk::ParamValues values;
    std::function<void(const float*, double*)> expected;
};

// Each step runs in place (`in` is `out`), as a layer's tone pass runs it.
TEST(PointSteps, MatchTheirFormulasInPlaceOverARaggedRow)
{
    const std::vector<StepCase> cases{
        {ids::contrast, {{"Contrast", -100.0}}, [](const float* in, double* out) { contrastCurve(-100, in, out); }},
        {ids::contrast, {{"Contrast", 15.0}}, [](const float* in, double* out) { contrastCurve(15, in, out); }},
        {ids::contrast, {{"Contrast", 100.0}}, [](const float* in, double* out) { contrastCurve(100, in, out); }},
        {ids::saturation, {{"Saturation", 25.0}}, [](const float* in, double* out) { saturationCurve(25, 0, in, out); }},
        {ids::saturation, {{"Saturation", -60.0}, {"Vibrance", 80.0}},
         [](const float* in, double* out) { saturationCurve(-60, 80, in, out); }},
    };
    for (const StepCase& c : cases) {
        const vesk::EffectDef* effect = vesk::EffectRegistry::find(c.effect);
        ASSERT_TRUE(effect && effect->pointStep);
        std::vector<float> row = raggedRow();
        const std::vector<float> before = row;
        effect->pointStep(c.values, {})(row.data(), row.data(), int(row.size() / 3));
        for (size_t i = 0; i < before.size(); i += 3) {
            double expected[3];
            c.expected(&before[i], expected);
            for (size_t ch = 0; ch < 3; ++ch)
                EXPECT_NEAR(row[i + ch], expected[ch], 1e-5 * std::abs(expected[ch]) + 1e-7)
                    << c.effect << " " << c.values.begin()->first << ", pixel " << i / 3 << ", channel " << ch;
        }
    }
}

} // namespace
