/*
 * Turns a radial gradient given in relative units on the picture as the user sees it into a mask
 * buffer in the upright image's pixels, and puts that buffer on the layer's mask. The half axes,
 * the centre and the size all go through the user orientation first, then observers of the
 * processor are told that the mask changed.
 */
#include "RVRadialGradientMask.h"

#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/Protocols/RVMaskProtocol.h"
#include "RVCore/RVCoreNotifications.h"
#include "RVCore/RVEnginePost.h"
#include "RVCore/RVUserOrientation.h"
#include "RVCore/RVVeskIncludes.h"

#include <algorithm>

bool RVRadialGradientMask::apply(const RVRadialGradientGeometry& g, double aspectRatio, bool inverted, bool)
{
    const RVLayerPtr l = layer();
    const RVMaskPtr mask = l ? l->mask() : nullptr;
    RVImageProcessorProtocol* processor = l ? l->processor() : nullptr;
    if (!mask || !processor)
        return false;
    const int orientation = int(processor->userOrientation());
    const QSizeF turned = processor->imageSize();
    const QSize upright = RVUserOrientation::uprightSize(orientation, turned).toSize();
    if (upright.isEmpty() || turned.isEmpty() || g.outerRadius <= 0)
        return false;
    // Half axes in turned pixels; a quarter turn swaps them on the upright mask.
    const double shorter = std::min(turned.width(), turned.height());
    // With a 4000 by 3000 turned image, radius 0.5 and ratio 0.5 the half axes are 1500 and 750;
    // orientation 6 swaps them, and over the 3000 by 4000 upright mask they become 0.25 and 0.375.
    double a = g.outerRadius * shorter, b = a * aspectRatio;
    if (orientation >= 5)
        std::swap(a, b);
    const QPointF centre = RVUserOrientation::uprightRelativePoint(orientation, QPointF(g.origin.x(), 1 - g.origin.y()));
    // The soft share of the radius: inner 0.3 and outer 0.4 give 0.25, and an inner radius beyond
    // the outer one gives 0.
    const double feather = std::clamp(1 - g.innerRadius / g.outerRadius, 0.0, 1.0);
    vesk::MaskPtr buffer = vesk::radialGradientMask(upright.width(), upright.height(), centre,
                                                    QSizeF(a / upright.width(), b / upright.height()), feather, !inverted);
    const RVHistoryManagerPtr history = l->historyManager();
    // The new buffer must not register a history step of its own, so registration is off just
    // around setBuffer.
    if (history)
        history->setDisableHistoryRegistration(true);
    mask->setBuffer(std::move(buffer));
    if (history)
        history->setDisableHistoryRegistration(false);
    RVEnginePost::post(kRVImageProcessorStateDidChange, processor, processor, {{kRVLayerMaskDidChangeNotification, true}});
    return true;
}
