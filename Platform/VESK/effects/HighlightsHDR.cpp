// Highlights and shadows, local form: the tone regions follow a smooth luminance, so a bright
// sky is pulled down as a whole while the detail inside it stays. The smooth copy keeps strong
// edges (EdgeAwareBase.h): the ground beside a bright sky keeps its lift up to the skyline.
#include "EdgeAwareBase.h"

namespace vesk {
namespace {

VImage apply(const VImage& x, const ParamValues& v, const RenderContext& c);
double margin(const ParamValues&, const RenderContext& c);

const EffectDef kHighlightsHDR{
    .id = ids::highlightsHDR,
    .name = "Highlights & Shadows HDR",
    .version = 1,
    .params = {kit::scalar("Highlights", "Highlights", -100, 100), kit::scalar("Shadows", "Shadows", -100, 100),
               kit::scalar("Whites", "Whites", -100, 100), kit::scalar("Blacks", "Blacks", -100, 100),
               kit::scalar("Radius", "Radius", 5, 100, 30).actsWith("Shadows", 50)},
    .apply = &apply,
    .margin = &margin,
};

double margin(const ParamValues& v, const RenderContext&)
{
    return 3 * paramNumber(kHighlightsHDR, v, "Radius");
}

VImage apply(const VImage& x, const ParamValues& v, const RenderContext& c)
{
    kit::Tone t;
    t.highlights = paramNumber(kHighlightsHDR, v, "Highlights") / 100;
    t.shadows = paramNumber(kHighlightsHDR, v, "Shadows") / 100;
    t.whites = paramNumber(kHighlightsHDR, v, "Whites") / 100;
    t.blacks = paramNumber(kHighlightsHDR, v, "Blacks") / 100;
    const VImage local =
        kit::edgeAwareBase(x, paramNumber(kHighlightsHDR, v, "Radius") * c.scale, kit::kEdgeRange, c);
    return kit::applyTone(x, t, &local);
}

} // namespace
VESK_REGISTER_EFFECT(kHighlightsHDR);
} // namespace vesk
