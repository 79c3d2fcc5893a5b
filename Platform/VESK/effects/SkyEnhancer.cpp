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

double skyShare(const QImage& picture)
{
    if (picture.isNull() || picture.width() < 1 || picture.height() < 1)
        return 0;
    // Small is enough to judge and keeps this cheap on the main thread.
    const QImage small = picture.scaled(96, 96, Qt::KeepAspectRatio, Qt::FastTransformation).convertToFormat(QImage::Format_RGB888);
    std::vector<unsigned char> bytes;
    bytes.reserve(size_t(small.width()) * small.height() * 3);
    for (int y = 0; y < small.height(); ++y) {
        const uchar* row = small.constScanLine(y);
        bytes.insert(bytes.end(), row, row + small.width() * 3);
    }
    try {
        VImage srgb = px::fromMemoryCopy(bytes.data(), bytes.size(), small.width(), small.height(), 3, VIPS_FORMAT_UCHAR)
                          .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
        VImage y = VImage::xyz(small.width(), small.height()).extract_band(1) / double(small.height());
        return skyWeight(srgb.colourspace(VIPS_INTERPRETATION_LCH), y).avg();
    } catch (const vips::VError&) {
        vips_error_clear();
        return 0;
    }
}

VESK_REGISTER_EFFECT(kSkyEnhancer);
} // namespace vesk
