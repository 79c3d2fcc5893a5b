/*
 * Shows one engine layer as a live preview: its picture goes into a sublayer, while the blend
 * filter and the mask sit on this layer. The constructor reads size, contents, opacity, blend mode
 * and mask once, and later calls refresh only the placement. A new original size and a transform
 * notification both end in adjustTransformedImagePreviewLayerTransform, which combines the engine
 * layer's transforms with the ratio of backing size to original size. The engine layer is held
 * weakly, so each placement locks it again and falls back to identity transforms when it is gone.
 */
#include "RVTransformedImageMaskLayer.h"

#include "RVTransformedLayerGeometry.h"
#include "../Layers/RVLayerTransaction.h"

#include "RVCore/Protocols/RVImageProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/RVCoreNotifications.h"

#include <QHash>

QString RVTransformedImageMaskLayer::compositingFilterForBlendMode(const QString& identifier)
{
    static const QHash<QString, QString> filters{
        {QStringLiteral("Multiply"), QStringLiteral("CIMultiplyBlendMode")},
        {QStringLiteral("ColorBurn"), QStringLiteral("CIColorBurnBlendMode")},
        {QStringLiteral("Screen"), QStringLiteral("CIScreenBlendMode")},
        {QStringLiteral("Overlay"), QStringLiteral("CIOverlayBlendMode")},
        {QStringLiteral("SoftLight"), QStringLiteral("CISoftLightBlendMode")},
        {QStringLiteral("Darken"), QStringLiteral("CIDarkenBlendMode")},
        {QStringLiteral("HardLight"), QStringLiteral("CIHardLightBlendMode")},
        {QStringLiteral("Lighten"), QStringLiteral("CILightenBlendMode")},
        {QStringLiteral("Difference"), QStringLiteral("CIDifferenceBlendMode")},
        {QStringLiteral("Subtract"), QStringLiteral("CISubtractBlendMode")},
        {QStringLiteral("Luminosity"), QStringLiteral("CILuminosityBlendMode")},
        {QStringLiteral("Hue"), QStringLiteral("CIHueBlendMode")},
        {QStringLiteral("Color"), QStringLiteral("CIColorBlendMode")},
    };
    // value() gives a default QString for an identifier that is not in the table; the match is
    // exact, including case.
    return filters.value(identifier);
}

RVTransformedImageMaskLayer::RVTransformedImageMaskLayer(const RVLayerPtr& imageLayer, const RVImagePtr& mask,
                                                         const RVImagePtr& preview)
    : m_imageLayer(imageLayer)
{
    // The callback captures this, so the registration is kept in a member of the same object.
    if (imageLayer) {
        // Held weakly: the observation only re-places the picture while this layer lives.
        m_transformObservation = RVNotificationCenter::defaultCenter().observe(
            kRVLayerDidChangeTransformNotification, imageLayer.get(), [this](const RVNotification&) { layerTransformDidChange(); });
    }
    // The cast yields null both for a null layer and for one without transform geometry; the
    // preview's own size is then used.
    const auto* geometry = dynamic_cast<const RVTransformedLayerGeometry*>(imageLayer.get());
    QSizeF pictureSize = geometry ? geometry->imageSize() : QSizeF();
    if (pictureSize.isEmpty() && preview)
        pictureSize = preview->size();

    // Has to exist before the adjust call below, which dereferences it without a check.
    m_previewLayer = std::make_shared<RVRestrictedBoundsLayer>();
    RunNoAnimationBlock([&] {
        m_previewLayer->setOBounds(QRectF(QPointF(0, 0), pictureSize));
        addSublayer(m_previewLayer);
        if (preview)
            m_previewLayer->setContents(preview->CGImage());
        m_previewLayer->setOpacity(imageLayer ? imageLayer->amount() : 1.0);
        setCompositingFilter(imageLayer ? compositingFilterForBlendMode(RVBlendMode::identifierForBlendMode(imageLayer->blendMode()))
                                        : QString());
        if (mask) {
            auto maskLayer = RVLayer::layer();
            maskLayer->setBounds(QRectF(0, 0, mask->imageWidth(), mask->imageHeight()));
            maskLayer->setContents(mask->CGImage());
            // The frame stretches the mask over the whole layer, whatever its pixel size.
            maskLayer->setFrame(bounds());
            maskLayer->setResizesWithSuperlayer(true);
            setMask(maskLayer);
        }
    });
    adjustTransformedImagePreviewLayerTransform();
    setMasksToBounds(true);
}

void RVTransformedImageMaskLayer::setOBounds(const QRectF& bounds)
{
    // The base call comes first because it settles the backing bounds, from which the mask frame
    // and the placement scales are then read.
    RVRestrictedBoundsLayer::setOBounds(bounds);
    if (RVLayer* maskLayer = mask().get())
        RunNoAnimationBlock([&] { maskLayer->setFrame(this->bounds()); });
    adjustTransformedImagePreviewLayerTransform();
}

void RVTransformedImageMaskLayer::layerTransformDidChange()
{
    RunNoAnimationBlock([&] { adjustTransformedImagePreviewLayerTransform(); });
}

void RVTransformedImageMaskLayer::adjustTransformedImagePreviewLayerTransform()
{
    const QRectF o = oBounds();
    // The original bounds are a null rectangle until setOBounds is first called, so nothing is
    // placed before that, and the divisions below get a positive width and height.
    if (o.width() <= 0 || o.height() <= 0)
        return;
    const RVLayerPtr layer = m_imageLayer.lock();
    const auto* geometry = dynamic_cast<const RVTransformedLayerGeometry*>(layer.get());
    const QTransform a = geometry ? geometry->affineTransform() : QTransform();
    const QTransform k = geometry ? geometry->cropAffineTransform() : QTransform();
    const QTransform t = a * k;   // a first, then k
    const QSizeF picture = m_previewLayer->oBounds().size();
    const QPointF anchor = m_previewLayer->anchorPoint();
    // The anchor point is mapped through the full transform: a 4000 x 3000 picture anchored at its
    // centre maps (2000, 1500).
    const QPointF p = t.map(QPointF(picture.width() * anchor.x(), picture.height() * anchor.y()));
    // Original to backing scale: an original width of 3400 kept in a backing of 1700 gives 0.5, so
    // a mapped x of 2000 becomes position 1000.
    const double sx = bounds().width() / o.width();
    const double sy = bounds().height() / o.height();
    // The translation is left out because the position already carries it; keeping it would move
    // the picture twice.
    const QTransform linear(t.m11(), t.m12(), t.m21(), t.m22(), 0, 0);
    RunNoAnimationBlock([&] {
        m_previewLayer->setPosition(QPointF(p.x() * sx, p.y() * sy));
        m_previewLayer->setOTransform(linear * QTransform::fromScale(sx, sy));
    });
}
