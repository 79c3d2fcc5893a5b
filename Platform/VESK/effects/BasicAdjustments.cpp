/*
 * Gathers an effect's adjustment rows into one struct, then passes the picture through the stages
 * in a fixed order, each working on the result of the one before. Percent values are divided by
 * 100 on the way into a stage; exposure stays in EV.
 */
#include "BasicAdjustments.h"

namespace vesk::kit {

namespace {

// Looks for the row before reading it, so an effect may carry a part of the set: with only Whites
// and Blacks in the table, the other nine values are 0.
double tableValue(const EffectDef& def, const ParamValues& values, std::string_view id)
{
    const bool inTable = std::any_of(def.params.begin(), def.params.end(), [&](const ParamDef& p) { return p.id == id; });
    return inTable ? paramNumber(def, values, id) : 0.0;
}

} // namespace

BasicAdjustments basicAdjustments(const EffectDef& def, const ParamValues& v)
{
    BasicAdjustments a;
    a.exposure = tableValue(def, v, "Exposure");
    a.contrast = tableValue(def, v, "Contrast");
    a.highlights = tableValue(def, v, "Highlights");
    a.whites = tableValue(def, v, "Whites");
    a.shadows = tableValue(def, v, "Shadows");
    a.blacks = tableValue(def, v, "Blacks");
    a.temperature = tableValue(def, v, "Temperature");
    a.tint = tableValue(def, v, "Tint");
    a.clarity = tableValue(def, v, "Clarity");
    a.saturation = tableValue(def, v, "Saturation");
    a.vibrance = tableValue(def, v, "Vibrance");
    return a;
}

VImage applyBasicAdjustments(VImage x, const BasicAdjustments& a, const RenderContext& c)
{
    // One EV doubles the pixel values: +1 multiplies by 2, -1 by 0.5.
    if (a.exposure != 0)
        x = x * std::exp2(a.exposure);
    x = applyContrast(x, a.contrast / 100);
    Tone t;
    t.highlights = a.highlights / 100;
    t.whites = a.whites / 100;
    t.shadows = a.shadows / 100;
    t.blacks = a.blacks / 100;
    if (t.highlights != 0 || t.whites != 0 || t.shadows != 0 || t.blacks != 0)
        x = applyTone(x, t);
    if (a.temperature != 0 || a.tint != 0)
        x = applyWarmth(x, a.temperature / 100, a.tint / 100);
    // The blur shrinks with the render, 25 pixels becoming 12.5 at scale 0.5, so it spans the same
    // part of the picture.
    x = applyClarity(x, a.clarity / 100, kClaritySigma * c.scale, c);
    if (a.saturation != 0 || a.vibrance != 0)
        x = applySaturation(x, a.saturation / 100, a.vibrance / 100);
    return x;
}

} // namespace vesk::kit
