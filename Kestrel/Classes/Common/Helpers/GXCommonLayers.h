/*
 * Finds effects and parameters by identifier in a layer tree and, on top of that, reads and writes
 * the lens-correction switches. A lookup goes from layer to effect to parameter. Each step accepts
 * an empty handle and returns one, so a miss anywhere reaches the caller as an empty result
 * without checks in between. The switch functions first find the lens-correction effect through
 * the develop layer, then one of its grouped parameters. Nothing is cached: each call walks the
 * layers again.
 */
#pragma once
// Effect and parameter lookup on engine layers, for any layer type that answers effects(),
// subLayers() and, for the lens switches, isAdjustmentLayer(), containsDevelop(), developLayer()
// and identifier(). Effects answer identifier(), parameters() and ungrouppedParameters();
// parameters answer identifier(), value(), setValue() and discreteValuesMultiplier().
#include <QString>

#include <memory>
#include <type_traits>

namespace GXCommonLayers {

// Compared with identifier() of the sub-layers directly under the develop layer. If the two
// spellings part, the lens setters do nothing and the getters answer false.
inline const QString kLensCorrectionSubLayer = QStringLiteral("LensCorrectionAdjustmentSubLayer");

// Depth first: the layer's own effects in order, then each sub-layer in order.
template <class Layer>
auto effectWithEffectIdentifier(const QString& identifier, const Layer& layer) -> std::decay_t<decltype(layer->effects().front())>
{
    // This also covers empty entries in subLayers(), which the recursion passes in unchecked.
    if (!layer)
        return {};
    for (const auto& effect : layer->effects())
        if (effect && effect->identifier() == identifier)
            return effect;
    // A sub-layer is searched to its full depth before its next sibling. With sub-layers A and B,
    // a match in a child of A wins over one among B's own effects.
    for (const auto& sub : layer->subLayers())
        if (auto found = effectWithEffectIdentifier(identifier, sub))
            return found;
    return {};
}

template <class Effect>
auto parameterWithIdentifier(const QString& identifier, const Effect& effect, bool includeUngrouped)
    -> std::decay_t<decltype(effect->parameters().front())>
{
    if (!effect)
        return {};
    // Grouped parameters come first, so one of them hides an ungrouped parameter with the same
    // identifier.
    for (const auto& parameter : effect->parameters())
        if (parameter && parameter->identifier() == identifier)
            return parameter;
    if (includeUngrouped)
        for (const auto& parameter : effect->ungrouppedParameters())
            if (parameter && parameter->identifier() == identifier)
                return parameter;
    return {};
}

template <class Layer>
auto effectParameterWithIdentifier(const QString& parameterIdentifier, const QString& effectIdentifier,
                                   const Layer& layer)
{
    // Only the first effect with the identifier is asked. When it lacks the parameter the result
    // is empty, even if a later effect of the same identifier has it.
    return parameterWithIdentifier(parameterIdentifier, effectWithEffectIdentifier(effectIdentifier, layer), true);
}

// The last effect of the develop layer's lens-correction sub-layer; none for adjustment layers.
template <class Layer>
auto lensCorrectionEffectForLayer(const Layer& layer) -> std::decay_t<decltype(layer->effects().back())>
{
    if (!layer || layer->isAdjustmentLayer() || !layer->containsDevelop())
        return {};
    const auto develop = layer->developLayer();
    if (!develop)
        return {};
    // Only direct sub-layers are looked at, and the first match decides: if it has no effects the
    // answer is empty and no further sub-layer is tried.
    for (const auto& sub : develop->subLayers())
        if (sub && sub->identifier() == kLensCorrectionSubLayer)
            return sub->effects().empty() ? std::decay_t<decltype(layer->effects().back())>{} : sub->effects().back();
    return {};
}

template <class Layer>
void setLensSwitch(const QString& parameterIdentifier, bool enabled, const Layer& layer)
{
    // Without a lens-correction effect, or without the parameter among its grouped ones, the call
    // changes nothing and reports nothing.
    if (auto parameter = parameterWithIdentifier(parameterIdentifier, lensCorrectionEffectForLayer(layer), false))
        parameter->setValue(enabled ? parameter->maxValue() : parameter->minValue());   // a switch is on at its top
}

template <class Layer>
bool lensSwitch(const QString& parameterIdentifier, const Layer& layer)
{
    auto parameter = parameterWithIdentifier(parameterIdentifier, lensCorrectionEffectForLayer(layer), false);
    // Matches setLensSwitch() as long as the minimum is at most 0 and the maximum above it: with a
    // range of 0 to 1, on writes 1 and reads true, off writes 0 and reads false. False also stands
    // for a missing parameter.
    return parameter && parameter->value() > 0;
}

// A setter and its getter must name the same parameter, or a switch would not read back what was
// set.
template <class Layer> void setFixLensDistortionEnabled(bool on, const Layer& l) { setLensSwitch(QStringLiteral("AutoLensCorrectionOn"), on, l); }
template <class Layer> bool fixLensDistortionEnabledForLayer(const Layer& l) { return lensSwitch(QStringLiteral("AutoLensCorrectionOn"), l); }
template <class Layer> void setRemoveChromaticAberrationEnabled(bool on, const Layer& l) { setLensSwitch(QStringLiteral("ChromaticAberrationOn"), on, l); }
template <class Layer> bool removeChromaticAberrationEnabledForLayer(const Layer& l) { return lensSwitch(QStringLiteral("ChromaticAberrationOn"), l); }
template <class Layer> void setDefringeEnabled(bool on, const Layer& l) { setLensSwitch(QStringLiteral("DefringeOn"), on, l); }
template <class Layer> bool defringeEnabledForLayer(const Layer& l) { return lensSwitch(QStringLiteral("DefringeOn"), l); }

} // namespace GXCommonLayers
