// The preview controller at the steps of a mode transition: each step goes to the canvas tool of
// the mode left or entered (Controllers/Tools), which may hold it until a picture or its working
// copy is ready. Every hold is an RVTransitHold, released once on its path, or when its waiter is
// dropped.
#include "RVPreviewViewController.h"
#include "Service/Services/RVUIConst.h"

#include "RVPreviewNotifications.h"
#include "Controllers/Tools/RVCanvasTool.h"
#include "Controllers/Tools/RVCanvasToolContext.h"
#include "Views/RVImageView/RVImageViewLayers/RVTransformedLayerGeometry.h"
#include "RVCore/Protocols/RVPlacedLayerProtocol.h"

#include "Application/Document/Model/RVDocumentProtocol.h"
#include "Application/Protocols/RVTransitHold.h"
#include "Application/Protocols/RVWindowDocumentProtocol.h"
#include "Service/Protocols/RVAppStateNotifications.h"
#include "Service/Protocols/RVTransitTag.h"
#include "Service/Protocols/RVAppStateProtocol.h"

#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/RVCoreNotifications.h"

namespace {
// This list drives both the removal and the registration in setCloneAndStampProcessor, so a name
// added here is picked up by both loops.
const QStringList kCloneAndStampNotifications{RVCloneAndStampClonePointUpdated, RVCloneAndStampStampPointUpdated,
                                              RVCloneAndStampHistoryUpdated, RVCloneAndStampBeginDraw};
} // namespace

// Keeps the current transition step open under the tag for as long as the returned hold needs it.
// Without an application state the hold is an empty one rather than null, so callers can pass it
// on without a check.
std::shared_ptr<RVTransitHold> RVPreviewViewController::takeHold(const QString& tag)
{
    const auto state = appState();
    if (!state)
        return std::make_shared<RVTransitHold>();
    state->transitRetain(tag);
    return std::make_shared<RVTransitHold>(state, tag);
}

// Looks only among the tools already made and, unlike toolForMode, creates none. The result is
// therefore null until the mode's tool has been used once, and callers must check it.
RVToolConfiguratorProtocol* RVPreviewViewController::configurator(RVToolConfiguratorKind kind) const
{
    const uint64_t mode = [kind] {
        switch (kind) {
        case RVToolConfiguratorKind::Transform: return RVModeTransform;
        case RVToolConfiguratorKind::Denoise: return RVModeDenoise;
        case RVToolConfiguratorKind::Erase: return RVModeErase;
        case RVToolConfiguratorKind::Clone: return RVModeClone;
        }
        return RVModeUnknown;
    }();
    const auto it = m_canvasTools.find(mode);
    return it != m_canvasTools.end() && it->second ? it->second->configurator() : nullptr;
}

void RVPreviewViewController::editActiveLayer()
{
    const RVImageProcessorPtr working = workingProcessor();
    const RVLayerPtr active = working ? working->activeLayer() : nullptr;
    if (!active)
        return;
    // An edited layer that lies within the active one, such as a filter mask the user picked, is
    // kept. Setting the active layer unconditionally would lose that choice.
    if (!RVLayerIsWithin(working->editedLayer().get(), active.get()))
        working->setEditedLayer(active);
}

void RVPreviewViewController::observeMode(const QString& name, const void* sender,
                                          void (RVPreviewViewController::*handler)(const RVNotification&))
{
    // The lambda holds a bare this, so the registration must not outlive the controller; keeping
    // it in a member set ties the two together.
    m_modeObservers.add(name, sender, [this, handler](const RVNotification& n) { (this->*handler)(n); });
}

void RVPreviewViewController::appTransitStart(const RVNotification&)
{
    const auto state = appState();
    if (!state)
        return;
    RVCanvasToolContext context(*this);
    // The tool about to be entered is asked first. A refusal cancels and returns before the
    // controls are configured or the old tool hears willLeave, so the mode being left stays as it
    // was.
    if (toolForMode(state->toMode()).refusesEntry(context)) {
        state->transitCancel();
        return;
    }
    controls().configureControlViews();
    toolForMode(state->fromMode()).willLeave(context);
    imageView()->becomeSendingSyncView();
}

void RVPreviewViewController::appTransitPreEscape(const RVNotification&)
{
    const auto state = appState();
    if (!state)
        return;
    // Taken before the tool runs. A tool that has to wait keeps a copy of the shared pointer; if
    // it keeps none, this local is the last owner and goes when the method returns.
    std::shared_ptr<RVTransitHold> hold = takeHold(RV_TRANSIT_TAG);
    state->setShouldFitReconfiguredImageToScreen(true);
    RVCanvasToolContext context(*this);
    // m_segmentMode still names the mode the canvas was set up for, because only the pre-enter
    // step changes it. The tool that did the setup is thus the one that tears it down.
    toolForMode(m_segmentMode).leave(context, hold);
}

