/*
 * Hides the grid view when the tool is left, then releases the hold, with nothing to wait for.
 */
#include "RVLensGridTool.h"

#include "RVCanvasToolContext.h"

#include "Controllers/RVPreviewViewController/RVPreviewCanvasControlsProtocol.h"
#include "RVImageView.h"

#include "Application/Protocols/RVTransitHold.h"

void RVLensGridTool::leave(RVCanvasToolContext& context, const Hold& hold)
{
    context.controls().hideGridView();
    hold->release();
}
