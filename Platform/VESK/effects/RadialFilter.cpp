// Radial filter: basic adjustments inside (or outside) a feathered ellipse.
#include "BasicAdjustments.h"

namespace vesk {
namespace {

VImage apply(const VImage& x, const ParamValues& v, const RenderContext& c);

const EffectDef kRadial{
    .id = ids::radial,
    .name = "Radial Filter",
    .version = 1, .upgrade = &kit::upgradeWhiteBalance,
    .params = {kit::scalar("CenterX", "Center X", 0, 100, 50), kit::scalar("CenterY", "Center Y", 0, 100, 50),
               kit::scalar("RadiusX", "Width", 1, 100, 30), kit::scalar("RadiusY", "Height", 1, 100, 30),
               kit::scalar("Feather", "Feather", 0, 100, 50), kit::toggle("Invert", "Invert"),
               kit::scalar("Exposure", "Exposure", -5, 5, 0.5).format("%+.2f").visible(-3, 3),
               kit::scalar("Contrast", "Contrast", -100, 100), kit::scalar("Saturation", "Saturation", -100, 100),
               kit::scalar("Temperature", "Temperature", -100, 100).gradient(kit::kTemperatureStops)},
    .apply = &apply,
};

VImage apply(const VImage& x, const ParamValues& v, const RenderContext& c)
{
    VImage uv = px::normalizedCoords(x, c);
    // Distance from the centre in units of the radius, which is a half width: with Center X 50 and
    // Width 30, a pixel at 0.8 gives (0.8 - 0.5) / 0.3 = 1, on the ellipse's edge. The radii start
    // at 1, so the division never meets zero.
    VImage dx = (uv.extract_band(0) - paramNumber(kRadial, v, "CenterX") / 100) / (paramNumber(kRadial, v, "RadiusX") / 100);
    VImage dy = (uv.extract_band(1) - paramNumber(kRadial, v, "CenterY") / 100) / (paramNumber(kRadial, v, "RadiusY") / 100);
    VImage r = (dx * dx + dy * dy).pow(0.5);
    // Feather fades inwards from the ellipse: at 50 the weight is full up to r = 0.5 and reaches 0
    // at r = 1.
    const double edge = 1 - paramNumber(kRadial, v, "Feather") / 100;
    VImage inside = 1.0 - px::smoothstep(edge, 1.0, r);
    VImage w = kit::on(paramNumber(kRadial, v, "Invert")) ? 1.0 - inside : inside;
    // This filter warms last, after saturation.
    kit::BasicAdjustments a = kit::basicAdjustments(kRadial, v);
    // Taken out of the shared adjustments before they run; left in, the warmth would be applied
    // twice.
    const double temperature = a.temperature;
    a.temperature = 0;
    VImage y = kit::applyBasicAdjustments(x, a, c);
    if (temperature != 0)
        y = kit::applyWarmth(y, temperature / 100, 0);
    // The whole picture is adjusted first; the weight alone confines the change to the ellipse.
    return px::mix(x, y, w);
}

} // namespace
VESK_REGISTER_EFFECT(kRadial);
} // namespace vesk
