// The preview controller on the canvas: brush strokes, compare, zoom commands, the mask overlay
// and the processing indicator.
#include "RVPreviewViewController.h"

#include "RVPreviewCanvasMath.h"
#include "Controllers/Tools/RVCanvasTool.h"
#include "Controllers/Tools/RVCanvasToolContext.h"

#include "Application/Document/Model/RVDocumentProtocol.h"
#include "Service/Protocols/RVAppStateNotifications.h"
#include "Service/Protocols/RVAppStateProtocol.h"
#include "Service/Settings/RVBrushSettings.h"

#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/RVMaskBrushController.h"
#include "RVFoundation/RVLog.h"
#include "RVServices/RVSApplication.h"
#include "RVServices/RVSLocalization.h"
#include "RVServices/Views/RVProgressInfoIndicator.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace {
constexpr double kMaskPreviewDelay = 0.1;
constexpr double kProgressInfoDelay = 0.1;
} // namespace

// Brush strokes

void RVPreviewViewController::imageViewDidPressTabletTool(RVImageView*, bool eraserEnd)
{
    if (const auto state = appState())
        state->tabletToolDidPress(eraserEnd);
}

void RVPreviewViewController::imageViewDidBeginDrawing(RVImageView*)
{
    if (m_renderer->lowResPreview())
        m_renderer->updatePreview();
    m_strokeInProgress = true;
    RVCanvasToolContext context(*this);
    RVCanvasTool& tool = toolForMode(currentMode());
    if (RVMaskBrushController* brush = tool.strokeBrush(context)) {
        const RVUpdatePreviewRequestParameters request = m_renderer->obtainPreviewRequestParametersForScale(1);
        brush->setRoi(request.roi);
        brush->setSize(request.size);
        if (toolForMode(m_segmentMode).showsStrokeRenders()) {
            QPointer<RVPreviewViewController> self(this);
            brush->setUpdatePreviewCallback([self](RVImagePtr image, QRectF roi, QSizeF size, QRectF changed) {
                // A render for a region the canvas has since left is dropped.
                if (!self || !image || !self->m_renderer->obtainPreviewRequestParametersForScale(1).matches(roi, size))
                    return;
                self->imageView()->setPreviewImage(image, changed);
            });
        }
    }
    drawAtPoint({}, 1, 0, RVPreviewBrushStroke::Begin);
}

void RVPreviewViewController::imageViewDidDrawAtRelatedPoint(RVImageView* view, QPointF point, double pressure, bool)
{
    drawAtPoint(point, view ? view->croppedImageScale() : 1, pressure, RVPreviewBrushStroke::Move);
}

void RVPreviewViewController::imageViewDidEndDrawing(RVImageView*)
{
    m_strokeInProgress = false;
    RVCanvasToolContext context(*this);
    if (RVMaskBrushController* brush = toolForMode(currentMode()).strokeBrush(context)) {
        brush->setUpdatePreviewCallback({});
        brush->setUpdateMaskPreviewCallback({});
    }
    drawAtPoint({}, 1, 0, RVPreviewBrushStroke::End);
}

void RVPreviewViewController::drawAtPoint(QPointF point, double scale, double pressure, RVPreviewBrushStroke::DrawingState drawingState)
{
    const auto state = appState();
    const RVImageProcessorPtr working = workingProcessor();
    if (!state || !working)
        return;
    RVCanvasToolContext context(*this);
    RVCanvasTool& tool = toolForMode(state->currentMode());
    if (tool.drawAtPoint(context, point, scale, pressure, drawingState))
        return;
    const RVLayerPtr edited = working->editedLayer();
    RVPreviewBrushStroke::Context c;
    c.brush = m_tools ? m_tools->brushController() : nullptr;
    // The brush paints only the layer being edited.
    if (c.brush && (!edited || c.brush->layer() != edited))
        c.brush = nullptr;
    c.settings = &state->brushSettings();
    c.eraseBrush = state->brushSettings().isEraseBrush();
    c.canvasSize = working->canvasSize();
    c.shiftPressed = m_shiftPressed;
    c.lowResPreview = m_renderer->lowResPreview();
    c.layerName = edited ? edited->name() : QString();
    c.history = working->historyManager().get();
    tool.prepareStroke(context, c);
    m_brushStroke.drawAtPoint(point, scale, pressure, drawingState, c);
}

double RVPreviewViewController::brushRadiusForDrawingInImageView(RVImageView*)
{
    const auto state = appState();
    return state ? toolForMode(state->currentMode()).brushRadius(state->toolSettings()) : 0;
}

QCursor RVPreviewViewController::cursorForDrawingInImageView(RVImageView*)
{
    const auto state = appState();
    return state ? toolForMode(state->currentMode()).drawingCursor(state->toolSettings()) : QCursor(Qt::ArrowCursor);
}

// Compare

void RVPreviewViewController::quickCompareDidClick(const RVNotification& notification)
{
    const bool flag = notification.userInfo.value(kRVFlagKey).toBool();
    RV_LOG_DEBUG(flag ? QStringLiteral("compare: the unedited picture") : QStringLiteral("compare: the edited picture"));
    // While held, the whole canvas shows the unedited picture: the split gives way, and comes back
    // on release where the mode shows it.
    const auto state = appState();
    if (state && state->quickCompareEnabled())
        controls().changeCompareModeTo(0);
    else if (state && state->compareEnabled())
        controls().validateCompareMode(state->toMode());
    if (flag && !m_comparePreviewImage && workingProcessor()) {
        // A render of the region brings its unedited picture; clone and stamp renders its own copy.
        if (m_segmentMode == RVModeClone)
            controls().adjustCloneAndStampView();
        else
            m_renderer->updatePreview();
    }
    imageView()->setCompareVisible(flag);
}

