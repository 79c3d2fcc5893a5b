/*
 * Holds one edit, made of layers, crop and user orientation, over a loaded source and turns it
 * into pictures, files and copies. A render first takes the source and engineStack() on the
 * calling thread, then runJob() works on them in place or on the thread pool, and asynchronous
 * answers return on the main thread. Model rectangles lie in the turned image with a bottom-left
 * origin, while engine regions lie in the upright source with a top-left one. Cancel flags are
 * shared with the workers, and their lists are guarded by m_cancelLock. A synchronized copy calls
 * followOriginal() before rendering.
 */
#include "RVCore/RVImageProcessor.h"
#include "RVCore/RVImageUtils.h"

#include "RVCore/RVAdjustmentLayer.h"
#include "RVCore/RVAdjustmentLayerCatalog.h"
#include "RVCore/RVCloneAndStampProcessor.h"
#include "RVCore/RVCropTurn.h"
#include "RVCore/RVCoreNotifications.h"
#include "RVCore/RVEnginePost.h"
#include "RVCore/RVHistoryManager.h"
#include "RVCore/RVIPEffectsProvider.h"
#include "RVCore/RVImage.h"
#include "RVCore/RVTurnedCropRegion.h"
#include "RVCore/RVUserOrientation.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVScheduler.h"
#include "RVServices/RVSLocalization.h"

#include "RVCore/RVVeskIncludes.h"
#include "vesk/LayerAffine.h"

#include <QFileInfo>
#include <QThreadPool>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {
const QString kCancelled = QStringLiteral("cancelled");

// Null for a null layer or another implementation of the protocol, so callers test the result
// before using it.
RVAdjustmentLayer* impl(const RVLayerPtr& layer) { return dynamic_cast<RVAdjustmentLayer*>(layer.get()); }

// The edited layer's mask as the red overlay shows it. A placed layer's mask covers the layer's
// own pixels, so it goes where the engine puts them.
struct MaskOverlay {
    std::shared_ptr<const vesk::MaskBuffer> mask;
    // Null when the mask lies in the image's own coordinates; set, it carries the affine and the
    // size that put the mask where the layer's content goes.
    std::shared_ptr<const vesk::PlacedContent> placement;

    // `picture`, a render of `request`'s region (the whole image when it has none), with the mask on it.
    vesk::Picture over(const vesk::Picture& picture, const vesk::RenderRequest& request, QSize imageSize) const
    {
        const vesk::Color8 red{255, 0, 0};
        if (placement)
            return vesk::placedMaskOverlay(picture, mask, placement->affine(), QSize(placement->width(), placement->height()), request,
                                           imageSize, red);
        return vesk::maskOverlayFor(picture, *mask, request, red);
    }
};

// Taken on the calling thread: the worker then holds the mask buffer and the placement and does
// not read the layer, which may be changing. No layer, no mask or a mask without a buffer gives no
// overlay.
std::optional<MaskOverlay> overlayOf(const RVLayerPtr& edited)
{
    if (!edited || !edited->mask() || !edited->mask()->buffer())
        return std::nullopt;
    MaskOverlay overlay{edited->mask()->buffer(), nullptr};
    // The cast leaves the placement null when the layer has no content or content of another kind,
    // and the mask is then painted as one of image size.
    if (auto* layer = impl(edited))
        overlay.placement = std::dynamic_pointer_cast<const vesk::PlacedContent>(layer->engineState().content);
    return overlay;
}

// Orientation 1 is the identity, so the picture is wrapped without another pass over its pixels.
RVImagePtr turned(const QImage& picture, int orientation)
{
    if (orientation == 1 || picture.isNull())
        return RVImage::make(picture);
    // The transform is made for the size of this picture, which may be a small fitted region, not
    // for the size of the source.
    return RVImage::make(picture.transformed(RVUserOrientation::transform(orientation, picture.size())));
}

// Builds the answer for a request that does no work. Any kind but Cancelled gets the text "no
// image loaded", so this does not suit render failures, which bring their own error.
RVRenderResult refused(RVRenderErrorKind kind)
{
    RVRenderResult r;
    r.errorKind = kind;
    r.error = kind == RVRenderErrorKind::Cancelled ? kCancelled : QStringLiteral("no image loaded");
    return r;
}

// Runs on a worker: the render of one request, or its cancellation.
RVRenderResult renderOnWorker(const std::shared_ptr<const vesk::Source>& source, const vesk::Stack& stack,
                              const vesk::RenderRequest& request, bool original, const std::optional<MaskOverlay>& overlay,
                              bool lowResFirst, int orientation)
{
    RVRenderResult result;
    if (!source) {
        result.error = QStringLiteral("no image loaded");
        result.errorKind = RVRenderErrorKind::NoImage;
        return result;
    }
    // The quick picture is an extra: if it fails, secondImage stays null and the render below
    // decides the result.
    if (lowResFirst) {
        vesk::RenderRequest low = request;
        low.lowResolution = true;
        if (auto r = vesk::render(*source, stack, low))
            result.secondImage = turned(vesk::toQImage(*r.value), orientation);
    }
    auto r = vesk::render(*source, stack, request);
    if (!r) {
        result.error = r.error;
        // The engine's failure does not say why it stopped, so the request's flag decides. A
        // render that fails for another reason while its flag is set counts as cancelled too.
        result.errorKind = request.cancel && request.cancel->load() ? RVRenderErrorKind::Cancelled : RVRenderErrorKind::Failed;
        return result;
    }
    vesk::Picture picture = *r.value;
    if (overlay)
        picture = overlay->over(picture, request, QSize(source->width(), source->height()));
    // The overlay lies over the upright source: turn once it is painted.
    result.image = turned(vesk::toQImage(picture), orientation);
    // Measured after the turn: a 300 by 200 render shown with orientation 6 reports 200 by 300.
    result.size = result.image->CGImage().size();
    if (original) {
        // The clipping overlays belong to the edited picture, not to the original beside it.
        vesk::RenderRequest plain = request;
        plain.showHotPixels = plain.showColdPixels = false;
        // An empty stack renders the source without edits. If this fails, compareImage stays null
        // and the edited picture is still delivered.
        if (auto o = vesk::render(*source, vesk::Stack{}, plain))
            result.compareImage = turned(vesk::toQImage(*o.value), orientation);
    }
    return result;
}
} // namespace

// The history refers back to the processor by a plain pointer, which the destructor clears again.
std::shared_ptr<RVImageProcessor> RVImageProcessor::make()
{
    std::shared_ptr<RVImageProcessor> p(new RVImageProcessor());
    auto history = std::make_shared<RVHistoryManager>();
    p->m_history = history;
    history->bindProcessor(p.get());
    return p;
}

RVImageProcessor::~RVImageProcessor()
{
    cancelProcessingQueue();
    // setHistoryManager() can put in a history that serves another processor; that binding must
    // stay, so it is cleared only while it points here.
    if (auto* h = dynamic_cast<RVHistoryManager*>(m_history.get()); h && h->processor() == this)
        h->bindProcessor(nullptr);
    // Layers are shared and can outlive the processor, so their plain pointers back to it are
    // cleared here.
    for (auto& l : m_layers)
        if (auto* a = impl(l))
            a->setProcessor(nullptr);
}

void RVImageProcessor::post(const QString& name, const QVariantMap& info) const
{
    RVEnginePost::post(name, static_cast<const RVImageProcessorProtocol*>(this), this, info);
}

// Listeners are told first and the history step is recorded after. The step is named "Layer Order"
// for a rearrangement and "Layers" for other names.
void RVImageProcessor::changed(const QString& name)
{
    post(name);
    RVEnginePost::recordChange(this, RVSLocalization::localizedStringForKey(
                                         name == kRVImageProcessorLayersArrangementDidChange ? QStringLiteral("Layer Order")
                                                                                             : QStringLiteral("Layers")));
}

