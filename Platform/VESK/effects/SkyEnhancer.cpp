// Sky enhancer: finds sky (bright blue-to-cyan pixels, more likely towards the top) and gives it
// depth: a little darker, more saturated.
#include "EffectKit.h"
#include "vesk/SkyDetection.h"

namespace vesk {
namespace {

VImage apply(const VImage& x, const ParamValues& v, const RenderContext& c);

const EffectDef kSkyEnhancer{
    .id = ids::skyEnhancer,
    .name = "Sky Enhancer",
    .version = 1,
    .params = {kit::scalar("Amount", "Amount", 0, 100, 50)},
    .apply = &apply,
};

// 0..1 per pixel: how much of a sky it is. `relativeY` runs from 0 at the top to 1 at the bottom.
VImage skyWeight(const VImage& lch, const VImage& relativeY)
{
    VImage hue = lch.extract_band(2);
    VImage blue = px::smoothstep(190, 220, hue) * (1.0 - px::smoothstep(285, 310, hue));
    VImage sky = blue * px::smoothstep(3, 10, lch.extract_band(1)) * px::smoothstep(30, 55, lch.extract_band(0));
    VImage high = 1.0 - px::smoothstep(0.45, 0.95, relativeY);
    return sky * (high * 0.7 + 0.3);
}

VImage apply(const VImage& x, const ParamValues& v, const RenderContext& c)
{
    const double amount = paramNumber(kSkyEnhancer, v, "Amount") / 100;
    if (amount <= 0)
        return x;
    VImage w = skyWeight(x.colourspace(VIPS_INTERPRETATION_LCH), px::normalizedCoords(x, c).extract_band(1)) * amount;
    VImage deeper = kit::applySaturation(x * 0.75, 0.45, 0.2);
    return px::mix(x, deeper, w);
}

} // namespace

double skyShare(const Picture& picture)
{
    const Picture rgb = toRgb8(picture);
    if (rgb.isNull())
        return 0;
    // Small is enough to judge and keeps this cheap on the main thread: the nearest pixel of each
    // cell of a grid at most 96 on its longer side.
    const double step = std::max(1.0, std::max(rgb.width(), rgb.height()) / 96.0);
    const int w = std::max(1, int(std::lround(rgb.width() / step))), h = std::max(1, int(std::lround(rgb.height() / step)));
    std::vector<unsigned char> bytes;
    bytes.reserve(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = rgb.constRow(std::min(rgb.height() - 1, int((y + 0.5) * rgb.height() / h)));
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = row + 3 * std::min(rgb.width() - 1, int((x + 0.5) * rgb.width() / w));
            bytes.insert(bytes.end(), p, p + 3);
        }
    }
    try {
        VImage srgb = px::fromMemoryCopy(bytes.data(), bytes.size(), w, h, 3, VIPS_FORMAT_UCHAR)
                          .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
        VImage y = VImage::xyz(w, h).extract_band(1) / double(h);
        return skyWeight(srgb.colourspace(VIPS_INTERPRETATION_LCH), y).avg();
    } catch (const vips::VError&) {
        vips_error_clear();
        return 0;
    }
}

VESK_REGISTER_EFFECT(kSkyEnhancer);
} // namespace vesk
