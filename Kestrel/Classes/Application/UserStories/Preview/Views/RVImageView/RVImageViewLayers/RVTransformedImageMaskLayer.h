#pragma once
// The layer under free transform, composited over the rest of the image as the engine would: its
// picture in a sublayer placed by the layer's transform, its mask as this layer's mask, its amount
// as the picture's opacity and its blend mode as this layer's compositing filter.
#include "RVRestrictedBoundsLayer.h"

#include "RVCore/Protocols/RVCoreTypes.h"
#include "RVCore/RVBlendMode.h"
#include "RVFoundation/RVNotificationCenter.h"

#include <memory>

class RVTransformedImageMaskLayer : public RVRestrictedBoundsLayer {
public:
    // mask may be null: the whole picture shows.
    RVTransformedImageMaskLayer(const RVLayerPtr& imageLayer, const RVImagePtr& mask, const RVImagePtr& preview);

    RVLayerPtr imageLayer() const { return m_imageLayer.lock(); }
    RVRestrictedBoundsLayer* transformedImagePreviewLayer() const { return m_previewLayer.get(); }

    void setOBounds(const QRectF& bounds);
    // On the engine layer's transform notification: re-places the picture without animation.
    void layerTransformDidChange();
    void adjustTransformedImagePreviewLayerTransform();

    // The compositing filter of a blend mode; empty for normal and unknown modes.
    static QString compositingFilterForBlendMode(const QString& blendModeIdentifier);

private:
    std::weak_ptr<RVLayerProtocol> m_imageLayer;
    std::shared_ptr<RVRestrictedBoundsLayer> m_previewLayer;
    RVObserverRegistration m_transformObservation;
};