// Loading ----------------------------------------------------------------------------------------

void RVImageProcessor::loadImageFromURLs(const QList<QUrl>& urls, bool useFastRaw, RVLoadCompletion completion)
{
    loadImageFromURLs(urls, {}, useFastRaw, true, std::move(completion));
}

void RVImageProcessor::loadImageFromURLs(const QList<QUrl>& urls, const QList<QUrl>& precachedJpgURLs, bool useFastRaw,
                                         bool loadInitialInMain, RVLoadCompletion completion)
{
    Q_UNUSED(loadInitialInMain);   // the initial picture always arrives on the main thread
    // Only the first URL is loaded. toLocalFile() gives an empty string for a URL that is not a
    // local file, which ends in the "no file given" failure below.
    const QString path = urls.isEmpty() ? QString() : urls.first().toLocalFile();
    vesk::LoadOptions options;
    options.useFastRaw = useFastRaw;
    if (!precachedJpgURLs.isEmpty())
        options.precachedJpegPath = precachedJpgURLs.first().toLocalFile();
    // Stopping the processing queue (the document closing, the editor quitting) stops the load;
    // cancelling renders does not.
    options.cancel = std::make_shared<std::atomic<bool>>(false);
    // A processor that only exports (batch work) needs neither the small copy nor a first picture.
    const bool exportOnly = m_exportMode;
    if (exportOnly)
        options.previewSide = 0;
    {
        // cancelProcessingQueue() reads this flag under the same lock.
        QMutexLocker lock(&m_cancelLock);
        m_loadCancel = options.cancel;
    }
    // The load does not keep the processor alive. If it is gone when the decode ends, the
    // completion is still called, with "cancelled".
    std::weak_ptr<RVImageProcessor> weak = weak_from_this();
    post(kRVImageProcessorLoadStateDidChangeNotification, {{QStringLiteral("status"), QStringLiteral("loading")}});
    QThreadPool::globalInstance()->start([weak, path, options, completion, exportOnly] {
        RV_LOG_DEBUG(QStringLiteral("decoding %1").arg(path));
        auto loaded = path.isEmpty() ? vesk::Result<std::shared_ptr<const vesk::Source>>::fail(QStringLiteral("no file given"))
                                     : vesk::load(path, options);
        RVImagePtr initial;
        // Rendered with an empty stack and without the user's orientation, so it shows the
        // upright, unedited source. A failure leaves it null and the load still succeeds.
        if (loaded && !exportOnly) {
            vesk::RenderRequest request;
            request.fitSize = QSize(int(kLowResSide), int(kLowResSide));
            request.lowResolution = true;
            request.cancel = options.cancel;
            if (auto r = vesk::render(**loaded.value, vesk::Stack{}, request))
                initial = RVImage::make(vesk::toQImage(*r.value));
        }
        RVScheduler::main().async([weak, path, options, loaded, initial, completion] {
            auto self = weak.lock();
            // With the processor gone or invalid, no load state is posted; the completion alone is
            // told.
            if (!self || self->isInvalid()) {
                if (completion)
                    completion(false, nullptr, kCancelled);
                return;
            }
            // Tested before the result, so a decode that was stopped is reported as cancelled
            // rather than failed, and one that finished just before the cancel is dropped.
            if (options.cancel->load()) {
                self->post(kRVImageProcessorLoadStateDidChangeNotification, {{QStringLiteral("status"), QStringLiteral("cancelled")}});
                if (completion)
                    completion(false, nullptr, kCancelled);
                return;
            }
            if (!loaded) {
                RV_LOG_ERROR(QStringLiteral("!vesk::load(%1): %2").arg(path, loaded.error));
                self->post(kRVImageProcessorLoadStateDidChangeNotification, {{QStringLiteral("status"), QStringLiteral("failed")}});
                if (completion)
                    completion(false, nullptr, loaded.error);
                return;
            }
            // The path comes before setSource(), which fills in the source's own path only while
            // this one is empty. The notifications follow both, so a listener that asks for size
            // or path gets those of the new image.
            self->m_path = path;
            self->setSource(*loaded.value);
            self->post(kRVImageProcessorImageDidLoad);
            self->post(kRVImageProcessorStateDidChange, {{QStringLiteral("status"), QStringLiteral("loaded")}});
            self->post(kRVImageProcessorLoadStateDidChangeNotification, {{QStringLiteral("status"), QStringLiteral("loaded")}});
            if (completion)
                completion(true, initial, {});
        });
    });
}

// Existing layers survive a new source; the initial layer is made only when there are none.
void RVImageProcessor::setSource(std::shared_ptr<const vesk::Source> source)
{
    m_source = std::move(source);
    // The cached original is looked up by region and orientation, not by source, so it would be
    // returned for the new image if it stayed.
    m_originalCroppedLowRes = nullptr;
    if (m_source && m_path.isEmpty())
        m_path = m_source->path();
    if (m_layers.isEmpty()) {
        // Making the initial layer is part of loading and must not become a step the user can
        // undo.
        if (m_history)
            m_history->setDisableHistoryRegistration(true);
        auto initial = RVIPEffectsProvider::sharedEffectsProvider().makeImageLayer(
            isRaw(), RVSLocalization::localizedStringForKey(QStringLiteral("Image")));
        attachLayer(initial);
        m_layers << initial;
        m_active = initial;
        // No layer is edited until a mask tool chooses one.
        if (m_history)
            m_history->setDisableHistoryRegistration(false);
        if (auto* h = dynamic_cast<RVHistoryManager*>(m_history.get()); h && h->isHistoryClear())
            h->bindProcessor(this);
    }
}

// Width and height are those of the upright source and "orientation" is the source's own; the
// user's turns and flips show in imageSize() instead.
QVariantMap RVImageProcessor::loadedImageState() const
{
    if (!m_source)
        return {};
    return {{QStringLiteral("path"), m_path},
            {QStringLiteral("width"), m_source->width()},
            {QStringLiteral("height"), m_source->height()},
            {QStringLiteral("orientation"), m_source->orientation()},
            {QStringLiteral("isRaw"), m_source->isRaw()},
            {QStringLiteral("bitDepth"), m_source->bitDepth()}};
}

// Orientations 5 to 8 swap the sides: a 6000 by 4000 source at user orientation 6 measures 4000 by
// 6000. Model rectangles and the crop are measured in this size.
QSizeF RVImageProcessor::imageSize() const
{
    if (!m_source)
        return {};
    const QSizeF s(m_source->width(), m_source->height());
    return m_userOrientation >= 5 ? s.transposed() : s;
}

// A crop counts only when it is not the identity and its rectangle is not empty; the same test
// guards the other uses of the crop here.
QSizeF RVImageProcessor::canvasSize() const
{
    if (!m_crop.isIdentity() && !m_crop.cropRect().isEmpty())
        return m_crop.cropRect().size();
    return imageSize();
}

// The orientation stored with the source, or 1 without one. It is not m_userOrientation, which
// holds the user's turns and flips.
int64_t RVImageProcessor::orientation() const { return m_source ? m_source->orientation() : 1; }
bool RVImageProcessor::isRaw() const { return m_source && m_source->isRaw(); }

