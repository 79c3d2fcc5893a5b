#pragma once
// The document's processor.
#include "RVCore/Protocols/RVImageProcessorProtocol.h"

class RVCor18ImageProcessorProtocol : public RVImageProcessorProtocol {
public:
    virtual bool migrateBrushStackToLayerMask() = 0;   // true when strokes were turned into masks
};
