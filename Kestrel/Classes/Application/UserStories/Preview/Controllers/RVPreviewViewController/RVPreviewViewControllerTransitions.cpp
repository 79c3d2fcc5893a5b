// The preview controller at the steps of a mode transition: what it tears down when a mode is
// left, what it sets up when one is entered, and which steps it holds until a picture or a tool is
// ready. Every hold is an RVTransitHold, released once on its path, or when its waiter is dropped.
#include "RVPreviewViewController.h"

#include "RVPreviewNotifications.h"
#include "Controllers/Tools/RVCanvasTool.h"
#include "Controllers/Tools/RVCanvasToolContext.h"
#include "Views/RVImageView/RVImageViewLayers/RVTransformedLayerGeometry.h"
#include "RVCore/Protocols/RVPlacedLayerProtocol.h"

#include "Application/Document/Model/RVDocument.h"
#include "Application/Document/Model/RVDocumentProtocol.h"
#include "Application/Document/Model/RVInPlaceToolHistory.h"
#include "Application/Protocols/RVTransitHold.h"
#include "Application/Protocols/RVWindowDocumentProtocol.h"
#include "Common/Progress/RVProgress.h"
#include "Service/Protocols/RVAppStateNotifications.h"
#include "Service/Protocols/RVTransitTag.h"
#include "Service/Services/RVAppStateService.h"
#include "Service/Settings/RVFilterSettings.h"
#include "Service/Settings/RVToolSettings.h"

#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/RVCoreNotifications.h"
#include "RVServices/RVSLocalization.h"

namespace {
constexpr std::int64_t kZoomToFitMark = 119;
const QString kMaskingBrushApplied = QStringLiteral("maskingBrushApplied");
const QString kMaskingBrushCancelled = QStringLiteral("maskingBrushCancelled");
const QStringList kCloneAndStampNotifications{RVCloneAndStampClonePointUpdated, RVCloneAndStampStampPointUpdated,
                                              RVCloneAndStampHistoryUpdated, RVCloneAndStampBeginDraw};
const QStringList kFreeTransformNotifications{kRVLayerDidChangeTransformNotification, kRVLayerDidChangeScaleTextureNotification,
                                              RVTransformSettingsLockStatusDidChange, RVTransformVCDidChangeParam};
} // namespace

std::shared_ptr<RVTransitHold> RVPreviewViewController::takeHold(const QString& tag)
{
    const auto state = appState();
    if (!state)
        return std::make_shared<RVTransitHold>();
    state->transitRetain(tag);
    return std::make_shared<RVTransitHold>(state, tag);
}

RVToolConfiguratorProtocol* RVPreviewViewController::configurator(RVToolConfiguratorKind kind) const
{
    switch (kind) {
    case RVToolConfiguratorKind::Transform: return m_transformConfigurator.get();
    case RVToolConfiguratorKind::Denoise: return m_denoiseConfigurator.get();
    case RVToolConfiguratorKind::Erase: return m_eraseConfigurator.get();
    case RVToolConfiguratorKind::Clone: return m_cloneConfigurator.get();
    }
    return nullptr;
}

void RVPreviewViewController::editActiveLayer()
{
    const RVImageProcessorPtr working = workingProcessor();
    const RVLayerPtr active = working ? working->activeLayer() : nullptr;
    if (!active)
        return;
    if (!RVLayerIsWithin(working->editedLayer().get(), active.get()))
        working->setEditedLayer(active);
}

void RVPreviewViewController::observeMode(const QString& name, const void* sender,
                                          void (RVPreviewViewController::*handler)(const RVNotification&))
{
    m_modeObservers.add(name, sender, [this, handler](const RVNotification& n) { (this->*handler)(n); });
}

