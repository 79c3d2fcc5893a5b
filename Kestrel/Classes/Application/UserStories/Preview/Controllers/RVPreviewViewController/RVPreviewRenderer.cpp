/*
 * Renders the edited picture for the canvas target: the visible region in low and full resolution,
 * and low-resolution pictures of the whole image with and without the crop. A change enters
 * through updateImagesWithInfo(), which either shows a quick low-resolution pass first and lets
 * its arrival start the others, or starts the full pass directly. The full pass runs on the
 * working processor, the others on synchronized copies that are obtained on demand and reused
 * until they are dropped. Answers may come late, so the callbacks compare request ids, processors
 * or regions with the current state before they show a picture.
 */
#include "RVPreviewRenderer.h"

#include "RVPreviewCanvasArea.h"

#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/RVCoreNotifications.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVStartupTrace.h"

#include <QSet>
#include <QUuid>

#include <cmath>

namespace {
// User-info keys and change types of the processor's state-change notification.
const QString kRVChangeTypeStateInfoKey = QStringLiteral("kRVChangeTypeStateInfoKey");
const QString kRVParameterStateInfoType = QStringLiteral("kRVParameterStateInfoType");
const QString kRVImageProcessorSelectPreset = QStringLiteral("kRVImageProcessorSelectPreset");
const QString kRVImageLayerPositionDidChange = QStringLiteral("kRVImageLayerPositionDidChange");
const QString RVParameterSkipUpdateLowResKey = QStringLiteral("RVParameterSkipUpdateLowResKey");
const QString kRVEffectIDUserInfoKey = QStringLiteral("kRVEffectIDUserInfoKey");
const QString kRVParameterIDKey = QStringLiteral("kRVParameterIDKey");
const QString kLensCorrectionEffectID = QStringLiteral("lensCorrection");

// From this layer size scale upwards, updateImagesWithInfo() skips the low-resolution pass and
// renders in full at once.
constexpr double kSizeScaleForLowResPass = 1.5;
const QString kRVLayerMaskDeleted = QStringLiteral("kRVLayerMaskDeleted");
// The erase value is compared with the canvas's segmentMode, the other two with its currentMode.
constexpr uint64_t kEraseMode = 5, kGradientMode = 9, kRadialMode = 10;

bool isWholeImage(const QRectF& rect, const QSizeF& imageSize)
{
    auto near = [](double a, double b) { return std::abs(a - b) <= 0.001; };
    return near(rect.x(), 0) && near(rect.y(), 0) && near(rect.width(), imageSize.width())
        && near(rect.height(), imageSize.height());
}

QString newRequestID() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// Decides the branch in updateImagesWithInfo(): a listed type keeps the copies that are still
// valid, an unlisted one drops them all.
bool isRenderChange(const QString& type)
{
    static const QSet<QString> types{
        kRVImageProcessorLoadStateDidChangeNotification, kRVParameterStateInfoType, kRVImageLayerAmountDidChange,
        kRVImageLayerEffectsAmountDidChange, kRVLayerDidChangeTransformNotification, RVLayerDidChangeSublayersNotification,
        kRVImageLayerBlendModeDidChange, kRVImageProcessorActiveLayerDidChange, kRVImageProcessorImageOrientationDidChange,
        kRVImageLayerPositionDidChange, kRVImageProcessorLayersListDidChange, kRVImageProcessorSelectPreset,
        kRVImageLayerEnableStateDidChange,
    };
    return types.contains(type);
}
} // namespace

// Compares with a tolerance of 0.001, as the rectangles have been shifted by an origin and back.
// Callers that care only about the region pass default sizes on both sides, which match each
// other.
bool RVUpdatePreviewRequestParameters::matches(const QRectF& rect, const QSizeF& renderedSize) const
{
    auto near = [](double a, double b) { return std::abs(a - b) <= 0.001; };
    return near(roi.x(), rect.x()) && near(roi.y(), rect.y()) && near(roi.width(), rect.width())
        && near(roi.height(), rect.height()) && near(size.width(), renderedSize.width())
        && near(size.height(), renderedSize.height());
}

