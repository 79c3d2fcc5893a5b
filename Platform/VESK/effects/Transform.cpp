// Transform: perspective (vertical and horizontal keystone), rotation, scale, aspect and offset,
// one projective resampling around the image centre.
#include "Geometry.h"

namespace vesk {
namespace {

VImage apply(const VImage& x, const ParamValues& v, const RenderContext& c);
// The mapping can read far from the pixel it writes, so a region render is widened by the longer
// side of the whole image.
double margin(const ParamValues&, const RenderContext& c) { return std::max(c.fullWidth, c.fullHeight); }

const EffectDef kTransform{
    .id = ids::transform,
    .name = "Transform",
    .version = 1,
    .params = {kit::scalar("Vertical", "Vertical", -100, 100), kit::scalar("Horizontal", "Horizontal", -100, 100),
               kit::scalar("Rotate", "Rotate", -45, 45).format("%.1f°"), kit::scalar("Aspect", "Aspect", -100, 100),
               kit::scalar("Scale", "Scale", 50, 150, 100).format("%.0f%%"),
               kit::scalar("OffsetX", "Offset X", -100, 100), kit::scalar("OffsetY", "Offset Y", -100, 100)},
    .apply = &apply,
    .margin = &margin,
};

VImage apply(const VImage& x, const ParamValues& v, const RenderContext& c)
{
    const double vert = paramNumber(kTransform, v, "Vertical") / 100, hor = paramNumber(kTransform, v, "Horizontal") / 100;
    const double rot = paramNumber(kTransform, v, "Rotate") * M_PI / 180, aspect = paramNumber(kTransform, v, "Aspect") / 100;
    const double scale = paramNumber(kTransform, v, "Scale") / 100;
    const double ox = paramNumber(kTransform, v, "OffsetX") / 100, oy = paramNumber(kTransform, v, "OffsetY") / 100;
    // Neutral settings return the input itself, which spares it a resampling.
    if (vert == 0 && hor == 0 && rot == 0 && aspect == 0 && scale == 1 && ox == 0 && oy == 0)
        return x;
    const double w = c.fullWidth * c.scale, h = c.fullHeight * c.scale;
    VImage p = kit::centredCoords(x, c);
    // Coordinates run backwards, from output pixel to source, so an offset is subtracted: Offset X
    // 100 on a picture 2000 wide makes x = 1000 read from 0, moving the content right by half the
    // width.
    VImage px0 = p.extract_band(0) - ox * w / 2, py0 = p.extract_band(1) - oy * h / 2;
    // Undo, in reverse order: scale and aspect, rotation, then the keystone's projective divide.
    const double ax = scale * (1 + std::max(0.0, aspect)), ay = scale * (1 - std::min(0.0, aspect));
    // Dividing by a factor above 1 reads nearer the centre and so enlarges. A positive aspect
    // stretches only the width, a negative one only the height.
    VImage sx = px0 / ax, sy = py0 / ay;
    VImage rx = sx * std::cos(rot) + sy * std::sin(rot);
    VImage ry = sy * std::cos(rot) - sx * std::sin(rot);
    // Dividing by w and h makes the keystone independent of the render scale. With Vertical at 100
    // alone, ry = h/2 gives 1.3 and ry = -h/2 gives 0.7.
    VImage divide = ry * (0.6 * vert / std::max(1.0, h)) + rx * (0.6 * hor / std::max(1.0, w)) + 1.0;
    // Keeps the division below away from zero, which can fall inside the frame: Scale 50 with both
    // keystones at 100 takes one corner to 1 - 0.6 - 0.6 = -0.2.
    divide = (divide.abs() < 0.05).ifthenelse(0.05, divide);
    return kit::sampleAt(x, (rx / divide).bandjoin(ry / divide), c);
}

} // namespace
// Runs during static initialisation and must stay below the table, since objects in one source
// file are initialised in order of definition.
VESK_REGISTER_EFFECT(kTransform);
} // namespace vesk
