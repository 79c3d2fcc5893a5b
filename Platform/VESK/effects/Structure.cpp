// Structure: local contrast at a small scale, bringing out texture; the HDR form works at two
// scales at once for the "detailed" look.
#include "EdgeAwareBase.h"

namespace vesk {
namespace {

VImage apply(const VImage& x, const ParamValues& v, const RenderContext& c);
VImage applyHDR(const VImage& x, const ParamValues& v, const RenderContext& c);
double margin(const ParamValues& v, const RenderContext&);
double marginHDR(const ParamValues& v, const RenderContext&);

const EffectDef kStructure{
    .id = ids::structure,
    .name = "Structure",
    .version = 1,
    .params = {kit::scalar("Amount", "Amount", -100, 100, 0), kit::scalar("Softness", "Softness", 0, 100, 30).actsWith("Amount", 50)},
    .apply = &apply,
    .margin = &margin,
};

const EffectDef kStructureHDR{
    .id = ids::structureHDR,
    .name = "Structure HDR",
    .version = 1,
    .params = {kit::scalar("Amount", "Amount", -100, 100, 0), kit::scalar("Softness", "Softness", 0, 100, 30).actsWith("Amount", 50),
               kit::scalar("Boost", "Boost", 0, 100, 50).actsWith("Amount", 50)},
    .apply = &applyHDR,
    .margin = &marginHDR,
};

double sigmaOf(const EffectDef& d, const ParamValues& v)
{
    return 2 + 18 * paramNumber(d, v, "Softness") / 100;   // full-resolution pixels
}

double margin(const ParamValues& v, const RenderContext&) { return 3 * sigmaOf(kStructure, v); }
double marginHDR(const ParamValues& v, const RenderContext&) { return 12 * sigmaOf(kStructureHDR, v); }

VImage apply(const VImage& x, const ParamValues& v, const RenderContext& c)
{
    return kit::applyClarity(x, paramNumber(kStructure, v, "Amount") / 100, sigmaOf(kStructure, v) * c.scale, c);
}

VImage applyHDR(const VImage& x, const ParamValues& v, const RenderContext& c)
{
    const double amount = paramNumber(kStructureHDR, v, "Amount") / 100;
    const double sigma = sigmaOf(kStructureHDR, v) * c.scale;
    // The coarse pass reads the fine one twice, for its base ahead and for its own pixels: kept for
    // the rows between (or made now over an input in memory), it is made once.
    const VImage fine = kit::keptAhead(kit::applyClarity(x, amount, sigma, c), x, 8 * std::max(1, int(std::lround(sigma * 4))) + 64);
    return kit::applyClarity(fine, amount * paramNumber(kStructureHDR, v, "Boost") / 100, sigma * 4, c);
}

} // namespace
VESK_REGISTER_EFFECT(kStructure);
VESK_REGISTER_EFFECT(kStructureHDR);
} // namespace vesk
