#pragma once
// The CPU preview layer: keeps the picture at full pixel size in an offscreen image, patched in
// place by partial renders, and draws it into its bounds with nearest-neighbour scaling.
#include "RVPreviewLayerProtocol.h"
#include "../../Layers/RVLayer.h"

#include <functional>

class RVPreviewLayer : public RVLayer, public RVPreviewLayerProtocol {
public:
    RVPreviewLayer();

    void updateWithImage(const RVImagePtr& image, const QRectF& rect) override;
    void updateMagnificationFilter() override {}
    RVLayer* asLayer() override { return this; }

    RVImagePtr contentImage() const { return m_contentImage; }
    // The picture as shown now; after a partial update it is made from the offscreen image.
    RVImagePtr currentImage();
    const QImage& offscreenImage() const { return m_offscreen; }

    // Whether a mouse button is down (a whole update then skips the redraw); tests replace it.
    static void setMouseButtonDownProvider(std::function<bool()> provider);
    // Wraps a bitmap as an engine image; set by whoever owns the engine.
    static void setImageFactory(std::function<RVImagePtr(const QImage&)> factory);

protected:
    void draw(QPainter& painter) override;
    void boundsDidChange(const QRectF&) override { setNeedsDisplay(); }

private:
    bool buildOffscreen(const RVImagePtr& image);

    QImage m_offscreen;
    RVImagePtr m_contentImage;
    RVImagePtr m_currentImage;
};