void RVPreviewViewController::appTransitPreEnter(const RVNotification&)
{
    const auto state = appState();
    if (!state)
        return;
    std::shared_ptr<RVTransitHold> hold = takeHold(RV_TRANSIT_TAG);
    state->setShouldFitReconfiguredImageToScreen(true);
    // From here on m_segmentMode is the new mode. It has to change before the controls are
    // validated and the tool is entered, since callbacks into this controller read it.
    m_segmentMode = state->toMode();
    controls().validateSegmentMode(m_segmentMode);
    controls().validateCloneAndStampViewVisibility();
    controls().hideBeginDraw();
    imageView()->setIgnoresInvalidateCursor(false);
    // Cleared before enter, so that a history manager the new tool may install is not wiped again.
    if (const auto doc = document())
        doc->setAlternateHistoryManager(nullptr);
    RVCanvasToolContext context(*this);
    toolForMode(m_segmentMode).enter(context, hold);
    controls().validateProgressInfoVisibility();
}

void RVPreviewViewController::appTransitPostEnter(const RVNotification&)
{
    if (const auto state = appState()) {
        RVCanvasToolContext context(*this);
        toolForMode(state->toMode()).didEnter(context);
    }
}

void RVPreviewViewController::appTransitEnd(const RVNotification&)
{
    controls().hideBlur();
    RVNotificationCenter::defaultCenter().post(RVCursorDidChangeNotification);
    if (const auto state = appState()) {
        RVCanvasToolContext context(*this);
        // This last step asks for the current mode, while the enter steps go by toMode.
        toolForMode(state->currentMode()).didEnd(context);
    }
}

void RVPreviewViewController::transformModeConfigurationDidFinish(const RVNotification&)
{
    RVPreviewTransformSettingsProtocol* settings = m_tools ? m_tools->transformSettings() : nullptr;
    if (!settings)
        return;
    m_transformModeConfigured = true;
    m_transformLayer = settings->transformLayer();
    // Observers match the sender by address. m_transformLayer owns the layer, so the address stays
    // valid while the member holds it.
    const void* layer = m_transformLayer.get();
    // The hook is called on whatever controls() returns when the notice arrives, not on an object
    // captured at registration.
    auto on = [this](const QString& name, const void* sender, void (RVPreviewCanvasControlsProtocol::*hook)()) {
        m_modeObservers.add(name, sender, [this, hook](const RVNotification&) { (controls().*hook)(); });
    };
    on(kRVLayerDidChangeTransformNotification, layer, &RVPreviewCanvasControlsProtocol::layerAffineTransformDidChange);
    on(kRVLayerDidChangeScaleTextureNotification, layer, &RVPreviewCanvasControlsProtocol::layerAffineTransformDidChange);
    on(RVTransformSettingsLockStatusDidChange, settings->notificationSender(), &RVPreviewCanvasControlsProtocol::transformLockStatusDidChange);
    m_modeObservers.add(RVTransformVCDidChangeParam, settings->notificationSender(),
                        [this](const RVNotification& n) { controls().transformParamChange(n.userInfo); });
    // The layer's own transformed geometry wins, then the placed layer's. A layer that is neither
    // gives an identity transform and a default QSizeF, which is -1 by -1 and so invalid rather
    // than zero.
    const auto* geometry = dynamic_cast<const RVTransformedLayerGeometry*>(m_transformLayer.get());
    const RVPlacedLayerProtocol* placed = RVPlacedLayer(m_transformLayer);
    m_transformImageSize = geometry ? geometry->imageSize() : placed ? placed->imageSize() : QSizeF();
    m_affineTransform = geometry ? geometry->affineTransform() : placed ? placed->affineTransform() : QTransform();
    m_canvasSize = workingProcessor() ? workingProcessor()->canvasSize() : QSizeF();
    // Without pictures of its own the canvas keeps showing the live render, which places the layer.
    if (settings->previewImage())
        imageView()->beginTransformModeForLayer(m_transformLayer, settings->previewImage(), settings->backgroundImage(),
                                                settings->maskImage());
    controls().adjustTransformView();
    controls().updateTransformSettings();
    controls().configureTransformView(settings->isLocked(), settings->aspectRatio());
    if (const auto window = windowDocument())
        window->reactionMark(RVUIIdZoomFit);
    // Shown last, after its geometry, settings, lock and aspect ratio are in place, so it does not
    // appear with the values of an earlier layer.
    controls().setTransformViewHidden(false);
}

void RVPreviewViewController::setCloneAndStampProcessor(const std::shared_ptr<RVCloneAndStampProcessorProtocol>& processor)
{
    // Setting the same processor again changes nothing, which avoids registering its notifications
    // twice.
    if (processor == m_cloneAndStampProcessor)
        return;
    m_cloneAndStampProcessor = processor;
    // Runs before the null check, so the removal is also done when the processor is cleared.
    for (const QString& name : kCloneAndStampNotifications)
        m_modeObservers.remove(name, nullptr);
    if (!processor)
        return;
    // One hook serves all these notifications, so each lambda carries its own copy of the name to
    // tell them apart.
    for (const QString& name : kCloneAndStampNotifications)
        m_modeObservers.add(name, processor.get(), [this, name](const RVNotification&) {
            controls().cloneAndStampProcessorDidPost(name);
        });
    controls().adjustCloneAndStampView();
}
