// The output path (renderOutput, exportImage) of a photo read from its file writes what the screen
// render of the same stack shows, for every effect of the catalogue, including those that look
// their results up in a table image (Curves, LUT Mapping).
#include "VeskTestSupport.h"

#include "vesk/Effect.h"
#include "vesk/EffectIDs.h"

#include <QFile>

#include <cmath>
#include <functional>

namespace {

using namespace vesktest;
using vips::VImage;
namespace ids = vesk::ids;
using L = std::vector<double>;

const L kSCurve{0.5, 0, 0, 0.25, 0.15, 0.75, 0.85, 1, 1};

class OutputMatchesScreen : public VeskTest {
public:
    static std::string cubePath() { return dir->filePath(QStringLiteral("invert-red.cube")).toStdString(); }

protected:
    static void SetUpTestSuite()
    {
        VeskTest::SetUpTestSuite();
        dir = new QTemporaryDir;
        const QString photo = dir->filePath(QStringLiteral("photo.jpg"));
        syntheticLinear(96, 64).colourspace(VIPS_INTERPRETATION_sRGB).jpegsave(photo.toUtf8().constData());
        // Inverts red, keeps green and blue: a table that changes every pixel.
        QFile cube(dir->filePath(QStringLiteral("invert-red.cube")));
        EXPECT_TRUE(cube.open(QIODevice::WriteOnly));
        cube.write("LUT_3D_SIZE 2\n1 0 0\n0 0 0\n1 1 0\n0 1 0\n1 0 1\n0 0 1\n1 1 1\n0 1 1\n");
        cube.close();
        auto loaded = vesk::load(photo);
        ASSERT_TRUE(loaded) << loaded.error.toStdString();
        source = new std::shared_ptr<const vesk::Source>(*loaded.value);
    }
    static void TearDownTestSuite()
    {
        delete source;
        delete dir;
    }
    static VImage screen(const vesk::Stack& stack)
    {
        auto shown = vesk::render(**source, stack, {});
        EXPECT_TRUE(shown) << shown.error.toStdString();
        return shown ? fromQImage(vesk::toQImage(*shown.value)) : VImage();
    }
    static VImage output(const vesk::Stack& stack)
    {
        auto out = vesk::renderOutput(**source, stack, {});
        EXPECT_TRUE(out) << out.error.toStdString();
        return out ? fromQImage(vesk::toQImage(*out.value)) : VImage();
    }

    static QTemporaryDir* dir;
    static std::shared_ptr<const vesk::Source>* source;
};
QTemporaryDir* OutputMatchesScreen::dir = nullptr;
std::shared_ptr<const vesk::Source>* OutputMatchesScreen::source = nullptr;

// Values that make an effect act: each number some way from its default towards an end of its
// range, each curve an S-curve, a LUT file for the LUT.
vesk::ParamValues actingValues(const vesk::EffectDef& def, const std::string& cube)
{
    vesk::ParamValues v;
    for (const vesk::ParamDef& p : def.params) {
        switch (p.kind) {
        case vesk::ParamKind::Scalar:
        case vesk::ParamKind::Integer:
            v[p.id] = std::round(p.def + 0.4 * ((p.max != p.def ? p.max : p.min) - p.def));
            break;
        case vesk::ParamKind::Curve:
            v[p.id] = kSCurve;
            break;
        case vesk::ParamKind::Text:
            if (def.id == ids::lutMapping)
                v[p.id] = cube;
            break;
        default:
            break;
        }
    }
    return v;
}

class EveryEffect : public OutputMatchesScreen, public ::testing::WithParamInterface<const vesk::EffectDef*> {};

TEST_P(EveryEffect, WritesWhatTheScreenShows)
{
    const vesk::EffectDef& def = *GetParam();
    const vesk::Stack stack = singleEffect(def.id, actingValues(def, cubePath()));
    const VImage shown = screen(stack), written = output(stack);
    ASSERT_EQ(written.width(), shown.width());
    ASSERT_EQ(written.height(), shown.height());
    EXPECT_LE(maxDifference(written, shown), 2.0) << def.name << ": output mean " << written.avg() << ", screen "
                                                   << shown.avg();
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EveryEffect, ::testing::ValuesIn(vesk::EffectRegistry::all()),
                         [](const auto& info) { return info.param->id; });

// A table effect's output read by the next effect: its colour conversions read the pixels as linear.
TEST_F(OutputMatchesScreen, AnEffectAfterATableReadsLinearPixels)
{
    // Three knots on the diagonal: the curve goes through its table and changes nothing.
    const vesk::Stack alone = singleEffect(ids::bwChannels, {{"Reds", 150.0}, {"Blues", -100.0}});
    vesk::Stack after = singleEffect(ids::curve, {{"RGB", L{0.5, 0, 0, 0.5, 0.5, 1, 1}}});
    after.layers.front().effects.push_back(alone.layers.front().effects.front());
    EXPECT_LE(maxDifference(screen(after), screen(alone)), 3.0);
}

struct ExportCase {
    const char* name;
    std::function<vesk::ParamValues()> values;
    std::string id;
};

void PrintTo(const ExportCase& c, std::ostream* os)
{
    *os << c.name;
}

class TableExport : public OutputMatchesScreen, public ::testing::WithParamInterface<ExportCase> {};

TEST_P(TableExport, TheWrittenJpegIsTheScreenRender)
{
    const vesk::Stack stack = singleEffect(GetParam().id, GetParam().values());
    vesk::ExportOptions o;
    o.path = dir->filePath(QStringLiteral("%1.jpg").arg(QLatin1String(GetParam().name)));
    o.quality = 100;
    auto written = vesk::exportImage(**source, stack, o);
    ASSERT_TRUE(written) << written.error.toStdString();
    const VImage file = VImage::new_from_file(o.path.toUtf8().constData()).cast(VIPS_FORMAT_FLOAT);
    const VImage shown = screen(stack);
    ASSERT_EQ(file.width(), shown.width());
    EXPECT_GT(file.deviate(), 10.0);
    for (int b = 0; b < 3; ++b)
        EXPECT_NEAR(file.extract_band(b).avg(), shown.extract_band(b).avg(), 1.5) << "band " << b;
}

INSTANTIATE_TEST_SUITE_P(
    Tables, TableExport,
    ::testing::Values(ExportCase{"curves", [] { return vesk::ParamValues{{"RGB", kSCurve}}; }, ids::curve},
                      ExportCase{"redCurve", [] { return vesk::ParamValues{{"Red", kSCurve}}; }, ids::curve},
                      ExportCase{"lutFull", [] { return vesk::ParamValues{{"Texture", OutputMatchesScreen::cubePath()}}; }, ids::lutMapping},
                      ExportCase{"lutHalf", [] { return vesk::ParamValues{{"Texture", OutputMatchesScreen::cubePath()}, {"Amount", 50.0}}; },
                                 ids::lutMapping}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
