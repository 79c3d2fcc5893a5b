/*
 * Finds the strength parameter of the noise-reduction effect by walking the effect layer's effects
 * and then the parameters of the match.
 */
#include "RVDenoiseSettings.h"

#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"

RVEffectParameterPtr RVDenoiseSettings::denoiseEffectParameter() const
{
    if (!m_denoiseEffectLayer)
        return nullptr;
    for (const RVImageEffectPtr& effect : m_denoiseEffectLayer->effects()) {
        if (!effect || effect->identifier() != QStringLiteral("VESKBrennicEffect"))
            continue;
        for (const RVEffectParameterPtr& p : effect->parameters())
            if (p && p->identifier() == QStringLiteral("DullParameter"))
                return p;
        // The first matching effect settles the search; a later one with the same identifier is
        // not tried.
        return nullptr;
    }
    return nullptr;
}