// Scales both sides by one factor to keep the proportions. With a minimum of 400, 300 x 200
// becomes 600 x 400; with a maximum of 1500, 3000 x 2000 becomes 1500 x 1000. An empty size is
// returned unchanged, which also avoids a division by zero.
QSizeF RVProperLowResSize(QSizeF size, double minSide, double maxSide)
{
    if (size.isEmpty())
        return size;
    const double longerBefore = std::max(size.width(), size.height());
    const double shorter = std::min(size.width(), size.height());
    QSizeF result = size;
    if (shorter < minSide)
        result *= minSide / shorter;
    if (longerBefore > maxSide)
        result *= maxSide / longerBefore;
    return result;
}

RVPreviewRenderer::RVPreviewRenderer(RVPreviewRenderTarget* target) : m_target(target) {}

// Renders already under way still answer, so their callbacks test m_target. The timer of the
// dragged preview isn't cancelled here, since its action makes that test itself.
void RVPreviewRenderer::dropTarget()
{
    m_target = nullptr;
    m_fullPassTimer.cancel();
    m_croppedTimer.cancel();
    m_notCroppedTimer.cancel();
}

// Callbacks in flight hold weak pointers to m_alive and return once it has expired.
RVPreviewRenderer::~RVPreviewRenderer()
{
    *m_alive = false;
}

double RVPreviewRenderer::lowresPreviewWithQualityScale() const
{
    return m_backingScale > 1 ? m_settings.lowResRetinaScale : m_settings.lowResNonRetinaScale;
}

void RVPreviewRenderer::setWorkingProcessor(const RVImageProcessorPtr& processor)
{
    // Setting the same processor again must not cost the copies, which are expensive to obtain
    // anew.
    if (processor == m_working)
        return;
    if (m_working)
        m_working->cancelProcessingQueue();
    m_working = processor;
    // The copies were taken from the previous processor and would go on rendering its picture.
    dropCopies();
    setLensPreviewProcessor(nullptr);
}

void RVPreviewRenderer::replaceCopy(RVImageProcessorPtr& slot, const RVImageProcessorPtr& processor)
{
    if (processor == slot)
        return;
    // The engine protocol has no overlay type yet to hand over; the queue of the old copy stops.
    if (slot)
        slot->cancelProcessingQueue();
    slot = processor;
}

void RVPreviewRenderer::setLensPreviewProcessor(const RVImageProcessorPtr& processor)
{
    // Setting the same copy again must not stop its own queue.
    if (m_lens && m_lens != processor)
        m_lens->cancelProcessingQueue();
    m_lens = processor;
}

// The listener is told on every call, also when the value stays the same.
void RVPreviewRenderer::setCroppedBackgroundValid(bool valid)
{
    m_croppedBackgroundValid = valid;
    if (m_croppedValidity)
        m_croppedValidity(valid);
}

// Describes the render that the canvas needs now. It is called when a request is sent and again
// when the answer comes, so equal results mean that the view has not moved in between.
RVUpdatePreviewRequestParameters RVPreviewRenderer::obtainPreviewRequestParametersForScale(double s) const
{
    RVUpdatePreviewRequestParameters p;
    const QRectF region = m_target ? m_target->croppedImageRegion() : QRectF();
    // Cut to whole pixels: a region at 10.7 with width 800.9 becomes 10 and 800.
    p.roi = QRectF(std::trunc(region.x()), std::trunc(region.y()), std::trunc(region.width()), std::trunc(region.height()));
    p.size = (m_target ? m_target->croppedImageSize() : QSizeF()) * s;
    // More pixels than the region holds would add no detail. For a region of 800 x 600 shown on
    // 1600 x 1200, the size becomes 800 x 600 and sizeScale (2, 2) keeps the missing factor.
    if (p.size.width() > p.roi.width()) {
        const QSizeF wanted = p.size;
        p.size = QSizeF(std::round(p.roi.width()), std::round(p.roi.height()));
        if (p.size.width() > 0 && p.size.height() > 0)
            p.sizeScale = QPointF(wanted.width() / p.size.width(), wanted.height() / p.size.height());
    }
    // Applied after the cap above, so the minimum side can raise a small low-resolution size
    // again.
    if (s < 1)
        p.size = RVProperLowResSize(p.size, m_settings.minSideLength, m_settings.maxSideLength);
    return p;
}

