#pragma once
// An image layer that carries lens and transform data in its develop layer.
#include "RVCore/Protocols/RVLayerProtocol.h"

class RVLayerWithLensProtocol : public RVLayerProtocol {
public:
    virtual RVImageEffectPtr lensCorrectionEffect() const = 0;
};