QVariantMap RVImageProcessor::exifInfo() const
{
    if (!m_source)
        return {};
    QVariantMap info = loadedImageState();
    // Lower case and without the dot: "IMG_1.CR2" gives "cr2".
    info.insert(QStringLiteral("extension"), QFileInfo(m_path).suffix().toLower());
    // The camera facts are read from the file once per path.
    if (m_cameraFactsPath != m_path) {
        m_cameraFacts = RVImageUtils::exifWithPath(m_path);
        m_cameraFactsPath = m_path;
    }
    // Inserted last, so a camera fact replaces an entry of the same key set above.
    for (auto it = m_cameraFacts.cbegin(); it != m_cameraFacts.cend(); ++it)
        info.insert(it.key(), it.value());
    return info;
}

// Rendering --------------------------------------------------------------------------------------

RVImageProcessor::RenderJob RVImageProcessor::regionJob(const QRectF& modelRect, const QSize& fitSize) const
{
    // The job keeps the rectangle in both forms: the engine renders `region`, and the caller gets
    // `modelRect` back unchanged in the result.
    RenderJob job;
    job.modelRect = modelRect;
    job.region = engineRegion(modelRect);
    job.fitSize = fitSize;
    return job;
}

QRect RVImageProcessor::engineRegion(const QRectF& modelRect) const
{
    if (!m_source || modelRect.isEmpty())
        return {};
    // Model rectangles lie in the turned image with their origin at the bottom left; the engine's
    // regions in the upright source with theirs at the top left.
    const double h = imageSize().height();
    // Turns the y axis over: in an image 4000 high, a rectangle with y 1000 and height 500 has its
    // top edge at 4000 - 1000 - 500 = 2500.
    const QRectF topLeft(modelRect.x(), h - modelRect.y() - modelRect.height(), modelRect.width(), modelRect.height());
    const QSizeF upright(m_source->width(), m_source->height());
    // The transform leads from the upright source to the turned image, so its inverse is needed
    // here. toAlignedRect() grows the result outwards to whole pixels: a span from 10.4 to 20.2
    // becomes 10 to 21.
    const QRect r = RVUserOrientation::transform(m_userOrientation, upright).inverted().mapRect(topLeft).toAlignedRect();
    // Growing to whole pixels can pass the image's edge, so the region is cut back to the source.
    return r.intersected(QRect(0, 0, m_source->width(), m_source->height()));
}

// Gives a request its own flag and keeps a second reference in m_pending, through which
// cancelImageProcessingOperations() reaches it.
vesk::CancelFlag RVImageProcessor::newCancelFlag()
{
    auto flag = std::make_shared<std::atomic<bool>>(false);
    QMutexLocker lock(&m_cancelLock);
    // A count of 1 means that the list alone still holds the flag, so its request has ended. The
    // newest flag of a superseding kind stays longer, because m_latest holds it as well.
    m_pending.removeIf([](const vesk::CancelFlag& f) { return f.use_count() <= 1; });
    m_pending << flag;
    return flag;
}

// The tag is copied when the request is made, so a later change of m_tag does not reach answers
// still on their way.
std::function<void(RVRenderResult)> RVImageProcessor::finisher(const QRectF& modelRect, RVRenderCompletion completion) const
{
    return [tag = m_tag, modelRect, completion = std::move(completion)](RVRenderResult result) {
        result.rect = modelRect;
        // On success `info` carries the tag; otherwise it tells "cancelled" or the error text.
        result.info = result.error.isEmpty() ? tag : (result.cancelled() ? kCancelled : result.error);
        if (completion)
            completion(result);
    };
}

// True means that the request has been answered and the caller must return without starting a job,
// or the completion would run twice.
bool RVImageProcessor::refuseWithoutImage(bool async, const std::function<void(RVRenderResult)>& finish) const
{
    if (m_source && !m_invalid)
        return false;
    // An invalid processor answers "cancelled" even if it has no image either.
    const RVRenderResult r = refused(m_invalid ? RVRenderErrorKind::Cancelled : RVRenderErrorKind::NoImage);
    // An asynchronous caller gets the refusal through the main queue, after its own call has
    // returned, as with a real render.
    if (async)
        RVScheduler::main().async([finish, r] { finish(r); });
    else
        finish(r);
    return true;
}

// Translates a job into an engine request. Everything read from the processor is copied here, on
// the calling thread, because the edit can change while the worker renders.
void RVImageProcessor::startRender(RenderJob job, bool async, RVRenderCompletion completion)
{
    auto finish = finisher(job.modelRect, std::move(completion));
    if (refuseWithoutImage(async, finish))
        return;
    vesk::RenderRequest request;
    // A turn is set only for a region of a rotated crop; without it the request is a plain upright
    // region.
    if (const std::optional<RVTurnedCropRegion::SourceTurn> turn = cropTurn(job)) {
        request.turn = turn->angle;
        request.turnCentre = turn->centre;
    }
    request.region = job.region;
    // The fit size is of the turned picture; the engine fits the upright region.
    request.fitSize = m_userOrientation >= 5 ? job.fitSize.transposed() : job.fitSize;
    // Either the job or the processor's own low-resolution mode is enough.
    request.lowResolution = job.lowResolution || m_lowResMode;
    request.showHotPixels = m_showHotPixels;
    request.showColdPixels = m_showColdPixels;
    request.cancel = newCancelFlag();
    // The number names a slot: 1 for canvas renders and 2 for their low-resolution kind, so a
    // quick render does not cancel a full one or the reverse. Jobs with 0 neither cancel others
    // nor get cancelled this way.
    if (job.supersedes > 0) {
        // The canvas only wants its newest picture; the older request still answers, as cancelled.
        if (auto& older = m_latest[job.supersedes])
            older->store(true);
        m_latest[job.supersedes] = request.cancel;
    }
    // Copied before the job starts, so the worker does not walk m_layers.
    const vesk::Stack stack = engineStack();
    auto source = m_source;
    std::optional<MaskOverlay> overlay;
    if (job.overlayMask && m_showMask)
        overlay = overlayOf(m_edited);
    runJob(request.cancel, async, false, [source, stack, request, job, overlay, orientation = m_userOrientation] {
        return renderOnWorker(source, stack, request, job.original, overlay, job.fullPass, orientation);
    }, std::move(finish));
}

// Gives the angle and centre, in the upright source, for showing a rotated crop straight. Nothing
// is returned when the job did not ask for it, the crop has no usable rotation, or the rectangle
// or fit size is empty; the region is then rendered without a turn.
std::optional<RVTurnedCropRegion::SourceTurn> RVImageProcessor::cropTurn(const RenderJob& job) const
{
    if (!job.cropped || !m_source || m_crop.isIdentity() || m_crop.cropRect().isEmpty() || m_crop.rotation() == 0
        || !std::isfinite(m_crop.rotation()) || job.modelRect.isEmpty() || job.fitSize.isEmpty())
        return std::nullopt;
    // Only a region of the crop frame is a picture of the turned crop.
    const QRectF crop = m_crop.cropRect();
    // One pixel of slack absorbs rounding by the caller: with a crop from x 100 to 900, a region
    // from 99.5 to 900.5 still counts, while one starting at 98 does not.
    if (!crop.adjusted(-1, -1, 1, 1).contains(job.modelRect))
        return std::nullopt;
    const QSizeF image = imageSize();
    // The same change of origin as in engineRegion(), with the height of the turned image.
    const QRectF topLeft(crop.x(), image.height() - crop.y() - crop.height(), crop.width(), crop.height());
    const QSizeF upright(m_source->width(), m_source->height());
    return RVTurnedCropRegion::sourceTurn(topLeft, m_crop.rotation(), RVUserOrientation::transform(m_userOrientation, upright));
}