// Shared path of the low-resolution pass (s below 1) and the full one. `completion` runs only when
// a picture has been shown; a refused, failed or outdated render drops it.
void RVPreviewRenderer::updatePreviewWithQualityScale(double s, bool compare, const RVImageProcessorPtr& processor,
                                                      std::function<void()> completion)
{
    if (!processor || !processor->isLoaded())
        return;
    const RVUpdatePreviewRequestParameters request = obtainPreviewRequestParametersForScale(s);
    std::weak_ptr<bool> alive = m_alive;
    // Held weakly, so that a pending request doesn't keep a replaced processor alive.
    std::weak_ptr<RVImageProcessorProtocol> weakProcessor = processor;
    // Serves only as an identity: an answer that arrives after the main model has changed is
    // ignored.
    const void* model = m_mainModel;
    // The target counts from the corner of the cropped picture. The origin is added for the
    // request and taken off the answered rectangle again.
    const QPointF origin = RVCroppedPictureOrigin(processor);
    processor->processImageRect(request.roi.translated(origin), request.size, compare, true,
                                [this, alive, weakProcessor, s, completion, model, request, origin](const RVRenderResult& result) {
        if (alive.expired() || model != m_mainModel)
            return;
        const RVImageProcessorPtr p = weakProcessor.lock();
        // Only the current low-resolution copy and the working processor may deliver; a processor
        // replaced since the request is ignored.
        if (!p || (p != m_lowRes && p != m_working))
            return;
        // Comes before the check of the region, so a full render of the whole image is handed over
        // even if the view has moved meanwhile.
        if (s >= 1 && result.image && m_hiResPreview && isWholeImage(result.rect, p->imageSize()))
            m_hiResPreview(result.image);
        if (!result.image)
            return;
        // Panned, zoomed or resized since the request: a newer one is on its way. The engine fits
        // the picture into the asked size keeping its proportions, so the answered size may be a
        // pixel short of it: the request as sent stands for the answer, and the region must be it.
        if (!obtainPreviewRequestParametersForScale(s).matches(request.roi, request.size)
            || !RVUpdatePreviewRequestParameters{request.roi, {}, {}}.matches(result.rect.translated(-origin), QSizeF()))
            return;
        // A full pass has started since this low-resolution one.
        if (s < 1 && !m_lowResID)
            return;
        if (!m_target)
            return;
        m_target->setPreviewImage(result.image);
        RV_LOG_DEBUG(s < 1 ? QStringLiteral("low-resolution preview shown") : QStringLiteral("full preview shown"));
        RVStartupTrace::mark(QStringLiteral("first render shown"));
        if (m_comparePreview)
            m_comparePreview(result.compareImage);
        m_lowResPreview = s < 1;
        // Taken out before the call, so that the waiter runs once and may itself install a new
        // one. The explicit null is needed because a moved-from std::function has no specified
        // content.
        if (auto wait = std::move(m_waitPreview)) {
            m_waitPreview = nullptr;
            wait(result.image);
        }
        if (completion)
            completion();
    });
}

void RVPreviewRenderer::updateLowResPreview(bool quickPreviewMode, std::function<void()> completion)
{
    // The engine has no separate quick mode: the low-resolution mode serves both.
    (void)quickPreviewMode;
    const QString id = newRequestID();
    // A newer pass replaces the id and updatePreview() clears it; either way a copy still being
    // made for this pass is discarded on arrival.
    m_lowResID = id;
    if (m_lowRes) {
        m_lowRes->setLowResMode(true);
        updatePreviewWithQualityScale(lowresPreviewWithQualityScale(), true, m_lowRes, std::move(completion));
        return;
    }
    if (!m_working)
        return;
    std::weak_ptr<bool> alive = m_alive;
    const RVImageProcessorPtr working = m_working;
    m_working->obtainSyncronizedCopy([this, alive, id, working, completion](RVImageProcessorPtr copy) {
        if (alive.expired() || !copy || m_lowResID != id || working != m_working)
            return;
        // The hot and cold pixel displays are set on the copy explicitly, so that it shows the
        // same marks as the working processor.
        copy->setShowHotPixels(working->showHotPixels());
        copy->setShowColdPixels(working->showColdPixels());
        // Must precede the render, whose answer is accepted only from the processor held in
        // m_lowRes.
        setLowResPreviewProcessor(copy);
        copy->setLowResMode(true);
        updatePreviewWithQualityScale(lowresPreviewWithQualityScale(), true, copy, completion);
    });
}

void RVPreviewRenderer::updatePreview()
{
    // Clearing the id makes low-resolution answers that are still on their way return unseen, so
    // they can't cover the full picture.
    m_lowResID.reset();
    updatePreviewWithQualityScale(1, true, m_working);
}