void RVPreviewViewController::appTransitStart(const RVNotification&)
{
    const auto state = appState();
    if (!state)
        return;
    // Free transform without an image layer: the user is told, and the mode is not entered.
    if (state->toMode() == RVModeTransform && m_tools && m_tools->refusesTransform(mainModel())) {
        state->transitCancel();
        return;
    }
    controls().configureControlViews();
    switch (state->fromMode()) {
    case RVModeRadial: controls().escapeModeRadial(); break;
    case RVModeGradient: controls().escapeModeGradient(); break;
    case RVModeTransform: controls().setTransformViewHidden(true); break;
    default: break;
    }
    imageView()->becomeSendingSyncView();
}

void RVPreviewViewController::appTransitPreEscape(const RVNotification&)
{
    const auto state = appState();
    if (!state)
        return;
    std::shared_ptr<RVTransitHold> hold = takeHold(RV_TRANSIT_TAG);
    state->setShouldFitReconfiguredImageToScreen(true);
    const auto doc = document();
    const RVImageProcessorPtr working = workingProcessor();
    QPointer<RVPreviewViewController> self(this);
    // A waiter that only lets the step go once the next cropped background is shown.
    auto releaseOnCroppedBackground = [this, hold] {
        m_renderer->setWaitCroppedBackgroundHandler([hold](RVImagePtr, RVImagePtr) { hold->release(); });
        m_renderer->updateCroppedBackground();
    };

    switch (m_segmentMode) {
    case RVModeBrush: {
        const RVLayerPtr edited = working ? working->editedLayer() : nullptr;
        const bool applied = m_tools && m_tools->isMaskStrokeInProgress(edited);
        controls().fireUsageEvent(applied ? kMaskingBrushApplied : kMaskingBrushCancelled);
        imageView()->setMode(RVImageView::Idle);
        if (m_tools)
            m_tools->finishDrawing(working);
        hold->release();
        break;
    }
    case RVModeClone:
        m_cloneConfigurator.reset();
        controls().observeCloneAndStampSettings(false);
        setCloneAndStampProcessor(nullptr);
        // The tool's own history goes with it (an apply has dropped it already): the document's
        // history is as it was, or has the one apply step.
        if (doc)
            doc->setAlternateHistoryManager(nullptr);
        releaseOnCroppedBackground();
        break;
    case RVModeTransform:
        m_transformConfigurator.reset();
        controls().showBlur([self, hold] {
            if (!self)
                return;
            // The bar has closed the tool's history; left without it, the tool's work is taken back.
            if (const auto document = std::dynamic_pointer_cast<RVDocument>(self->document()))
                RVInPlaceToolHistory::close(*document, false);
            for (const QString& name : kFreeTransformNotifications)
                self->m_modeObservers.remove(name, nullptr);
            self->m_modeObservers.remove(kRVTransformModeConfigurationDidFinish, nullptr);
            self->imageView()->endTransformMode();
            RVPreviewRenderer& renderer = *self->m_renderer;
            for (const RVImageProcessorPtr& p : {renderer.workingProcessor(), renderer.lowResPreviewProcessor(),
                                                 renderer.croppedBackgroundProcessor(), renderer.notCroppedBackgroundProcessor()})
                if (p)
                    p->clearMemory();
            renderer.updatePreview();
            renderer.setWaitCroppedBackgroundHandler([self, hold](RVImagePtr picture, RVImagePtr) {
                if (self)
                    self->imageView()->setProcessedCroppedLowRes(picture, true);
                hold->release();
            });
            renderer.updateCroppedBackground();
        });
        break;
    case RVModeErase:
        m_eraseConfigurator.reset();
        controls().closeEraseMode();
        imageView()->setMode(RVImageView::Idle);
        state->setShouldFitReconfiguredImageToScreen(false);
        state->setWorkingProcessor(doc ? doc->imageProcessor() : nullptr);
        m_modeObservers.remove(kRVWorkingProcessorDidChange, state.get());
        m_modeObservers.remove(kRVEraseSettingsModeDidChangeNotification, &state->eraseSettings());
        m_modeObservers.remove(kRVErasingDidEndNotification, state.get());
        m_renderer->setWaitCroppedBackgroundHandler([self, hold](RVImagePtr, RVImagePtr) {
            if (self)
                if (const auto current = self->appState())
                    RVProgress::endProgressForWindow(current->currentWindow());
            hold->release();
        });
        m_renderer->updateCroppedBackground();
        break;
    case RVModeDenoise:
        m_denoiseConfigurator.reset();
        controls().setBeforeAfterLabelsVisible(true);
        setWorkingProcessor(doc ? doc->imageProcessor() : nullptr);
        m_modeObservers.remove(kRVWorkingProcessorDidChange, state.get());
        releaseOnCroppedBackground();
        break;
    case RVModeBiColor:
    case RVModeAdjGradient:
        controls().resetRadialMode();
        controls().resetModeGradient();
        controls().hideTopBottomToningControlView();
        controls().stopListenLayerDidChangeSublayers();
        hold->release();
        break;
    case RVModeDodgeBurn:
        m_modeObservers.remove(RVHistoryStateDidRestoreNotification, nullptr);
        if (working)
            working->setEditedLayer(nullptr);
        controls().resetRadialMode();
        controls().resetModeGradient();
        controls().stopListenLayerDidChangeSublayers();
        hold->release();
        break;
    case RVModeFilterLensCorrection:
    case RVModeFilterTransform:
        controls().hideGridView();
        hold->release();
        break;
    case RVModeSunLightRays:
        controls().resetRadialMode();
        controls().resetModeGradient();
        controls().hideSunLightRaysControlView();
        hold->release();
        break;
    case RVModeVingette:
    case RVModePipette:
        controls().stopListenLayerDidChangeSublayers();
        hold->release();
        break;
    default:
        hold->release();
        break;
    }
}