// Runs `work` and passes its result to `finish` exactly once, on each path. `answerStands` keeps
// the worker's result even if the cancel comes, or the processor goes away, after the work is
// done. `work` must rely on captured copies, since it may run on a pool thread.
void RVImageProcessor::runJob(const vesk::CancelFlag& cancel, bool async, bool answerStands,
                              std::function<RVRenderResult()> work, std::function<void(RVRenderResult)> finish)
{
    post(RVImageProcessorDidStartProcessingNotification);
    if (!async) {
        // The synchronous path works on the calling thread and keeps the result as it is; it does
        // not look at the flag afterwards.
        RVRenderResult r = work();
        post(RVImageProcessorDidEndProcessingNotification);
        finish(std::move(r));
        return;
    }
    std::weak_ptr<RVImageProcessor> weak = weak_from_this();
    QThreadPool::globalInstance()->start([weak, cancel, answerStands, work = std::move(work), finish = std::move(finish)] {
        // A job cancelled while waiting in the pool is refused without doing its work, and that
        // includes an export.
        RVRenderResult r = cancel->load() ? refused(RVRenderErrorKind::Cancelled) : work();
        RVScheduler::main().async([weak, r, cancel, answerStands, finish]() mutable {
            // Looked at again here, because a cancel or an invalidation can arrive between the end
            // of the work and its delivery.
            auto self = weak.lock();
            // A processor that went away or was invalidated answers "cancelled", never a picture.
            if (!answerStands && (!self || self->isInvalid() || cancel->load()))
                r = refused(RVRenderErrorKind::Cancelled);
            // The end is posted before the answer, as on the synchronous path, and only if the
            // processor still exists; the completion runs either way.
            if (self)
                self->post(RVImageProcessorDidEndProcessingNotification);
            finish(std::move(r));
        });
    });
}

// The canvas's main render. It takes slot 1, so a newer call cancels the one before, whose
// completion still runs, as cancelled.
void RVImageProcessor::processImageRect(const QRectF& rect, const QSizeF& fitSize, bool obtainOriginalRoi, bool async,
                                        RVRenderCompletion completion)
{
    followOriginal();
    RenderJob job = regionJob(rect, fitSize.toSize());
    job.original = obtainOriginalRoi;
    job.overlayMask = true;
    job.supersedes = 1;
    job.cropped = true;
    startRender(job, async, std::move(completion));
}

void RVImageProcessor::processImageRect(const QRectF& rect, const QSizeF& fitSize, bool async, RVRenderCompletion completion)
{
    processImageRect(rect, fitSize, false, async, std::move(completion));
}

// Like processImageRect(), but from the small copy, without the original beside it, and in slot 2.
void RVImageProcessor::processLowResImageRect(const QRectF& rect, const QSizeF& fitSize, RVRenderCompletion completion)
{
    followOriginal();
    RenderJob job = regionJob(rect, fitSize.toSize());
    job.lowResolution = true;
    job.overlayMask = true;
    job.supersedes = 2;
    job.cropped = true;
    startRender(job, true, std::move(completion));
}

// Leaves the region empty, which stands for the whole image, and ignores the crop. No slot is set,
// so two such requests do not cancel each other.
void RVImageProcessor::processLowResWithCompletionHandler(RVRenderCompletion completion)
{
    followOriginal();
    RenderJob job;
    job.modelRect = QRectF(QPointF(0, 0), imageSize());
    job.fitSize = QSize(int(kLowResSide), int(kLowResSide));
    job.lowResolution = true;
    startRender(job, true, std::move(completion));
}

void RVImageProcessor::processLowResAndClampResultWithCompletionHandler(RVRenderCompletion completion)
{
    followOriginal();
    // Renders are 8-bit sRGB, so every answer is already clamped.
    const QRectF cropped = m_crop.isIdentity() || m_crop.cropRect().isEmpty() ? QRectF(QPointF(0, 0), imageSize()) : m_crop.cropRect();
    RenderJob job = regionJob(cropped, QSize(int(kLowResSide), int(kLowResSide)));
    job.lowResolution = true;
    job.cropped = true;
    startRender(job, true, std::move(completion));
}

// The part that full-size renders and exports share. Each call registers a new cancel flag, so it
// should be made once per job, after the refusal check.
vesk::OutputOptions RVImageProcessor::outputOptions(const QSizeF& size, const QString& colorSpace, int depth)
{
    vesk::OutputOptions options;
    options.size = size.toSize();
    options.orientation = m_userOrientation;
    options.bitDepth = depth;
    options.colorSpace = colorSpace;
    options.cancel = newCancelFlag();
    // The crop's rectangle has its origin at the bottom left; the engine's at the top left.
    if (!m_crop.isIdentity() && !m_crop.cropRect().isEmpty()) {
        // The rectangle is given in the turned image, like the crop itself. With an image 3000
        // high, a crop with y 200 and height 1000 starts at 3000 - 200 - 1000 = 1800 from the top.
        const QRectF r = m_crop.cropRect();
        options.crop = QRectF(r.x(), imageSize().height() - r.y() - r.height(), r.width(), r.height());
        options.cropRotation = m_crop.rotation();
    }
    return options;
}

// The result's `rect` is the whole turned image even when a crop is applied; its `size` tells the
// real pixels.
void RVImageProcessor::processFullSizeImage(const QString& colorSpace, const QSizeF& newSize, int depth, bool disableShowMask,
                                            bool disableHotPixels, bool disableColdPixels, bool disableCache, bool async,
                                            RVRenderCompletion completion)
{
    // Full-size renders never paint clipping and never keep a render cache.
    Q_UNUSED(disableHotPixels);
    Q_UNUSED(disableColdPixels);
    Q_UNUSED(disableCache);
    followOriginal();
    auto finish = finisher(QRectF(QPointF(0, 0), imageSize()), std::move(completion));
    if (refuseWithoutImage(async, finish))
        return;
    // Only two depths are rendered here: a request for 10 or 32 gets 16, one for 8 or less gets 8.
    vesk::OutputOptions options = outputOptions(newSize, colorSpace, depth > 8 ? 16 : 8);
    std::optional<MaskOverlay> overlay;
    if (!disableShowMask && m_showMask)
        overlay = overlayOf(m_edited);
    const int orientation = options.orientation;
    if (overlay) {
        // The mask lies over the upright source: turn the picture once it is painted.
        options.orientation = 1;
        // The size asked for is that of the turned picture, so the upright render needs its sides
        // swapped: 2000 by 3000 becomes 3000 by 2000.
        if (orientation >= 5)
            options.size.transpose();
    }
    auto source = m_source;
    const vesk::Stack stack = engineStack();
    runJob(options.cancel, async, false, [source, stack, options, overlay, orientation] {
        RVRenderResult r;
        auto picture = vesk::renderOutput(*source, stack, options);
        if (!picture) {
            r.error = picture.error;
            r.errorKind = options.cancel->load() ? RVRenderErrorKind::Cancelled : RVRenderErrorKind::Failed;
            return r;
        }
        QImage image = vesk::toQImage(*picture.value);
        if (overlay)
            image = RVImage::applyOrientation(vesk::toQImage(overlay->over(*picture.value, {}, QSize(source->width(), source->height()))), orientation);
        // The profile goes along as the engine made it: the picture may be written to a file later.
        const bool icc = picture.value->colorTag() == vesk::Picture::ColorTag::Icc;
        // Without an ICC tag the profile is left empty, and RVImageFileWriter tags an image
        // without a profile as sRGB.
        r.image = RVImage::make(image, icc ? picture.value->iccProfile() : QByteArray());
        r.size = image.size();
        return r;
    }, std::move(finish));
}

