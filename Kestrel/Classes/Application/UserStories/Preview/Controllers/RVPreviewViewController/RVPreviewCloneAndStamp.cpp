/*
 * Connects the clone-and-stamp overlay, the settings and the engine's processor, which is fetched
 * from the controller on each use and may be absent. Overlay points pass through croppedImagePoint
 * before they reach the processor; a stroke begins, draws and ends there, and its end asks for a
 * new picture through updateResult. The overlay is created on first need and held by a guarded
 * pointer, because the canvas is its parent and may delete it first. Rendering and applying finish
 * in callbacks, which hold weak references and check them again on arrival.
 */
#include "RVPreviewCloneAndStamp.h"

#include "RVPreviewCanvasArea.h"
#include "RVPreviewNotifications.h"
#include "RVPreviewViewController.h"

#include "Application/Document/Model/RVDocumentProtocol.h"
#include "Common/Progress/RVProgress.h"
#include "Service/Protocols/RVModes.h"
#include "Service/Protocols/RVTransitTag.h"
#include "Service/Protocols/RVAppStateProtocol.h"
#include "Service/Settings/RVToolSettings.h"

#include "RVCore/Protocols/RVCloneAndStampProcessorProtocol.h"
#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/RVCoreNotifications.h"
#include "RVFoundation/RVLog.h"
#include "RVServices/RVSLocalization.h"

#include <algorithm>

RVPreviewCloneAndStamp::RVPreviewCloneAndStamp(RVPreviewViewController* controller) : m_controller(controller) {}

// If the canvas has already deleted the overlay, the guarded pointer is null and the delete does
// nothing. Otherwise the overlay must go here, as its delegate pointer refers to this object.
RVPreviewCloneAndStamp::~RVPreviewCloneAndStamp() { delete m_view.data(); }

// Creates the overlay hidden, so asking for it to set a mode or adjust it does not show it;
// validateVisibility decides that.
RVCloneAndStampView* RVPreviewCloneAndStamp::ensureView()
{
    if (!m_view) {
        RVImageView* canvas = m_controller->imageView();
        m_view = new RVCloneAndStampView(canvas);
        m_view->setDelegate(this);
        m_view->setGeometry(canvas->rect());
        m_view->hide();
    }
    return m_view;
}

void RVPreviewCloneAndStamp::setMode(int mode) { ensureView()->setMode(mode); }

void RVPreviewCloneAndStamp::validateVisibility()
{
    const auto state = m_controller->appState();
    const bool shown = state && m_controller->isToMode({RVModeClone}) && !state->cloneAndStampSettings().isHandMode();
    // Avoids creating an overlay just to hide it.
    if (!shown && !m_view)
        return;
    RVCloneAndStampView* view = ensureView();
    view->setVisible(shown);
    if (shown) {
        view->raise();
        view->setFocus();
    }
}

// Gives the overlay the brush radius as the settings hold it, without the scale division that
// viewChooseStampPoint applies for the processor. Does nothing before the overlay exists.
void RVPreviewCloneAndStamp::copySettingsToView()
{
    const auto state = m_controller->appState();
    if (!state || !m_view)
        return;
    const RVCloneAndStampSettings& settings = state->cloneAndStampSettings();
    m_view->setBrushRadius(settings.brushRadius());
    m_view->setSoftness(settings.softness());
    m_view->setOpacity(settings.opacity());
    m_view->setEraseMode(settings.isEraseMode());
}

// Goes from overlay to canvas widget coordinates, then to view coordinates with y up, then to
// cropped image pixels. Without an overlay the point is taken as already being in the canvas's
// coordinates.
QPointF RVPreviewCloneAndStamp::croppedImagePoint(QPointF viewPoint) const
{
    RVImageView* canvas = m_controller->imageView();
    const QPointF inCanvas = m_view ? m_view->mapTo(canvas, viewPoint) : viewPoint;
    return canvas->transformPointToCroppedImageCoordinateSystem(canvas->viewPointFromWidget(inCanvas));
}

void RVPreviewCloneAndStamp::adjust()
{
    RVImageView* canvas = m_controller->imageView();
    RVCloneAndStampView* view = ensureView();
    view->setGeometry(canvas->rect());
    const QRectF visible = canvas->frameForImageVisiblePart();
    if (!visible.isEmpty()) {
        // View coordinates (y up) to the overlay's widget coordinates.
        const QPointF a = canvas->widgetPointFromView(visible.topLeft());
        const QPointF b = canvas->widgetPointFromView(visible.bottomRight());
        // Flipping y swaps top and bottom: corners (10, 80) and (50, 40) span a height of -40,
        // which normalizing turns into a rectangle from y = 40 with height 40.
        view->setWorkingRegion(QRectF(a, b).normalized());
    }
    copySettingsToView();
    const auto processor = m_controller->cloneAndStampProcessor();
    if (!processor)
        return;
    auto toView = [&](QPointF imagePoint) {
        return canvas->widgetPointFromView(canvas->transformPointFromCroppedImageCoordinateSystem(imagePoint));
    };
    // The clone point is kept in image pixels, so its marker has to be placed again whenever the
    // picture moves under the overlay.
    view->setClonePoint(toView(processor->clonePoint()));
    updateResult();
}

