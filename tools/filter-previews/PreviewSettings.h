#pragma once
// What each catalogue filter is shown doing in its preview: one of the effect's presets where it
// has them, else values that make its work plain on the preview scene.
// libvips (glib) before any Qt header defines "signals".
#include "vesk/Stack.h"

#include "RVCore/RVAdjustmentLayerCatalog.h"

#include <string>

namespace filterpreviews {

struct PreviewInputs {
    int width = 0, height = 0;   // the scene's size, for painted masks
    std::string lutPath;         // a bundled colour table
    std::string texturePath;     // a texture image
};

// The filter's layer as the catalogue makes it, with the preview's setting applied.
vesk::LayerState previewLayer(const RVAdjustmentLayerDef& filter, const PreviewInputs& inputs);

} // namespace filterpreviews