// Renders and writes in one step, on the pool in any case. The result has no image: an empty error
// means that the file was written.
void RVImageProcessor::exportToFile(const RVExportFileRequest& request, RVRenderCompletion completion)
{
    followOriginal();
    auto finish = finisher(QRectF(QPointF(0, 0), imageSize()), std::move(completion));
    if (refuseWithoutImage(true, finish))
        return;
    vesk::ExportOptions options;
    // Assigns just the base part of the options; the file settings are filled in below. The depth
    // goes through as requested, unlike in processFullSizeImage().
    static_cast<vesk::OutputOptions&>(options) = outputOptions(request.size, request.colorSpace, request.depth);
    options.path = request.path;
    options.format = request.format;
    options.quality = request.quality;
    options.tiffCompression = request.tiffCompression;
    options.dpi = request.dpi;
    options.keepMetadata = request.keepMetadata;
    options.keepLocation = request.keepLocation;
    options.metadataPath = request.metadataPath;
    // A mismatch of name and format is only logged; the requested format is written under the
    // given name.
    const QString suffix = QFileInfo(request.path).suffix().toLower();
    if (request.format.compare(QLatin1String("tiff"), Qt::CaseInsensitive) == 0 && (suffix == "jpg" || suffix == "jpeg"))
        RV_LOG_WARNING(QStringLiteral("writing TIFF data under the JPEG name %1").arg(request.path));
    auto source = m_source;
    const vesk::Stack stack = engineStack();
    // A written file is reported as written, even when a cancel arrives after it.
    runJob(options.cancel, true, true, [source, stack, options] {
        // The result stays in its default state on success, with no error text, which finisher()
        // reads as success.
        RVRenderResult r;
        auto written = vesk::exportImage(*source, stack, options);
        if (!written) {
            r.error = written.error;
            r.errorKind = options.cancel->load() ? RVRenderErrorKind::Cancelled : RVRenderErrorKind::Failed;
        }
        return r;
    }, std::move(finish));
}

// The flags are shared, so setting them reaches the running workers, and clearing the list drops
// just this side's references. A load is not in the list and goes on.
void RVImageProcessor::cancelImageProcessingOperations()
{
    QMutexLocker lock(&m_cancelLock);
    for (auto& f : m_pending)
        f->store(true);
    m_pending.clear();
}

void RVImageProcessor::cancelProcessingQueue()
{
    // Takes and releases m_cancelLock itself, so it must come before the lock below; called under
    // it, a non-recursive mutex would block for good.
    cancelImageProcessingOperations();
    QMutexLocker lock(&m_cancelLock);
    if (m_loadCancel)
        m_loadCancel->store(true);
}

// An invalid processor refuses new renders, and its pending ones answer "cancelled". Making it
// valid again lets new requests through but does not bring back the cancelled ones.
void RVImageProcessor::setInvalid(bool invalid)
{
    m_invalid = invalid;
    if (invalid)
        cancelImageProcessingOperations();
}

void RVImageProcessor::clearMemory()
{
    // Called without a source, so it is not limited to what this processor rendered.
    vesk::clearCache();
}

void RVImageProcessor::setNeedsDisplay()
{
    post(kRVImageProcessorDidUpdate);
}

// The visibility is a matter of display: a change is posted, but it makes no history step and is
// not part of serializeState().
void RVImageProcessor::setShowMask(bool show)
{
    if (show == m_showMask)
        return;
    m_showMask = show;
    post(kRVImageProcessorMaskVisibilityDidChange, {{QStringLiteral("flag"), show}});
}

// Copies -----------------------------------------------------------------------------------------

std::shared_ptr<RVImageProcessor> RVImageProcessor::makeCopy(bool forExport) const
{
    // The loaded source is shared, while the layers are made anew from the serialized state, so
    // editing the copy does not touch this processor's layers. The copy starts with a history of
    // its own from make().
    auto copy = make();
    copy->m_notify = !forExport;
    copy->m_exportMode = forExport;
    copy->m_source = m_source;
    copy->m_path = m_path;
    copy->m_hdrEVValues = m_hdrEVValues;
    copy->m_showMask = m_showMask;
    // Set before the restore, which then finds the crop equal and posts no change for it. The
    // orientation comes with the state.
    copy->m_crop = m_crop;
    // The files the edit keeps (LUTs, textures) stay in the original's cache.
    if (auto* h = dynamic_cast<RVHistoryManager*>(copy->m_history.get()))
        h->readCachedFilesOf(m_history);
    // Filling the copy must not leave steps in its history.
    copy->m_history->setDisableHistoryRegistration(true);
    copy->restoreState(serializeState());
    // restoreState() leaves the edited layer alone when there is none, as in a new copy, so it is
    // set here. The search goes by UUID because the copy has other layer objects, and it reaches
    // masks of filters too.
    copy->m_edited = copy->layerWithUUID(m_edited ? m_edited->layerUUID() : QString());
    copy->m_history->setDisableHistoryRegistration(false);
    if (auto* h = dynamic_cast<RVHistoryManager*>(copy->m_history.get()))
        h->bindProcessor(copy.get());
    return copy;
}

// The copy is handed over through the main queue, so the completion runs after the calling method
// has returned, even when that was called on the main thread.
void RVImageProcessor::deliverCopy(std::shared_ptr<RVImageProcessor> copy, RVProcessorCompletion completion) const
{
    RVScheduler::main().async([copy, completion] {
        if (completion)
            completion(copy);
    });
}

// The copy holds the original weakly, so it does not keep a closed document alive. The state
// stored here is what followOriginal() compares with later.
void RVImageProcessor::obtainSyncronizedCopy(RVProcessorCompletion completion)
{
    auto copy = makeCopy(false);
    copy->m_syncOriginal = weak_from_this();
    copy->m_syncedState = serializeState();
    deliverCopy(std::move(copy), std::move(completion));
}

void RVImageProcessor::followOriginal()
{
    // A synchronized copy renders the edit as it is now, not as it was when it was made.
    const auto original = m_syncOriginal.lock();
    // Either this is no synchronized copy or the original is gone; the edit then stays as last
    // taken over.
    if (!original)
        return;
    QVariantMap state = original->serializeState();
    // Comparing the whole state avoids restoring the layers on each render of an unchanged edit.
    // What the state leaves out, such as the mask's visibility, is not followed.
    if (state == m_syncedState)
        return;
    // Following is no edit of the copy: notifications and history are switched off during the
    // restore, and m_notify gets its former value back rather than simply true.
    const bool notify = std::exchange(m_notify, false);
    m_history->setDisableHistoryRegistration(true);
    restoreState(state);
    // Set directly, so the end of mask editing in the original is followed too: an empty UUID
    // gives null.
    m_edited = layerWithUUID(state.value(QStringLiteral("EditedLayer")).toString());
    m_history->setDisableHistoryRegistration(false);
    m_notify = notify;
    m_syncedState = std::move(state);
}

// The copy neither notifies nor follows the original: it exports the edit as it was at this call,
// whatever is changed afterwards.
void RVImageProcessor::obtainSyncronizedCopyForExport(RVProcessorCompletion completion)
{
    deliverCopy(makeCopy(true), std::move(completion));
}

void RVImageProcessor::obtainCopyAndDisableShowMask(bool disableShowMask, RVProcessorCompletion completion)
{
    auto copy = makeCopy(false);
    // Set without setShowMask(), so that nothing is posted for a copy nobody has received yet.
    if (disableShowMask)
        copy->m_showMask = false;
    deliverCopy(copy, std::move(completion));
}