// Renders the region under a moving hand, one request at a time. Calls made during a render or a
// wait only set a flag, so a fast drag doesn't pile up requests.
void RVPreviewRenderer::updateDraggedPreview()
{
    if (m_draggedRenderInFlight || m_draggedRenderTimer.isArmed()) {
        m_draggedRenderWanted = true;
        return;
    }
    m_draggedRenderWanted = false;
    const RVImageProcessorPtr processor = m_working;
    if (!processor || !processor->isLoaded() || !m_target)
        return;
    // Renders and their uploads share the machine with the frames of the pan: a few a second.
    const double wait = m_draggedRenderStartedAt + kDraggedRenderInterval - RVScheduler::main().now();
    // With an interval of 0.2, a start at 10.0 and the time now 10.05, the next render waits 0.15.
    // By then the drag may have ended, hence the test in the timer's action.
    if (wait > 0) {
        m_draggedRenderTimer.arm(wait, [this] {
            if (m_target && m_target->isDraggingImage())
                updateDraggedPreview();
        });
        return;
    }
    const RVUpdatePreviewRequestParameters request = obtainPreviewRequestParametersForScale(1);
    if (request.roi.isEmpty() || request.size.isEmpty())
        return;
    // Raised only after the last early return, because nothing but the answer lowers it again.
    m_draggedRenderInFlight = true;
    m_draggedRenderStartedAt = RVScheduler::main().now();
    std::weak_ptr<bool> alive = m_alive;
    std::weak_ptr<RVImageProcessorProtocol> weakProcessor = processor;
    const void* model = m_mainModel;
    const QPointF origin = RVCroppedPictureOrigin(processor);
    // The engine answers every request once, also a cancelled one, so the flag always comes down.
    processor->processImageRect(request.roi.translated(origin), request.size, false, true,
                                [this, alive, weakProcessor, model, request, origin](const RVRenderResult& result) {
        if (alive.expired())
            return;
        // Lowered before the answer is judged: an outdated or failed one must not block the
        // renders that follow.
        m_draggedRenderInFlight = false;
        const RVImageProcessorPtr p = weakProcessor.lock();
        const bool current = model == m_mainModel && p && p == m_working && m_target;
        // Only the region is compared with the request, not with the present view. The target
        // receives the region as well and places the picture where it lies now.
        if (current && result.image
            && RVUpdatePreviewRequestParameters{request.roi, {}, {}}.matches(result.rect.translated(-origin), QSizeF())) {
            m_target->setPreviewImageOfRegion(result.image, request.roi);
            RV_LOG_DEBUG(QStringLiteral("dragged preview shown"));
        }
        // Calls that came during the render are served by one more, which reads the region afresh.
        // Once the drag has ended, the wish is dropped.
        if (current && m_draggedRenderWanted && m_target->isDraggingImage())
            updateDraggedPreview();
        else
            m_draggedRenderWanted = false;
    });
}

void RVPreviewRenderer::cancelUpdatingPreview()
{
    // The delayed full pass goes too, otherwise it would start right after the cancelling.
    m_fullPassTimer.cancel();
    if (m_working)
        m_working->cancelImageProcessingOperations();
}

void RVPreviewRenderer::dropInvalidCopies()
{
    // The loop goes over pointers to the members, so that replaceCopy() empties the members
    // themselves and not local copies.
    for (RVImageProcessorPtr* copy : {&m_lowRes, &m_croppedBackground, &m_notCroppedBackground})
        if (*copy && (*copy)->isInvalid())
            replaceCopy(*copy, nullptr);
    if (m_lens && m_lens->isInvalid())
        setLensPreviewProcessor(nullptr);
}

void RVPreviewRenderer::dropCopies()
{
    for (RVImageProcessorPtr* copy : {&m_lowRes, &m_croppedBackground, &m_notCroppedBackground})
        replaceCopy(*copy, nullptr);
}

