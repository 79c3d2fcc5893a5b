/*
 * Runs free transform from entry to the restored preview. Entry clears the edited layer, hides the
 * frame and starts a configurator, whose end reaches the canvas as a notification. Leaving drops
 * the configurator, then does the rest in the completion of the blur cover: history, observers,
 * image view, processors and a new cropped background. The hold on leaving is therefore released
 * only when that background arrives, while the one on entry is released before enter returns.
 */
#include "RVTransformTool.h"

#include "RVCanvasToolContext.h"

#include "Controllers/RVPreviewViewController/RVObserverSet.h"
#include "Controllers/RVPreviewViewController/RVPreviewCanvasControlsProtocol.h"
#include "Controllers/RVPreviewViewController/RVPreviewNotifications.h"
#include "Controllers/RVPreviewViewController/RVPreviewRenderer.h"
#include "Controllers/RVPreviewViewController/RVPreviewViewController.h"
#include "RVImageView.h"

#include "Application/Document/Model/RVDocumentProtocol.h"
#include "Application/Document/Model/RVInPlaceToolHistory.h"
#include "Application/Protocols/RVTransitHold.h"
#include "Application/UserStories/Option/Controllers/RVTransformModeViewController.h"

#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/RVCoreNotifications.h"

#include <QPointer>

namespace {
// Names whose observers leave removes from the canvas's mode observers; a further name observed
// for this mode belongs here too.
const QStringList kFreeTransformNotifications{kRVLayerDidChangeTransformNotification, kRVLayerDidChangeScaleTextureNotification,
                                              RVTransformSettingsLockStatusDidChange, RVTransformVCDidChangeParam};
} // namespace

// Free transform without an image layer: the user is told, and the mode is not entered.
bool RVTransformTool::refusesEntry(RVCanvasToolContext& context)
{
    // Without a tools object nothing is refused.
    RVPreviewToolsProtocol* tools = context.tools();
    return tools && tools->refusesTransform(context.mainModel());
}

void RVTransformTool::willLeave(RVCanvasToolContext& context)
{
    context.controls().setTransformViewHidden(true);
}

void RVTransformTool::enter(RVCanvasToolContext& context, const Hold& hold)
{
    context.imageView()->setMode(RVImageView::Idle);
    if (const RVImageProcessorPtr working = context.workingProcessor())
        working->setEditedLayer(nullptr);
    RVPreviewViewController& canvas = context.canvas();
    // Cleared before the configurator starts, so that a flag or frame from an earlier run does not
    // pass for this one.
    context.setTransformModeConfigured(false);
    context.controls().setTransformViewHidden(true);
    RVPreviewToolsProtocol* tools = context.tools();
    if (RVPreviewTransformSettingsProtocol* settings = tools ? tools->transformSettings() : nullptr) {
        QPointer<RVPreviewViewController> self(&canvas);
        // Added before configure runs below, since a notification posted during that call would
        // otherwise be missed. The weak pointer lets the observer outlive the canvas.
        context.modeObservers().add(kRVTransformModeConfigurationDidFinish, settings->notificationSender(),
                                    [self](const RVNotification& n) {
                                        if (self)
                                            self->transformModeConfigurationDidFinish(n);
                                    });
    }
    m_configurator = context.makeConfigurator(RVToolConfiguratorKind::Transform);
    if (m_configurator) {
        m_configurator->configure({});
    } else {
        // Without the tool's working copy the frame still shows over the picture.
        context.controls().adjustTransformView();
        context.controls().setTransformViewHidden(false);
    }
    hold->release();
}

void RVTransformTool::leave(RVCanvasToolContext& context, const Hold& hold)
{
    m_configurator.reset();
    QPointer<RVPreviewViewController> self(&context.canvas());
    // The completion may run after this call returns, so it holds a weak pointer to the canvas and
    // its own copy of the hold, and builds a fresh context instead of capturing the reference.
    context.controls().showBlur([self, hold] {
        if (!self)
            return;
        RVCanvasToolContext canvas(*self);
        // The bar has closed the tool's history; left without it, the tool's work is taken back.
        if (const auto document = canvas.document())
            RVInPlaceToolHistory::close(*document, false);
        for (const QString& name : kFreeTransformNotifications)
            canvas.modeObservers().remove(name, nullptr);
        canvas.modeObservers().remove(kRVTransformModeConfigurationDidFinish, nullptr);
        canvas.imageView()->endTransformMode();
        RVPreviewRenderer& renderer = canvas.renderer();
        for (const RVImageProcessorPtr& p : {renderer.workingProcessor(), renderer.lowResPreviewProcessor(),
                                             renderer.croppedBackgroundProcessor(), renderer.notCroppedBackgroundProcessor()})
            if (p)
                p->clearMemory();
        renderer.updatePreview();
        // Set before updateCroppedBackground, so the picture cannot arrive without a handler. The
        // hold is released here even if the canvas has gone by then.
        renderer.setWaitCroppedBackgroundHandler([self, hold](RVImagePtr picture, RVImagePtr) {
            if (self)
                self->imageView()->setProcessedCroppedLowRes(picture, true);
            hold->release();
        });
        renderer.updateCroppedBackground();
    });
}

RVViewController* RVTransformTool::makeOptionBar(QObject* parent)
{
    return new RVTransformModeViewController(parent);
}
