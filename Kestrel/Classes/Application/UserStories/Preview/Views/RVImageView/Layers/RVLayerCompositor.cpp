#include "RVLayerCompositor.h"

#include "RVLayer.h"
#include "RVLayerPaintContext.h"

#include <QPainter>
#include <QPainterPath>

namespace {

void compositeLayer(RVLayerPaintContext& parent, RVLayer* layer, const QTransform& superToDevice);

// A masked layer is drawn apart, then cut by its mask's alpha, then laid on the target.
void compositeMasked(RVLayerPaintContext& ctx, RVLayer* layer, const QTransform& layerToDevice)
{
    const QSize pixels = (QSizeF(ctx.deviceSize) * ctx.devicePixelRatio).toSize();
    if (pixels.isEmpty())
        return;
    QImage content(pixels, QImage::Format_ARGB32_Premultiplied);
    content.setDevicePixelRatio(ctx.devicePixelRatio);
    content.fill(Qt::transparent);
    QImage mask = content;
    {
        QPainter p(&content);
        RVLayerPaintContext sub = ctx;
        sub.painter = &p;
        sub.glContext = nullptr;
        sub.opacity = 1.0;
        p.setTransform(layerToDevice);
        sub.layerToDevice = layerToDevice;
        layer->paint(sub);
        for (const auto& child : layer->sublayers())
            compositeLayer(sub, child.get(), layerToDevice);
    }
    {
        QPainter p(&mask);
        RVLayerPaintContext sub = ctx;
        sub.painter = &p;
        sub.glContext = nullptr;
        sub.opacity = 1.0;
        compositeLayer(sub, layer->mask().get(), layerToDevice);
    }
    {
        QPainter p(&content);
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, mask);
    }
    QPainter& p = *ctx.painter;
    p.save();
    p.resetTransform();
    p.setOpacity(ctx.opacity);
    p.drawImage(QRectF(QPointF(0, 0), QSizeF(ctx.deviceSize)), content);
    p.restore();
}

void compositeLayer(RVLayerPaintContext& parent, RVLayer* layer, const QTransform& superToDevice)
{
    if (!layer || layer->isHidden())
        return;
    const double opacity = parent.opacity * layer->presentationOpacity();
    if (opacity <= 0)
        return;
    const QTransform layerToDevice = layer->presentationTransformToSuperlayer() * superToDevice;
    layer->displayIfNeeded();

    RVLayerPaintContext ctx = parent;
    ctx.opacity = opacity;
    ctx.layerToDevice = layerToDevice;
    if (layer->mask()) {
        compositeMasked(ctx, layer, layerToDevice);
        return;
    }
    QPainter& p = *ctx.painter;
    p.save();
    p.setTransform(layerToDevice);
    p.setOpacity(opacity);
    layer->paint(ctx);
    if (layer->masksToBounds()) {
        p.setTransform(layerToDevice);
        p.setClipRect(layer->bounds(), Qt::IntersectClip);
    }
    for (const auto& child : layer->sublayers())
        compositeLayer(ctx, child.get(), layerToDevice);
    p.restore();
}

} // namespace

void RVLayerCompositor::composite(QPainter& painter, RVLayer* root, QSize size, double devicePixelRatio,
                                  QOpenGLContext* glContext)
{
    if (!root)
        return;
    RVLayerPaintContext ctx;
    ctx.painter = &painter;
    ctx.deviceSize = size;
    ctx.devicePixelRatio = devicePixelRatio;
    ctx.glContext = glContext;
    // The one flip: y up in the tree, y down on the widget.
    const QTransform rootSpaceToDevice(1, 0, 0, -1, 0, size.height());
    compositeLayer(ctx, root, rootSpaceToDevice);
}