// Chooses the passes that a change needs. Changes listed in isRenderChange() take the first branch
// unless they ask to skip the low-resolution update; mask changes and the rest take the second.
void RVPreviewRenderer::updateImagesWithInfo(const QVariantMap& info)
{
    const QString type = info.value(kRVChangeTypeStateInfoKey).toString();
    if (isRenderChange(type) && !info.value(RVParameterSkipUpdateLowResKey).toBool()) {
        // A preset makes the renders in progress obsolete, so they are cancelled whichever way the
        // new picture is rendered.
        if (type == kRVImageProcessorSelectPreset) {
            if (m_lowRes)
                m_lowRes->cancelImageProcessingOperations();
            if (m_working)
                m_working->cancelImageProcessingOperations();
        }
        // Copies that are still valid are kept, which spares the next pass from obtaining a new
        // one.
        dropInvalidCopies();
        const QString parameter = info.value(kRVParameterIDKey).toString();
        // Lens correction counts as quick except for its two vignette parameters.
        const bool quick = info.value(kRVEffectIDUserInfoKey).toString() == kLensCorrectionEffectID
                        && parameter != QLatin1String("Vignette") && parameter != QLatin1String("Vignette Midpoint");
        // Switching a layer on or off goes straight to the full pass, as does a canvas without a
        // target or with a large layer scale.
        const bool lowResFirst = m_settings.enableLowRes && m_target
                              && m_target->croppedImageLayerSizeScale() < kSizeScaleForLowResPass
                              && type != kRVImageLayerEnableStateDidChange;
        // A quick lens-correction pass or a change of the layer stack: the engine cache goes on the
        // next turn of the main queue.
        if (quick || type == kRVImageProcessorLayersListDidChange || type == kRVImageLayerEnableStateDidChange
            || type == kRVLayerDidChangeTransformNotification)
            m_clearMemoryTimer.arm(0, [this] {
                if (m_working)
                    m_working->clearMemory();
            });
        if (lowResFirst) {
            const QString id = newRequestID();
            // Identifies the latest change; the waiter below compares it with its own id.
            m_highResID = id;
            // Passes of the previous change are stopped first, so that they don't compete with the
            // low-resolution one.
            cancelUpdatingPreview();
            cancelUpdatingCroppedBackground();
            cancelUpdatingNotCroppedBackground();
            std::weak_ptr<bool> alive = m_alive;
            // The full pass follows the first low-resolution picture shown, unless a newer change came.
            m_waitPreview = [this, alive, id](RVImagePtr) {
                if (alive.expired() || m_highResID != id)
                    return;
                // The delay lets a quick series of changes, such as a moving slider, show only
                // low-resolution pictures: each new change cancels the armed timer.
                m_fullPassTimer.arm(kFullPassDelay, [this] { updatePreview(); });
                updateCroppedBackground();
                updateNotCroppedBackground();
            };
            // Started last, so that the waiter is in place before a picture can arrive.
            updateLowResPreview(quick, [] {});
        } else {
            // Erase renders no uncropped picture, nor a cropped one for its own mask strokes.
            const bool erase = canvasState().segmentMode == kEraseMode;
            if (!erase)
                updateNotCroppedBackground();
            if (!erase || !info.contains(kRVLayerMaskDidChangeNotification))
                updateCroppedBackground();
            updatePreview();
        }
        return;
    }
    // Even valid copies go here, and the passes below obtain new ones from the working processor.
    dropCopies();
    setLensPreviewProcessor(nullptr);
    const CanvasState canvas = canvasState();
    const bool erase = canvas.segmentMode == kEraseMode;
    const bool maskChange = info.contains(kRVLayerMaskDidChangeNotification);
    const bool maskDeleted = info.contains(kRVLayerMaskDeleted);
    auto updateMaskPreview = [this] {
        if (m_maskPreview)
            m_maskPreview();
    };
    // The gradient and radial modes are excepted and render during the stroke too.
    if (maskChange && canvas.strokeInProgress && canvas.currentMode != kGradientMode && canvas.currentMode != kRadialMode) {
        // The stroke renders as it goes; its end brings the picture.
    } else if (maskChange && erase && !maskDeleted) {
        // Erasing refreshes only the mask preview; a deleted mask takes the branch below and
        // renders the picture as well.
        updateMaskPreview();
    } else {
        updatePreview();
        updateMaskPreview();
    }
    if (!erase)
        updateNotCroppedBackground();
    // In erase mode this is skipped for strokes, but not for a deleted mask or for changes that
    // don't concern a mask.
    if (!erase || !maskChange || maskDeleted)
        updateCroppedBackground();
}

