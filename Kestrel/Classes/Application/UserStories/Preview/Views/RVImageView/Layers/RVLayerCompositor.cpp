/*
 * Walks a layer tree depth first, parent before children, multiplying transforms and opacities on
 * the way down, and paints through QPainter. A layer with a mask or a recognised blend filter is
 * rendered with its subtree into a picture of the host's size, which is then laid on the target.
 * If the root applies filters, the whole tree goes into an offscreen frame first. The context is
 * copied at each level, so a change reaches descendants but not siblings.
 */
#include "RVLayerCompositor.h"

#include "RVLayer.h"
#include "RVLayerPaintContext.h"

#include "RVCore/RVBlendMode.h"
#include "vesk/QtImage.h"

#include <QOpenGLWidget>
#include <QPainter>
#include <QHash>
#include <QPainterPath>

#include <optional>

namespace {

// The blend filters of layers, by name, as the engine's blend modes; any other name lays the layer
// on normally.
std::optional<RVBlendModeType> blendModeForFilter(const QString& filter)
{
    static const QHash<QString, RVBlendModeType> modes{
        {QStringLiteral("CIMultiplyBlendMode"), RVBlendModeType::Multiply},
        {QStringLiteral("CIColorBurnBlendMode"), RVBlendModeType::ColorBurn},
        {QStringLiteral("CIScreenBlendMode"), RVBlendModeType::Screen},
        {QStringLiteral("CIOverlayBlendMode"), RVBlendModeType::Overlay},
        {QStringLiteral("CISoftLightBlendMode"), RVBlendModeType::SoftLight},
        {QStringLiteral("CIDarkenBlendMode"), RVBlendModeType::Darken},
        {QStringLiteral("CIHardLightBlendMode"), RVBlendModeType::HardLight},
        {QStringLiteral("CILightenBlendMode"), RVBlendModeType::Lighten},
        {QStringLiteral("CIDifferenceBlendMode"), RVBlendModeType::Difference},
        {QStringLiteral("CISubtractBlendMode"), RVBlendModeType::Subtract},
        {QStringLiteral("CILuminosityBlendMode"), RVBlendModeType::Luminosity},
        {QStringLiteral("CIHueBlendMode"), RVBlendModeType::Hue},
        {QStringLiteral("CIColorBlendMode"), RVBlendModeType::Color},
    };
    const auto it = modes.find(filter);
    if (it == modes.end())
        return std::nullopt;
    return *it;
}

std::optional<RVBlendModeType> filterModeOf(const RVLayerPaintContext& ctx, const RVLayer* layer)
{
    // Without a frame there is nothing to blend with. Groups clear it for their contents, so a
    // filter nested inside a group has no effect.
    if (!ctx.compositingFilters || !ctx.frame || layer->compositingFilter().isEmpty())
        return std::nullopt;
    return blendModeForFilter(layer->compositingFilter());
}

void compositeLayer(RVLayerPaintContext& parent, RVLayer* layer, const QTransform& superToDevice);

// A masked or blend-filtered layer is drawn apart, cut by its mask's alpha, then laid on the target
// with its blend mode.
void compositeGroup(RVLayerPaintContext& ctx, RVLayer* layer, const QTransform& layerToDevice)
{
    // A 100 by 50 host at ratio 2 needs 200 by 100 pixels; with the ratio set on the image,
    // painting still uses logical coordinates.
    const QSize pixels = (QSizeF(ctx.deviceSize) * ctx.devicePixelRatio).toSize();
    if (pixels.isEmpty())
        return;
    QImage content(pixels, QImage::Format_ARGB32_Premultiplied);
    content.setDevicePixelRatio(ctx.devicePixelRatio);
    content.fill(Qt::transparent);
    QImage mask = content;
    {
        // This painter must end with its block, since another one opens on the same image for the
        // mask.
        QPainter p(&content);
        RVLayerPaintContext sub = ctx;
        sub.painter = &p;
        // The group paints into an image, so layers must not draw straight into the host's
        // framebuffer.
        sub.glContext = nullptr;
        sub.glHost = nullptr;
        sub.frame = nullptr;   // what the group holds lays on normally inside it
        // The group's opacity is applied once, when the finished picture is laid down; applying it
        // here too would count it twice.
        sub.opacity = 1.0;
        p.setTransform(layerToDevice);
        sub.layerToDevice = layerToDevice;
        layer->paint(sub);
        // Set after the layer has painted itself, so only its sublayers are cut to the bounds.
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
        sub.frame = nullptr;   // what the group holds lays on normally inside it
        sub.opacity = 1.0;
        // The mask is placed in the layer's own space, as a sublayer would be. A hidden or fully
        // transparent mask leaves its image empty and so erases the whole group.
        compositeLayer(sub, layer->mask().get(), layerToDevice);
        p.end();
        QPainter cut(&content);
        // Keeps the content in proportion to the mask's alpha and ignores the mask's colours:
        // alpha 0.5 under mask alpha 0.5 becomes 0.25.
        cut.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        cut.drawImage(0, 0, mask);
    }
    QPainter& p = *ctx.painter;
    p.save();
    // The picture is already in device space. An ancestor's clip stays in force, as resetting the
    // transform does not lift it.
    p.resetTransform();
    if (const auto mode = filterModeOf(ctx, layer)) {
        // The engine lays the layer on what is painted so far, as a render would.
        const QImage blended = vesk::blendOver(*ctx.frame, content, RVBlendMode::toEngine(*mode), ctx.opacity);
        if (!blended.isNull()) {
            // The blended picture already contains what lay below; source-over would add
            // translucent pixels a second time.
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(QRectF(QPointF(0, 0), QSizeF(ctx.deviceSize)), blended);
        }
        p.restore();
        return;
    }
    p.setOpacity(ctx.opacity);
    p.drawImage(QRectF(QPointF(0, 0), QSizeF(ctx.deviceSize)), content);
    p.restore();
}

void compositeLayer(RVLayerPaintContext& parent, RVLayer* layer, const QTransform& superToDevice)
{
    if (!layer || layer->isHidden())
        return;
    // Opacity accumulates: 0.5 inside 0.5 gives 0.25. At zero the whole subtree is skipped.
    const double opacity = parent.opacity * layer->presentationOpacity();
    if (opacity <= 0)
        return;
    // QTransform applies the left factor first: layer to superlayer, then superlayer to device.
    const QTransform layerToDevice = layer->presentationTransformToSuperlayer() * superToDevice;
    // Comes before both ways of painting, and after the early returns, so an invisible layer is
    // not asked to display.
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
        // Set again because paint() may have left another transform, and the clip rectangle is in
        // layer coordinates.
        p.setTransform(layerToDevice);
        p.setClipRect(layer->bounds(), Qt::IntersectClip);
    }
    for (const auto& child : layer->sublayers())
        compositeLayer(ctx, child.get(), layerToDevice);
    // Lifts the clip as well, so the next sibling is not cut by this layer's bounds.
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
    if (!ctx.compositingFilters) {
        // At host height 100, root y 0 lands on device y 100 and root y 100 on device y 0.
        compositeLayer(ctx, root, rootSpaceToDevice);
        return;
    }
    // A blend reads what lies below it: the tree is painted into a picture first.
    const QSize pixels = (QSizeF(size) * devicePixelRatio).toSize();
    if (pixels.isEmpty())
        return;
    QImage frame(pixels, QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(devicePixelRatio);
    frame.fill(Qt::transparent);
    {
        // Must end before the frame is drawn onto the real target below.
        QPainter offscreen(&frame);
        ctx.painter = &offscreen;
        ctx.glContext = nullptr;
        ctx.glHost = nullptr;
        ctx.frame = &frame;
        compositeLayer(ctx, root, rootSpaceToDevice);
    }
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), frame);
}
