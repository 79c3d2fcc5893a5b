// Texture overlay: an image file (paper, grain, light leaks) laid over the photo with a soft-light
// blend, stretched or covering with its aspect kept, zoomed and mirrored as asked.
#include "EffectKit.h"
#include "vesk/Blend.h"
#include "ImageFile.h"

namespace vesk {
namespace {

VImage apply(const VImage& x, const ParamValues& v, const RenderContext& c);

const EffectDef kTextureOverlay{
    .id = ids::textureOverlay,
    .name = "Texture Overlay",
    .version = 1,
    .params = {kit::text("Texture", "Texture"), kit::scalar("Amount", "Amount", 0, 100, 50).actsWith("Texture"),
               kit::scalar("Zoom", "Zoom", 0, 100, 0).actsWith("Texture"),
               kit::toggle("KeepAspectRatio", "Keep Aspect Ratio", 10).actsWith("Texture"),
               kit::toggle("FlipH", "Flip Horizontally").actsWith("Texture"),
               kit::toggle("FlipV", "Flip Vertically").actsWith("Texture")},
    .apply = &apply,
};

VImage apply(const VImage& x, const ParamValues& v, const RenderContext& c)
{
    const double amount = paramNumber(kTextureOverlay, v, "Amount") / 100;
    const std::string path = paramText(kTextureOverlay, v, "Texture");
    if (amount <= 0 || path.empty())
        return x;
    // The texture covers the whole picture at this scale; the frame takes its part of it.
    const double zoom = 1 + 3 * paramNumber(kTextureOverlay, v, "Zoom") / 100;
    const int fullW = std::max(1, int(std::lround(c.fullWidth * c.scale)));
    const int fullH = std::max(1, int(std::lround(c.fullHeight * c.scale)));
    VImage tex;
    try {
        tex = openImageFile(path);   // by its bytes: a name in a look is outside data
        tex = tex.has_alpha() ? tex.flatten() : tex;
        tex = tex.colourspace(VIPS_INTERPRETATION_scRGB);
        if (tex.bands() > 3)
            tex = tex.extract_band(0, VImage::option()->set("n", 3));
        const double sx = zoom * fullW / tex.width(), sy = zoom * fullH / tex.height();
        if (kit::on(paramNumber(kTextureOverlay, v, "KeepAspectRatio"))) {
            const double s = std::max(sx, sy);
            tex = tex.resize(s);
        } else {
            tex = tex.resize(sx, VImage::option()->set("vscale", sy));
        }
        if (kit::on(paramNumber(kTextureOverlay, v, "FlipH")))
            tex = tex.flip(VIPS_DIRECTION_HORIZONTAL);
        if (kit::on(paramNumber(kTextureOverlay, v, "FlipV")))
            tex = tex.flip(VIPS_DIRECTION_VERTICAL);
        const int left = (tex.width() - fullW) / 2 + c.regionLeft;
        const int top = (tex.height() - fullH) / 2 + c.regionTop;
        tex = tex.embed(-left, -top, x.width(), x.height(), VImage::option()->set("extend", VIPS_EXTEND_MIRROR));
    } catch (const vips::VError&) {
        vips_error_clear();
        return x;   // an unreadable texture leaves the picture as it is
    }
    return px::mix(x, blend(x, tex.cast(VIPS_FORMAT_FLOAT), BlendMode::SoftLight), amount);
}

} // namespace
VESK_REGISTER_EFFECT(kTextureOverlay);
} // namespace vesk
