// The develop filter: white balance and the basic tone controls in one effect, for raster photos
// (relative temperature) and for camera data (Kelvin, camera profile).
#include "BasicAdjustments.h"
#include "../src/CameraProfile.h"

namespace vesk {
namespace {

// Declared ahead because the definitions below take these functions' addresses, while the function
// bodies read their parameters back through those same definitions.
VImage applyRaster(const VImage& x, const ParamValues& v, const RenderContext& c);
VImage applyRaw(const VImage& x, const ParamValues& v, const RenderContext& c);
double margin(const ParamValues& v, const RenderContext&);

// Both definitions append this one list, so a control added or renamed here changes the raster and
// the raw form together; margin() looks up "Clarity" by the name given here.
std::vector<ParamDef> toneParams()
{
    return {kit::scalar("Exposure", "Exposure", -5, 5).format("%+.2f").visible(-3, 3).gradient(kit::kDarkLightStops),
            kit::scalar("Contrast", "Contrast", -100, 100),
            kit::scalar("Highlights", "Highlights", -100, 100),
            kit::scalar("Whites", "Whites", -100, 100),
            kit::scalar("Shadows", "Shadows", -100, 100),
            kit::scalar("Blacks", "Blacks", -100, 100),
            kit::scalar("Clarity", "Clarity", -100, 100),
            kit::scalar("Vibrance", "Vibrance", -100, 100),
            kit::scalar("Saturation", "Saturation", -100, 100)};
}

// Joins the two lists in order, so each form's own white balance parameters come before the shared
// tone controls. Both lists are taken by value, and `first` is extended and returned.
std::vector<ParamDef> withWhiteBalance(std::vector<ParamDef> first, std::vector<ParamDef> rest)
{
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

const EffectDef kDevelop{
    .id = ids::developCommon,
    .name = "Develop",
    .version = 1, .upgrade = &kit::upgradeWhiteBalance,
    .params = withWhiteBalance({kit::scalar("Temperature", "Temperature", -100, 100).gradient(kit::kTemperatureStops),
                                kit::scalar("Tint", "Tint", -100, 100).gradient(kit::kTintStops)},
                               toneParams()),
    .apply = &applyRaster,
    .margin = &margin,
};

// Temperature is absolute here, 5500 K by default, where the raster form's runs from -100 to 100
// around no change. "Texture" holds the text that applyRaw hands to loadCameraProfile.
const EffectDef kDevelopRaw{
    .id = ids::developCommonRaw,
    .name = "Develop",
    .version = 1,
    .params = withWhiteBalance({kit::scalar("Temperature", "Temperature", 2000, 50000, 5500).visible(2000, 12000)
                                    .format("%.0f K").gradient(kit::kTemperatureStops),
                                kit::scalar("Tint", "Tint", -150, 150).gradient(kit::kTintStops),
                                kit::text("Texture", "Camera Profile")},
                               toneParams()),
    .apply = &applyRaw,
    .margin = &margin,
};

double margin(const ParamValues& v, const RenderContext&)
{
    // Read straight from the map because both definitions share this function and it is not told
    // which one is asking. A missing or non-numeric Clarity counts as 0 and asks for no margin;
    // any other value, negative too, asks for three sigmas.
    auto it = v.find("Clarity");
    const bool clarity = it != v.end() && std::holds_alternative<double>(it->second) && std::get<double>(it->second) != 0;
    return clarity ? 3 * kit::kClaritySigma : 0;
}

// The tone controls after the white balance, which each form sets in its own way.
VImage tone(const EffectDef& def, const VImage& x, const ParamValues& v, const RenderContext& c)
{
    kit::BasicAdjustments a = kit::basicAdjustments(def, v);
    // The caller has already balanced the colours, so these are cleared to keep the shared step
    // from doing it again; in the raw form the value would also be in Kelvin, not a relative
    // amount.
    a.temperature = a.tint = 0;
    return kit::applyBasicAdjustments(x, a, c);
}

VImage applyRaster(const VImage& x, const ParamValues& v, const RenderContext& c)
{
    const double temp = paramNumber(kDevelop, v, "Temperature") / 100, tint = paramNumber(kDevelop, v, "Tint") / 100;
    // Temperature 50 and tint 0 arrive as 0.5 and 0; with both at 0 the image skips the step.
    VImage y = temp != 0 || tint != 0 ? kit::applyWarmth(x, temp, tint) : x;
    return tone(kDevelop, y, v, c);
}

VImage applyRaw(const VImage& x, const ParamValues& v, const RenderContext& c)
{
    // Same white balance model as the raw white balance effect.
    const EffectDef* wb = EffectRegistry::find(ids::rawWhiteBalance);
    // Both values are filled in from this effect's own defaults, so an unset temperature reaches
    // the other effect as 5500.
    ParamValues wbValues{{"Temperature", paramNumber(kDevelopRaw, v, "Temperature")}, {"Tint", paramNumber(kDevelopRaw, v, "Tint")}};
    VImage y = wb ? wb->apply(x, wbValues, c) : x;
    // The chosen camera profile; none (the default) or one that cannot be read leaves the decode's colours.
    if (const auto profile = loadCameraProfile(paramText(kDevelopRaw, v, "Texture")))
        y = applyCameraProfile(y, profile, paramNumber(kDevelopRaw, v, "Temperature"));
    // Tone comes last, so it works on the balanced colours after the profile.
    return tone(kDevelopRaw, y, v, c);
}

} // namespace
// The two forms share the display name "Develop" and are told apart by their ids.
VESK_REGISTER_EFFECT(kDevelop);
VESK_REGISTER_EFFECT(kDevelopRaw);
} // namespace vesk
