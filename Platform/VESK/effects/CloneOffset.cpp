// Clone offset: the picture moved by a whole number of pixels, the content of a clone-and-stamp
// layer (its mask says where the moved copy shows).
#include "EffectKit.h"

namespace vesk {
namespace {

VImage apply(const VImage& x, const ParamValues& v, const RenderContext& c);
double margin(const ParamValues& v, const RenderContext&);

const EffectDef kCloneOffset{
    .id = ids::cloneOffset,
    .name = "Clone",
    .version = 1,
    .params = {kit::scalar("OffsetX", "Offset X", -100000, 100000), kit::scalar("OffsetY", "Offset Y", -100000, 100000)},
    .apply = &apply,
    .margin = &margin,
};

// Beyond the image the edge pixels repeat, so an offset larger than the image reads the same
// pixels as one of the image's size.
double margin(const ParamValues& v, const RenderContext& c)
{
    const double dx = std::min(std::fabs(paramNumber(kCloneOffset, v, "OffsetX")), double(c.fullWidth));
    const double dy = std::min(std::fabs(paramNumber(kCloneOffset, v, "OffsetY")), double(c.fullHeight));
    return std::max(dx, dy) + 1;
}

int clampedShift(double offset, double scale, int side)
{
    const double limit = std::max(0, side - 1);
    return int(std::lround(std::clamp(offset * scale, -limit, limit)));
}

VImage apply(const VImage& x, const ParamValues& v, const RenderContext& c)
{
    const int dx = clampedShift(paramNumber(kCloneOffset, v, "OffsetX"), c.scale, x.width());
    const int dy = clampedShift(paramNumber(kCloneOffset, v, "OffsetY"), c.scale, x.height());
    if (dx == 0 && dy == 0)
        return x;
    return x.embed(-dx, -dy, x.width(), x.height(), VImage::option()->set("extend", VIPS_EXTEND_COPY));
}

} // namespace
VESK_REGISTER_EFFECT(kCloneOffset);
} // namespace vesk
