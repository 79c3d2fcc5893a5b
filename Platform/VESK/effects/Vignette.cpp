// Vignette: darkens (or lightens) towards the corners along an ellipse that follows the frame,
// rounder with roundness, softer with feather; inner light brightens what the ellipse holds. The
// offsets move its centre, from -100 (left, top edge) to 100 (right, bottom edge). The frame is the
// cropped picture (crop mode 0) or the whole uncropped one (crop mode 10). In dark mode the edges
// change exposure, keeping their colours; otherwise they fade to black or white like paint.
#include "EffectKit.h"

namespace vesk {
namespace {

VImage apply(const VImage& x, const ParamValues& v, const RenderContext& c);

const EffectDef kVignette{
    .id = ids::vignette,
    .name = "Vignette",
    .version = 1,
    .params = {kit::toggle("DarkMode", "Dark Mode", 10),
               kit::scalar("Amount", "Amount", -100, 100, -30).gradient(kit::kDarkLightStops),
               kit::scalar("Vignette Size", "Size", 0, 100, 50), kit::scalar("Roundness", "Roundness", -100, 100),
               kit::scalar("Feather", "Feather", 0, 100, 50), kit::scalar("Inner Light", "Inner Light", 0, 100),
               kit::scalar("CropMode", "Crop Mode", 0, 10).discrete({0, 10}),
               kit::scalar("Offset X", "Offset X", -100, 100), kit::scalar("Offset Y", "Offset Y", -100, 100)},
    .apply = &apply,
};

// The frame the vignette follows, in full-resolution pixels.
struct Box {
    double left, top, width, height;
};

Box frameOf(const ParamValues& v, const RenderContext& c)
{
    const bool uncropped = std::trunc(paramNumber(kVignette, v, "CropMode")) != 0;
    if (uncropped || c.cropWidth <= 0 || c.cropHeight <= 0)
        return {0, 0, double(std::max(1, c.fullWidth)), double(std::max(1, c.fullHeight))};
    return {c.cropLeft, c.cropTop, c.cropWidth, c.cropHeight};
}

VImage apply(const VImage& x, const ParamValues& v, const RenderContext& c)
{
    const double amount = paramNumber(kVignette, v, "Amount") / 100;
    const double innerLight = paramNumber(kVignette, v, "Inner Light") / 100;
    if (amount == 0 && innerLight == 0)
        return x;
    const Box box = frameOf(v, c);
    // Coordinates 0..1 across the frame.
    const double s = std::max(1e-9, c.scale);
    VImage xy = VImage::xyz(x.width(), x.height());
    VImage u = (xy.extract_band(0) + (c.regionLeft + 0.5 - box.left * s)) / (box.width * s);
    VImage w0 = (xy.extract_band(1) + (c.regionTop + 0.5 - box.top * s)) / (box.height * s);
    const double aspect = box.width / box.height;
    // Distances reach 1 at the frame's edges for roundness -100 (an ellipse of the frame's shape);
    // towards +100 the longer side stretches until the shape is a circle.
    const double round = (paramNumber(kVignette, v, "Roundness") / 100 + 1) / 2;
    const double sx = aspect >= 1 ? 1 + (aspect - 1) * round : 1.0;
    const double sy = aspect < 1 ? 1 + (1 / aspect - 1) * round : 1.0;
    const double cx = 0.5 + paramNumber(kVignette, v, "Offset X") / 200, cy = 0.5 + paramNumber(kVignette, v, "Offset Y") / 200;
    VImage dx = (u - cx) * (2 * sx);
    VImage dy = (w0 - cy) * (2 * sy);
    VImage r = (dx * dx + dy * dy).pow(0.5);
    const double inner = 0.3 + 0.9 * paramNumber(kVignette, v, "Vignette Size") / 100;
    const double feather = 0.05 + 0.9 * paramNumber(kVignette, v, "Feather") / 100;
    VImage w = px::smoothstep(inner - feather / 2, inner + feather / 2, r);
    // Inner light adds up to half a stop inside.
    VImage lit = x * ((1.0 - w) * (0.5 * innerLight * M_LN2)).exp();
    if (kit::on(paramNumber(kVignette, v, "DarkMode")))
        return lit * (w * (2.0 * amount * M_LN2)).exp();   // up to two stops at the edges
    const double target = amount < 0 ? 0.0 : 1.0;
    return lit + (target - lit) * (w * std::abs(amount));
}

} // namespace
VESK_REGISTER_EFFECT(kVignette);
} // namespace vesk
