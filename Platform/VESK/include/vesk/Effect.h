#pragma once
// An effect is one source file: its parameter table and its pixel function, registered by identifier.
// Pixel functions take and return linear-light float RGB (3 bands, scRGB primaries) as a lazy
// libvips image; libvips evaluates them tile by tile, in parallel, only for the pixels asked for.
#include <vips/vips8>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vesk {

enum class ParamKind {
    Scalar,   // a double in [min, max]
    Integer,  // a whole number in [min, max]
    Toggle,   // 0 or 1
    Choice,   // an index into `choices`
    Color,    // RGB triple in [0, 1] (value: std::vector<double>{r, g, b})
    Curve,    // control points x0, y0, x1, y1 ... in [0, 1] (value: std::vector<double>)
    Text,     // a string such as a LUT or texture file path (value: std::string)
};

// What a parameter holds: a number, a list of numbers (colour, curve points) or a text.
using ParamValue = std::variant<double, std::vector<double>, std::string>;
using ParamValues = std::map<std::string, ParamValue, std::less<>>;

// Another parameter that must hold a value for this one to act at all (a radius with no amount
// does nothing). For a Text parameter the value is any file of the kind the effect reads.
struct ParamDependency {
    std::string param;
    double value = 0;
};

struct ParamDef {
    std::string id;
    std::string name;
    ParamKind kind = ParamKind::Scalar;
    double min = 0, max = 1, def = 0;
    double visibleMin = 0, visibleMax = 1;     // the part of the range a slider shows
    std::string numberFormat = "%.0f";         // how panels print the value (after the multiplier)
    double numberMultiplier = 1;
    std::vector<double> discreteValues;        // empty: continuous
    std::vector<std::string> choices;          // for Choice
    std::string hiddenCondition;               // e.g. "Mode == 1": hidden while it holds; empty: never
    std::vector<std::uint32_t> gradientColors; // 0xRRGGBB stops a slider track shows; empty: plain
    std::string group;                         // parameters group identifier; empty: ungrouped
    std::vector<double> defaultList;           // default of Color and Curve parameters
    std::string defaultText;                   // default of Text parameters
    std::vector<ParamDependency> actsWith;     // empty: acts on its own
    bool panelOnly = false;                    // what a panel remembers (a chosen preset row); the pixels never read it
};

// Where the pixels being processed sit, so that spatial effects (vignette, gradients, radii)
// look the same at every zoom and in every region.
struct RenderContext {
    double scale = 1;           // output pixels per full-resolution image pixel
    int fullWidth = 0;          // the whole oriented image, in full-resolution pixels
    int fullHeight = 0;
    int regionLeft = 0;         // the processed region's origin in output pixels of the whole image
    int regionTop = 0;
    // The crop frame in full-resolution pixels of the whole image; width 0: no crop.
    double cropLeft = 0, cropTop = 0, cropWidth = 0, cropHeight = 0;
    bool sourceIsRaw = false;
    std::string resourcePath;   // the engine's resource folder (LUTs, textures)
    std::string sourcePath;     // the photo's file (its EXIF names the camera and lens); may be empty
};

using PixelFunction = vips::VImage (*)(const vips::VImage& linearRgb, const ParamValues& values,
                                       const RenderContext& context);
// How far, in full-resolution pixels, an effect reads around each pixel it writes (0: pointwise).
// A region render widens its cut by this much so that its edges match a full render.
using MarginFunction = double (*)(const ParamValues& values, const RenderContext& context);
// A pointwise effect's per-pixel step over `count` pixels of three floats; `in` may be `out`.
using PointStep = std::function<void(const float* in, float* out, int count)>;
// The step for these values, or an empty one when they leave the pixels as they are.
using PointStepFunction = PointStep (*)(const ParamValues& values, const RenderContext& context);

// Brings parameter values stored at `fromVersion` to `fromVersion + 1`.
using ParamUpgrade = void (*)(int fromVersion, ParamValues& values);

// A named set of values of some of an effect's parameters (a strength, a look of its own).
struct PresetDef {
    std::string id;
    std::string name;
    std::vector<std::pair<std::string, double>> values;
};

struct EffectDef {
    std::string id;                 // e.g. "VESKExposureEffect" (vesk/EffectIDs.h)
    std::string name;               // shown in panels
    // The version of the stored parameters, raised whenever a stored value changes its meaning, with
    // an `upgrade` step from each older version (version 0: before white balance was -100..100).
    int version = 1;
    ParamUpgrade upgrade = nullptr;    // null: no version changed the meaning of a value
    std::vector<ParamDef> params;
    PixelFunction apply = nullptr;
    MarginFunction margin = nullptr;   // null: pointwise
    // Given by a pointwise effect: what `apply` does, as a step. A layer's consecutive steps then
    // run in one pass over the pixels instead of one pass each.
    PointStepFunction pointStep = nullptr;
    std::vector<PresetDef> presets = {};   // in the order panels offer them
};

// Reads a parameter with its table default when missing or of another type.
double paramNumber(const EffectDef& def, const ParamValues& values, std::string_view id);
std::vector<double> paramList(const EffectDef& def, const ParamValues& values, std::string_view id);
std::string paramText(const EffectDef& def, const ParamValues& values, std::string_view id);

// Brings values stored at `storedVersion` to the table's version, one step at a time. A version newer
// than the table's (a document of a later build) leaves the values as read and answers false.
bool upgradeParams(const EffectDef& def, int storedVersion, ParamValues& values);

class EffectRegistry {
public:
    static const EffectDef* find(std::string_view id);
    static std::vector<const EffectDef*> all();   // sorted by identifier
    static void add(const EffectDef* def);        // called by VESK_REGISTER_EFFECT
};

// In an effect's source file: `VESK_REGISTER_EFFECT(kExposure);` where kExposure is a static EffectDef.
#define VESK_REGISTER_EFFECT(def) \
    static const bool vesk_registered_##def = (::vesk::EffectRegistry::add(&def), true)

} // namespace vesk