void RVImageProcessor::obtainProcessorWithRasterizedImage(RVProcessorCompletion completion)
{
    // The worker gets copies of what it needs and no pointer to this processor. Its flag is in
    // m_pending, so destroying the processor asks the work to stop.
    auto source = m_source;
    const vesk::Stack stack = engineStack();
    const QString path = m_path;
    // The pixels are flattened; the frame stays: the copy shows and is painted through the same
    // turns, flips and crop as this processor.
    const int orientation = m_userOrientation;
    const RVTCropDescription crop = m_crop;
    auto cancel = newCancelFlag();
    QThreadPool::globalInstance()->start([source, stack, path, orientation, crop, cancel, completion] {
        auto flat = source ? vesk::rasterize(*source, stack, cancel)
                           : vesk::Result<std::shared_ptr<const vesk::Source>>::fail(QStringLiteral("no image loaded"));
        RVScheduler::main().async([flat, path, orientation, crop, completion] {
            if (!flat)
                RV_LOG_ERROR(QStringLiteral("!vesk::rasterize(%1): %2").arg(path, flat.error));
            // Stays null when flattening fails or was cancelled, and the completion receives that
            // null.
            std::shared_ptr<RVImageProcessor> copy;
            if (flat) {
                copy = make();
                copy->m_path = path;
                copy->m_userOrientation = orientation;
                copy->m_crop = crop;
                // Called last: with no layers yet, it creates the initial layer over the flattened
                // pixels, when path, orientation and crop are already in place.
                copy->setSource(*flat.value);
            }
            if (completion)
                completion(copy);
        });
    });
}

// Layers -----------------------------------------------------------------------------------------

void RVImageProcessor::attachLayer(const RVLayerPtr& layer)
{
    // A layer belongs to one place at a time, so it leaves its superlayer before becoming a
    // top-level layer here.
    if (auto* a = impl(layer)) {
        if (auto* super = a->superlayer())
            super->removeLayer(layer);
        a->setSuperlayer(nullptr);
        a->setProcessor(this);
    }
}

void RVImageProcessor::setActiveLayer(const RVLayerPtr& layer)
{
    // Only a top-level layer of this processor, or null, can be active; a filter inside a layer is
    // ignored.
    if (layer == m_active || (layer && !m_layers.contains(layer)))
        return;
    m_active = layer;
    post(kRVImageProcessorActiveLayerDidChange);
}

namespace {
// Filters carry masks too: the search goes into each layer's sublayers.
RVLayerPtr findLayer(const RVLayerList& layers, const QString& uuid)
{
    // Depth first: a layer is tested before its sublayers, and these before the next layer on the
    // same level.
    for (const RVLayerPtr& l : layers) {
        if (l->layerUUID() == uuid)
            return l;
        if (RVLayerPtr inner = findLayer(l->subLayers(), uuid))
            return inner;
    }
    return nullptr;
}
} // namespace

RVLayerPtr RVImageProcessor::layerWithUUID(const QString& uuid) const
{
    // An empty UUID stands for "no layer", as serializeState() writes it, and must not match a
    // layer.
    return uuid.isEmpty() ? nullptr : findLayer(m_layers, uuid);
}

// Unlike the active layer, this may be a filter inside a layer, because filters have masks as
// well. The first notification is posted while the old layer is still set, the second once the new
// one is.
void RVImageProcessor::setEditedLayer(const RVLayerPtr& layer)
{
    if (layer == m_edited)
        return;
    post(kRVImageProcessorEditedLayerWillChange);
    m_edited = layer;
    post(kRVImageProcessorEditedLayerDidChange);
}

RVLayerPtr RVImageProcessor::createLayerAtIndex(int64_t index)
{
    if (!canAddNewLayers())
        return nullptr;
    // The number is the count before inserting: with just the initial layer present, the new one
    // is "Layer 1".
    auto layer = RVAdjustmentLayer::make(RVAdjustmentLayerCatalog::kImageLayerIdentifier,
                                         RVSLocalization::localizedStringForKey(QStringLiteral("Layer %1")).arg(m_layers.size()),
                                         false, {});
    insertLayer(layer, index);
    return layer;
}

RVLayerPtr RVImageProcessor::createSharpenLayerWithLevel(double level, int64_t index)
{
    auto layer = createLayerAtIndex(index);
    if (!layer)
        return nullptr;
    if (auto filter = effectsProvider().makeAdjustmentLayerWithIdentifier(QStringLiteral("SharpenAdjustmentLayer"), layer.get())) {
        // The level is set before the filter joins the layer. If the catalogue gives no such
        // filter, the plain new layer is returned.
        for (const auto& e : filter->effects())
            if (auto p = e->parameterWithIdentifier(QStringLiteral("Amount")))
                p->setValue(level);
        layer->addLayer(filter);
    }
    return layer;
}

void RVImageProcessor::insertLayer(const RVLayerPtr& layer, int64_t index)
{
    // A null layer, one already in the list or a full list is ignored without a notification or a
    // history step.
    if (!layer || m_layers.contains(layer) || m_layers.size() >= kMaxLayers)
        return;
    attachLayer(layer);
    // The initial layer stays at the bottom.
    const qsizetype lowest = m_layers.isEmpty() ? 0 : 1;
    // With three layers, index 0 becomes 1 and index 9 becomes 3, the end of the list.
    m_layers.insert(std::clamp<qsizetype>(index, lowest, m_layers.size()), layer);
    changed(kRVImageProcessorLayersListDidChange);
}

void RVImageProcessor::removeLayer(const RVLayerPtr& layer)
{
    const qsizetype at = m_layers.indexOf(layer);
    if (at <= 0)   // missing, or the initial layer
        return;
    m_layers.removeAt(at);
    if (auto* a = impl(layer))
        a->setProcessor(nullptr);
    // The layer below takes over. `at` is at least 1 here and the removal shifted nothing below
    // it, so `at - 1` is valid. The list is already shortened when these notifications go out.
    if (m_edited == layer)
        setEditedLayer(m_layers[at - 1]);
    if (m_active == layer)
        setActiveLayer(m_layers[at - 1]);
    changed(kRVImageProcessorLayersListDidChange);
}

void RVImageProcessor::moveLayer(const RVLayerPtr& layer, int64_t index)
{
    const qsizetype from = m_layers.indexOf(layer);
    if (from <= 0)
        return;
    // The target is a position in the list of the same length: with four layers, 0 becomes 1 and 9
    // becomes 3. Position 0 belongs to the initial layer.
    const qsizetype to = std::clamp<qsizetype>(index, 1, m_layers.size() - 1);
    if (to == from)
        return;
    m_layers.move(from, to);
    changed(kRVImageProcessorLayersArrangementDidChange);
}

bool RVImageProcessor::canEditLayer(const RVLayerPtr& layer) const
{
    // Top-level layers only: a disabled, hidden or foreign layer cannot be edited.
    return layer && m_layers.contains(layer) && layer->isEnabled() && !layer->hidden();
}

bool RVImageProcessor::canAddNewLayers() const { return isLoaded() && m_layers.size() < kMaxLayers; }
bool RVImageProcessor::canAddNewFilters() const { return isLoaded() && m_active != nullptr; }

void RVImageProcessor::applyPresetWithLayers(const RVLayerList& layers, const QString& presetUUID, const RVLayerPtr& onLayer)
{
    // Without a given layer the look goes to the active one; with neither, nothing happens.
    auto target = onLayer ? onLayer : m_active;
    if (!target)
        return;
    // One look, one step.
    if (m_history)
        m_history->beginContinuousChange();
    RVLayerList next = layers;
    // The target's develop filter would be lost when the sublayers are replaced, so it is added
    // again, unless the look contains that filter or one of the same identifier.
    if (auto develop = target->developLayer(); develop && !next.contains(develop)) {
        bool lookHasDevelop = false;
        for (const auto& l : layers)
            lookHasDevelop |= l->identifier() == develop->identifier();
        if (!lookHasDevelop)
            next << develop;   // the image's own develop filter stays at the bottom
    }
    // Replaces the earlier filters as a whole, and the strength of the former look is not carried
    // over: the amount goes back to 1.
    target->setSubLayers(next);
    target->setPresetUUID(presetUUID);
    target->setEffectsAmount(1);
    if (m_history)
        m_history->endContinuousChange();
}

