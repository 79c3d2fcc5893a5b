#pragma once
// A named set of parameter values of one effect (e.g. a strength preset).
#include "RVCore/Protocols/RVCoreTypes.h"

#include <QString>
#include <QVariantMap>

class RVEffectPresetProtocol {
public:
    virtual ~RVEffectPresetProtocol() = default;
    virtual QString identifier() const = 0;
    virtual QString name() const = 0;
    virtual QVariantMap values() const = 0;   // parameter identifier → value
};
