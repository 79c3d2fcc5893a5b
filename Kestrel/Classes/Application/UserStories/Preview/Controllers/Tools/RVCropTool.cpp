/*
 * Keeps the crop description of the image view and that of the tool's settings in step while the
 * mode lasts. Entering copies the view's description to the settings and then observes them, so
 * later changes flow from settings to view. Leaving copies the settings' description back once
 * more and ends the observation. Without tools or crop settings the mode still turns the view to
 * crop, just with nothing to follow.
 */
#include "RVCropTool.h"

#include "RVCanvasToolContext.h"

#include "Controllers/RVPreviewViewController/RVObserverSet.h"
#include "Controllers/RVPreviewViewController/RVPreviewRenderer.h"
#include "Controllers/RVPreviewViewController/RVPreviewToolsProtocol.h"
#include "Controllers/RVPreviewViewController/RVPreviewViewController.h"
#include "RVImageView.h"

#include "Application/Protocols/RVTransitHold.h"
#include "Application/UserStories/Option/Controllers/RVCropModeViewController.h"
#include "Controllers/RVPreviewViewController/RVPreviewNotifications.h"
#include "Service/Protocols/RVAppStateProtocol.h"

#include "RVCore/Protocols/RVImageProcessorProtocol.h"

#include <QPointer>

void RVCropTool::enter(RVCanvasToolContext& context, const Hold& hold)
{
    if (const auto state = context.appState()) {
        state->setQuickCompareEnabled(false);
        state->setCompareEnabled(false);
    }
    if (const RVImageProcessorPtr working = context.workingProcessor())
        working->setEditedLayer(nullptr);
    QPointer<RVPreviewViewController> canvas(&context.canvas());
    if (RVPreviewToolsProtocol* tools = context.tools())
        if (RVPreviewCropSettingsProtocol* settings = tools->cropSettings()) {
            // The settings are filled before the observer is added, so this first copy does not
            // come back to the view as a change.
            settings->setCropDescription(context.imageView()->cropDescription());
            // The lambda keeps the settings as a plain pointer, so the registration must not
            // outlast them; leave removes it under the same notification and sender.
            context.modeObservers().add(RVCropDescParamDidChangeNotification, settings->notificationSender(),
                                        [canvas, settings](const RVNotification&) {
                                            if (canvas)
                                                canvas->imageView()->setCropDescription(settings->cropDescription());
                                        });
        }
    // The canvas turns to crop only once the uncropped picture is there.
    context.renderer().setWaitNotCroppedBackgroundHandler([canvas, hold](RVImagePtr) {
        // A canvas that has gone is skipped, but the hold is still released.
        if (canvas)
            canvas->imageView()->setMode(RVImageView::Crop);
        hold->release();
    });
    // Comes after the handler is set, so that a picture delivered at once is not missed.
    context.renderer().updateNotCroppedBackground();
}

void RVCropTool::leave(RVCanvasToolContext& context, const Hold& hold)
{
    if (RVPreviewToolsProtocol* tools = context.tools())
        if (RVPreviewCropSettingsProtocol* settings = tools->cropSettings()) {
            context.imageView()->setCropDescription(settings->cropDescription());
            context.modeObservers().remove(RVCropDescParamDidChangeNotification, settings->notificationSender());
        }
    // Released at once, with no wait for a background. The view's mode is left for the next mode's
    // enter to change, as the base version does with Idle.
    hold->release();
}

RVViewController* RVCropTool::makeOptionBar(QObject* parent)
{
    return new RVCropModeViewController(parent);
}
