#pragma once
// Rasterizing a layer of the layer menus: its filters are baked into its pixels by the engine, as
// one undo step "Layer: Rasterize", under a progress sheet.
#include "RVCore/Protocols/RVCoreTypes.h"

class RVMainModelProtocol;

namespace RVDocumentRasterize {

// Nothing for a layer that is not one of the processor's top-level layers.
void rasterizeLayer(RVMainModelProtocol& document, const RVLayerPtr& layer);

} // namespace RVDocumentRasterize
