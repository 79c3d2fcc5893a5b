/*
 * Enters the radial mode with the tool and escapes it in willLeave, through the controls of the
 * context. No state is kept here, and entry releases its hold as soon as the mode call returns.
 */
#include "RVRadialTool.h"

#include "RVCanvasToolContext.h"

#include "Controllers/RVPreviewViewController/RVPreviewCanvasControlsProtocol.h"
#include "RVImageView.h"

#include "Application/Protocols/RVTransitHold.h"
#include "Application/UserStories/Option/Controllers/RVGradientModeController.h"

void RVRadialTool::willLeave(RVCanvasToolContext& context)
{
    context.controls().escapeModeRadial();
}

void RVRadialTool::enter(RVCanvasToolContext& context, const Hold& hold)
{
    context.controls().enterModeRadial();
    hold->release();
}

void RVRadialTool::editedLayerDidChange(RVCanvasToolContext& context, const RVLayerPtr& edited)
{
    // A null layer does not enter the mode again.
    if (edited)
        context.controls().enterModeRadial();
}

RVViewController* RVRadialTool::makeOptionBar(QObject* parent)
{
    return new RVRadialGradientModeController(parent);
}
