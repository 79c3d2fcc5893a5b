#pragma once
// What every effect file uses: parameter table builders and the pixel helpers effects share.
#include "../src/ColorMath.h"
#include "vesk/Effect.h"
#include "vesk/EffectIDs.h"

#include <algorithm>
#include <cmath>

namespace vesk {
using vips::VImage;
}

namespace vesk::kit {

using vips::VImage;

// A parameter table row, built fluently: scalar("Exposure", "Exposure", -5, 5).format("%.2f").
struct P {
    ParamDef d;
    operator ParamDef() const { return d; }
    P& format(const char* f) { d.numberFormat = f; return *this; }
    P& multiplier(double m) { d.numberMultiplier = m; return *this; }
    P& visible(double lo, double hi) { d.visibleMin = lo; d.visibleMax = hi; return *this; }
    P& def(double v) { d.def = v; return *this; }
    P& discrete(std::vector<double> v) { d.discreteValues = std::move(v); return *this; }
    P& hiddenWhen(const char* c) { d.hiddenCondition = c; return *this; }
    P& gradient(std::vector<std::uint32_t> stops) { d.gradientColors = std::move(stops); return *this; }
    P& group(const char* g) { d.group = g; return *this; }
    P& actsWith(std::string param, double value = 0) { d.actsWith.push_back({std::move(param), value}); return *this; }
    P& panelOnly() { d.panelOnly = true; return *this; }
};

inline P scalar(const char* id, const char* name, double lo, double hi, double def = 0)
{
    P p;
    p.d.id = id;
    p.d.name = name;
    p.d.min = p.d.visibleMin = lo;
    p.d.max = p.d.visibleMax = hi;
    p.d.def = def;
    return p;
}

// Switches store 10 when on (as the panels write them) and count as on above 0.
inline P toggle(const char* id, const char* name, double def = 0)
{
    P p = scalar(id, name, 0, 10, def);
    p.d.kind = ParamKind::Toggle;
    p.d.discreteValues = {0, 10};
    return p;
}

inline P choice(const char* id, const char* name, std::vector<std::string> choices, double def = 0)
{
    P p = scalar(id, name, 0, double(choices.size()) - 1, def);
    p.d.kind = ParamKind::Choice;
    p.d.choices = std::move(choices);
    return p;
}

inline P color(const char* id, const char* name, double r, double g, double b)
{
    P p = scalar(id, name, 0, 1);
    p.d.kind = ParamKind::Color;
    p.d.defaultList = {r, g, b};
    return p;
}

inline P curve(const char* id, const char* name)
{
    P p = scalar(id, name, 0, 1);
    p.d.kind = ParamKind::Curve;
    p.d.defaultList = {0, 0, 1, 1};
    return p;
}

inline P text(const char* id, const char* name)
{
    P p = scalar(id, name, 0, 0);
    p.d.kind = ParamKind::Text;
    return p;
}

// Slider track colours used by several tables.
inline const std::vector<std::uint32_t> kTemperatureStops{0x3d7fe0, 0xf2f2f2, 0xf0b030};
inline const std::vector<std::uint32_t> kTintStops{0x3fb04a, 0xf2f2f2, 0xd048c8};
inline const std::vector<std::uint32_t> kHueStops{0xff0000, 0xffff00, 0x00ff00, 0x00ffff, 0x0000ff, 0xff00ff, 0xff0000};
inline const std::vector<std::uint32_t> kDarkLightStops{0x000000, 0xffffff};

inline double on(double toggleValue) { return toggleValue > 0 ? 1.0 : 0.0; }

// The upgrade of the effects with a -100..100 white balance: before version 1 they stored the
// temperature in kelvin and the tint in -150..150.
void upgradeWhiteBalance(int fromVersion, ParamValues& values);

// Scales each pixel's RGB by new/old luminance: tone changes that keep hue and saturation.
VImage withLuminance(const VImage& rgb, const VImage& oldLum, const VImage& newLum);

// Shadows, highlights, whites and blacks on perceptual luminance, each in [-1, 1]. With `localLum`
// (a smooth copy of the encoded luminance) the weights follow the neighbourhood: a local tone mapping.
struct Tone {
    double shadows = 0, highlights = 0, whites = 0, blacks = 0;
};
VImage applyTone(const VImage& rgb, const Tone& tone, const VImage* localLum = nullptr);

// One pass of a pointwise step over the pixels.
VImage applyStep(const VImage& rgb, const PointStep& step);
// Contrast around middle grey, amount in [-1, 1], keeping hue (the step is empty at 0).
PointStep contrastStep(double amount);
VImage applyContrast(const VImage& rgb, double amount);
// Saturation (-1..1, -1 grey) and vibrance (-1..1, acting most on muted colours).
PointStep saturationStep(double saturation, double vibrance);
VImage applySaturation(const VImage& rgb, double saturation, double vibrance);
// A detail `x` added to an encoded value: `x` itself up to half of `room` (the way left to black
// or white), then bent smoothly towards `room`, never past it.
inline float softLimit(float x, float room)
{
    // tanh to about 2 %, odd, reaching ±1 at ±3.
    const auto tanhOf = [](float v) {
        const float t = std::clamp(v, -3.f, 3.f), t2 = t * t;
        return t * (27 + t2) / (27 + 9 * t2);
    };
    const float knee = 0.5f * room, size = std::fabs(x);
    if (size <= knee)
        return x;
    return std::copysign(knee + knee * tanhOf((size - knee) / knee), x);
}
// a where `c`, else b, by masks: a float select becomes a branch when an arm could trap, and the
// compiler may move an arm's work behind it.
inline float pick(bool c, float a, float b)
{
    const std::int32_t m = -std::int32_t(c);
    return std::bit_cast<float>((std::bit_cast<std::int32_t>(a) & m) | (std::bit_cast<std::int32_t>(b) & ~m));
}
// softLimit for loops the compiler vectorises, both arms computed: the bent arm divides by a knee held above 0, which changes
// nothing it gives (a knee of 0 bends to 0 either way).
inline float softLimitInBlocks(float x, float room)
{
    const float knee = 0.5f * room, size = std::fabs(x);
    float t = (size - knee) / px::atLeast(knee, 1e-30f);
    t = pick(t < -3.f, -3.f, t);
    t = pick(t > 3.f, 3.f, t);
    const float t2 = t * t;
    const float bent = std::copysign(knee + knee * (t * (27 + t2) / (27 + 9 * t2)), x);
    return pick(size <= knee, x, bent);
}
// Local contrast reaches at most this share of the way to black or to white.
inline constexpr float kDetailReach = 0.75f;
// Local contrast: the encoded luminance's detail against `base` (a smooth copy of it), amount in
// [-1, 1], added through `softLimit`, so no amount clips.
VImage addLocalContrast(const VImage& rgb, const VImage& base, double amount);
// Clarity: local contrast against the edge-aware base of `sigma` output pixels (EdgeAwareBase.h),
// so a strong edge gets no halo.
VImage applyClarity(const VImage& rgb, double amount, double sigma, const RenderContext& context);
// Temperature and tint shifts in [-1, 1] (warmer / more magenta when positive), luminance kept.
VImage applyWarmth(const VImage& rgb, double temperature, double tint);
std::array<double, 3> warmthGains(double temperature, double tint);
// Camera data's white balance: the light's colour temperature in Kelvin against daylight and a
// tint in [-1, 1]; the gains keep luminance.
inline constexpr double kDaylightKelvin = 5500;
std::array<double, 3> kelvinGains(double kelvin, double tint);
// The weight of a linear gradient: 1 at the top (before rotation), 0 at the bottom, `blend` the
// width of the transition (0..2 of the image height). The centre line passes through the point at
// the shifts, in percent of the image from its left and top edges, so a horizontal line
// (rotation 0 or 180) does not move with the horizontal shift.
VImage linearGradientWeight(const VImage& like, const RenderContext& context, double rotationDegrees,
                            double horizontalShift, double verticalShift, double blend);

} // namespace vesk::kit
