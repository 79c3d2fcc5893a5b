/*
 * Puts the image view in vignette mode, asks the window for zoom to fit and listens for sublayer
 * changes until the tool is left. Without a window document the zoom is skipped and entry goes on.
 * Each hold is released at once, after the synchronous calls.
 */
#include "RVVignetteTool.h"
#include "Service/Services/RVUIConst.h"

#include "RVCanvasToolContext.h"

#include "Controllers/RVPreviewViewController/RVPreviewCanvasControlsProtocol.h"
#include "RVImageView.h"

#include "Application/Protocols/RVTransitHold.h"
#include "Application/Protocols/RVWindowDocumentProtocol.h"
#include "Application/UserStories/Option/Controllers/RVBaseModeController.h"

namespace {
}

void RVVignetteTool::enter(RVCanvasToolContext& context, const Hold& hold)
{
    context.imageView()->setMode(RVImageView::Vignette);
    if (const auto window = context.windowDocument())
        window->reactionMark(RVUIIdZoomFit);
    context.controls().startListenLayerDidChangeSublayers();
    hold->release();
}

void RVVignetteTool::leave(RVCanvasToolContext& context, const Hold& hold)
{
    // Ends the listening begun in enter.
    context.controls().stopListenLayerDidChangeSublayers();
    hold->release();
}

RVViewController* RVVignetteTool::makeOptionBar(QObject* parent)
{
    return new RVVignetteModeController(parent);
}
