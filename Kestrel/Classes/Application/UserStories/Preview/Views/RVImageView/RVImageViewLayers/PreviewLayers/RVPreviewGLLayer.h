#pragma once
// The OpenGL preview layer: the engine's 8-bit pixels go as they are into one texture and are drawn
// as one quad with a small program (opaque RGB, or a mask shown red with its value as opacity).
// Partial renders are merged into the layer's own float copy of the pixels, made at the first one,
// before the rectangle is redrawn.
#include "RVPreviewLayerProtocol.h"
#include "../../Layers/RVLayer.h"

#include <QImage>
#include <QPointer>
#include <QOpenGLContext>
#include <QOpenGLWidget>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class RVGLTexture;

class RVPreviewGLLayer : public RVLayer, public RVPreviewLayerProtocol {
public:
    RVPreviewGLLayer();
    ~RVPreviewGLLayer() override;

    void updateWithImage(const RVImagePtr& image, const QRectF& rect) override;
    void updateMagnificationFilter() override;
    void setPreviewDelegate(RVPreviewLayerDelegate* delegate) override { m_previewDelegate = delegate; }
    RVLayer* asLayer() override { return this; }

    RVImagePtr image() const { return m_image; }
    bool invalidateTexture() const { return m_invalidateTexture; }
    QSizeF renderedSize() const { return m_renderedSize; }
    // The pixels shown once a partial render came: the image's float data with the merged renders;
    // empty while the image is shown as it came.
    const std::vector<float>& pixels() const { return m_pixels; }
    // Texture definitions (new size or new image) and content replacements made so far.
    int textureDefinitions() const { return m_textureDefinitions; }
    int textureReplacements() const { return m_textureReplacements; }

    void paint(RVLayerPaintContext& context) override;
    void releaseGraphicsResources() override;

protected:
    void redraw() override { setNeedsComposite(); }

private:
    bool prepareContext(QOpenGLContext* context, QOpenGLWidget* host);
    void releaseContext();
    void drawInContext(RVLayerPaintContext& context);
    // The image's bytes in the texture's layout (8-bit RGB, or grey for a mask).
    QImage uploadableBytes() const;

    RVImagePtr m_image;
    std::vector<float> m_pixels;
    int64_t m_width = 0;
    int64_t m_height = 0;
    bool m_isMask = false;
    bool m_invalidateTexture = false;
    // The pixels differ from the texture's (a partial update may land off the main thread).
    std::atomic<bool> m_pixelsChanged{false};
    QSizeF m_renderedSize;
    std::unique_ptr<RVGLTexture> m_texture;
    RVPreviewLayerDelegate* m_previewDelegate = nullptr;
    int m_textureDefinitions = 0;
    int m_textureReplacements = 0;

    // The context the names below belong to, and the widget whose context it is.
    QPointer<QOpenGLContext> m_context;
    QPointer<QOpenGLWidget> m_glHost;
    uint32_t m_shaderProgram = 0;
    uint32_t m_shaderMaskProgram = 0;
    int32_t m_textureID = -1;
    int32_t m_textureMaskID = -1;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
