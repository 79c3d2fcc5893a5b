#pragma once
// What the free-transform preview reads of the engine layer being transformed: its picture size,
// its affine transform (image pixels, y up) and the transform of its own crop. An engine layer that
// carries a transform adopts it; for any other layer the preview uses identities.
#include <QSizeF>
#include <QTransform>

class RVTransformedLayerGeometry {
public:
    virtual ~RVTransformedLayerGeometry() = default;
    virtual QSizeF imageSize() const = 0;
    virtual QTransform affineTransform() const = 0;
    virtual QTransform cropAffineTransform() const { return QTransform(); }
};
