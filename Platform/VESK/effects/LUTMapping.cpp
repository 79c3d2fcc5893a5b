// LUT mapping: a 3D colour table from a .cube, .3dl, .csp or .look file, looked up with trilinear
// interpolation on perceptual values, then blended by amount. A missing or broken file leaves the
// picture as it is (the panel reports the file).
#include "EffectKit.h"
#include "../src/LutFile.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

namespace vesk {
namespace {

VImage apply(const VImage& x, const ParamValues& v, const RenderContext&);

const EffectDef kLUTMapping{
    .id = ids::lutMapping,
    .name = "LUT Mapping",
    .version = 1,
    .params = {kit::text("Texture", "LUT File"), kit::scalar("Amount", "Amount", 0, 100, 100).actsWith("Texture"),
               kit::scalar("Zoom", "Input Range", -100, 100).actsWith("Texture"),
               kit::scalar("Contrast", "Contrast", -100, 100).actsWith("Texture"),
               kit::scalar("Saturation", "Saturation", -100, 100).actsWith("Texture")},
    .apply = &apply,
};

VImage lookUp(const VImage& encoded, const Lut3D& lut)
{
    const int n = lut.size;
    // The cube as one image: slices of constant blue side by side, red across, green down.
    std::vector<float> plane(size_t(n) * n * n * 3);
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r)
                for (int ch = 0; ch < 3; ++ch)
                    plane[(size_t(g) * n * n + size_t(b) * n + r) * 3 + ch] = lut.rgb[((size_t(b) * n + g) * n + r) * 3 + ch];
    VImage table = px::fromMemoryCopy(plane.data(), plane.size() * sizeof(float), n * n, n, 3, VIPS_FORMAT_FLOAT);
    VImage scaled = px::clamp(encoded, 0, 1) * double(n - 1);
    VImage r = scaled.extract_band(0), g = scaled.extract_band(1), b = scaled.extract_band(2);
    VImage b0 = b.floor();
    b0 = (b0 > n - 2).ifthenelse(double(n - 2), b0);
    VImage f = b - b0;
    auto interp = vips::VInterpolate::new_from_name("bilinear");
    VImage s0 = table.mapim((r + b0 * double(n)).bandjoin(g), VImage::option()->set("interpolate", interp));
    VImage s1 = table.mapim((r + (b0 + 1.0) * double(n)).bandjoin(g), VImage::option()->set("interpolate", interp));
    return s0 + (s1 - s0) * f;
}

// Only an absolute path to a file of one of the LUT forms is read; anything else names no table.
bool isLutPath(const QString& path)
{
    if (!QDir::isAbsolutePath(path) || QDir::cleanPath(path) != path || path.contains(QLatin1String("/../")))
        return false;
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == "cube" || suffix == "3dl" || suffix == "csp" || suffix == "look";
}

VImage apply(const VImage& x, const ParamValues& v, const RenderContext&)
{
    const QString path = QString::fromStdString(paramText(kLUTMapping, v, "Texture"));
    if (!isLutPath(path))
        return x;
    QString error;
    const auto lut = loadLut(path, &error);
    if (!lut)
        return x;
    VImage e = px::encode(x);
    const double zoom = paramNumber(kLUTMapping, v, "Zoom") / 100;
    if (zoom != 0)
        e = (e - 0.5) * (1 + zoom) + 0.5;
    VImage mapped = px::decode(lookUp(e, *lut));
    mapped = kit::applyContrast(mapped, paramNumber(kLUTMapping, v, "Contrast") / 100);
    const double sat = paramNumber(kLUTMapping, v, "Saturation") / 100;
    if (sat != 0)
        mapped = kit::applySaturation(mapped, sat, 0);
    return px::mix(x, mapped, paramNumber(kLUTMapping, v, "Amount") / 100);
}

} // namespace
VESK_REGISTER_EFFECT(kLUTMapping);
} // namespace vesk
