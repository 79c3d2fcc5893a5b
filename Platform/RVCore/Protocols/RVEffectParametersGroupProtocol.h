#pragma once
// A titled group of an effect's parameters (a tab or a pop-up section in the panel).
#include "RVCore/Protocols/RVCoreTypes.h"

#include <QString>

class RVEffectParametersGroupProtocol {
public:
    virtual ~RVEffectParametersGroupProtocol() = default;
    virtual QString identifier() const = 0;
    virtual QString name() const = 0;
    virtual QList<RVEffectParameterPtr> parameters() const = 0;
};
