/*
 * Switches the image view to the pipette and makes its lens on entry. Sublayer listening lasts
 * from entry to leaving, so the two calls must stay paired. Both holds are released at once.
 */
#include "RVPipetteTool.h"

#include "RVCanvasToolContext.h"

#include "Controllers/RVPreviewViewController/RVPreviewCanvasControlsProtocol.h"
#include "RVImageView.h"

#include "Application/Protocols/RVTransitHold.h"
#include "Service/Protocols/RVAppStateProtocol.h"
#include "Service/Settings/RVFilterSettings.h"

void RVPipetteTool::enter(RVCanvasToolContext& context, const Hold& hold)
{
    // Stored before setMode below, after which mode() would no longer give the previous mode.
    if (const auto state = context.appState())
        if (const auto pipet = state->pipetSettings())
            pipet->setImageViewLastMode(int(context.imageView()->mode()));
    context.imageView()->setMode(RVImageView::Pipette);
    context.controls().makePipetLensController();
    context.controls().startListenLayerDidChangeSublayers();
    hold->release();
}

void RVPipetteTool::leave(RVCanvasToolContext& context, const Hold& hold)
{
    context.controls().stopListenLayerDidChangeSublayers();
    hold->release();
}
