/*
 * Passes a tool's requests on to the canvas it wraps and keeps no state beyond that reference. A
 * context can therefore be made on the spot wherever a canvas is at hand, as the tools' late
 * callbacks do, but it must not outlive the canvas. Observers registered through it live in the
 * canvas's own set, so another context for the same canvas can remove them.
 */
#include "RVCanvasToolContext.h"

#include "Controllers/RVPreviewViewController/RVPreviewToolsProtocol.h"
#include "Controllers/RVPreviewViewController/RVPreviewViewController.h"

#include "Application/Protocols/RVTransitHold.h"
#include "Service/Protocols/RVAppStateNotifications.h"
#include "Service/Protocols/RVAppStateProtocol.h"

std::shared_ptr<RVAppStateProtocol> RVCanvasToolContext::appState() const { return m_canvas.appState(); }
std::shared_ptr<RVDocumentProtocol> RVCanvasToolContext::document() const { return m_canvas.document(); }
std::shared_ptr<RVWindowDocumentProtocol> RVCanvasToolContext::windowDocument() const
{
    return m_canvas.windowDocument();
}
std::shared_ptr<RVMainModelProtocol> RVCanvasToolContext::mainModel() const { return m_canvas.mainModel(); }
QWidget* RVCanvasToolContext::window() const { return m_canvas.view()->window(); }
RVImageProcessorPtr RVCanvasToolContext::workingProcessor() const { return m_canvas.workingProcessor(); }
void RVCanvasToolContext::setWorkingProcessor(const RVImageProcessorPtr& processor)
{
    m_canvas.setWorkingProcessor(processor);
}
RVImageView* RVCanvasToolContext::imageView() { return m_canvas.imageView(); }
// Dereferenced without a check: the canvas must have its renderer before a tool asks for it.
RVPreviewRenderer& RVCanvasToolContext::renderer() { return *m_canvas.m_renderer; }
RVPreviewCanvasControlsProtocol& RVCanvasToolContext::controls() { return m_canvas.controls(); }
RVPreviewToolsProtocol* RVCanvasToolContext::tools() { return m_canvas.m_tools.get(); }
std::unique_ptr<RVToolConfiguratorProtocol> RVCanvasToolContext::makeConfigurator(RVToolConfiguratorKind kind)
{
    RVPreviewToolsProtocol* tools = m_canvas.m_tools.get();
    return tools ? tools->makeConfigurator(kind, mainModel()) : nullptr;
}

RVObserverSet& RVCanvasToolContext::modeObservers() { return m_canvas.m_modeObservers; }

void RVCanvasToolContext::observeWorkingProcessor()
{
    // The registration is made with the application state as sender, and
    // stopObservingWorkingProcessor names the same notification and sender to undo it.
    if (const auto state = appState())
        m_canvas.observeMode(kRVWorkingProcessorDidChange, state.get(), &RVPreviewViewController::appStateWorkingProcessorDidChange);
}

void RVCanvasToolContext::stopObservingWorkingProcessor()
{
    if (const auto state = appState())
        m_canvas.m_modeObservers.remove(kRVWorkingProcessorDidChange, state.get());
}

void RVCanvasToolContext::setTransformModeConfigured(bool configured)
{
    m_canvas.m_transformModeConfigured = configured;
}

void RVCanvasToolContext::releaseOnCroppedBackground(const std::shared_ptr<RVTransitHold>& hold)
{
    // The handler is set before the update is requested, so a background that is ready at once
    // still finds it. The lambda holds its own share of the hold, which keeps it alive until the
    // render arrives.
    renderer().setWaitCroppedBackgroundHandler([hold](RVImagePtr, RVImagePtr) { hold->release(); });
    renderer().updateCroppedBackground();
}
