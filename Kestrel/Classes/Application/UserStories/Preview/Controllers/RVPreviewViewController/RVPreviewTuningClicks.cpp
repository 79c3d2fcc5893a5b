// A click on the canvas in the vignette-centre and pipette modes: the tuning settings get the
// offset or the point, and the editor of the tuned effect is told (the effect is the sender).
#include "RVPreviewViewController.h"

#include "Service/Protocols/RVModes.h"
#include "Service/Protocols/RVAppStateProtocol.h"
#include "Service/Settings/RVFilterSettings.h"
#include "Service/Settings/RVFilterSettingsNotifications.h"

#include "RVClasses/RVTCropDescription.h"

#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVNotificationCenter.h"

#include <cmath>

namespace {
// The first effect of one of `identifiers` in the layer or its sublayers, depth first.
RVImageEffectPtr findEffect(const RVLayerPtr& layer, const QStringList& identifiers, int depth = 0)
{
    if (!layer || depth > 4)
        return nullptr;
    for (const QString& id : identifiers)
        if (RVImageEffectPtr e = layer->effectWithIdentifier(id))
            return e;
    for (const RVLayerPtr& sub : layer->subLayers())
        if (RVImageEffectPtr e = findEffect(sub, identifiers, depth + 1))
            return e;
    return nullptr;
}

// The vignette's offset across the uncropped picture for one across the crop (both -100..100, y
// up; the crop in image pixels with its origin at the bottom left).
QPointF uncroppedOffset(QPointF offset, const QRectF& crop, const QSizeF& image)
{
    if (crop.isEmpty() || image.isEmpty())
        return offset;
    return QPointF((crop.x() + (offset.x() + 100) / 200 * crop.width()) / image.width() * 200 - 100,
                   (crop.y() + (offset.y() + 100) / 200 * crop.height()) / image.height() * 200 - 100);
}
} // namespace

void RVPreviewViewController::imageViewDidVignetteClick(RVImageView*, QPointF postCropOffset, QPointF)
{
    const auto state = appState();
    const auto settings = state && state->currentMode() == RVModeVingette ? state->vignetteSettings() : nullptr;
    if (!settings)
        return;
    const RVImageEffectPtr effect = findEffect(settings->layer(), {QStringLiteral("VESKVignetteEffect")});
    // The crop mode the filter has now decides which picture the click is measured on.
    int cropMode = settings->cropMode();
    if (effect)
        if (const RVEffectParameterPtr p = effect->parameterWithIdentifier(QStringLiteral("CropMode")))
            cropMode = int(std::trunc(p->value()));
    QPointF offset;
    if (cropMode == 0) {
        offset = postCropOffset;
    } else if (cropMode == 10) {
        const RVImageProcessorPtr working = workingProcessor();
        const RVTCropDescription crop = working ? working->cropDescription() : RVTCropDescription();
        offset = working && !crop.isIdentity() ? uncroppedOffset(postCropOffset, crop.cropRect(), working->imageSize())
                                               : postCropOffset;
    } else {
        return;   // an unknown crop mode: the click changes nothing
    }
    settings->setOffset(offset);
    RV_LOG_DEBUG(QStringLiteral("vignette centre clicked at %1, %2").arg(offset.x(), 0, 'f', 1).arg(offset.y(), 0, 'f', 1));
    if (effect)
        RVNotificationCenter::defaultCenter().post(kRVVignetteOffsetNotification, effect.get(),
                                                   {{QStringLiteral("offset"), offset}});
}

void RVPreviewViewController::imageViewDidPipetClickAtPoint(RVImageView*, QPointF point)
{
    const auto state = appState();
    const auto settings = state && state->currentMode() == RVModePipette ? state->pipetSettings() : nullptr;
    if (!settings)
        return;
    settings->setHotSpot(point);
    const RVImageEffectPtr effect =
        findEffect(settings->layer(), {QStringLiteral("VESKSkinSoftenerEffect"), QStringLiteral("VESKWhiteBalanceEffect"),
                                       QStringLiteral("VESKRawWhiteBalanceEffect")});
    if (effect)
        RVNotificationCenter::defaultCenter().post(kRVPipetHotSpotNotification, effect.get(), {{QStringLiteral("hotSpot"), point}});
}
