#pragma once
// Settings of a filter-tuning mode; `layer` is the filter (or its sublayer) the mode tunes.
#include "RVCore/Protocols/RVCoreTypes.h"

class RVFilterSettingsProtocol {
public:
    virtual ~RVFilterSettingsProtocol() = default;
    virtual RVLayerPtr layer() const { return nullptr; }
};
