#pragma once
// A layer whose pixels can be placed anywhere over the image (moved, scaled, turned, mirrored):
// the image layers of the processor. Reached from a layer with RVPlacedLayer().
#include "RVCore/Protocols/RVCoreTypes.h"
#include "RVCore/Protocols/RVLayerProtocol.h"

#include <QSizeF>
#include <QTransform>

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
};

inline RVPlacedLayerProtocol* RVPlacedLayer(const RVLayerPtr& layer) { return dynamic_cast<RVPlacedLayerProtocol*>(layer.get()); }
