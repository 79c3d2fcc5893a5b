#pragma once
// A processor of its own for batch processing and projects.
#include "RVCore/Protocols/RVCor18ImageProcessorProtocol.h"

class RVProject18ImageProcessorProtocol : public RVCor18ImageProcessorProtocol {
};
