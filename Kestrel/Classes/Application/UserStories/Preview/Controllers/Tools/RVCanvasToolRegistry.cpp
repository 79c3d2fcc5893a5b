/*
 * Keeps one table from mode to tool maker, filled by registerStandardTools through add and read by
 * makeTool. The same mode number also goes to the option bars' factory, so a canvas tool and its
 * bar are found under one key. A lookup builds a new object at every call and the table keeps none
 * of them.
 */
#include "RVCanvasToolRegistry.h"

#include "RVBrushTool.h"
#include "RVCloneTool.h"
#include "RVCropTool.h"
#include "RVDenoiseTool.h"
#include "RVDodgeBurnTool.h"
#include "RVEraseTool.h"
#include "RVGradientTool.h"
#include "RVLensGridTool.h"
#include "RVPipetteTool.h"
#include "RVRadialTool.h"
#include "RVSunLightRaysTool.h"
#include "RVTopBottomToningTool.h"
#include "RVTransformTool.h"
#include "RVVignetteTool.h"

#include "Service/Protocols/RVModes.h"

#include <QHash>

namespace {
QHash<std::uint64_t, RVCanvasToolRegistry::Maker>& makers()
{
    // Built at the first call, so a registration that runs during static initialisation still
    // finds a ready map.
    static QHash<std::uint64_t, RVCanvasToolRegistry::Maker> map;
    return map;
}
} // namespace

void RVCanvasToolRegistry::registerTool(std::uint64_t mode, Maker maker, RVOptionControllersFactory::BarMaker bar)
{
    // Inserting under a mode already present replaces its maker: the last registration wins.
    makers().insert(mode, std::move(maker));
    RVOptionControllersFactory::registerBar(mode, std::move(bar));
}

std::unique_ptr<RVCanvasTool> RVCanvasToolRegistry::makeTool(std::uint64_t mode)
{
    const auto it = makers().constFind(mode);
    // The second test covers an empty maker, which would throw when called; it gives null, as an
    // unknown mode does.
    return it != makers().constEnd() && *it ? (*it)() : nullptr;
}

void RVCanvasToolRegistry::registerStandardTools()
{
    // The initialiser of a local static runs once, so later calls register nothing again.
    static const bool registered = [] {
        add<RVBrushTool>({RVModeBrush});
        add<RVCloneTool>({RVModeClone});
        add<RVTransformTool>({RVModeTransform});
        add<RVEraseTool>({RVModeErase});
        add<RVDenoiseTool>({RVModeDenoise});
        add<RVCropTool>({RVModeCrop});
        add<RVGradientTool>({RVModeGradient});
        add<RVRadialTool>({RVModeRadial});
        add<RVVignetteTool>({RVModeVingette});
        add<RVTopBottomToningTool>({RVModeBiColor, RVModeAdjGradient});
        add<RVDodgeBurnTool>({RVModeDodgeBurn});
        add<RVPipetteTool>({RVModePipette});
        add<RVLensGridTool>({RVModeFilterLensCorrection, RVModeFilterTransform});
        add<RVSunLightRaysTool>({RVModeSunLightRays});
        return true;
    }();
    (void)registered;
}
