#pragma once
// A layer's mask made from the brightness of the image as it looks up to and including that layer:
// a copy of the processor with every later layer switched off renders the mask, which the layer
// then takes as one undo step, under a progress sheet.
#include "RVCore/Protocols/RVCoreTypes.h"

#include <QList>

class RVDocument;

namespace RVDocumentLuminosityMask {

// Nothing without a layer in the document's tree or without a current window.
void create(RVDocument& document, const RVLayerPtr& layer);

// Switches off, in `processor`, every layer the engine applies after the one at `indexPath`
// (leaf first, top level last): the later top-level layers, and at each level down the path the
// sublayers above it (subLayers()[0] is the top row).
void disableLayersAfter(const RVImageProcessorPtr& processor, const QList<int>& indexPath);

} // namespace RVDocumentLuminosityMask
