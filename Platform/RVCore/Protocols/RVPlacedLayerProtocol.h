#pragma once
// A layer whose pixels can be placed anywhere over the image (moved, scaled, turned, mirrored):
// the image layers of the processor. Reached from a layer with RVPlacedLayer().
#include "RVCore/Protocols/RVCoreTypes.h"
#include "RVCore/Protocols/RVLayerProtocol.h"

#include <QSizeF>
#include <QTransform>

// How a layer made from a file lays the file's picture (its texture) over the image: fill covers
// the image and cuts what is left over, scale to fit stretches the whole picture to the image,
// fit shows the whole picture in its own proportions, centred. None: a layer without a texture.
enum RVTextureScaleMode : int64_t {
    RVTextureScaleModeNone = 0,
    RVTextureScaleModeFill = 1,
    RVTextureScaleModeScaleToFit = 2,
    RVTextureScaleModeFit = 3,
};

class RVPlacedLayerProtocol {
public:
    virtual ~RVPlacedLayerProtocol() = default;
    // Layer pixels to image pixels, both with the origin at the bottom left (y up), as the
    // canvas measures. The identity lays the pixels over the whole image.
    virtual QTransform affineTransform() const = 0;
    // Posts kRVLayerDidChangeTransformNotification on a change; refuses a transform that is not
    // finite or cannot be inverted.
    virtual void setAffineTransform(const QTransform& transform) = 0;
    virtual QSizeF imageSize() const = 0;   // of the pixels; empty without them

    virtual int64_t textureScaleMode() const { return RVTextureScaleModeNone; }
    // Lays the texture over the image as `mode` says and puts the placement back to the mode's
    // own, as one step; nothing for a layer without a texture, an unknown mode or the mode it has
    // with the mode's placement.
    virtual void setTextureScaleMode(int64_t mode) { (void)mode; }
    // The placement `mode` gives the layer's pixels: the identity, or for fit the whole picture's
    // proportions centred in the image.
    virtual QTransform placementForTextureScaleMode(int64_t mode) const
    {
        (void)mode;
        return {};
    }
};

inline RVPlacedLayerProtocol* RVPlacedLayer(const RVLayerPtr& layer) { return dynamic_cast<RVPlacedLayerProtocol*>(layer.get()); }