void RVPreviewViewController::appTransitPreEnter(const RVNotification&)
{
    const auto state = appState();
    if (!state)
        return;
    std::shared_ptr<RVTransitHold> hold = takeHold(RV_TRANSIT_TAG);
    state->setShouldFitReconfiguredImageToScreen(true);
    m_segmentMode = state->toMode();
    controls().validateSegmentMode(m_segmentMode);
    controls().validateCloneAndStampViewVisibility();
    controls().hideBeginDraw();
    imageView()->setIgnoresInvalidateCursor(false);
    const auto doc = document();
    if (doc)
        doc->setAlternateHistoryManager(nullptr);
    const RVImageProcessorPtr working = workingProcessor();
    const auto model = mainModel();
    QPointer<RVPreviewViewController> self(this);
    auto make = [&](RVToolConfiguratorKind kind) {
        return m_tools ? m_tools->makeConfigurator(kind, model) : nullptr;
    };

    if (m_segmentMode == RVModeCrop) {
        RVCanvasToolContext context(*this);
        toolForMode(m_segmentMode).enter(context, hold);
        controls().validateProgressInfoVisibility();
        return;
    }
    switch (m_segmentMode) {
    case RVModeBrush:
        if (working) {
            editActiveLayer();
            if (m_tools)
                m_tools->createBrushController(working->editedLayer());
        }
        imageView()->setMode(RVImageView::Draw);
        controls().brushSettingsStateDidChange();
        hold->release();
        break;
    case RVModeClone:
        imageView()->setMode(RVImageView::Idle);
        if (working)
            working->setEditedLayer(nullptr);
        imageView()->setIgnoresInvalidateCursor(!state->cloneAndStampSettings().isHandMode());
        controls().observeCloneAndStampSettings(true);
        controls().setCloneAndStampViewMode(0);
        state->cloneAndStampSettings().setEraseMode(false);
        m_cloneConfigurator = make(RVToolConfiguratorKind::Clone);
        if (!m_cloneConfigurator) {
            hold->release();
            break;
        }
        m_cloneConfigurator->configure([self, hold](std::shared_ptr<RVCloneAndStampProcessorProtocol> processor) {
            if (self) {
                self->setCloneAndStampProcessor(processor);
                self->controls().showBeginDraw(RVSLocalization::localizedStringForKey(QStringLiteral("Click to set the source")));
            }
            hold->release();
        });
        break;
    case RVModeTransform:
        imageView()->setMode(RVImageView::Idle);
        if (working)
            working->setEditedLayer(nullptr);
        m_transformModeConfigured = false;
        controls().setTransformViewHidden(true);
        if (m_tools)
            if (RVPreviewTransformSettingsProtocol* settings = m_tools->transformSettings())
                observeMode(kRVTransformModeConfigurationDidFinish, settings->notificationSender(),
                            &RVPreviewViewController::transformModeConfigurationDidFinish);
        m_transformConfigurator = make(RVToolConfiguratorKind::Transform);
        if (m_transformConfigurator) {
            m_transformConfigurator->configure({});
        } else {
            // Without the tool's working copy the frame still shows over the picture.
            controls().adjustTransformView();
            controls().setTransformViewHidden(false);
        }
        hold->release();
        break;
    case RVModeErase: {
        state->setShouldFitReconfiguredImageToScreen(false);
        if (state->workingProcessor())
            setWorkingProcessor(state->workingProcessor());
        observeMode(kRVWorkingProcessorDidChange, state.get(), &RVPreviewViewController::appStateWorkingProcessorDidChange);
        m_modeObservers.add(kRVErasingDidEndNotification, state.get(), [](const RVNotification&) {});
        controls().openEraseMode();
        QWidget* window = view()->window();
        RVProgress::beginProgressForWindow(window, RVSLocalization::localizedStringForKey(QStringLiteral("Preparing...")));
        auto finished = [window = QPointer<QWidget>(window), hold](std::shared_ptr<RVCloneAndStampProcessorProtocol>) {
            RVProgress::endProgressForWindow(window);
            hold->release();
        };
        m_eraseConfigurator = make(RVToolConfiguratorKind::Erase);
        if (m_eraseConfigurator)
            m_eraseConfigurator->configure(finished);
        else
            finished(nullptr);
        imageView()->setMode(RVImageView::Draw);
        break;
    }
    case RVModeDenoise:
        imageView()->setMode(RVImageView::Idle);
        controls().setBeforeAfterLabelsVisible(false);
        controls().resetSplitFactor();
        state->setShouldFitReconfiguredImageToScreen(false);
        if (state->workingProcessor())
            setWorkingProcessor(state->workingProcessor());
        observeMode(kRVWorkingProcessorDidChange, state.get(), &RVPreviewViewController::appStateWorkingProcessorDidChange);
        m_denoiseConfigurator = make(RVToolConfiguratorKind::Denoise);
        if (m_denoiseConfigurator)
            m_denoiseConfigurator->configure({});
        hold->release();
        break;
    case RVModeGradient:
        controls().enterModeGradient();
        hold->release();
        break;
    case RVModeRadial:
        controls().enterModeRadial();
        hold->release();
        break;
    case RVModeVingette:
        imageView()->setMode(RVImageView::Vignette);
        if (const auto window = windowDocument())
            window->reactionMark(kZoomToFitMark);
        controls().startListenLayerDidChangeSublayers();
        hold->release();
        break;
    case RVModeBiColor:
    case RVModeAdjGradient:
        controls().showTopBottomToningControlView();
        controls().startListenLayerDidChangeSublayers();
        hold->release();
        break;
    case RVModeDodgeBurn: {
        imageView()->setMode(RVImageView::Draw);
        state->setFilterCatalogVisible(false);
        if (working && m_tools)
            working->setEditedLayer(m_tools->dodgeBurnLayer());
        const RVHistoryManagerPtr history = doc ? doc->historyManager() : nullptr;
        if (history)
            history->setDisableHistoryRegistration(true);
        if (m_tools)
            m_tools->prepareDodgeLayer();
        if (history)
            history->setDisableHistoryRegistration(false);
        // Undo and redo restore the stack without painting it, and the restored edited layer is
        // a top layer: the painted layer is edited again and the picture drawn again.
        if (history)
            m_modeObservers.add(RVHistoryStateDidRestoreNotification, static_cast<const RVHistoryManagerProtocol*>(history.get()),
                                [this](const RVNotification&) {
                                    const RVImageProcessorPtr processor = workingProcessor();
                                    if (processor && m_tools)
                                        processor->setEditedLayer(m_tools->dodgeBurnLayer());
                                    m_renderer->updatePreview();
                                });
        controls().brushSettingsStateDidChange();
        controls().startListenLayerDidChangeSublayers();
        hold->release();
        break;
    }
    case RVModePipette:
        if (const auto pipet = state->pipetSettings())
            pipet->setImageViewLastMode(int(imageView()->mode()));
        imageView()->setMode(RVImageView::Pipette);
        controls().makePipetLensController();
        controls().startListenLayerDidChangeSublayers();
        hold->release();
        break;
    case RVModeSunLightRays:
        controls().showSunLightRaysControlView();
        hold->release();
        break;
    default:   // 2, and the modes without a canvas of their own (8, 1004, 99, 100, 200, 300, 500)
        imageView()->setMode(RVImageView::Idle);
        if (working)
            working->setEditedLayer(nullptr);
        hold->release();
        break;
    }
    controls().validateProgressInfoVisibility();
}

