#include "RVOptionControllersFactory.h"

#include "RVBaseModeController.h"
#include "RVCloneModeViewController.h"
#include "RVDenoiseModeViewController.h"
#include "RVDodgeBurnOptionSegment.h"
#include "RVDrawingModeController.h"
#include "RVEraseModeOptionSegment.h"
#include "RVGradientModeController.h"
#include "RVTopBottomTuningModeViewController.h"
#include "RVTransformModeViewController.h"

#include "Service/Protocols/RVModes.h"

#include <QHash>

namespace {
QHash<std::uint64_t, RVOptionControllersFactory::BarMaker>& barMakers()
{
    static QHash<std::uint64_t, RVOptionControllersFactory::BarMaker> map;
    return map;
}
} // namespace

void RVOptionControllersFactory::registerBar(std::uint64_t mode, BarMaker maker)
{
    barMakers().insert(mode, std::move(maker));
}

RVViewController* RVOptionControllersFactory::optionControllerForMode(std::uint64_t mode,
                                                                      const std::shared_ptr<RVMainModelProtocol>& mainModel,
                                                                      QObject* parent) const
{
    RVViewController* bar = nullptr;
    const auto it = barMakers().constFind(mode);
    if (it != barMakers().constEnd() && *it)
        bar = (*it)(parent);
    if (!bar) switch (mode) {
    case RVModeBrush: bar = new RVDrawingModeController(parent); break;
    case RVModeGradient: bar = new RVGradientModeController(parent); break;
    case RVModeRadial: bar = new RVRadialGradientModeController(parent); break;
    case RVModeBiColor:
    case RVModeAdjGradient: bar = new RVTopBottomTuningModeViewController(parent); break;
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
