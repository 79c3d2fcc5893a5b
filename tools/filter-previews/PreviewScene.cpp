#include "PreviewScene.h"

#include <vector>

namespace filterpreviews {
namespace {
using vips::VImage;

VImage constant(const VImage& like, double r, double g, double b)
{
    return like.new_from_image(std::vector<double>{r, g, b}).cast(VIPS_FORMAT_FLOAT);
}

// a where t is 0, b where t is 1 (t one band, 0..1).
VImage mix(const VImage& a, const VImage& b, const VImage& t)
{
    return a * (1 - t) + b * t;
}

VImage clamp01(const VImage& t)
{
    return (t < 0).ifthenelse(0.0, (t > 1).ifthenelse(1.0, t));
}

// Soft 0..1 edge: 1 where `v` is above 0, fading over `width`.
VImage above(const VImage& v, double width)
{
    return clamp01(v / width + 0.5);
}

// Grain of a fixed seed, blurred to `blur` pixels (0: none), about unit deviation.
VImage grain(int width, int height, int seed, double blur)
{
    VImage n = VImage::gaussnoise(width, height, VImage::option()->set("sigma", 1.0)->set("mean", 0.0)->set("seed", seed));
    if (blur > 0)
        n = n.gaussblur(blur) * (1 + blur);
    return n;
}
} // namespace

VImage previewScene(int width, int height)
{
    const VImage xy = VImage::xyz(width, height).cast(VIPS_FORMAT_FLOAT);
    const VImage x = xy[0] / width, y = xy[1] / height;   // 0..1

    const double horizon = 0.56;
    // Sky: deep blue at the top to a warm glow at the horizon.
    const VImage skyT = clamp01(y / horizon).pow(1.6);
    VImage picture = mix(constant(x, 38, 78, 160), constant(x, 252, 178, 104), skyT);
    // The sun with its halo.
    const double sunX = 0.68, sunY = 0.40, aspect = double(height) / width;
    const VImage d2 = (x - sunX) * (x - sunX) + (y - sunY) * (y - sunY) * aspect * aspect;
    const VImage halo = (d2 * -120).exp() * 0.55;
    picture = mix(picture, constant(x, 255, 236, 190), halo);
    picture = mix(picture, constant(x, 255, 248, 225), above(0.0035 - d2, 0.0012));
    // Far hills, blue-violet, with a ridge of two waves.
    const VImage ridge = horizon - 0.13 - (x * 900 + 20).sin() * 0.035 - (x * 2300 + 70).sin() * 0.015;
    picture = mix(picture, constant(x, 96, 92, 132) + grain(width, height, 3, 1.5) * 3, above(y - ridge, 0.006));
    // The lake: the sky mirrored and darkened, with ripples and the sun's trail.
    const VImage mirrored = mix(constant(x, 44, 70, 128), constant(x, 236, 160, 100), clamp01((0.80 - y) / (0.80 - horizon)));
    const VImage ripples = (y * 9000).sin() * 6 + grain(width, height, 7, 0.8) * 4;
    const VImage sunTrail = ((x - sunX) * (x - sunX) * -260).exp() * 0.5;
    picture = mix(picture, mix(mirrored + ripples, constant(x, 255, 226, 170), sunTrail), above(y - horizon, 0.004));
    // A green slope from the left down to the water.
    const VImage slope = horizon - 0.10 + x * 0.32 + (x * 1500).sin() * 0.02;
    const VImage meadow = mix(constant(x, 58, 112, 44), constant(x, 132, 150, 52), clamp01((y - 0.45) * 3))
        + grain(width, height, 5, 1.0) * 9;
    picture = mix(picture, meadow, above(y - slope, 0.008) * above(0.62 - x, 0.02));
    // Sand in front, with a pebbly grain.
    const VImage shore = 0.80 + (x * 1100 + 40).sin() * 0.03;
    const VImage sand = constant(x, 214, 176, 134) + grain(width, height, 11, 0.6) * 10 + (y - 0.8) * 40;
    picture = mix(picture, sand, above(y - shore, 0.01));
    // A fine sensor grain over everything, for the noise filters.
    picture = picture + VImage::bandjoin({grain(width, height, 13, 0), grain(width, height, 17, 0), grain(width, height, 19, 0)}) * 5;
    const VImage srgb = clamp01(picture / 255) * 255;
    return srgb.cast(VIPS_FORMAT_UCHAR).copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
        .colourspace(VIPS_INTERPRETATION_scRGB);
}

VImage lightLeakTexture(int width, int height)
{
    const VImage xy = VImage::xyz(width, height).cast(VIPS_FORMAT_FLOAT);
    const VImage x = xy[0] / width, y = xy[1] / height;
    const VImage leak = ((x * x + (y - 0.2) * (y - 0.2)) * -4).exp();
    const VImage warm = mix(constant(x, 90, 60, 80), constant(x, 255, 150, 60), leak);
    const VImage speckle = grain(width, height, 23, 0.7) * 14;
    return clamp01((warm + speckle) / 255).linear(255, 0).cast(VIPS_FORMAT_UCHAR)
        .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

} // namespace filterpreviews