void RVPreviewViewController::appTransitPostEnter(const RVNotification&)
{
    if (isToMode({RVModeClone}))
        controls().adjustCloneAndStampView();
}

void RVPreviewViewController::appTransitEnd(const RVNotification&)
{
    controls().hideBlur();
    RVNotificationCenter::defaultCenter().post(RVCursorDidChangeNotification);
    const auto state = appState();
    const RVImageProcessorPtr working = workingProcessor();
    // A brush needs a layer to paint on.
    if (state && state->currentMode() == RVModeBrush && working && !working->editedLayer())
        state->transitStartWithRelease(RVModeHand);
}

void RVPreviewViewController::transformModeConfigurationDidFinish(const RVNotification&)
{
    RVPreviewTransformSettingsProtocol* settings = m_tools ? m_tools->transformSettings() : nullptr;
    if (!settings)
        return;
    m_transformModeConfigured = true;
    m_transformLayer = settings->transformLayer();
    const void* layer = m_transformLayer.get();
    auto on = [this](const QString& name, const void* sender, void (RVPreviewCanvasControlsProtocol::*hook)()) {
        m_modeObservers.add(name, sender, [this, hook](const RVNotification&) { (controls().*hook)(); });
    };
    on(kRVLayerDidChangeTransformNotification, layer, &RVPreviewCanvasControlsProtocol::layerAffineTransformDidChange);
    on(kRVLayerDidChangeScaleTextureNotification, layer, &RVPreviewCanvasControlsProtocol::layerAffineTransformDidChange);
    on(RVTransformSettingsLockStatusDidChange, settings->notificationSender(), &RVPreviewCanvasControlsProtocol::transformLockStatusDidChange);
    m_modeObservers.add(RVTransformVCDidChangeParam, settings->notificationSender(),
                        [this](const RVNotification& n) { controls().transformParamChange(n.userInfo); });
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
        window->reactionMark(kZoomToFitMark);
    controls().setTransformViewHidden(false);
}

void RVPreviewViewController::setCloneAndStampProcessor(const std::shared_ptr<RVCloneAndStampProcessorProtocol>& processor)
{
    if (processor == m_cloneAndStampProcessor)
        return;
    m_cloneAndStampProcessor = processor;
    for (const QString& name : kCloneAndStampNotifications)
        m_modeObservers.remove(name, nullptr);
    if (!processor)
        return;
    for (const QString& name : kCloneAndStampNotifications)
        m_modeObservers.add(name, processor.get(), [this, name](const RVNotification&) {
            controls().cloneAndStampProcessorDidPost(name);
        });
    controls().adjustCloneAndStampView();
}
