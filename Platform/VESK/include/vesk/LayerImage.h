#pragma once
// The pixels of an image layer made from another file: that file decoded and scaled to cover the
// edited picture, centred and cut to its size, so it can stand as the layer's content.
#include "vesk/Engine.h"

namespace vesk {

enum class LayerImageError {
    None,
    Unreadable,   // the file cannot be decoded
    TooSmall,     // under the smallest image the editor opens (50 × 50)
    Failed,       // decoded, but the engine could not scale it
};

struct LayerImage {
    std::shared_ptr<const Source> content;   // null on failure
    LayerImageError error = LayerImageError::None;
    QString message;
};

inline constexpr int kLayerImageMinimumSide = 50;

LayerImage layerImageFromFile(const QString& path, int width, int height, const CancelFlag& cancel = {});

} // namespace vesk