// Asks the processor's copy for the visible region and leaves the canvas as it is when there is no
// loaded copy or nothing is visible.
void RVPreviewCloneAndStamp::updateResult()
{
    const auto processor = m_controller->cloneAndStampProcessor();
    const RVImageProcessorPtr copy = processor ? processor->processor() : nullptr;
    if (!copy || !copy->isLoaded())
        return;
    RVPreviewRenderer& renderer = m_controller->renderer();
    const RVUpdatePreviewRequestParameters request = renderer.obtainPreviewRequestParametersForScale(1);
    if (request.roi.isEmpty() || request.size.isEmpty())
        return;
    QPointer<RVPreviewViewController> controller(m_controller);
    std::weak_ptr<RVCloneAndStampProcessorProtocol> weak = processor;
    // The canvas's region of the cropped picture, where the copy's crop puts it on the image; the
    // unedited picture comes along, so quick compare shows it at the zoom the canvas has now.
    const QRectF region = request.roi.translated(RVCroppedPictureOrigin(copy));
    // The engine gets the region moved by the crop's origin: with an origin of (100, 50), a region
    // at (10, 20) is requested at (110, 70). The callback keeps the unmoved request, because that
    // is the form the renderer's current parameters are compared with.
    copy->processImageRect(region, request.size, true, true, [controller, weak, request](const RVRenderResult& result) {
        // A picture of a region the canvas has left, or of a processor the mode has dropped, is stale.
        if (!controller || !result.image || weak.lock() != controller->cloneAndStampProcessor()
            || !controller->renderer().obtainPreviewRequestParametersForScale(1).matches(request.roi, request.size))
            return;
        controller->imageView()->setPreviewImage(result.image);
        controller->setComparePreviewImage(result.compareImage);
    });
}

void RVPreviewCloneAndStamp::observeSettings(bool observe)
{
    // Clearing first makes a repeated call harmless; doubled observers would run one apply twice.
    m_settingsObservers.removeAll();
    const auto state = m_controller->appState();
    if (!observe || !state)
        return;
    // The settings object's address is the sender filter, so the same notification from another
    // settings object is not followed.
    const void* settings = &state->cloneAndStampSettings();
    auto copy = [this](const RVNotification&) { copySettingsToView(); };
    m_settingsObservers.add(kRVCloneAndStampBrushRadiusDidChange, settings, copy);
    m_settingsObservers.add(kRVCloneAndStampSoftnessDidChange, settings, copy);
    m_settingsObservers.add(kRVCloneAndStampOpacityDidChange, settings, copy);
    m_settingsObservers.add(kRVBrushControlPresetButtonPressedNotification, settings, [this](const RVNotification&) {
        if (m_view)
            m_view->showBrushCursor();
    });
    m_settingsObservers.add(kRVCloneAndStampDidApply, settings, [this](const RVNotification&) { cloneAndStampDidApply(); });
    m_settingsObservers.add(kRVCloneAndStampEraseModeDidChange, settings, copy);
    m_settingsObservers.add(kRVCloneAndStampHandModeDidChange, settings, [this](const RVNotification&) { handModeDidChange(); });
    // Undo and redo inside the tool restore the copy it paints on: the canvas shows it again.
    m_settingsObservers.add(RVHistoryStateDidRestoreNotification, nullptr, [this](const RVNotification& n) {
        const auto processor = m_controller->cloneAndStampProcessor();
        const RVImageProcessorPtr copy = processor ? processor->processor() : nullptr;
        const RVHistoryManagerPtr history = copy ? copy->historyManager() : nullptr;
        if (history && n.sender == history.get())
            updateResult();
    });
}

void RVPreviewCloneAndStamp::handModeDidChange()
{
    const auto state = m_controller->appState();
    validateVisibility();
    // Outside hand mode the canvas ignores cursor invalidation; in hand mode it takes part again.
    if (state)
        m_controller->imageView()->setIgnoresInvalidateCursor(!state->cloneAndStampSettings().isHandMode());
}

