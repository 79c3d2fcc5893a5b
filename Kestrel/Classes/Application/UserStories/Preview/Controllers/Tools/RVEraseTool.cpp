/*
 * Runs the erase mode on the application state's working processor, with a progress display while
 * the configurator prepares. Entering takes over that processor, follows its changes and goes on
 * when the configurator answers. Leaving gives the state the document's processor again and goes
 * on when the cropped background has arrived. Strokes are not painted here: prepareStroke only
 * adjusts the context that the edited layer's brush then works with.
 */
#include "RVEraseTool.h"

#include "RVCanvasToolContext.h"

#include "Controllers/RVPreviewViewController/RVObserverSet.h"
#include "Controllers/RVPreviewViewController/RVPreviewCanvasControlsProtocol.h"
#include "Controllers/RVPreviewViewController/RVPreviewNotifications.h"
#include "Controllers/RVPreviewViewController/RVPreviewRenderer.h"
#include "Controllers/RVPreviewViewController/RVPreviewViewController.h"
#include "RVImageView.h"

#include "Application/Document/Model/RVDocumentProtocol.h"
#include "Application/Protocols/RVTransitHold.h"
#include "Application/UserStories/Option/Controllers/RVEraseModeOptionSegment.h"
#include "Common/Progress/RVProgress.h"
#include "Service/Protocols/RVAppStateNotifications.h"
#include "Service/Protocols/RVAppStateProtocol.h"
#include "Service/Settings/RVBrushCursor.h"
#include "Service/Settings/RVEraseSettings.h"

#include "RVServices/RVSLocalization.h"

#include <QPointer>
#include <QWidget>

void RVEraseTool::enter(RVCanvasToolContext& context, const Hold& hold)
{
    const auto state = context.appState();
    // Without application state nothing is set up and no progress begins, but the hold must still
    // be released for the transition to go on.
    if (!state) {
        hold->release();
        return;
    }
    state->setShouldFitReconfiguredImageToScreen(false);
    if (state->workingProcessor())
        context.setWorkingProcessor(state->workingProcessor());
    context.observeWorkingProcessor();
    context.modeObservers().add(kRVErasingDidEndNotification, state.get(), [](const RVNotification&) {});
    context.controls().openEraseMode();
    QWidget* window = context.window();
    RVProgress::beginProgressForWindow(window, RVSLocalization::localizedStringForKey(QStringLiteral("Preparing...")));
    // Ends the progress begun just above and lets the transition go on, so it has to run once on
    // either path below. The window is held weakly because the answer may come after it has
    // closed. The processor handed over is not used here.
    auto finished = [window = QPointer<QWidget>(window), hold](std::shared_ptr<RVCloneAndStampProcessorProtocol>) {
        RVProgress::endProgressForWindow(window);
        hold->release();
    };
    m_configurator = context.makeConfigurator(RVToolConfiguratorKind::Erase);
    // Without a configurator the callback is called directly; otherwise the progress would stay
    // and the hold would never be released.
    if (m_configurator)
        m_configurator->configure(finished);
    else
        finished(nullptr);
    // Set without waiting for the configurator, whose answer may come later.
    context.imageView()->setMode(RVImageView::Draw);
}

void RVEraseTool::leave(RVCanvasToolContext& context, const Hold& hold)
{
    m_configurator.reset();
    context.controls().closeEraseMode();
    context.imageView()->setMode(RVImageView::Idle);
    const auto state = context.appState();
    if (state) {
        const auto doc = context.document();
        state->setShouldFitReconfiguredImageToScreen(false);
        // Set on the application state while the canvas still observes it, so the canvas can
        // follow the change; the observer is removed only afterwards. The denoise tool instead
        // sets the processor on the canvas directly.
        state->setWorkingProcessor(doc ? doc->imageProcessor() : nullptr);
        context.stopObservingWorkingProcessor();
        context.modeObservers().remove(kRVEraseSettingsModeDidChangeNotification, &state->eraseSettings());
        context.modeObservers().remove(kRVErasingDidEndNotification, state.get());
    }
    QPointer<RVPreviewViewController> canvas(&context.canvas());
    // Used in place of releaseOnCroppedBackground because a progress display is ended here too.
    // The window is asked for when the background arrives, not captured now. If the canvas or its
    // state has gone, that part is skipped and the hold is released all the same.
    context.renderer().setWaitCroppedBackgroundHandler([canvas, hold](RVImagePtr, RVImagePtr) {
        if (canvas)
            if (const auto current = RVCanvasToolContext(*canvas).appState())
                RVProgress::endProgressForWindow(current->currentWindow());
        hold->release();
    });
    context.renderer().updateCroppedBackground();
}

double RVEraseTool::brushRadius(RVToolSettingsProtocol& settings) const
{
    return settings.eraseSettings().brushRadius();
}

QCursor RVEraseTool::drawingCursor(RVToolSettingsProtocol& settings) const
{
    // The cursor is given a diameter, so the radius is doubled: a brush radius of 15 asks for a
    // cursor of 30.
    return RVBrushCursor::brushCursorWithDiameter(2 * settings.eraseSettings().brushRadius(), 0,
                                                  settings.eraseSettings().isEraseBrush(), false);
}

// Reached because this tool keeps the base drawAtPoint, which returns false. Without application
// state the stroke's context stays as it came.
void RVEraseTool::prepareStroke(RVCanvasToolContext& context, RVPreviewBrushStroke::Context& stroke)
{
    const auto state = context.appState();
    if (!state)
        return;
    // The draw mode decides whether the brush stays: 1 and 2 keep it, while 0 or 3, for example,
    // sets it to null.
    const RVEraseSettings& erase = state->eraseSettings();
    // The brush marks only in the brush and brush-eraser modes (not with the lasso).
    if (erase.drawMode() != 1 && erase.drawMode() != 2)
        stroke.brush = nullptr;
    // Filled in for every draw mode, even when the brush has just been taken away, so the stroke
    // still carries the erase flag, the kind of brush and the radius.
    stroke.eraseMode = true;
    stroke.eraseToolEraseBrush = erase.isEraseBrush();
    stroke.eraseToolRadius = erase.brushRadius();
}

RVViewController* RVEraseTool::makeOptionBar(QObject* parent)
{
    return new RVEraseModeOptionSegment(parent);
}