void RVImageProcessor::rotateFlip(int64_t operation)
{
    // The values are the orientation codes composed with the current one; an operation outside 0
    // to 3 has no entry and is ignored.
    static constexpr int kOperations[] = {8, 6, 2, 4};   // left, right, horizontal, vertical
    if (operation < 0 || operation > 3)
        return;
    // The crop keeps framing the same part of the picture.
    m_crop = RVCropTurn::turned(m_crop, operation, imageSize());
    // Must follow the turn of the crop, which needs imageSize() as it was before: that size
    // depends on m_userOrientation. Starting at 1, a left turn gives 8.
    m_userOrientation = RVUserOrientation::compose(m_userOrientation, kOperations[operation]);
    // The crop has been turned as well by now, so a listener reading both gets a matching pair.
    post(kRVImageProcessorImageOrientationDidChange);
    static const char* const kNames[] = {"Rotate Left", "Rotate Right", "Flip Horizontal", "Flip Vertical"};
    RVEnginePost::recordChange(this, RVSLocalization::localizedStringForKey(QString::fromLatin1(kNames[operation])));
}

void RVImageProcessor::setCropDescription(const RVTCropDescription& crop)
{
    if (crop == m_crop)
        return;
    // Posted while the old crop is still set, so a listener can read it; the history step is
    // recorded once the new one is in place.
    post(kRVImageProcessorCropDescriptionWillChange);
    m_crop = crop;
    post(kRVImageProcessorCropDescriptionDidChange);
    RVEnginePost::recordChange(this, RVSLocalization::localizedStringForKey(QStringLiteral("Crop")));
}

const RVEffectsProviderProtocol& RVImageProcessor::effectsProvider() const
{
    return RVIPEffectsProvider::sharedEffectsProvider();
}

void RVImageProcessor::setHistoryManager(const RVHistoryManagerPtr& manager)
{
    if (manager == m_history)
        return;
    m_history = manager;
    // A manager already bound to another processor keeps that one, so a history can be shared
    // without being taken over. A null manager is accepted, which is why uses of m_history
    // elsewhere test it.
    if (auto* h = dynamic_cast<RVHistoryManager*>(manager.get()); h && !h->processor())
        h->bindProcessor(this);
}

// State ------------------------------------------------------------------------------------------

QVariantMap RVImageProcessor::serializeState() const
{
    // The layers are written from bottom to top, and restoreState() relies on that order. The
    // active and edited layers are stored by UUID, with an empty string for none.
    QVariantList layers;
    for (const auto& l : m_layers)
        layers << l->serializeWithOptions({{kRVSerializationOptionsHistoryKey, true}});
    return {{QStringLiteral("Layers"), layers},
            {QStringLiteral("ActiveLayer"), m_active ? m_active->layerUUID() : QString()},
            {QStringLiteral("EditedLayer"), m_edited ? m_edited->layerUUID() : QString()},
            {QStringLiteral("Orientation"), m_userOrientation},
            {QStringLiteral("Crop"), m_crop.cropDescriptionDictionary()}};
}

// Brings layers, crop and orientation to a stored state. Layers whose UUID is still in the list
// are reused, so pointers held elsewhere stay valid; the others are made anew and filled from
// their entry. It records no step itself, and makeCopy() and followOriginal() switch registration
// off around it.
bool RVImageProcessor::restoreState(const QVariantMap& state)
{
    const QVariantList entries = state.value(QStringLiteral("Layers")).toList();
    // A state without layers is refused before anything has been changed.
    if (entries.isEmpty())
        return false;
    RVLayerList next;
    for (const auto& e : entries) {
        const QVariantMap entry = e.toMap();
        const QString uuid = entry.value(QStringLiteral("UUID")).toString();
        RVLayerPtr layer;
        // An entry without a UUID gets a new layer instead of matching an existing one.
        for (const auto& existing : m_layers)
            if (!uuid.isEmpty() && existing->layerUUID() == uuid)
                layer = existing;
        if (!layer)
            layer = RVAdjustmentLayer::make(entry.value(QStringLiteral("Identifier")).toString(),
                                            entry.value(QStringLiteral("Name")).toString(),
                                            entry.value(QStringLiteral("AdjustmentLayer"), false).toBool(), {});
        next << layer;
    }
    // Compared by layer object and order: a change inside the same layers does not count as a
    // change of the list.
    const bool listChanged = next != m_layers;
    // Layers dropped by the state may still be held by others, so they must not keep pointing
    // here.
    for (const auto& l : m_layers)
        if (!next.contains(l))
            if (auto* a = impl(l))
                a->setProcessor(nullptr);
    m_layers = next;
    for (int i = 0; i < m_layers.size(); ++i) {
        // Entry i belongs to layer i, since the loop above added one layer per entry. A layer is
        // attached before it is restored, so it already knows its processor.
        attachLayer(m_layers[i]);
        if (auto* a = impl(m_layers[i]))
            a->restore(entries[i].toMap());
    }
    auto byUUID = [&](const QString& uuid) -> RVLayerPtr {
        for (const auto& l : m_layers)
            if (l->layerUUID() == uuid)
                return l;
        // An unknown or empty UUID falls back to the bottom layer.
        return m_layers.isEmpty() ? nullptr : m_layers.first();
    };
    setActiveLayer(byUUID(state.value(QStringLiteral("ActiveLayer")).toString()));
    // A restore neither starts nor ends a mask tool's work: while one paints, it goes on with the
    // restored active layer, or with the filter of it whose mask the state names.
    if (m_edited) {
        const RVLayerPtr named = layerWithUUID(state.value(QStringLiteral("EditedLayer")).toString());
        setEditedLayer(RVLayerIsWithin(named.get(), m_active.get()) ? named : m_active);
    }
    // A missing value counts as 1, and values out of range are brought in: 0 becomes 1 and 12
    // becomes 8.
    const int orientation = std::clamp(state.value(QStringLiteral("Orientation"), 1).toInt(), 1, 8);
    if (orientation != m_userOrientation) {
        m_userOrientation = orientation;
        post(kRVImageProcessorImageOrientationDidChange);
    }
    const RVTCropDescription crop(state.value(QStringLiteral("Crop")).toMap());
    if (!(crop == m_crop)) {
        post(kRVImageProcessorCropDescriptionWillChange);
        m_crop = crop;
        post(kRVImageProcessorCropDescriptionDidChange);
    }
    // Posted once layers, active layer, orientation and crop are restored, so listeners find a
    // complete state.
    if (listChanged)
        post(kRVImageProcessorLayersListDidChange);
    post(kRVImageProcessorDidUpdate);
    return true;
}

// The source without edits, cut to the crop's rectangle; the crop's rotation plays no part. The
// last answer is kept until the region, the orientation or the source changes.
RVImagePtr RVImageProcessor::originalCroppedLowResImage() const
{
    if (!m_source)
        return nullptr;
    const QRectF cropped = m_crop.isIdentity() || m_crop.cropRect().isEmpty() ? QRectF(QPointF(0, 0), imageSize())
                                                                              : m_crop.cropRect();
    const QRect region = engineRegion(cropped);
    if (m_originalCroppedLowRes && region == m_originalCroppedLowResRegion
        && m_userOrientation == m_originalCroppedLowResOrientation)
        return m_originalCroppedLowRes;
    vesk::RenderRequest request;
    request.region = region;
    // The box is square, so it needs no swapping for a turned image, unlike the fit size in
    // startRender().
    request.fitSize = QSize(int(kLowResSide), int(kLowResSide));
    request.lowResolution = true;   // from the small copy made at load: fast enough for the main thread
    auto picture = vesk::render(*m_source, vesk::Stack{}, request);
    // A failure is not kept, so the next call tries again.
    if (!picture)
        return nullptr;
    m_originalCroppedLowRes = turned(vesk::toQImage(*picture.value), m_userOrientation);
    m_originalCroppedLowResRegion = region;
    m_originalCroppedLowResOrientation = m_userOrientation;
    return m_originalCroppedLowRes;
}

