/*
 * Shows the top and bottom control and listens for sublayer changes while the tool is active.
 * Leaving resets the radial and gradient modes, hides the control and ends the listening that
 * entry began. Each hold is released last, after the canvas controls have been changed.
 */
#include "RVTopBottomToningTool.h"

#include "RVCanvasToolContext.h"

#include "Controllers/RVPreviewViewController/RVPreviewCanvasControlsProtocol.h"
#include "RVImageView.h"

#include "Application/Protocols/RVTransitHold.h"
#include "Application/UserStories/Option/Controllers/RVTopBottomTuningModeViewController.h"

void RVTopBottomToningTool::enter(RVCanvasToolContext& context, const Hold& hold)
{
    context.controls().showTopBottomToningControlView();
    context.controls().startListenLayerDidChangeSublayers();
    hold->release();
}

void RVTopBottomToningTool::leave(RVCanvasToolContext& context, const Hold& hold)
{
    RVPreviewCanvasControlsProtocol& controls = context.controls();
    controls.resetRadialMode();
    controls.resetModeGradient();
    controls.hideTopBottomToningControlView();
    // Pairs with the start in enter; a new way out of the tool needs it too.
    controls.stopListenLayerDidChangeSublayers();
    hold->release();
}

RVViewController* RVTopBottomToningTool::makeOptionBar(QObject* parent)
{
    return new RVTopBottomTuningModeViewController(parent);
}
