// Lens corrections. The lens profile (from the lens database, matched from the photo's EXIF camera
// and lens) removes the lens's distortion and vignetting; with chromatic aberration on, the
// profile's lateral colour shift goes too, or, for a lens the database does not know, colour fringes
// along high-contrast edges are greyed (purple and green only with defringe). Manual distortion
// (barrel or pincushion) and vignetting with its midpoint come after the profile.
#include "Geometry.h"
#include "../src/LensDatabase.h"

namespace vesk {
namespace {

VImage apply(const VImage& x, const ParamValues& v, const RenderContext& c);
double margin(const ParamValues& v, const RenderContext& c);

const EffectDef kLensCorrection{
    .id = ids::lensCorrection,
    .name = "Lens Correction",
    .version = 1,
    .params = {kit::toggle("AutoLensCorrectionOn", "Lens Profile Correction"),
               kit::toggle("ChromaticAberrationOn", "Remove Chromatic Aberration"), kit::toggle("DefringeOn", "Defringe"),
               kit::scalar("Distortion", "Distortion", -100, 100), kit::scalar("Vignette", "Vignette", -100, 100),
               kit::scalar("Vignette Midpoint", "Midpoint", 0, 100, 50).actsWith("Vignette", 50)},
    .apply = &apply,
    .margin = &margin,
};

double distortionOf(const ParamValues& v) { return paramNumber(kLensCorrection, v, "Distortion") / 100 * 0.15; }

// The profile's corrections these values ask for, and the lens; null when none apply.
LensMatchPtr profileFixes(const ParamValues& v, const RenderContext& c, LensFixes& fixes)
{
    fixes.geometry = fixes.vignetting = kit::on(paramNumber(kLensCorrection, v, "AutoLensCorrectionOn")) != 0;
    fixes.chromatic = kit::on(paramNumber(kLensCorrection, v, "ChromaticAberrationOn")) != 0;
    if (!fixes.any())
        return nullptr;
    return matchLens(lensShotOfFile(c.sourcePath));
}

double margin(const ParamValues& v, const RenderContext& c)
{
    const double k = distortionOf(v);
    const double halfDiagonal = std::hypot(c.fullWidth, c.fullHeight) / 2;
    LensFixes fixes;
    const LensMatchPtr lens = profileFixes(v, c, fixes);
    const double profile = lens ? lensCorrectionReach(*lens, fixes, c) : 0;
    return (k == 0 ? 2 : std::fabs(k) * halfDiagonal + 4) + profile;
}

VImage fringes(const VImage& x, const RenderContext& c, bool allHues, double strength)
{
    VImage lum = px::luminance(x);
    VImage e = px::encode(lum);
    VImage edge = px::smoothstep(0.03, 0.1, (e - px::blur(e, std::max(0.5, 1.5 * c.scale))).abs());
    VImage w = edge;
    if (!allHues) {
        VImage hue = x.colourspace(VIPS_INTERPRETATION_LCH).extract_band(2);
        VImage purple = px::smoothstep(270, 290, hue) * (1.0 - px::smoothstep(335, 350, hue));
        VImage green = px::smoothstep(115, 125, hue) * (1.0 - px::smoothstep(160, 170, hue));
        w = w * (purple + green);
    }
    VImage grey = VImage::bandjoin(std::vector<VImage>{lum, lum, lum});
    return px::mix(x, grey, w * strength);
}

VImage apply(const VImage& x, const ParamValues& v, const RenderContext& c)
{
    VImage y = x;
    LensFixes fixes;
    const LensMatchPtr lens = profileFixes(v, c, fixes);
    if (lens)
        y = correctLens(y, *lens, fixes, c);
    const double k = distortionOf(v);
    if (k != 0) {
        VImage p = kit::centredCoords(y, c);
        const double norm = 1.0 / std::max(1.0, std::hypot(c.fullWidth, c.fullHeight) * c.scale / 2);
        VImage r2 = (p * norm).pow(2.0).bandmean() * 2.0;
        y = kit::sampleAt(y, p * (r2 * k + 1.0), c);
    }
    const double vignette = paramNumber(kLensCorrection, v, "Vignette") / 100;
    if (vignette != 0) {
        VImage p = kit::centredCoords(y, c);
        const double norm = 1.0 / std::max(1.0, std::hypot(c.fullWidth, c.fullHeight) * c.scale / 2);
        VImage r = ((p * norm).pow(2.0).bandmean() * 2.0).pow(0.5);
        const double mid = 0.2 + 0.7 * paramNumber(kLensCorrection, v, "Vignette Midpoint") / 100;
        y = y * (px::smoothstep(mid - 0.3, 1.0, r) * (vignette * M_LN2)).exp();
    }
    if (fixes.chromatic && !lens)
        y = fringes(y, c, true, 0.5);
    if (kit::on(paramNumber(kLensCorrection, v, "DefringeOn")))
        y = fringes(y, c, false, 0.9);
    return y;
}

} // namespace
VESK_REGISTER_EFFECT(kLensCorrection);
} // namespace vesk
