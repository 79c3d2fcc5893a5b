/*
 * Answers requests for a small picture of the image around a screen point, together with the
 * colour at its centre. The first overload wraps the caller's callback so that the colour also
 * reaches the pipette settings, then picks the processor: the copy held by the renderer, or a new
 * synchronized one that it stores there. The second overload maps the point into the picture,
 * renders a region somewhat larger than the sample and composes the sample from it. Requests that
 * can't be met get an empty answer, while those whose owner has gone get none.
 */
#include "RVPreviewPipetLens.h"

#include "RVPreviewViewController.h"

#include "Controllers/RVPipetLensController/RVPipetLensSample.h"

#include "Service/Protocols/RVAppStateProtocol.h"
#include "Service/Settings/RVFilterSettings.h"

#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVImageProtocol.h"
#include "RVFoundation/RVLog.h"

#include <QApplication>
#include <QPointer>

namespace {
constexpr double kMargin = 40;   // the render reaches this far around the sample
} // namespace

// Pending callbacks hold weak pointers to m_alive, which expire when the member is destroyed along
// with this object.
RVPreviewPipetLens::~RVPreviewPipetLens() { *m_alive = false; }

void RVPreviewPipetLens::make()
{
    // Later calls keep the existing lens controller, which reports to this object as its delegate.
    if (!m_lens)
        m_lens = std::make_unique<RVPipetLensController>(m_controller->imageView(), m_controller->view(), this);
}

void RVPreviewPipetLens::getLensImageForPoint(QPoint globalPoint, QSize sampleSize, Result given)
{
    if (!given)
        return;
    // Every answer first leaves its centre colour (none without a sample) in the pipette settings.
    std::weak_ptr<bool> living = m_alive;
    // The wrapper uses the controller rather than `this`, so it needs both guards: the flag for
    // this object, the QPointer for the controller.
    QPointer<RVPreviewViewController> owner(m_controller);
    Result result = [living, owner, given](const QImage& sample, const QColor& centre) {
        if (living.expired() || !owner)
            return;
        if (const auto state = owner->appState())
            if (const auto pipet = state->pipetSettings()) {
                // A null sample stores an invalid QColor, which clears the colour left by the
                // previous answer.
                pipet->setHotSpotColor(sample.isNull() ? QColor() : centre);
                RV_LOG_DEBUG(QStringLiteral("pipette settings colour %1").arg(pipet->hotSpotColor().isValid()
                                                                                   ? pipet->hotSpotColor().name()
                                                                                   : QStringLiteral("none")));
            }
        given(sample, centre);
    };
    QWidget* root = m_controller->view();
    if (!root || !root->isActiveWindow()) {
        result({}, {});
        return;
    }
    RVPreviewRenderer& renderer = m_controller->renderer();
    const RVImageProcessorPtr lens = renderer.lensPreviewProcessor();
    if (lens && !lens->isInvalid()) {
        getLensImageForPoint(globalPoint, sampleSize, lens, std::move(result));
        return;
    }
    const RVImageProcessorPtr working = m_controller->workingProcessor();
    if (!working) {
        result({}, {});
        return;
    }
    std::weak_ptr<bool> alive = m_alive;
    QPointer<RVPreviewViewController> controller(m_controller);
    working->obtainSyncronizedCopy([this, alive, controller, globalPoint, sampleSize, result](RVImageProcessorPtr copy) {
        // `this` is captured raw, so the flag has to be tested before a member is touched.
        if (alive.expired() || !controller)
            return;
        if (!copy) {
            result({}, {});
            return;
        }
        // Stored before sampling, so that the next request finds it through lensPreviewProcessor()
        // and needs no new copy.
        controller->renderer().setLensPreviewProcessor(copy);
        getLensImageForPoint(globalPoint, sampleSize, copy, result);
    });
}

void RVPreviewPipetLens::getLensImageForPoint(QPoint globalPoint, QSize sampleSize, const RVImageProcessorPtr& processor,
                                              Result result)
{
    RVImageView* view = m_controller->imageView();
    const RVImageProcessorPtr working = m_controller->workingProcessor();
    if (!view || !working || !processor) {
        result({}, {});
        return;
    }
    const QPointF viewPoint = view->viewPointFromWidget(view->mapFromGlobal(globalPoint));
    if (!view->frameForImageVisiblePart().contains(viewPoint)) {
        result({}, {});
        return;
    }
    const QPointF c = view->transformPointToCroppedImageCoordinateSystem(viewPoint);
    const QRectF inner = RVPipetLensSample::roiCenteredAt(c, sampleSize);
    const QRectF outer = RVPipetLensSample::roiCenteredAt(c, sampleSize + QSize(kMargin, kMargin));
    // Near an edge only the part inside the picture is rendered: a span from -40 to 60 becomes 0
    // to 60.
    const QRectF region = outer.intersected(QRectF(QPointF(0, 0), working->imageSize()));
    if (region.isEmpty()) {
        result({}, {});
        return;
    }
    // Asking for the region's own size renders it at one pixel per image pixel.
    processor->processImageRect(region, region.size(), true, [region, inner, sampleSize, result](const RVRenderResult& r) {
        if (!r.image) {
            result({}, {});
            return;
        }
        // `region` is clipped to the picture but `inner` is not, so compose() needs both to place
        // the pixels in a sample of full size.
        const QImage sample = RVPipetLensSample::compose(r.image->CGImage(), region, inner, sampleSize);
        result(sample, RVPipetLensSample::centreColor(sample));
    });
}
