#pragma once
// What the re-rendering needs of a canvas: the visible region and size it reports, and the places
// renders go. The image view adopts it.
#include "RVCore/Protocols/RVCoreTypes.h"

#include <QRectF>
#include <QSizeF>

class RVPreviewRenderTarget {
public:
    virtual ~RVPreviewRenderTarget() = default;
    virtual QRectF croppedImageRegion() const = 0;         // image pixels, bottom-left origin
    virtual QSizeF croppedImageSize() const = 0;           // pixels the visible region covers on screen
    virtual double croppedImageLayerSizeScale() const = 0;
    virtual void setPreviewImage(const RVImagePtr& image, const QRectF& changedRect = QRectF()) = 0;
    // A whole render of `region` asked while the hand dragged the image: shown where that region
    // lies now, which may no longer be the region shown.
    virtual void setPreviewImageOfRegion(const RVImagePtr& image, const QRectF& region) = 0;
    virtual bool isDraggingImage() const = 0;
    virtual void setProcessedCroppedLowRes(const RVImagePtr& image) = 0;
    virtual void setProcessedNotCroppedLowResImage(const RVImagePtr& image) = 0;
};
