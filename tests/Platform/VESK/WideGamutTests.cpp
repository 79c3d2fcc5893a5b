// Wide-gamut photos keep their colours: Adobe RGB and Display P3 files with colours outside sRGB
// go back to their own space as they came, sRGB output equals lcms' own conversion, the screen
// shows sRGB, and every written file carries the profile of its colour space.
#include "VeskTestSupport.h"

#include "IccProfiles.h"
#include "WorkingSpace.h"

#include "vesk/Effect.h"
#include "vesk/EffectIDs.h"

#include <QFile>
#include <QTemporaryDir>

#include <vector>

namespace {

using namespace vesktest;
using vips::VImage;

constexpr int kPatch = 6;

QByteArray profileNamed(const std::string& space)
{
    if (space == "displayp3")
        return vesk::libvipsProfile("p3");
    QFile file(vesk::builtInProfilePath(QString::fromStdString(space)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray profileOf(const VImage& x)
{
    if (x.get_typeof(VIPS_META_ICC_NAME) == 0)
        return {};
    size_t length = 0;
    const void* data = x.get_blob(VIPS_META_ICC_NAME, &length);
    return QByteArray(static_cast<const char*>(data), qsizetype(length));
}

// Device values in the file's own space: its primaries and secondaries at full strength (all
// outside sRGB in these spaces), saturated mixtures, greys, and a dark-to-full ramp of pure green
// (darks are where a coarse conversion shows first).
VImage widePatches(int depth, const QByteArray& icc)
{
    const std::vector<Rgb> colours{{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}, {0.1, 0.8, 0.3},
                                   {0.9, 0.2, 0.1}, {0.2, 0.3, 0.9}, {0.5, 0.5, 0.5}, {1, 1, 1}, {0, 0, 0}, {0.03, 0.05, 0.02}};
    std::vector<VImage> patches;
    for (const Rgb& c : colours)
        patches.push_back(VImage::black(kPatch, kPatch, VImage::option()->set("bands", 3)).new_from_image({c[0], c[1], c[2]}));
    const int width = kPatch * int(colours.size());
    VImage row = VImage::arrayjoin(patches);
    VImage ramp = VImage::xyz(width, kPatch).extract_band(0) * (1.0 / (width - 1));
    VImage black = VImage::black(width, kPatch);
    VImage greenRamp = black.bandjoin(ramp).bandjoin(black);
    const double white = depth == 16 ? 65535.0 : 255.0;
    VImage device = (row.join(greenRamp, VIPS_DIRECTION_VERTICAL) * white + 0.5)
                        .cast(depth == 16 ? VIPS_FORMAT_USHORT : VIPS_FORMAT_UCHAR)
                        .copy(VImage::option()->set("interpretation", depth == 16 ? VIPS_INTERPRETATION_RGB16 : VIPS_INTERPRETATION_sRGB));
    device = device.copy_memory();
    vips_image_set_blob_copy(device.get_image(), VIPS_META_ICC_NAME, icc.constData(), size_t(icc.size()));
    return device;
}

// CIE Lab (D50) of a device image through its embedded profile.
VImage labOf(const VImage& device)
{
    return device.icc_import(VImage::option()->set("embedded", true)->set("intent", VIPS_INTENT_RELATIVE));
}

// lcms' sRGB levels of a device image, through 16 bits: its 8-bit transforms are tables that miss
// dark saturated colours by up to 9 levels.
VImage lcmsSrgb(const VImage& device)
{
    const VImage deep = device.icc_transform("srgb", VImage::option()->set("embedded", true)->set("intent", VIPS_INTENT_RELATIVE)
                                                         ->set("depth", 16));
    return (deep.cast(VIPS_FORMAT_FLOAT) / 257.0 + 0.5).floor();
}

class WideGamut : public VeskTest {
protected:
    QTemporaryDir dir;

    QString write(const VImage& x, const char* name)
    {
        const QString file = dir.filePath(name);
        x.write_to_file(file.toUtf8().constData());
        return file;
    }
};

struct RoundTrip {
    const char* space;
    const char* format;
    int depth;
};

class WideGamutRoundTrip : public WideGamut, public ::testing::WithParamInterface<RoundTrip> {};

// With no edit, a photo exported to its own space keeps every colour: the working space holds
// what sRGB cannot.
TEST_P(WideGamutRoundTrip, KeepsEveryColourInItsOwnSpace)
{
    const RoundTrip& c = GetParam();
    const QByteArray icc = profileNamed(c.space);
    ASSERT_FALSE(icc.isEmpty());
    const VImage original = widePatches(c.depth, icc);
    // The fixture is wide: sRGB clips its primaries by far.
    const VImage inSrgb = original.icc_transform("srgb", VImage::option()->set("embedded", true)->set("depth", c.depth));
    ASSERT_GT(labOf(original).dE00(labOf(inSrgb)).max(), 5.0);

    auto loaded = vesk::load(write(original, c.format == std::string("png") ? "in.png" : "in.tif"));
    ASSERT_TRUE(loaded) << loaded.error.toStdString();
    vesk::ExportOptions o;
    o.path = dir.filePath(QStringLiteral("out.") + c.format);
    o.format = c.format;
    o.bitDepth = c.depth;
    o.colorSpace = c.space;
    auto done = vesk::exportImage(**loaded.value, {}, o);
    ASSERT_TRUE(done) << done.error.toStdString();
    const VImage written = VImage::new_from_file(o.path.toUtf8().constData());
    EXPECT_EQ(profileOf(written), icc);
    EXPECT_EQ(written.format(), c.depth == 16 ? VIPS_FORMAT_USHORT : VIPS_FORMAT_UCHAR);
    EXPECT_LE(labOf(written).dE00(labOf(original)).max(), 0.1);
}

INSTANTIATE_TEST_SUITE_P(Spaces, WideGamutRoundTrip,
                         ::testing::Values(RoundTrip{"adobergb", "tiff", 8}, RoundTrip{"adobergb", "tiff", 16},
                                           RoundTrip{"displayp3", "png", 8}, RoundTrip{"displayp3", "tiff", 16}));

// A Photoshop file is read through the profile among its image resources, as it was written.
TEST_F(WideGamut, APhotoshopFileKeepsItsProfile)
{
    const QByteArray icc = profileNamed("adobergb");
    const VImage original = widePatches(16, icc);
    auto tiff = vesk::load(write(original, "in.tif"));
    ASSERT_TRUE(tiff) << tiff.error.toStdString();
    vesk::ExportOptions o;
    o.path = dir.filePath("wide.psd");
    o.format = "psd";
    o.bitDepth = 16;
    o.colorSpace = "adobergb";
    ASSERT_TRUE(vesk::exportImage(**tiff.value, {}, o));
    auto psd = vesk::load(o.path);
    ASSERT_TRUE(psd) << psd.error.toStdString();
    EXPECT_EQ((*psd.value)->iccProfile(), icc);
    o.path = dir.filePath("again.tif");
    o.format = "tiff";
    ASSERT_TRUE(vesk::exportImage(**psd.value, {}, o));
    EXPECT_LE(labOf(VImage::new_from_file(o.path.toUtf8().constData())).dE00(labOf(original)).max(), 0.1);
}

// sRGB output of a wide-gamut photo is lcms' conversion of the file to sRGB, to the level.
TEST_F(WideGamut, SrgbOutputEqualsLcms)
{
    for (const char* space : {"adobergb", "displayp3"}) {
        SCOPED_TRACE(space);
        const VImage original = widePatches(8, profileNamed(space));
        auto loaded = vesk::load(write(original, (std::string(space) + ".tif").c_str()));
        ASSERT_TRUE(loaded) << loaded.error.toStdString();
        vesk::ExportOptions o;
        o.path = dir.filePath(QStringLiteral("%1.png").arg(space));
        o.format = "png";
        auto done = vesk::exportImage(**loaded.value, {}, o);
        ASSERT_TRUE(done) << done.error.toStdString();
        const VImage written = VImage::new_from_file(o.path.toUtf8().constData());
        EXPECT_LE(maxDifference(written.cast(VIPS_FORMAT_FLOAT), lcmsSrgb(original)), 1.0);
        EXPECT_EQ(profileOf(written), vesk::srgbProfile());
    }
}

// An output through a profile file equals lcms' conversion into it: a curve with a linear toe
// (colord's sRGB) and a tabulated one (its Rec. 709).
TEST_F(WideGamut, OutputThroughAProfileFileEqualsLcms)
{
    const VImage original = widePatches(16, profileNamed("adobergb"));
    auto loaded = vesk::load(write(original, "in.tif"));
    ASSERT_TRUE(loaded) << loaded.error.toStdString();
    int tried = 0;
    for (const char* profile : {"/usr/share/color/icc/colord/sRGB.icc", "/usr/share/color/icc/colord/Rec709.icc"}) {
        if (!QFile::exists(QString::fromLatin1(profile)))
            continue;
        SCOPED_TRACE(profile);
        ++tried;
        vesk::ExportOptions o;
        o.path = dir.filePath(QStringLiteral("out%1.tif").arg(tried));
        o.format = "tiff";
        o.bitDepth = 16;
        o.colorSpace = QString::fromLatin1(profile);
        auto done = vesk::exportImage(**loaded.value, {}, o);
        ASSERT_TRUE(done) << done.error.toStdString();
        const VImage written = VImage::new_from_file(o.path.toUtf8().constData());
        const VImage lcms = original.icc_transform(profile, VImage::option()->set("embedded", true)->set("depth", 16));
        // lcms' 16-bit transforms are tables themselves, up to half an 8-bit level from its float sums.
        EXPECT_LE(maxDifference(written.cast(VIPS_FORMAT_FLOAT), lcms.cast(VIPS_FORMAT_FLOAT)), 160.0);
    }
    if (tried == 0)
        GTEST_SKIP() << "no colord profiles (Debian's colord-data)";
}

// The screen shows the photo in sRGB, in the fitted preview (from the small copy) and at 1:1.
TEST_F(WideGamut, ScreenShowsSrgb)
{
    const VImage original = widePatches(8, profileNamed("adobergb"));
    auto loaded = vesk::load(write(original, "in.tif"));
    ASSERT_TRUE(loaded) << loaded.error.toStdString();
    const VImage lcms = lcmsSrgb(original);
    for (const bool lowResolution : {true, false}) {
        SCOPED_TRACE(lowResolution ? "fitted" : "1:1");
        vesk::RenderRequest r;
        r.lowResolution = lowResolution;
        auto shown = vesk::render(**loaded.value, {}, r);
        ASSERT_TRUE(shown) << shown.error.toStdString();
        const VImage seen = fromQImage(vesk::toQImage(*shown.value));
        ASSERT_EQ(seen.width(), lcms.width());
        EXPECT_LE(maxDifference(seen.extract_band(0, VImage::option()->set("n", 3)), lcms), 2.0);
    }
}

// An edit acts on the wide colours too: exposure keeps their hue and the file their gamut.
TEST_F(WideGamut, AnEditKeepsTheWideColours)
{
    const QByteArray icc = profileNamed("adobergb");
    const VImage original = widePatches(16, icc);
    auto loaded = vesk::load(write(original, "in.tif"));
    ASSERT_TRUE(loaded) << loaded.error.toStdString();
    vesk::ExportOptions o;
    o.path = dir.filePath("out.tif");
    o.format = "tiff";
    o.bitDepth = 16;
    o.colorSpace = "adobergb";
    ASSERT_TRUE(vesk::exportImage(**loaded.value, singleEffect(vesk::ids::exposure, {{"Exposure", -1.0}}), o));
    const VImage written = VImage::new_from_file(o.path.toUtf8().constData());
    // Pure green one stop down is still pure green (an sRGB detour would have mixed red and blue in).
    const VImage green = written.extract_area(1, 1, kPatch - 2, kPatch - 2).cast(VIPS_FORMAT_FLOAT);
    const Rgb mean = meanOf(green);
    EXPECT_LT(mean[0], 65535 * 0.002);
    EXPECT_LT(mean[2], 65535 * 0.002);
    EXPECT_NEAR(mean[1] / 65535.0, std::pow(0.5, 1 / 2.19921875), 0.01);
}

struct FormatCase {
    const char* format;
    const char* space;
};

class WrittenProfile : public WideGamut, public ::testing::WithParamInterface<FormatCase> {};

// Every format that holds a profile carries the one of its colour space, sRGB's included; a kept
// render written later carries it too.
TEST_P(WrittenProfile, EveryWrittenFileCarriesItsSpacesProfile)
{
    const FormatCase& c = GetParam();
    if (!vesk::exportFormats().contains(QString::fromLatin1(c.format)))
        GTEST_SKIP() << c.format << " is not an export format here";
    const QByteArray expected = std::string(c.space) == "srgb" ? vesk::srgbProfile() : profileNamed(c.space);
    ASSERT_FALSE(expected.isEmpty());
    auto source = sourceOf(syntheticLinear(32, 24));
    vesk::ExportOptions o;
    o.format = c.format;
    o.colorSpace = c.space;
    o.path = dir.filePath(QStringLiteral("direct.") + c.format);
    auto direct = vesk::exportImage(*source, {}, o);
    ASSERT_TRUE(direct) << direct.error.toStdString();
    auto kept = vesk::renderOutput(*source, {}, o);
    ASSERT_TRUE(kept) << kept.error.toStdString();
    vesk::ExportOptions later = o;
    later.path = dir.filePath(QStringLiteral("later.") + c.format);
    auto written = vesk::exportPicture(*kept.value, later);
    ASSERT_TRUE(written) << written.error.toStdString();
    for (const QString& path : {o.path, later.path}) {
        SCOPED_TRACE(path.toStdString());
        if (std::string(c.format) == "psd" || std::string(c.format) == "jp2") {
            // Its image resources (PSD) or header (JPEG 2000) hold the profile as it is; libvips
            // reads neither back.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_TRUE(file.readAll().contains(expected));
        } else {
            EXPECT_EQ(profileOf(VImage::new_from_file(path.toUtf8().constData())), expected);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, WrittenProfile,
                         ::testing::Values(FormatCase{"jpeg", "srgb"}, FormatCase{"png", "srgb"}, FormatCase{"tiff", "srgb"},
                                           FormatCase{"webp", "srgb"}, FormatCase{"psd", "srgb"}, FormatCase{"jp2", "srgb"},
                                           FormatCase{"jpeg", "displayp3"}, FormatCase{"png", "prophoto"},
                                           FormatCase{"tiff", "adobergb"}, FormatCase{"webp", "adobergb"},
                                           FormatCase{"psd", "adobergb"}, FormatCase{"jp2", "displayp3"}));

} // namespace

namespace {

// Every effect at each end of its parameters' ranges leaves a wide photo's colours numbers: the
// working space's components below 0 never turn into NaN or infinity (black or broken pixels).
TEST_F(WideGamut, EffectsKeepWideColoursFinite)
{
    const VImage device = widePatches(16, profileNamed("adobergb"));
    const VImage wide = vesk::linearFromProfile(device, profileNamed("adobergb")).copy_memory();
    ASSERT_LT(wide.min(), -0.1) << "the fixture holds colours outside sRGB";
    for (const vesk::EffectDef* def : vesk::EffectRegistry::all()) {
        for (const vesk::ParamDef& p : def->params) {
            if (p.panelOnly || p.kind == vesk::ParamKind::Text)
                continue;
            for (const double end : {p.min, p.max}) {
                try {
                    const VImage out = applyStack(wide, singleEffect(def->id, {{p.id, end}}));
                    const bool finite = (out == out).min() == 255 && out.abs().max() < 1e30;
                    EXPECT_TRUE(finite) << def->id << " " << p.id << " at " << end;
                } catch (const vips::VError& e) {
                    ADD_FAILURE() << def->id << " " << p.id << " at " << end << ": " << e.what();
                }
            }
        }
    }
}

} // namespace
