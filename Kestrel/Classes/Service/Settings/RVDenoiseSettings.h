#pragma once
// The denoise tool's layers in its working copy: the layer it adds and the adjustment layer in it
// that holds the noise-reduction effect, whose strength parameter the presets set.
#include "RVCore/Protocols/RVCoreTypes.h"

class RVDenoiseSettings {
public:
    RVLayerPtr denoiseLayer() const { return m_denoiseLayer; }
    void setDenoiseLayer(const RVLayerPtr& layer) { m_denoiseLayer = layer; }
    RVLayerPtr denoiseEffectLayer() const { return m_denoiseEffectLayer; }
    void setDenoiseEffectLayer(const RVLayerPtr& layer) { m_denoiseEffectLayer = layer; }
    // "DullParameter" of the first "VESKBrennicEffect" of the effect layer; null when absent.
    RVEffectParameterPtr denoiseEffectParameter() const;

private:
    RVLayerPtr m_denoiseLayer;
    RVLayerPtr m_denoiseEffectLayer;
};
