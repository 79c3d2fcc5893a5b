/*
 * Ties the masking brush to the canvas for as long as its mode lasts. Entering picks the layer to
 * edit, makes a brush controller for it and switches the image view to drawing; leaving reports
 * whether a stroke was made and finishes the drawing. Both release the hold they are given on
 * every path, since the mode transition waits for it.
 */
#include "RVBrushTool.h"

#include "RVCanvasToolContext.h"

#include "Controllers/RVPreviewViewController/RVPreviewCanvasControlsProtocol.h"
#include "Controllers/RVPreviewViewController/RVPreviewToolsProtocol.h"
#include "Controllers/RVPreviewViewController/RVPreviewViewController.h"
#include "RVImageView.h"

#include "Application/Protocols/RVTransitHold.h"
#include "Application/UserStories/Option/Controllers/RVDrawingModeController.h"
#include "Service/Protocols/RVAppStateProtocol.h"
#include "Service/Settings/RVBrushSettings.h"

#include "RVCore/Protocols/RVImageProcessorProtocol.h"

namespace {
const QString kMaskingBrushApplied = QStringLiteral("maskingBrushApplied");
const QString kMaskingBrushCancelled = QStringLiteral("maskingBrushCancelled");
} // namespace

void RVBrushTool::enter(RVCanvasToolContext& context, const Hold& hold)
{
    if (const RVImageProcessorPtr working = context.workingProcessor()) {
        // Comes before editedLayer is read below, so that the controller is made for the layer
        // chosen here.
        context.canvas().editActiveLayer();
        if (RVPreviewToolsProtocol* tools = context.tools())
            tools->createBrushController(working->editedLayer());
    }
    context.imageView()->setMode(RVImageView::Draw);
    context.controls().brushSettingsStateDidChange();
    hold->release();
}

void RVBrushTool::leave(RVCanvasToolContext& context, const Hold& hold)
{
    const RVImageProcessorPtr working = context.workingProcessor();
    const RVLayerPtr edited = working ? working->editedLayer() : nullptr;
    RVPreviewToolsProtocol* tools = context.tools();
    // Asked before finishDrawing, which ends the drawing the answer depends on; the answer picks
    // the usage event.
    const bool applied = tools && tools->isMaskStrokeInProgress(edited);
    context.controls().fireUsageEvent(applied ? kMaskingBrushApplied : kMaskingBrushCancelled);
    context.imageView()->setMode(RVImageView::Idle);
    if (tools)
        tools->finishDrawing(working);
    hold->release();
}

void RVBrushTool::didEnd(RVCanvasToolContext& context)
{
    // A brush needs a layer to paint on.
    const auto state = context.appState();
    const RVImageProcessorPtr working = context.workingProcessor();
    // Goes back to the hand only when a working processor exists and has no edited layer; with no
    // processor the mode stays as it is.
    if (state && working && !working->editedLayer())
        state->transitStartWithRelease(RVModeHand);
}

void RVBrushTool::editedLayerDidChange(RVCanvasToolContext& context, const RVLayerPtr& edited)
{
    const auto state = context.appState();
    // Layer changes also arrive in other modes, where no brush controller is wanted. A null layer
    // is ignored and the present controller stays.
    if (edited && state && state->currentMode() == RVModeBrush)
        if (RVPreviewToolsProtocol* tools = context.tools())
            tools->createBrushController(edited);
}

double RVBrushTool::brushRadius(RVToolSettingsProtocol& settings) const
{
    return settings.brushSettings().brushRadius();
}

QCursor RVBrushTool::drawingCursor(RVToolSettingsProtocol& settings) const
{
    return settings.brushSettings().currentBrushCursor();
}

RVViewController* RVBrushTool::makeOptionBar(QObject* parent)
{
    // The bar is handed its parent on creation, and the caller receives a plain pointer to it.
    return new RVDrawingModeController(parent);
}
