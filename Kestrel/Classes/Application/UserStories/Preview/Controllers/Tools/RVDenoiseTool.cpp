/*
 * Shows a working copy in place of the document's picture for as long as the mode lasts. Entering
 * takes over the application state's processor, follows its changes and starts the configurator;
 * leaving puts the document's processor back and waits for its cropped background.
 */
#include "RVDenoiseTool.h"

#include "RVCanvasToolContext.h"

#include "Controllers/RVPreviewViewController/RVPreviewCanvasControlsProtocol.h"
#include "RVImageView.h"

#include "Application/Document/Model/RVDocumentProtocol.h"
#include "Application/Protocols/RVTransitHold.h"
#include "Application/UserStories/Option/Controllers/RVDenoiseModeViewController.h"
#include "Service/Protocols/RVAppStateProtocol.h"

void RVDenoiseTool::enter(RVCanvasToolContext& context, const Hold& hold)
{
    context.imageView()->setMode(RVImageView::Idle);
    context.controls().setBeforeAfterLabelsVisible(false);
    context.controls().resetSplitFactor();
    if (const auto state = context.appState()) {
        state->setShouldFitReconfiguredImageToScreen(false);
        if (state->workingProcessor())
            context.setWorkingProcessor(state->workingProcessor());
    }
    // Observed before the configurator starts, so a processor changed while it works is noticed.
    context.observeWorkingProcessor();
    m_configurator = context.makeConfigurator(RVToolConfiguratorKind::Denoise);
    // The callback is empty because nothing waits for the result: the hold is released below
    // whether or not the configurator has finished.
    if (m_configurator)
        m_configurator->configure({});
    hold->release();
}

void RVDenoiseTool::leave(RVCanvasToolContext& context, const Hold& hold)
{
    m_configurator.reset();
    context.controls().setBeforeAfterLabelsVisible(true);
    const auto doc = context.document();
    // Set before the background is requested, so the picture waited for comes from the document
    // again; without a document it is null.
    context.setWorkingProcessor(doc ? doc->imageProcessor() : nullptr);
    context.stopObservingWorkingProcessor();
    context.releaseOnCroppedBackground(hold);
}

RVViewController* RVDenoiseTool::makeOptionBar(QObject* parent)
{
    return new RVDenoiseModeViewController(parent);
}
