/*
 * Turns a catalogue filter into the layer that its preview renders. The catalogue definition is
 * first expanded into a tree of layers whose effects hold no values. Each table row naming the
 * filter then writes its preset and values into the matching effect, and dodge and burn gets a
 * painted mask instead of a row. Several numbers in the table repeat positions and colours of the
 * preview scene, so the two have to change together.
 */
#include "PreviewSettings.h"

#include "vesk/EffectIDs.h"
#include "vesk/MaskBuffer.h"

#include <cmath>
#include <memory>
#include <vector>

namespace filterpreviews {
namespace {
using vesk::ParamValues;

// A row takes hold only where both the filter and the effect match. Preset and values may be
// combined, and the values then win because they are written last.
struct Setting {
    const char* filter;   // catalogue identifier
    const char* effect;   // one of its effects
    const char* preset;   // the effect's preset to show; null: `values`
    ParamValues values;
};

// Filters not listed show their effects' defaults, which already act.
std::vector<Setting> settings(const PreviewInputs& in)
{
    namespace ids = vesk::ids;
    using Points = std::vector<double>;
    // Sun positions are percentages of the picture: X 68, Y 40 is the scene's sun at 0.68, 0.40.
    // The skin colour is the sand's 214, 176, 134 divided by 255. The curve is an S through (0,
    // 0), (0.25, 0.15), (0.75, 0.88) and (1, 1), which darkens shadows and lifts highlights.
    return {
        {"ExposureAdjustmentLayer", ids::exposure, nullptr, {{"Exposure", 0.9}}},
        {"ContrastAdjustmentLayer", ids::contrast, nullptr, {{"Contrast", 70.0}}},
        {"HighlightsShadowsAdjustmentLayer", ids::highlights, nullptr, {{"Highlights", -70.0}, {"Shadows", 80.0}}},
        {"WhitesBlacksAdjustmentLayer", ids::blackWhite, nullptr, {{"Whites", 60.0}, {"Blacks", -60.0}}},
        {"WhiteBalanceAdjustmentLayer", ids::whiteBalance, "Tungsten", {}},
        {"SaturationAdjustmentLayer", ids::saturation, nullptr, {{"Saturation", 45.0}, {"Vibrance", 60.0}}},
        {"StructureAdjustmentLayer", ids::structureHDR, nullptr, {{"Amount", 80.0}}},
        // The stored form: the power, then x, y pairs.
        {"CurvesAdjustmentLayer", ids::curve, nullptr, {{"RGB", Points{0.5, 0, 0, 0.25, 0.15, 0.75, 0.88, 1, 1}}}},
        {"DenoiseAdjustmentLayer", ids::denoise, "DenoiseVeryHigh", {}},
        {"SharpenAdjustmentLayer", ids::sharpen, nullptr, {{"Amount", 300.0}, {"Radius", 1.2}}},
        {"LensTransformAdjustmentLayer", ids::transform, nullptr, {{"Rotate", 8.0}, {"Vertical", 30.0}}},
        {"HDRBasicAdjustmentLayer", ids::highlightsHDR, nullptr, {{"Highlights", -80.0}, {"Shadows", 80.0}}},
        {"DetailsAdjustmentLayer", ids::details, nullptr, {{"Amount", 90.0}}},
        {"BWChannelsAdjustmentLayer", ids::bwChannels, "BWRedFilter", {}},
        {"SplitToningAdjustmentLayer", ids::splitToning, nullptr, {{"HighlightsSaturation", 70.0}, {"ShadowsSaturation", 70.0}}},
        {"BiColorAdjustmentLayer", ids::biColor, nullptr, {{"Amount", 80.0}}},
        {"PhotoFilterAdjustmentLayer", ids::photoFilter, nullptr, {{"Amount", 60.0}}},
        {"TextureOverlayAdjustmentLayer", ids::textureOverlay, nullptr, {{"Texture", in.texturePath}, {"Amount", 80.0}}},
        // The rays spring from the scene's sun.
        {"SunLightRaysAdjustmentLayer", ids::sunLightRays, nullptr, {{"X", 68.0}, {"Y", 40.0}, {"Amount", 90.0}}},
        {"VignetteAdjustmentLayer", ids::vignette, nullptr, {{"Amount", -80.0}}},
        {"LUTMappingAdjustmentLayer", ids::lutMapping, nullptr, {{"Texture", in.lutPath}}},
        {"GraduatedNeutralDensityAdjustmentLayer", ids::graduatedND, nullptr, {{"Density", 2.0}}},
        {"RadialAdjustmentLayer", ids::radial, nullptr, {{"Exposure", 1.2}, {"CenterX", 68.0}, {"CenterY", 45.0}}},
        // The scene has no face: the sand's grain stands for the skin, as a picked colour.
        {"SkinSoftenerAdjustmentLayer", ids::skinSoftener, nullptr,
         {{"Amount", 100.0}, {"Smoothness", 90.0}, {"Additional colors", Points{1, 214 / 255.0, 176 / 255.0, 134 / 255.0}}}},
        {"SkyEnhancerAdjustmentLayer", ids::skyEnhancer, nullptr, {{"Amount", 100.0}}},
        {"StructureClassicAdjustmentLayer", ids::structure, nullptr, {{"Amount", 80.0}}},
        {"DevelopAdjustmentLayer", ids::developCommon, nullptr, {{"Exposure", 0.5}, {"Temperature", 35.0}, {"Vibrance", 40.0}}},
        {"BrennicEffectAdjustmentLayer", ids::brennic, "NoiseReductionHigh", {}},
    };
}

// Calls itself for each sublayer, so the catalogue must not contain a layer that leads back to
// itself. Sublayer identifiers the catalogue does not know are left out without an error.
vesk::LayerState layerOf(const RVAdjustmentLayerDef& def)
{
    vesk::LayerState layer;
    layer.id = def.identifier.toStdString();
    layer.uuid = layer.id;
    layer.enabled = def.enabled;
    for (const QString& effect : def.effects)
        layer.effects.push_back({effect.toStdString(), true, {}});
    // Listed top row first; the engine applies the bottom first.
    for (auto it = def.subLayers.rbegin(); it != def.subLayers.rend(); ++it)
        if (const RVAdjustmentLayerDef* sub = RVAdjustmentLayerCatalog::find(*it))
            layer.sublayers.push_back(layerOf(*sub));
    return layer;
}

// Looks only at the layer's own effects, not at those of its sublayers.
void apply(vesk::LayerState& layer, const Setting& setting)
{
    for (auto& effect : layer.effects) {
        if (effect.id != setting.effect)
            continue;
        const vesk::EffectDef* def = vesk::EffectRegistry::find(effect.id);
        // An effect missing from the registry or a preset name that matches nothing writes no
        // values, and no error is raised here. The effect then keeps its defaults apart from the
        // row's own values.
        if (setting.preset && def)
            for (const auto& preset : def->presets)
                if (preset.id == setting.preset)
                    for (const auto& [param, value] : preset.values)
                        effect.values[param] = value;
        for (const auto& [param, value] : setting.values)
            effect.values[param] = value;
    }
}

// Dodge and burn shows strokes: the hills lightened, the lake's foreground darkened. Its tone
// layer is switched on in Overlay, as the first stroke does.
void paintDodgeAndBurn(vesk::LayerState& layer, const PreviewInputs& in)
{
    // Both levels are needed below: front() on an empty list is undefined. Since layerOf reverses
    // the catalogue's order, front() is the sublayer listed last there.
    if (layer.sublayers.empty() || layer.sublayers.front().sublayers.empty())
        return;
    vesk::LayerState& tone = layer.sublayers.front();
    tone.enabled = true;
    tone.blend = vesk::BlendMode::Overlay;
    vesk::LayerState& paint = tone.sublayers.front();
    for (auto& effect : paint.effects)
        effect.values["A"] = 1.0;
    // One byte per pixel, row after row without padding. The start value of 128 is mid-grey, which
    // Overlay leaves practically unchanged, so only the strokes show.
    std::vector<unsigned char> pixels(size_t(in.width) * size_t(in.height), 128);
    const auto stroke = [&](double cx, double cy, double rx, double ry, double towards) {
        for (int y = 0; y < in.height; ++y)
            for (int x = 0; x < in.width; ++x) {
                // Centre and radii are fractions of the width and height, so the strokes keep
                // their place at any scene size. At a width of 240, cx 0.22 falls near column 53.
                const double dx = (x / double(in.width) - cx) / rx, dy = (y / double(in.height) - cy) / ry;
                const double weight = std::exp(-(dx * dx + dy * dy) * 2);
                unsigned char& p = pixels[size_t(y) * size_t(in.width) + size_t(x)];
                // The weight is 1 at the centre and about 0.135 one radius away. On fresh grey the
                // first stroke thus gives 235 at its centre and 128 + 107 * 0.135, about 142, at
                // one radius. A weight within 0..1 keeps the result between the old value and the
                // target, so it fits a byte.
                p = static_cast<unsigned char>(std::lround(p + (towards - p) * weight));
            }
    };
    stroke(0.22, 0.58, 0.22, 0.14, 235);
    // Works on what the first stroke left, so swapping the two would change the pixels where they
    // overlap.
    stroke(0.70, 0.72, 0.30, 0.10, 20);
    paint.mask = std::make_shared<const vesk::MaskBuffer>(vesk::MaskBuffer::fromPixels(in.width, in.height, pixels.data()));
}
} // namespace

vesk::LayerState previewLayer(const RVAdjustmentLayerDef& filter, const PreviewInputs& inputs)
{
    vesk::LayerState layer = layerOf(filter);
    // Rows are applied in table order, so of two rows setting the same parameter the later one
    // wins. A filter without a row passes through unchanged.
    for (const Setting& setting : settings(inputs))
        if (filter.identifier == QLatin1String(setting.filter))
            apply(layer, setting);
    if (filter.identifier == QLatin1String("DodgeBurnAdjustmentLayer"))
        paintDodgeAndBurn(layer, inputs);
    return layer;
}

} // namespace filterpreviews