// Copies the edit into the form the engine renders, with layers from bottom to top.
// mergeLayersWithIndexes() uses the same indexes for this stack and m_layers, so the order must
// stay that of the list.
vesk::Stack RVImageProcessor::engineStack() const
{
    vesk::Stack stack;
    for (const auto& l : m_layers)
        if (auto* a = impl(l))
            stack.layers.push_back(a->engineState());
    // Effects that follow the frame see the crop (the engine's origin is at the top left).
    if (!m_crop.isIdentity() && !m_crop.cropRect().isEmpty()) {
        const QRectF r = m_crop.cropRect();
        // In the turned image's coordinates, with the same change of origin as outputOptions();
        // the crop's rotation is not passed here.
        stack.crop = {r.x(), imageSize().height() - r.y() - r.height(), r.width(), r.height()};
    }
    // The render passes over what the engine does not know; say so once per identifier.
    for (const vesk::UnknownIdentifier& u : vesk::unknownIdentifiers(stack)) {
        const QString effect = QString::fromStdString(u.effect), parameter = QString::fromStdString(u.parameter);
        // The key joins both identifiers with a slash, so a parameter name shared by two effects
        // is reported for each. An unknown effect has no parameter and gives a key ending in the
        // slash.
        if (m_reportedUnknown.contains(effect + QLatin1Char('/') + parameter))
            continue;
        m_reportedUnknown.insert(effect + QLatin1Char('/') + parameter);
        RV_LOG_WARNING(parameter.isEmpty() ? QStringLiteral("unknown effect %1 in the stack is passed over").arg(effect)
                                           : QStringLiteral("unknown parameter %2 of effect %1 in the stack is passed over")
                                                 .arg(effect, parameter));
    }
    return stack;
}

// Masks and tools --------------------------------------------------------------------------------

void RVImageProcessor::obtainMaskPreview(const RVLayerPtr& layer, const QSizeF& size, std::function<void(RVImagePtr image)> completion)
{
    // Made on the calling thread; only the delivery is queued. An empty size gives a null image.
    RVImagePtr image;
    const QSize fit = size.toSize();
    if (layer && layer->mask() && layer->mask()->buffer() && !fit.isEmpty()) {
        image = RVImage::make(vesk::toQImage(vesk::maskPreview(*layer->mask()->buffer(), fit)));
    } else if (!fit.isEmpty()) {
        QImage white(fit, QImage::Format_Grayscale8);
        white.fill(255);   // no mask: the layer applies everywhere
        image = RVImage::make(white);
    }
    RVScheduler::main().async([completion, image] {
        if (completion)
            completion(image);
    });
}

void RVImageProcessor::obtainCloneAndStampProcessor(std::function<void(std::shared_ptr<RVCloneAndStampProcessorProtocol>)> completion)
{
    // The tool gets a copy of the edit as it is now; the copy is not synchronized, so later
    // changes here do not reach it.
    auto copy = makeCopy(false);
    auto clone = std::make_shared<RVCloneAndStampProcessor>(copy);
    RVScheduler::main().async([completion, clone] {
        if (completion)
            completion(clone);
    });
}

void RVImageProcessor::obtainLuminosityMask(std::function<void(RVMaskBufferPtr mask)> completion)
{
    // Like the flattening above, the work holds copies and no processor, and its flag is in
    // m_pending. On failure the error is logged and the completion gets a null mask.
    auto source = m_source;
    const vesk::Stack stack = engineStack();
    auto cancel = newCancelFlag();
    QThreadPool::globalInstance()->start([source, stack, cancel, completion] {
        auto mask = source ? vesk::luminanceMask(*source, stack, cancel)
                           : vesk::Result<vesk::MaskPtr>::fail(QStringLiteral("no image loaded"));
        RVScheduler::main().async([mask, completion] {
            if (!mask)
                RV_LOG_ERROR(QStringLiteral("!vesk::luminanceMask: %1").arg(mask.error));
            if (completion)
                completion(mask ? *mask.value : nullptr);
        });
    });
}

// The three states handled first are passed on to mergeIntoOneLayer(). Rasterizing keeps the
// layers apart and replaces the pixels of the listed ones. An unsupported state changes nothing,
// but the completion still runs.
void RVImageProcessor::mergeLayersWithIndexes(const QList<int>& indexes, int64_t leaveState, std::function<void()> completion)
{
    auto done = [completion] {
        if (completion)
            completion();
    };
    if (leaveState == RVMergeLeaveStateAll || leaveState == RVMergeLeaveStateVisible || leaveState == RVMergeLeaveStateStamped) {
        mergeIntoOneLayer(indexes, leaveState, completion);
        return;
    }
    if (leaveState != RVMergeLeaveStateRasterize) {
        RV_LOG_ERROR(QStringLiteral("merging with leave state %1 is not supported").arg(leaveState));
        RVScheduler::main().async(done);
        return;
    }
    // Each layer's own result (its filters over what lies below it, before its amount, blend and
    // mask) becomes its pixels, so the picture stays the same and the layer stays adjustable.
    const vesk::Stack full = engineStack();
    QList<std::pair<RVLayerPtr, vesk::Stack>> jobs;
    for (int index : indexes) {
        // Indexes outside the list are skipped rather than failing the whole merge.
        if (index < 0 || index >= m_layers.size() || index >= int(full.layers.size()))
            continue;
        vesk::Stack upTo;
        // For index 2 this takes layers 0, 1 and 2; what lies above has no part in the layer's own
        // result.
        upTo.layers.assign(full.layers.begin(), full.layers.begin() + index + 1);
        vesk::LayerState& own = upTo.layers.back();
        // Only the top layer of this partial stack is neutralized, so a hidden or disabled layer
        // is baked too. Those below keep their settings, because its filters work on what they
        // show.
        own.enabled = true;
        own.hidden = false;
        own.amount = 1;
        own.blend = vesk::BlendMode::Normal;
        own.mask.reset();
        jobs.append({m_layers[index], std::move(upTo)});
    }
    auto source = m_source;
    if (jobs.isEmpty() || !source) {
        RVScheduler::main().async(done);
        return;
    }
    auto cancel = newCancelFlag();
    QThreadPool::globalInstance()->start([source, jobs, cancel, done] {
        QList<std::pair<RVLayerPtr, RVLayerContentPtr>> results;
        // The stacks were taken before any layer was replaced, so baking one layer does not alter
        // the input of the next. One flag stops them together.
        for (const auto& [layer, stack] : jobs) {
            auto baked = vesk::rasterize(*source, stack, cancel);
            if (!baked) {
                RV_LOG_ERROR(QStringLiteral("!vesk::rasterize: %1").arg(baked.error));
                // A layer that fails keeps its filters; the others are still replaced.
                continue;
            }
            results.append({layer, *baked.value});
        }
        RVScheduler::main().async([results, done] {
            // Applied together on the main thread, where no worker reads the layers. The list of
            // results keeps the layers alive until then, even if one has been removed meanwhile.
            for (const auto& [layer, content] : results)
                if (auto* a = impl(layer))
                    a->rasterizeWithContent(content);
            done();
        });
    });
}
