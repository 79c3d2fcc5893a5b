/*
 * Shows the sun rays control on entry and takes it down on leaving. Leaving also resets the radial
 * and gradient modes, which enter does not start itself. Both steps are synchronous, so each
 * releases its hold last, once the controls are settled.
 */
#include "RVSunLightRaysTool.h"

#include "RVCanvasToolContext.h"

#include "Controllers/RVPreviewViewController/RVPreviewCanvasControlsProtocol.h"
#include "RVImageView.h"

#include "Application/Protocols/RVTransitHold.h"
#include "Application/UserStories/Option/Controllers/RVBaseModeController.h"

void RVSunLightRaysTool::enter(RVCanvasToolContext& context, const Hold& hold)
{
    context.controls().showSunLightRaysControlView();
    hold->release();
}

void RVSunLightRaysTool::leave(RVCanvasToolContext& context, const Hold& hold)
{
    RVPreviewCanvasControlsProtocol& controls = context.controls();
    controls.resetRadialMode();
    controls.resetModeGradient();
    controls.hideSunLightRaysControlView();
    hold->release();
}

RVViewController* RVSunLightRaysTool::makeOptionBar(QObject* parent)
{
    return new RVSunLightRaysModeController(parent);
}
