/*
 * Puts the gradient control over the canvas on entry and ends its mode in willLeave. Both act
 * through the controls of the context, and the tool keeps no state. Entry finishes synchronously,
 * so its hold is released at once.
 */
#include "RVGradientTool.h"

#include "RVCanvasToolContext.h"

#include "Controllers/RVPreviewViewController/RVPreviewCanvasControlsProtocol.h"
#include "RVImageView.h"

#include "Application/Protocols/RVTransitHold.h"
#include "Application/UserStories/Option/Controllers/RVGradientModeController.h"

void RVGradientTool::willLeave(RVCanvasToolContext& context)
{
    context.controls().escapeModeGradient();
}

void RVGradientTool::enter(RVCanvasToolContext& context, const Hold& hold)
{
    context.controls().enterModeGradient();
    hold->release();
}

void RVGradientTool::editedLayerDidChange(RVCanvasToolContext& context, const RVLayerPtr& edited)
{
    // A change to no layer leaves the mode as it stands.
    if (edited)
        context.controls().enterModeGradient();
}

RVViewController* RVGradientTool::makeOptionBar(QObject* parent)
{
    return new RVGradientModeController(parent);
}
