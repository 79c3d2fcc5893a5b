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
    .params = {kit::scalar("OffsetX", "Offset X", -100000, 100000), kit::scalar("OffsetY", "Offset Y", -100000, 100000)},
    .apply = &apply,
    .margin = &margin,
};

double margin(const ParamValues& v, const RenderContext&)
{
    return std::max(std::fabs(paramNumber(kCloneOffset, v, "OffsetX")), std::fabs(paramNumber(kCloneOffset, v, "OffsetY"))) + 1;
}

VImage apply(const VImage& x, const ParamValues& v, const RenderContext& c)
{
    const int dx = int(std::lround(paramNumber(kCloneOffset, v, "OffsetX") * c.scale));
    const int dy = int(std::lround(paramNumber(kCloneOffset, v, "OffsetY") * c.scale));
    if (dx == 0 && dy == 0)
        return x;
    return x.embed(-dx, -dy, x.width(), x.height(), VImage::option()->set("extend", VIPS_EXTEND_COPY));
}

} // namespace
VESK_REGISTER_EFFECT(kCloneOffset);
} // namespace vesk
