#pragma once
// The pixels of an image layer made from another file. The file is kept as its texture: decoded
// and scaled, keeping its proportions, to just cover the edited picture. The layer's content, of
// the picture's size, is made from the texture by the layer's scale mode: the centred cut of the
// covering texture (fill), or the whole texture stretched to the picture's size (scale to fit,
// and fit, which the layer's placement then shrinks back to the texture's proportions).
#include "vesk/Engine.h"

#include <QSizeF>

namespace vesk {

enum class LayerImageError {
    None,
    Unreadable,   // the file cannot be decoded
    TooSmall,     // under the smallest image the editor opens (50 × 50)
    Failed,       // decoded, but the engine could not scale it
};

struct LayerImage {
    std::shared_ptr<const Source> texture;   // null on failure
    LayerImageError error = LayerImageError::None;
    QString message;
};

inline constexpr int kLayerImageMinimumSide = 50;

LayerImage layerImageFromFile(const QString& path, int width, int height, const CancelFlag& cancel = {});

enum class TextureScaleMode { Fill = 1, ScaleToFit = 2, Fit = 3 };

// The content of `width` × `height` for the mode; null when the engine cannot make it.
Result<std::shared_ptr<const Source>> layerContentFromTexture(const Source& texture, int width, int height, TextureScaleMode mode);

// The size, within `width` × `height` and centred there, that the whole texture takes in fit mode.
QSizeF fittedTextureSize(const Source& texture, int width, int height);

} // namespace vesk
