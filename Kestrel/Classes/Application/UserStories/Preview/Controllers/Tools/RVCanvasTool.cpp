/*
 * Supplies the steps a mode gets when its tool overrides nothing: leaving passes straight on, and
 * entering resets the canvas first and then passes on, both within the call.
 */
#include "RVCanvasTool.h"

#include "RVCanvasToolContext.h"

#include "Controllers/RVPreviewViewController/RVPreviewToolsProtocol.h"
#include "RVImageView.h"

#include "Application/Protocols/RVTransitHold.h"

#include "RVCore/Protocols/RVImageProcessorProtocol.h"

void RVCanvasTool::leave(RVCanvasToolContext&, const Hold& hold)
{
    hold->release();
}

void RVCanvasTool::enter(RVCanvasToolContext& context, const Hold& hold)
{
    context.imageView()->setMode(RVImageView::Idle);
    if (const RVImageProcessorPtr working = context.workingProcessor())
        working->setEditedLayer(nullptr);
    hold->release();
}

RVMaskBrushController* RVCanvasTool::strokeBrush(RVCanvasToolContext& context)
{
    RVPreviewToolsProtocol* tools = context.tools();
    // Null in a canvas without tools, so callers must check it.
    return tools ? tools->brushController() : nullptr;
}
