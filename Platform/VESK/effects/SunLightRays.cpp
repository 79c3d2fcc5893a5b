// Sun rays: warm light streaming from a point (X across, Y up from the bottom, in percent),
// a star of soft rays fading with distance, added with a screen so highlights never clip hard.
#include "EffectKit.h"

namespace vesk {
namespace {

VImage apply(const VImage& x, const ParamValues& v, const RenderContext& c);

const EffectDef kSunLightRays{
    .id = ids::sunLightRays,
    .name = "Sun Rays",
    .version = 1,
    .params = {kit::scalar("X", "Horizontal Position", 0, 100, 50), kit::scalar("Y", "Vertical Position", 0, 100, 80),
               kit::scalar("Amount", "Amount", 0, 100, 50), kit::scalar("Length", "Length", 0, 100, 50),
               kit::scalar("Rays", "Rays", 4, 64, 24).format("%.0f"), kit::scalar("Warmth", "Warmth", 0, 100, 60)},
    .apply = &apply,
};

VImage apply(const VImage& x, const ParamValues& v, const RenderContext& c)
{
    const double amount = paramNumber(kSunLightRays, v, "Amount") / 100;
    if (amount <= 0)
        return x;
    // Taken from the whole image, not the region, so the star keeps its shape in a partial render;
    // the lower bound of 1 avoids a division by zero.
    const double aspect = double(std::max(1, c.fullWidth)) / std::max(1, c.fullHeight);
    VImage uv = px::normalizedCoords(x, c);
    // Scaling by the aspect puts dx in units of image height, like dy, so distances are round: in
    // a 3000 x 2000 picture the full width spans 1.5.
    VImage dx = (uv.extract_band(0) - paramNumber(kSunLightRays, v, "X") / 100) * aspect;
    // Y counts up from the bottom while rows count down, hence the flip: 80 lands at 0.2 from the
    // top.
    VImage dy = uv.extract_band(1) - (1 - paramNumber(kSunLightRays, v, "Y") / 100);
    VImage dist = (dx * dx + dy * dy).pow(0.5);
    VImage angle = dy.math2(dx, VIPS_OPERATION_MATH2_ATAN2);   // degrees
    // A whole number of rays lets the first sine meet itself where the angle jumps from 180 to
    // -180 degrees.
    const double rays = std::round(paramNumber(kSunLightRays, v, "Rays"));
    // libvips takes the sine of degrees, matching atan2 above. The sum swings between 0 and 1.2
    // around 0.6.
    VImage star = (angle * rays).sin() * 0.35 + (angle * (rays * 0.37) + 40.0).sin() * 0.25 + 0.6;
    const double length = 0.1 + 0.9 * paramNumber(kSunLightRays, v, "Length") / 100;
    // At a distance equal to length the rays are down to exp(-3), about 5 percent; Length 50 gives
    // 0.55 image heights.
    VImage falloff = (dist * (-3.0 / length)).exp();
    VImage glow = (dist * -25.0).exp() * 0.8;
    VImage light = (px::clampMin(star, 0) * falloff + glow) * amount;
    const double warmth = paramNumber(kSunLightRays, v, "Warmth") / 100;
    const auto colour = px::hueColor(40, 0.25 + 0.6 * warmth);
    VImage tinted = VImage::bandjoin(std::vector<VImage>{(light * colour[0]), light * colour[1], light * colour[2]});
    // Linear values can exceed 1; unclamped, 1 - x would turn negative there and the added light
    // would darken those pixels.
    VImage clamped = px::clamp(x, 0, 1);
    return x + tinted * (1.0 - clamped);
}

} // namespace
VESK_REGISTER_EFFECT(kSunLightRays);
} // namespace vesk
