#pragma once
// The CPU preview layer: shows a whole picture as its contents, as it came, drawn into its bounds
// with nearest-neighbour scaling; the first partial render copies it into an offscreen image at
// full pixel size, patched in place by the partial renders until the next whole picture.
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

    // Wraps a bitmap as an engine image; set by whoever owns the engine.
    static void setImageFactory(std::function<RVImagePtr(const QImage&)> factory);

protected:
    void draw(QPainter& painter) override;
    // Only the offscreen image is drawn at the bounds' size; a whole picture scales as it paints.
    void boundsDidChange(const QRectF&) override
    {
        if (!m_offscreen.isNull())
            setNeedsDisplay();
    }

private:
    bool buildOffscreen(const RVImagePtr& image);

    QImage m_offscreen;
    RVImagePtr m_contentImage;
    RVImagePtr m_currentImage;
};
