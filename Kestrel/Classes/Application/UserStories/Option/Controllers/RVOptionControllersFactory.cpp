#include "RVOptionControllersFactory.h"

#include "RVBaseModeController.h"
#include "RVCloneModeViewController.h"
#include "RVCropModeViewController.h"
#include "RVDenoiseModeViewController.h"
#include "RVDodgeBurnOptionSegment.h"
#include "RVDrawingModeController.h"
#include "RVEraseModeOptionSegment.h"
#include "RVGradientModeController.h"
#include "RVTopBottomTuningModeViewController.h"
#include "RVTransformModeViewController.h"

#include "Service/Protocols/RVModes.h"

RVViewController* RVOptionControllersFactory::optionControllerForMode(std::uint64_t mode,
                                                                      const std::shared_ptr<RVMainModelProtocol>& mainModel,
                                                                      QObject* parent) const
{
    RVViewController* bar = nullptr;
    switch (mode) {
    case RVModeBrush: bar = new RVDrawingModeController(parent); break;
    case RVModeGradient: bar = new RVGradientModeController(parent); break;
    case RVModeRadial: bar = new RVRadialGradientModeController(parent); break;
    case RVModeBiColor:
    case RVModeAdjGradient: bar = new RVTopBottomTuningModeViewController(parent); break;
    case RVModeCrop: bar = new RVCropModeViewController(parent); break;
    case RVModeDenoise: bar = new RVDenoiseModeViewController(parent); break;
    case RVModeClone: bar = new RVCloneModeViewController(parent); break;
    case RVModeErase: bar = new RVEraseModeOptionSegment(parent); break;
    case RVModeDodgeBurn: bar = new RVDodgeBurnOptionSegment(parent); break;
    case RVModeTransform: bar = new RVTransformModeViewController(parent); break;
    case RVModeVingette: bar = new RVVignetteModeController(parent); break;
    case RVModeSunLightRays: bar = new RVSunLightRaysModeController(parent); break;
    default: return nullptr;
    }
    bar->setMainModel(mainModel);
    return bar;
}
