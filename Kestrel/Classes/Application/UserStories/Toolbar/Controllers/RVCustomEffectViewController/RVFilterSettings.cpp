/*
 * Collects the parameters of the weakly held effect on first demand and keeps the result, even an
 * empty one, until setParamDict() replaces or drops it.
 */
#include "Controllers/RVCustomEffectViewController/RVFilterSettings.h"

#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"

RVParamDict RVFilterSettingsBinding::paramDict() const
{
    if (!m_paramDict) {
        RVParamDict dict;
        if (const RVImageEffectPtr effect = m_effect.lock())
            for (const RVEffectParameterPtr& parameter : effect->parameters())
                if (parameter)
                    dict.insert(parameter->identifier(), parameter);
        m_paramDict = dict;
    }
    return *m_paramDict;
}
