/*
 * Runs the clone mode around a configurator that makes the tool's own processor and hands it over
 * in a callback. Entering resets the canvas, starts the configurator and lets the transition go on
 * when the callback has given the processor to the canvas. Leaving takes these apart again and
 * waits for a newly rendered cropped background before it releases the hold.
 */
#include "RVCloneTool.h"

#include "RVCanvasToolContext.h"

#include "Controllers/RVPreviewViewController/RVPreviewCanvasControlsProtocol.h"
#include "Controllers/RVPreviewViewController/RVPreviewViewController.h"
#include "RVImageView.h"

#include "Application/Document/Model/RVDocumentProtocol.h"
#include "Application/Protocols/RVTransitHold.h"
#include "Application/UserStories/Option/Controllers/RVCloneModeViewController.h"
#include "Service/Protocols/RVAppStateProtocol.h"
#include "Service/Settings/RVToolSettings.h"

#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVServices/RVSLocalization.h"

#include <QPointer>

void RVCloneTool::enter(RVCanvasToolContext& context, const Hold& hold)
{
    const auto state = context.appState();
    context.imageView()->setMode(RVImageView::Idle);
    if (const RVImageProcessorPtr working = context.workingProcessor())
        working->setEditedLayer(nullptr);
    // The view ignores cursor invalidation except in hand mode: with isHandMode true the flag
    // passed is false.
    if (state)
        context.imageView()->setIgnoresInvalidateCursor(!state->cloneAndStampSettings().isHandMode());
    context.controls().observeCloneAndStampSettings(true);
    context.controls().setCloneAndStampViewMode(0);
    if (state)
        state->cloneAndStampSettings().setEraseMode(false);
    m_configurator = context.makeConfigurator(RVToolConfiguratorKind::Clone);
    // Without a configurator no callback would come to release the hold, and the transition would
    // never go on.
    if (!m_configurator) {
        hold->release();
        return;
    }
    // The callback may run after the canvas has gone. The guarded pointer is null by then and the
    // canvas work is skipped, but the hold is released either way.
    QPointer<RVPreviewViewController> canvas(&context.canvas());
    m_configurator->configure([canvas, hold](std::shared_ptr<RVCloneAndStampProcessorProtocol> processor) {
        if (canvas) {
            canvas->setCloneAndStampProcessor(processor);
            RVCanvasToolContext(*canvas).controls().showBeginDraw(
                RVSLocalization::localizedStringForKey(QStringLiteral("Click to set the source")));
        }
        hold->release();
    });
}

void RVCloneTool::leave(RVCanvasToolContext& context, const Hold& hold)
{
    // From here configurator() answers null, though the step is not over until the background has
    // arrived.
    m_configurator.reset();
    context.controls().observeCloneAndStampSettings(false);
    context.canvas().setCloneAndStampProcessor(nullptr);
    // The tool's own history goes with it (an apply has dropped it already): the document's
    // history is as it was, or has the one apply step.
    if (const auto doc = context.document())
        doc->setAlternateHistoryManager(nullptr);
    // Requested last, once the clone processor and the alternate history have been taken off.
    context.releaseOnCroppedBackground(hold);
}

void RVCloneTool::didEnter(RVCanvasToolContext& context)
{
    context.controls().adjustCloneAndStampView();
}

RVViewController* RVCloneTool::makeOptionBar(QObject* parent)
{
    return new RVCloneModeViewController(parent);
}
