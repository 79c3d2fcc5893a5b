// Every scalar parameter of every registered effect changes the picture at its minimum and at its
// maximum, with the parameters it needs (its table's `actsWith`) set so that it can act.
#include "VeskTestSupport.h"

#include "vesk/EffectIDs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace vesktest;
using vips::VImage;
namespace ids = vesk::ids;

constexpr int W = 128, H = 96;

// Tones, colours, fine detail, a skin patch and a sky patch: something for every effect to act on.
VImage richPicture()
{
    VImage noise = VImage::gaussnoise(W, H, VImage::option()->set("sigma", 0.03)->set("mean", 0.0)->set("seed", 11));
    VImage picture = syntheticLinear(W, H) + noise;
    picture = picture.insert(flatLinear(W / 4, H / 4, {0.6, 0.33, 0.22}) + noise.extract_area(0, 0, W / 4, H / 4), 4, H - H / 4 - 4);
    picture = picture.insert(flatLinear(W / 4, H / 4, {0.15, 0.35, 0.8}), W - W / 4 - 4, 4);
    return picture.cast(VIPS_FORMAT_FLOAT).copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_scRGB)).copy_memory();
}

// Files for the effects whose numbers act only on a file they read.
class SweepFiles {
public:
    SweepFiles()
    {
        QFile cube(m_dir.filePath("warm.cube"));
        if (cube.open(QIODevice::WriteOnly)) {
            cube.write("LUT_3D_SIZE 2\n");
            for (int b = 0; b < 2; ++b)
                for (int g = 0; g < 2; ++g)
                    for (int r = 0; r < 2; ++r)
                        cube.write(QByteArray::number(0.1 + 0.8 * r) + ' ' + QByteArray::number(0.05 + 0.7 * g) + ' '
                                   + QByteArray::number(0.3 * b) + '\n');
        }
        // A texture that is neither square nor the picture's shape, with a gradient across it, so
        // that aspect, zoom and mirroring all show.
        VImage xy = VImage::xyz(60, 20);
        VImage tex = (xy.extract_band(0) * 4.0 + xy.extract_band(1) * 3.0).cast(VIPS_FORMAT_UCHAR);
        tex.pngsave(m_dir.filePath("texture.png").toUtf8().constData());
    }
    std::string pathFor(const std::string& effect) const
    {
        return m_dir.filePath(effect == ids::lutMapping ? "warm.cube" : "texture.png").toStdString();
    }

private:
    QTemporaryDir m_dir;
};

bool sweeps(const vesk::ParamDef& p)
{
    return !p.panelOnly && (p.kind == vesk::ParamKind::Scalar || p.kind == vesk::ParamKind::Integer || p.kind == vesk::ParamKind::Toggle);
}

class ParameterSweep : public VeskTest {};

TEST_F(ParameterSweep, EveryScalarParameterChangesThePicture)
{
    const SweepFiles files;
    const VImage in = richPicture();
    for (const vesk::EffectDef* def : vesk::EffectRegistry::all()) {
        for (const vesk::ParamDef& p : def->params) {
            if (!sweeps(p))
                continue;
            // The lens profile acts only on a photo whose EXIF names a lens the lens database
            // knows; LensProfileTests render one.
            if (def->id == ids::lensCorrection && p.id == "AutoLensCorrectionOn")
                continue;
            SCOPED_TRACE(def->id + " " + p.id);
            vesk::ParamValues base;
            for (const vesk::ParamDependency& need : p.actsWith) {
                const auto other = std::find_if(def->params.begin(), def->params.end(),
                                                [&](const vesk::ParamDef& d) { return d.id == need.param; });
                ASSERT_NE(other, def->params.end()) << "acts with an unknown parameter " << need.param;
                if (other->kind == vesk::ParamKind::Text)
                    base[need.param] = files.pathFor(def->id);
                else
                    base[need.param] = need.value;
            }
            // Each end of the range that is not the default changes the picture (both ends of a
            // hue or an angle are the same colour or line, so they are not compared with each other).
            // A crop frame on part of the picture, for what follows the frame (the vignette's crop mode).
            auto render = [&](const vesk::ParamValues& values) {
                vesk::Stack stack = singleEffect(def->id, values);
                stack.crop = {0, 0, in.width() / 2.0, in.height() / 2.0};
                return applyStack(in, stack);
            };
            const VImage atDefault = render(base);
            for (const double end : {p.min, p.max}) {
                if (end == p.def)
                    continue;
                vesk::ParamValues values = base;
                values[p.id] = end;
                try {
                    const VImage out = render(values);
                    EXPECT_GT(maxDifference(out, atDefault), 1e-3) << "no change at " << end;
                } catch (const vips::VError& e) {
                    ADD_FAILURE() << "at " << end << ": " << e.what();
                }
            }
        }
    }
}

} // namespace
