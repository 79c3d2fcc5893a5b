#pragma once
// Putting a look on an image: its stored filters become the processor's active layer's filters.
#include "RVCore/Protocols/RVCoreTypes.h"

class RVImageProcessorProtocol;

namespace RVPresetHelpers {

// The look's layers with their stored values on the active layer, as one undo step; a look whose
// filters the engine does not know brings the ones it knows.
void installLayersCreatedWithPreset(const RVPresetModelPtr& preset, RVImageProcessorProtocol* processor);

} // namespace RVPresetHelpers