// Adds the painted clone to the document as a new layer. Once the state is known, each way through
// ends in a transitRelease: at once when there is too little to apply, otherwise from the
// completion.
void RVPreviewCloneAndStamp::cloneAndStampDidApply()
{
    const auto state = m_controller->appState();
    if (!state)
        return;
    const auto processor = m_controller->cloneAndStampProcessor();
    const QString tag = RV_TRANSIT_TAG;
    if (!processor || !processor->enoughChangesForApply()) {
        state->transitRelease(tag);
        return;
    }
    QWidget* window = m_controller->view() ? m_controller->view()->window() : nullptr;
    RVProgress::beginProgressForWindow(window, RVSLocalization::localizedStringForKey(QStringLiteral("Processing...")));
    QPointer<RVPreviewViewController> controller(m_controller);
    QPointer<QWidget> progressWindow(window);
    // The controller, window and state may be gone when the layer arrives, so none is kept alive
    // or assumed. The tag is copied so the release names the same one.
    std::weak_ptr<RVAppStateProtocol> weakState = state;
    processor->createResultingLayerWithCompletion([controller, progressWindow, weakState, tag](RVLayerPtr layer) {
        // The sheet ends and the transition goes on whatever the engine answered.
        const auto state = weakState.lock();
        const auto doc = controller ? controller->document() : nullptr;
        const RVImageProcessorPtr working = controller ? controller->workingProcessor() : nullptr;
        // Cleared before the layer goes in, and also when no layer came.
        if (doc)
            doc->setAlternateHistoryManager(nullptr);
        if (layer && working) {
            const RVHistoryManagerPtr history = working->historyManager();
            if (history) {
                history->registerHistoryWithActionName(QStringLiteral("Clone And Stamp: Apply"));
                // Opened before the insertion and closed after the activation, so adding, naming
                // and activating the layer undo as one step.
                history->beginContinuousChange();
            }
            const qsizetype active = working->layers().indexOf(working->activeLayer());
            // An active layer at index 2 puts the new one at 3. If the active layer is not found,
            // indexOf gives -1 and the new layer goes in at 0.
            working->insertLayer(layer, active + 1);
            layer->setName(RVSLocalization::localizedStringForKey(QStringLiteral("Clone & Stamp")));
            working->setActiveLayer(layer);
            if (history)
                history->endContinuousChange();
        } else {
            RV_LOG_ERROR(QStringLiteral("!createResultingLayerWithCompletion: no layer to apply"));
        }
        RVProgress::endProgressForWindow(progressWindow);
        if (state)
            state->transitRelease(tag);
    });
}

// The overlay's steps

void RVPreviewCloneAndStamp::viewChooseClonePoint(RVCloneAndStampView*, QPointF point)
{
    // The prompt goes away with the first chosen point, even if there is no processor to take it.
    m_controller->controls().hideBeginDraw();
    if (const auto processor = m_controller->cloneAndStampProcessor())
        processor->setClonePoint(croppedImagePoint(point));
}

// Copies the brush to the processor before beginStroke. Later drag points do not read the settings
// again, so this method sets the brush for the whole stroke.
void RVPreviewCloneAndStamp::viewChooseStampPoint(RVCloneAndStampView*, QPointF point, double pressure)
{
    const auto processor = m_controller->cloneAndStampProcessor();
    if (!processor)
        return;
    const auto state = m_controller->appState();
    const double scale = m_controller->imageView()->croppedImageScale();
    // The settings' radius is divided by the picture's scale to give image pixels: 30 at a scale
    // of 0.5 becomes 60. A scale of 0 leaves the processor's earlier radius in place.
    if (state && scale > 0)
        processor->setBrushRadius(state->cloneAndStampSettings().brushRadius() / scale);
    if (state) {
        processor->setSoftness(state->cloneAndStampSettings().softness());
        processor->setOpacity(state->cloneAndStampSettings().opacity());
    }
    m_lastPressure = pressure;
    processor->beginStroke(croppedImagePoint(point), pressure);
}

void RVPreviewCloneAndStamp::viewDrawToPoint(RVCloneAndStampView*, QPointF point, double pressure)
{
    const auto processor = m_controller->cloneAndStampProcessor();
    if (!processor)
        return;
    // Small pressure jitter is held back by comparing with the last accepted value, not the last
    // received one, so a slow drift still gets through. After 0.5, a pressure of 0.505 still draws
    // with 0.5, while 0.512 is taken over.
    if (std::abs(m_lastPressure - pressure) > 0.01)
        m_lastPressure = pressure;
    processor->drawToPoint(croppedImagePoint(point), m_lastPressure);
}

void RVPreviewCloneAndStamp::viewEndDrawAtPoint(RVCloneAndStampView*, QPointF)
{
    const auto processor = m_controller->cloneAndStampProcessor();
    if (!processor)
        return;
    // The stroke is closed before the picture is requested, so the request follows the finished
    // stroke. The end point itself is not drawn to.
    processor->endStroke();
    updateResult();
}
