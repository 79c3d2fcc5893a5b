/*
 * Makes the dodge and burn layer the edited layer and paints strokes into it through the dodge and
 * burn settings, not through the edited layer's brush. Entering prepares the layer with history
 * registration off and observes history restores; leaving drops the observer and the edited layer.
 * During a stroke drawAtPoint takes every event itself, adding a history step at the beginning and
 * then passing the values on to the settings. Brush, radius and cursor come from the same
 * settings.
 */
#include "RVDodgeBurnTool.h"

#include "RVCanvasToolContext.h"

#include "Controllers/RVPreviewViewController/RVObserverSet.h"
#include "Controllers/RVPreviewViewController/RVPreviewCanvasControlsProtocol.h"
#include "Controllers/RVPreviewViewController/RVPreviewRenderer.h"
#include "Controllers/RVPreviewViewController/RVPreviewToolsProtocol.h"
#include "Controllers/RVPreviewViewController/RVPreviewViewController.h"
#include "RVImageView.h"

#include "Application/Document/Model/RVDocumentProtocol.h"
#include "Application/Protocols/RVTransitHold.h"
#include "Application/UserStories/Option/Controllers/RVDodgeBurnOptionSegment.h"
#include "Service/Protocols/RVAppStateProtocol.h"
#include "Service/Settings/RVDodgeBurnSettings.h"

#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/RVCoreNotifications.h"

#include <QPointer>

void RVDodgeBurnTool::enter(RVCanvasToolContext& context, const Hold& hold)
{
    context.imageView()->setMode(RVImageView::Draw);
    if (const auto state = context.appState())
        state->setFilterCatalogVisible(false);
    RVPreviewToolsProtocol* tools = context.tools();
    const RVImageProcessorPtr working = context.workingProcessor();
    // Both are needed, as the layer comes from the tools and is set on the processor. With either
    // missing the mode is still entered, but no layer is set here.
    if (working && tools)
        working->setEditedLayer(tools->dodgeBurnLayer());
    const auto doc = context.document();
    const RVHistoryManagerPtr history = doc ? doc->historyManager() : nullptr;
    // Registration is off just while the layer is prepared, so that this setup does not become a
    // step the user could undo. It must be on again before the first stroke, which registers its
    // own step.
    if (history)
        history->setDisableHistoryRegistration(true);
    if (tools)
        tools->prepareDodgeLayer();
    if (history)
        history->setDisableHistoryRegistration(false);
    // Undo and redo restore the stack without painting it, and the restored edited layer is
    // a top layer: the painted layer is edited again and the picture drawn again.
    if (history) {
        // The observer can be called long after enter has returned, so it holds the canvas weakly
        // and does nothing once it has gone.
        QPointer<RVPreviewViewController> canvas(&context.canvas());
        context.modeObservers().add(RVHistoryStateDidRestoreNotification,
                                    static_cast<const RVHistoryManagerProtocol*>(history.get()),
                                    [canvas](const RVNotification&) {
                                        if (!canvas)
                                            return;
                                        // A fresh context is made here because the one passed to
                                        // enter is a reference that may no longer be valid.
                                        RVCanvasToolContext restored(*canvas);
                                        const RVImageProcessorPtr processor = restored.workingProcessor();
                                        // The processor and layer are looked up again at each
                                        // restore, not captured, so a processor replaced since
                                        // entering is handled too.
                                        if (processor && restored.tools())
                                            processor->setEditedLayer(restored.tools()->dodgeBurnLayer());
                                        // Drawn again even when no layer could be set, since the
                                        // restored stack still has to be shown.
                                        restored.renderer().updatePreview();
                                    });
    }
    context.controls().brushSettingsStateDidChange();
    context.controls().startListenLayerDidChangeSublayers();
    // Nothing above is waited for, so the transition goes on within this call.
    hold->release();
}

void RVDodgeBurnTool::leave(RVCanvasToolContext& context, const Hold& hold)
{
    context.modeObservers().remove(RVHistoryStateDidRestoreNotification, nullptr);
    // Cleared before the hold is released, so the next mode does not start with this tool's layer
    // still edited.
    if (const RVImageProcessorPtr working = context.workingProcessor())
        working->setEditedLayer(nullptr);
    RVPreviewCanvasControlsProtocol& controls = context.controls();
    controls.resetRadialMode();
    controls.resetModeGradient();
    controls.stopListenLayerDidChangeSublayers();
    hold->release();
}

// Replaces the base version, which asks the tools for their brush: here it belongs to the dodge
// and burn settings. Null without application state or settings.
RVMaskBrushController* RVDodgeBurnTool::strokeBrush(RVCanvasToolContext& context)
{
    const auto state = context.appState();
    const auto settings = state ? state->dodgeBurnSettings() : nullptr;
    return settings ? settings->brushController() : nullptr;
}

// Without settings the radius is 0, the same as for a tool that has no brush.
double RVDodgeBurnTool::brushRadius(RVToolSettingsProtocol& settings) const
{
    const auto dodgeBurn = settings.dodgeBurnSettings();
    return dodgeBurn ? dodgeBurn->brushRadius() : 0;
}

QCursor RVDodgeBurnTool::drawingCursor(RVToolSettingsProtocol& settings) const
{
    const auto dodgeBurn = settings.dodgeBurnSettings();
    return dodgeBurn ? dodgeBurn->dodgeBurnCursor() : QCursor(Qt::ArrowCursor);
}

// Returns true on both paths, even when nothing could be painted. False would hand the event to
// the edited layer's brush, which would then paint with the wrong settings.
bool RVDodgeBurnTool::drawAtPoint(RVCanvasToolContext& context, QPointF point, double scale, double,
                                  RVPreviewBrushStroke::DrawingState drawingState)
{
    const auto state = context.appState();
    const RVImageProcessorPtr working = context.workingProcessor();
    const auto settings = state ? state->dodgeBurnSettings() : nullptr;
    if (!settings || !working)
        return true;
    // One step for each stroke, registered before the first values change the layer. A stroke of
    // one Begin event and 20 further ones registers once and updates the settings 21 times. The
    // step is named after the settings' state at that moment, so a later change of state does not
    // rename it.
    if (drawingState == RVPreviewBrushStroke::Begin)
        if (const RVHistoryManagerPtr history = working->historyManager())
            history->registerHistoryWithActionName(RVDodgeBurnSettings::strokeActionName(settings->state()));
    // Pen pressure plays no part here.
    settings->updateWithValues({drawingState, point, scale, working->canvasSize(), context.renderer().lowResPreview()});
    return true;
}

RVViewController* RVDodgeBurnTool::makeOptionBar(QObject* parent)
{
    return new RVDodgeBurnOptionSegment(parent);
}