void RVPreviewViewController::compareDidClick(const RVNotification& notification)
{
    const auto state = appState();
    const RVImageProcessorPtr working = workingProcessor();
    const bool flag = notification.userInfo.value(kRVFlagKey).toBool();
    if (flag) {
        if (state && state->brushSettings().showMask()) {
            state->brushSettings().setShowMask(false);
            if (working)
                working->setShowMask(false);
        }
    } else if (state && state->brushSettings().showMask() && working) {
        working->setShowMask(true);
    }
    if (flag && !m_comparePreviewImage && working)
        m_renderer->updatePreview();   // brings the unedited picture of the region with it
    // Denoise shows its before picture without the labels. In a mode without the split the next
    // entry into the hand mode shows it.
    const uint64_t mode = state ? state->toMode() : 0;
    if (flag && mode == RVModeDenoise)
        controls().setBeforeAfterLabelsVisible(false);
    controls().changeCompareModeTo(flag && RVModeIsIn(mode, modeArray({RVModeHand, RVModeDenoise})) ? 1 : 0);
    imageView()->setFocus();
}

void RVPreviewViewController::previewDidSelectedZoom(const RVNotification& notification)
{
    const RVZoomCommand command = RVZoomCommandForUserInfo(notification.userInfo);
    switch (command.action) {
    case RVZoomCommand::ZoomIn: imageView()->zoomIn(); break;
    case RVZoomCommand::ZoomOut: imageView()->zoomOut(); break;
    case RVZoomCommand::ActualSize: imageView()->actualSizeShouldBeInCenter(true); break;
    case RVZoomCommand::Fit: imageView()->fitToScreenAnimated(command.animated); break;
    case RVZoomCommand::Percentage: imageView()->zoomToPercentage(command.percent); break;
    case RVZoomCommand::None: break;
    }
}

// Edited layer and mask overlay

void RVPreviewViewController::editedLayerDidChange(const RVNotification&)
{
    const auto state = appState();
    const RVImageProcessorPtr working = workingProcessor();
    if (!state || !working)
        return;
    const RVLayerPtr edited = working->editedLayer();
    if (!edited && toolForMode(state->currentMode()).masksEditedLayer()) {
        state->transitStartWithRelease(RVModeHand);
        return;
    }
    RVCanvasToolContext context(*this);
    toolForMode(state->toMode()).editedLayerDidChange(context, edited);
    updateMaskPreviewIfNeeded();
}

void RVPreviewViewController::maskVisibilityDidChange(const RVNotification&)
{
    const RVImageProcessorPtr working = workingProcessor();
    // The engine lays the overlay into every render: the processor's state notice that follows
    // brings the new picture.
    imageView()->setShowMask(working && working->showMask());
}

// The engine renders the image turned: the canvas takes the turned size, fits it and renders again.
void RVPreviewViewController::orientationDidChange(const RVNotification&)
{
    const RVImageProcessorPtr working = workingProcessor();
    if (!working)
        return;
    // Every picture kept was drawn the old way round.
    m_savedCroppedBackground = nullptr;
    m_notCroppedLowResImage = nullptr;
    m_compareCroppedBackgroundImage = nullptr;
    m_comparePreviewImage = nullptr;
    m_renderer->dropCopies();
    if (const auto state = appState())
        state->setShouldFitReconfiguredImageToScreen(true);
    configureWithProcessor(working);
    m_renderer->updatePreview();
    updateWorkingBackgrounds();
    RV_LOG_INFO(QStringLiteral("the canvas shows the image turned to %1 x %2")
                    .arg(working->canvasSize().width())
                    .arg(working->canvasSize().height()));
}

void RVPreviewViewController::updateMaskPreviewIfNeeded()
{
    m_maskTimer.cancel();
    const RVImageProcessorPtr working = workingProcessor();
    if (!imageView()->isShowMask() || !working || !working->showMask()) {
        imageView()->clearMask();
        return;
    }
    QPointer<RVPreviewViewController> self(this);
    m_maskTimer.arm(kMaskPreviewDelay, [self] {
        if (self)
            self->updateMaskPreview();
    });
}

void RVPreviewViewController::updateMaskPreview(std::function<void()> completion)
{
    // The engine draws the overlay of the edited layer's mask into each render of the region, so
    // one render of the region is the mask preview.
    if (!m_strokeInProgress)
        m_renderer->updatePreview();
    if (completion)
        completion();
}

// Processing indicator

void RVPreviewViewController::setProcessing(bool processing)
{
    if (processing == m_processing)
        return;
    m_processing = processing;
    QPointer<RVPreviewViewController> self(this);
    m_progressTimer.arm(kProgressInfoDelay, [self] {
        if (self)
            self->validateProgressInfoVisibility();
    });
}

void RVPreviewViewController::validateProgressInfoVisibility()
{
    const auto state = appState();
    bool visible = m_processing;
    if (state && (state->currentMode() == RVModeBrush || isToMode({RVModeErase})))
        visible = false;
    // The host's external editor keeps its window calm.
    if (RVSApplication::launchMode() == 1)
        visible = false;
    if (visible == m_progressInfoVisible)
        return;
    m_progressInfoVisible = visible;
    if (visible)
        RVProgressInfoIndicator::showProgressForView(view(), RVSLocalization::localizedStringForKey(QStringLiteral("Image processing...")));
    else
        RVProgressInfoIndicator::hideProgress();
}
