// Vignette: darkens (or lightens) towards the corners along an ellipse that follows the frame,
// rounder with roundness, softer with feather; inner light brightens what the ellipse holds. The
// offsets move its centre, from -100 (left, top edge) to 100 (right, bottom edge).
#include "EffectKit.h"

namespace vesk {
namespace {

VImage apply(const VImage& x, const ParamValues& v, const RenderContext& c);

const EffectDef kVignette{
    .id = ids::vignette,
    .name = "Vignette",
    .params = {kit::scalar("Amount", "Amount", -100, 100, -30).gradient(kit::kDarkLightStops),
               kit::scalar("Vignette Size", "Size", 0, 100, 50), kit::scalar("Roundness", "Roundness", -100, 100),
               kit::scalar("Feather", "Feather", 0, 100, 50), kit::scalar("Inner Light", "Inner Light", 0, 100),
               kit::scalar("Offset X", "Offset X", -100, 100), kit::scalar("Offset Y", "Offset Y", -100, 100)},
    .apply = &apply,
};

VImage apply(const VImage& x, const ParamValues& v, const RenderContext& c)
{
    const double amount = paramNumber(kVignette, v, "Amount") / 100;
    const double innerLight = paramNumber(kVignette, v, "Inner Light") / 100;
    if (amount == 0 && innerLight == 0)
        return x;
    VImage uv = px::normalizedCoords(x, c);
    const double aspect = double(std::max(1, c.fullWidth)) / std::max(1, c.fullHeight);
    // Distances reach 1 at the frame's edges for roundness -100 (an ellipse of the frame's shape);
    // towards +100 the longer side stretches until the shape is a circle.
    const double round = (paramNumber(kVignette, v, "Roundness") / 100 + 1) / 2;
    const double sx = aspect >= 1 ? 1 + (aspect - 1) * round : 1.0;
    const double sy = aspect < 1 ? 1 + (1 / aspect - 1) * round : 1.0;
    const double cx = 0.5 + paramNumber(kVignette, v, "Offset X") / 200, cy = 0.5 + paramNumber(kVignette, v, "Offset Y") / 200;
    VImage dx = (uv.extract_band(0) - cx) * (2 * sx);
    VImage dy = (uv.extract_band(1) - cy) * (2 * sy);
    VImage r = (dx * dx + dy * dy).pow(0.5);
    const double inner = 0.3 + 0.9 * paramNumber(kVignette, v, "Vignette Size") / 100;
    const double feather = 0.05 + 0.9 * paramNumber(kVignette, v, "Feather") / 100;
    VImage w = px::smoothstep(inner - feather / 2, inner + feather / 2, r);
    // Up to two stops at the edges; inner light adds up to half a stop inside.
    return x * (w * (2.0 * amount * M_LN2) + (1.0 - w) * (0.5 * innerLight * M_LN2)).exp();
}

} // namespace
VESK_REGISTER_EFFECT(kVignette);
} // namespace vesk
