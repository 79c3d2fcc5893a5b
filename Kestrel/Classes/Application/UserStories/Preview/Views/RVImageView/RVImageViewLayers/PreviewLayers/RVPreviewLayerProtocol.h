#pragma once
// A layer that shows the engine's render of the visible region: a whole new image, or a tile that
// replaces one rectangle of the current one.
#include "RVCore/Protocols/RVCoreTypes.h"

#include <QRectF>

class RVLayer;

class RVPreviewLayerDelegate {
public:
    virtual ~RVPreviewLayerDelegate() = default;
    virtual bool previewLayerShoulApplyMagnificationFilterNearest(RVLayer* layer) = 0;
};

class RVPreviewLayerProtocol {
public:
    virtual ~RVPreviewLayerProtocol() = default;
    // rect: pixels of the shown image, origin at the bottom left; the null rectangle means a whole
    // new image.
    virtual void updateWithImage(const RVImagePtr& image, const QRectF& rect) = 0;
    virtual void updateMagnificationFilter() = 0;
    virtual void setPreviewDelegate(RVPreviewLayerDelegate*) {}
    virtual RVLayer* asLayer() = 0;
};