void RVPreviewRenderer::updateCroppedBackground()
{
    // Marked invalid at once, not when the timer fires, because the present picture is outdated
    // during the delay as well.
    setCroppedBackgroundValid(false);
    m_croppedTimer.arm(kCroppedBackgroundDelay, [this] { runCroppedBackground(); });
}

void RVPreviewRenderer::cancelUpdatingCroppedBackground()
{
    m_croppedTimer.cancel();
    if (m_croppedBackground)
        m_croppedBackground->cancelImageProcessingOperations();
}

void RVPreviewRenderer::runCroppedBackground()
{
    setCroppedBackgroundValid(false);
    const QString id = newRequestID();
    // Replaced before the early return below, so that an earlier pass is refused even when no new
    // one starts.
    m_croppedBackgroundID = id;
    if (currentMode() == 3 || !m_working)
        return;
    std::weak_ptr<bool> alive = m_alive;
    // One lambda serves both ways to a processor, the kept copy and the one still to be obtained.
    auto render = [this, alive, id](const RVImageProcessorPtr& processor) {
        processor->processLowResAndClampResultWithCompletionHandler([this, alive, id](const RVRenderResult& result) {
            if (alive.expired() || m_croppedBackgroundID != id)
                return;
            // In mode 4 the target keeps its picture, but the listener and the waiter below are
            // still served.
            if (result.image && m_target && currentMode() != 4) {
                m_target->setProcessedCroppedLowRes(result.image);
                RV_LOG_DEBUG(QStringLiteral("low-resolution picture of the whole image shown"));
            }
            if (m_croppedBackgroundShown)
                m_croppedBackgroundShown(result.image, result.compareImage);
            setCroppedBackgroundValid(true);
            // Emptied before the call, as with m_waitPreview, so the waiter may register again.
            if (auto wait = std::move(m_waitCropped)) {
                m_waitCropped = nullptr;
                wait(result.image, result.compareImage);
            }
        });
    };
    if (m_croppedBackground) {
        render(m_croppedBackground);
        return;
    }
    m_working->obtainSyncronizedCopy([this, alive, id, render](RVImageProcessorPtr copy) {
        // If a newer run has begun meanwhile, this copy is dropped and the newer run obtains its
        // own.
        if (alive.expired() || !copy || m_croppedBackgroundID != id)
            return;
        setCroppedBackgroundProcessor(copy);
        // Set before the first render; the kept copy stays in this mode for later runs.
        copy->setLowResMode(true);
        render(copy);
    });
}

void RVPreviewRenderer::updateNotCroppedBackground()
{
    m_notCroppedTimer.arm(kNotCroppedBackgroundDelay, [this] { runNotCroppedBackground(); });
}

// Stops both the pass that still waits for its timer and the one already rendering.
void RVPreviewRenderer::cancelUpdatingNotCroppedBackground()
{
    m_notCroppedTimer.cancel();
    if (m_notCroppedBackground)
        m_notCroppedBackground->cancelImageProcessingOperations();
}

void RVPreviewRenderer::runNotCroppedBackground()
{
    const QString id = newRequestID();
    m_notCroppedBackgroundID = id;
    if (!m_working)
        return;
    std::weak_ptr<bool> alive = m_alive;
    auto render = [this, alive, id](const RVImageProcessorPtr& processor) {
        processor->processLowResWithCompletionHandler([this, alive, id](const RVRenderResult& result) {
            if (alive.expired())
                return;
            // An outdated answer must not replace the picture of a newer pass.
            if (m_notCroppedBackgroundID == id && m_target) {
                m_target->setProcessedNotCroppedLowResImage(result.image);
                if (m_notCroppedShown)
                    m_notCroppedShown(result.image);
            }
            // Runs for an outdated pass too: its waiter wants the first picture that comes.
            if (auto wait = std::move(m_waitNotCropped)) {
                m_waitNotCropped = nullptr;
                wait(result.image);
            }
        });
    };
    // A kept copy renders straight away; only the first run after a drop has to wait for a new
    // one.
    if (m_notCroppedBackground) {
        render(m_notCroppedBackground);
        return;
    }
    m_working->obtainSyncronizedCopy([this, alive, id, render](RVImageProcessorPtr copy) {
        // The id guards the slot as well: a late copy can't replace the one that a newer run has
        // stored.
        if (alive.expired() || !copy || m_notCroppedBackgroundID != id)
            return;
        setNotCroppedBackgroundProcessor(copy);
        copy->setLowResMode(true);
        render(copy);
    });
}
