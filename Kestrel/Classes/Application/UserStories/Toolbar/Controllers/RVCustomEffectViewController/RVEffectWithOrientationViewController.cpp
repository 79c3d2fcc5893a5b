/*
 * Decides whether the orientation button may be used by joining a test of the mode with the base's
 * walk from the active layer up to the effect's parent.
 */
#include "Controllers/RVCustomEffectViewController/RVEffectWithOrientationViewController.h"

#include "Application/Document/Model/RVDocument.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVServices/Views/RVAbstractButton.h"
#include "Service/Protocols/RVModes.h"

RVEffectWithOrientationViewController::RVEffectWithOrientationViewController(QObject* parent)
    : RVCustomEffectViewController(parent)
{
}

bool RVEffectWithOrientationViewController::isOrientationControlButtonEnabledForMode(std::uint64_t mode) const
{
    if (mode != RVModeBrush && mode != RVModeHand)
        return false;
    const auto model = viewModel();
    const RVImageEffectPtr effect = model ? model->effect() : nullptr;
    const auto doc = document();
    const RVImageProcessorPtr processor = doc ? doc->imageProcessor() : nullptr;
    const RVLayerPtr active = processor ? processor->activeLayer() : nullptr;
    // Without an active layer the walk has nothing to climb and gives false, as it does for an
    // effect that has no parent.
    return effect && isEqualToLayerOrItsAncestors(active.get(), effect->parent());
}
