#include "RVLayerCompositor.h"

#include "RVLayer.h"
#include "RVLayerPaintContext.h"

#include <QOpenGLWidget>
#include <QPainter>
#include <QHash>
#include <QPainterPath>

#include <optional>

namespace {

// Blend filters the painter can apply; the others lay the layer on normally.
std::optional<QPainter::CompositionMode> compositionModeForFilter(const QString& filter)
{
    static const QHash<QString, QPainter::CompositionMode> modes{
        {QStringLiteral("CIMultiplyBlendMode"), QPainter::CompositionMode_Multiply},
        {QStringLiteral("CIColorBurnBlendMode"), QPainter::CompositionMode_ColorBurn},
        {QStringLiteral("CIScreenBlendMode"), QPainter::CompositionMode_Screen},
        {QStringLiteral("CIOverlayBlendMode"), QPainter::CompositionMode_Overlay},
        {QStringLiteral("CISoftLightBlendMode"), QPainter::CompositionMode_SoftLight},
        {QStringLiteral("CIDarkenBlendMode"), QPainter::CompositionMode_Darken},
        {QStringLiteral("CIHardLightBlendMode"), QPainter::CompositionMode_HardLight},
        {QStringLiteral("CILightenBlendMode"), QPainter::CompositionMode_Lighten},
        {QStringLiteral("CIDifferenceBlendMode"), QPainter::CompositionMode_Difference},
    };
    const auto it = modes.find(filter);
    if (it == modes.end())
        return std::nullopt;
    return *it;
}

std::optional<QPainter::CompositionMode> filterModeOf(const RVLayerPaintContext& ctx, const RVLayer* layer)
{
    if (!ctx.compositingFilters || layer->compositingFilter().isEmpty())
        return std::nullopt;
    return compositionModeForFilter(layer->compositingFilter());
}

void compositeLayer(RVLayerPaintContext& parent, RVLayer* layer, const QTransform& superToDevice);

// A masked or blend-filtered layer is drawn apart, cut by its mask's alpha, then laid on the target
// with its blend mode.
void compositeGroup(RVLayerPaintContext& ctx, RVLayer* layer, const QTransform& layerToDevice)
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
        sub.glHost = nullptr;
        sub.opacity = 1.0;
        p.setTransform(layerToDevice);
        sub.layerToDevice = layerToDevice;
        layer->paint(sub);
        if (layer->masksToBounds())
            p.setClipRect(layer->bounds(), Qt::IntersectClip);
        for (const auto& child : layer->sublayers())
            compositeLayer(sub, child.get(), layerToDevice);
    }
    if (layer->mask()) {
        QPainter p(&mask);
        RVLayerPaintContext sub = ctx;
        sub.painter = &p;
        sub.glContext = nullptr;
        sub.glHost = nullptr;
        sub.opacity = 1.0;
        compositeLayer(sub, layer->mask().get(), layerToDevice);
        p.end();
        QPainter cut(&content);
        cut.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        cut.drawImage(0, 0, mask);
    }
    QPainter& p = *ctx.painter;
    p.save();
    p.resetTransform();
    p.setOpacity(ctx.opacity);
    if (const auto mode = filterModeOf(ctx, layer))
        p.setCompositionMode(*mode);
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
    if (layer->mask() || filterModeOf(ctx, layer)) {
        compositeGroup(ctx, layer, layerToDevice);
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
                                  QOpenGLWidget* glHost)
{
    if (!root)
        return;
    RVLayerPaintContext ctx;
    ctx.painter = &painter;
    ctx.deviceSize = size;
    ctx.devicePixelRatio = devicePixelRatio;
    ctx.glHost = glHost;
    ctx.glContext = glHost ? glHost->context() : nullptr;
    ctx.compositingFilters = root->appliesCompositingFilters();
    // The one flip: y up in the tree, y down on the widget.
    const QTransform rootSpaceToDevice(1, 0, 0, -1, 0, size.height());
    compositeLayer(ctx, root, rootSpaceToDevice);
}
