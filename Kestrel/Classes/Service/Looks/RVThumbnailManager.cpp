/*
 * Turns look layers into thumbnails by way of a private copy of the delegate's processor.
 * updateThumbnails() leads through a short timer to refresh(), which obtains and prepares the
 * copy; only then does createThumbnailFromLayers() accept jobs. runNext() takes them one at a
 * time, from the cache or the engine, and finish() delivers the image and starts the next. Late
 * callbacks are recognised by m_generation, which reset() raises, and by m_alive, which the
 * destructor sets to false.
 */
#include "Service/Looks/RVThumbnailManager.h"

#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVImageProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/Protocols/RVMaskProtocol.h"
#include "RVCore/RVImageEffectID.h"
#include "Service/Looks/RVImageCache.h"

#include <QTransform>

#include <algorithm>
#include <cmath>

// A null cache selects the shared one. Neither pointer is owned, and the cache must outlive the
// manager because the destructor still clears it.
RVThumbnailManager::RVThumbnailManager(RVThumbnailManagerDelegate* delegate, RVImageCache* cache)
    : m_delegate(delegate), m_cache(cache ? cache : &RVImageCache::sharedImageCache())
{
}

// The flag goes false first, so that callbacks still waiting elsewhere return before they touch a
// member.
RVThumbnailManager::~RVThumbnailManager()
{
    *m_alive = false;
    m_refreshTimer.cancel();
    reset();
    m_cache->clear();
}

QStringList RVThumbnailManager::restrictedEffectIDs()
{
    return {RVImageEffectID::denoise(), RVImageEffectID::denoiseLaplacian(), RVImageEffectID::sharpen(), RVImageEffectID::details()};
}

// Works through the tree with a list instead of recursion. The given layer is treated whatever its
// visibility, but below it only visible layers are reached. A null layer is ignored.
void RVThumbnailManager::restrictEffectsIn(const RVLayerPtr& layer)
{
    static const QStringList restricted = restrictedEffectIDs();
    if (!layer)
        return;
    RVLayerList pending{layer};
    while (!pending.isEmpty()) {
        const RVLayerPtr next = pending.takeFirst();
        for (const auto& effect : next->effects())
            if (restricted.contains(effect->idForPreset()))
                effect->setEnabled(false);
        pending << next->visibleLayers();
    }
}

// For a 6000 x 4000 source and a 200 x 150 fit size, half is 100 and scale is 4000 / 100 = 40,
// which gives 150 x 100. A source whose shorter side is below half is enlarged. Without a usable
// size the answer is an invalid QSizeF.
QSizeF RVThumbnailManager::renderSizeForSourceSize(const QSizeF& source, const QSizeF& fitSize)
{
    const double half = std::max(fitSize.width(), fitSize.height()) / 2;
    const double shorter = std::min(source.width(), source.height());
    if (half <= 0 || shorter <= 0)
        return {};
    const double scale = shorter / half;
    return {std::round(source.width() / scale), std::round(source.height() / scale)};
}

QImage RVThumbnailManager::imageByRotatingImage(const QImage& image, int64_t orientation, const QSizeF& fitSize)
{
    if (image.isNull() || fitSize.isEmpty())
        return {};
    QImage turned = image;
    if (orientation > 1 && orientation <= 8) {
        QTransform t;
        switch (orientation) {
        case 2: t.scale(-1, 1); break;
        case 3: t.rotate(180); break;
        case 4: t.scale(1, -1); break;
        case 5: t.rotate(90); t.scale(-1, 1); break;
        case 6: t.rotate(90); break;
        case 7: t.rotate(-90); t.scale(-1, 1); break;
        case 8: t.rotate(-90); break;
        default: break;
        }
        turned = image.transformed(t);
    }
    // The centred rectangle of the fit size's aspect ratio inside the image, floored.
    const double w = turned.width(), h = turned.height();
    // The larger ratio makes the scaled image cover the fit size in both directions. A 300 x 200
    // image with a 100 x 100 fit size gives k = 0.5, a 200 x 200 crop and an offset of 50, 0.
    const double k = std::max(fitSize.height() / h, fitSize.width() / w);
    const double cw = std::floor(fitSize.width() / k), ch = std::floor(fitSize.height() / k);
    const double cx = std::floor(std::max(0.0, w / 2 - fitSize.width() / (2 * k)));
    const double cy = std::floor(std::max(0.0, h / 2 - fitSize.height() / (2 * k)));
    // The size is capped at what remains beyond the offset, since copy() fills any part outside
    // the image with blank pixels.
    const QRect crop(int(cx), int(cy), int(std::min(cw, w - cx)), int(std::min(ch, h - cy)));
    return turned.copy(crop).scaled(fitSize.toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void RVThumbnailManager::updateThumbnails(bool clearCache)
{
    m_refreshTimer.cancel();
    if (clearCache) {
        reset();
        m_cache->clear();
    }
    std::weak_ptr<bool> alive = m_alive;
    // The delegate is asked on a later turn of the main thread, not inside the caller, so the
    // manager may be gone by then. If it answers false, this call leads to no refresh.
    RVScheduler::main().async([this, alive] {
        if (!alive.lock() || !*alive.lock())
            return;
        if (!m_delegate || m_delegate->thumbnailManagerShouldDiscardPreviousUpdate(this))
            m_refreshTimer.arm(0.2, [this] { timerFired(); });
    });
}

// Stops only an armed refresh; queued jobs and a running render carry on.
void RVThumbnailManager::cancelThumbnails()
{
    m_refreshTimer.cancel();
}

// The delegate hears of the update before refresh() asks whether it may begin, so this
// announcement can pass without a thumbnailManagerDidUpdate() after it.
void RVThumbnailManager::timerFired()
{
    if (m_delegate)
        m_delegate->thumbnailManagerWillBeginUpdate(this);
    refresh();
    m_refreshTimer.cancel();
}

void RVThumbnailManager::refresh()
{
    if (m_delegate && !m_delegate->thumbnailManagerShouldBeginUpdate(this))
        return;
    // The old copy is dropped before a new one is requested. Until the new one arrives, or if the
    // delegate supplies no processor, createThumbnailFromLayers() returns null.
    reset();
    const RVImageProcessorPtr processor = m_delegate ? m_delegate->thumbnailManagerWantsImageProcessor(this) : nullptr;
    if (!processor)
        return;
    // Read after reset() has raised it, so that any later reset makes the copy requested here
    // stale.
    const uint64_t generation = m_generation;
    std::weak_ptr<bool> alive = m_alive;
    processor->obtainCopyAndDisableShowMask(true, [this, alive, generation](RVImageProcessorPtr copy) {
        const auto living = alive.lock();
        if (!living || !*living || generation != m_generation || !copy)
            return;   // gone, or a newer refresh started meanwhile
        copy->setNotify(false);
        if (const auto history = copy->historyManager())
            history->setDisableHistoryRegistration(true);
        // This covers the first layer and its visible descendants; the layers of a look are
        // treated in createThumbnailFromLayers().
        if (!copy->layers().isEmpty())
            restrictEffectsIn(copy->layers().first());
        if (const RVLayerPtr active = copy->activeLayer()) {
            // A look shows over the whole picture, whatever the layer's mask hides.
            if (const RVMaskPtr mask = active->mask())
                mask->setEnabled(false);
            active->setAmount(1.0);
            active->setEnabled(true);
        }
        copy->setLowResMode(true);
        // Set only when the copy is fully prepared, and before the delegate is told, so the
        // delegate can request thumbnails from within that call.
        m_presetProcessor = copy;
        if (m_delegate)
            m_delegate->thumbnailManagerDidUpdate(this);
    });
}

// Cancelling reaches the queued jobs only. The job being rendered has already left the queue and
// is silenced by the raised generation. Its callback then returns without reaching finish(), so
// m_busy has to be cleared here or the queue would stay blocked.
void RVThumbnailManager::reset()
{
    ++m_generation;
    for (auto& job : m_jobs)
        job.handle->cancel();
    m_jobs.clear();
    m_busy = false;
    if (m_presetProcessor)
        m_presetProcessor->cancelProcessingQueue();
    m_presetProcessor.reset();
}

bool RVThumbnailManager::hasImageForCacheKey(const QString& key) const
{
    return m_cache->hasImageForKey(key);
}

void RVThumbnailManager::resetCachedImageForKey(const QString& key)
{
    m_cache->removeImageForKey(key);
}

// Returns null and drops the completion when no copy is ready. The completion can also run before
// this returns: with an idle queue, no cached image and a copy that is invalid or lacks an active
// layer, runNext() finishes the job at once with a null image.
RVThumbnailHandlePtr RVThumbnailManager::createThumbnailFromLayers(const RVLayerList& layers, const QSizeF& fitSize,
                                                                   const QString& cacheKey,
                                                                   std::function<void(const QImage&)> completion)
{
    if (!m_presetProcessor)
        return nullptr;
    for (const auto& layer : layers)
        restrictEffectsIn(layer);
    auto handle = std::make_shared<RVThumbnailHandle>();
    m_jobs.push_back(Job{handle, layers, fitSize, cacheKey, std::move(completion), m_generation});
    runNext();
    return handle;
}

// Starts at most one job, in order of request. Cancelled jobs at the front are discarded without a
// completion.
void RVThumbnailManager::runNext()
{
    if (m_busy)
        return;
    while (!m_jobs.empty() && m_jobs.front().handle->isCancelled())
        m_jobs.pop_front();
    if (m_jobs.empty() || !m_presetProcessor)
        return;
    Job job = std::move(m_jobs.front());
    m_jobs.pop_front();
    m_busy = true;

    const QImage cached = m_cache->imageForKey(job.key);
    std::weak_ptr<bool> alive = m_alive;
    // A hit also goes through the scheduler, so the requester holds its handle, and can cancel it,
    // before the completion runs. The queue stays busy meanwhile.
    if (!cached.isNull()) {
        RVScheduler::main().async([this, alive, job, cached] {
            const auto living = alive.lock();
            if (!living || !*living || job.generation != m_generation)
                return;
            finish(job, cached);
        });
        return;
    }
    const RVImageProcessorPtr processor = m_presetProcessor;
    const RVLayerPtr active = processor->activeLayer();
    if (!active || processor->isInvalid()) {
        finish(job, {});
        return;
    }
    // The copy's active layer takes the look for this render only and is given its own state back
    // afterwards, so that no look's layers stay on the copy.
    struct LayerState {
        RVLayerList sublayers;
        QString presetUUID;
        double effectsAmount;
    };
    const LayerState saved{active->subLayers(), active->presetUUID(), active->effectsAmount()};
    processor->applyPresetWithLayers(job.layers, QString(), active);
    const RVTCropDescription crop = processor->cropDescription();
    QRectF rect(QPointF(0, 0), processor->canvasSize());
    // A crop narrows the render to its rectangle; an identity or empty crop leaves the whole
    // canvas.
    if (!crop.isIdentity() && !crop.cropRect().isEmpty())
        rect = crop.cropRect();
    const QSizeF renderSize = renderSizeForSourceSize(rect.size(), job.fitSize);
    std::weak_ptr<RVLayerProtocol> weakActive = active;
    processor->processImageRect(rect, renderSize, true, [this, alive, job, weakActive, saved](const RVRenderResult& result) {
        // Restoring comes before the staleness checks, so the layer gets its state back even when
        // the result is dropped.
        if (const RVLayerPtr layer = weakActive.lock()) {
            layer->setSubLayers(saved.sublayers);
            layer->setPresetUUID(saved.presetUUID);
            layer->setEffectsAmount(saved.effectsAmount);
        }
        const auto living = alive.lock();
        if (!living || !*living || job.generation != m_generation)
            return;
        const QImage rendered = result.image ? result.image->CGImage() : QImage();
        // Stored even if the handle was cancelled during the render, so the work serves the next
        // request for this key. A failed render is not stored.
        if (!rendered.isNull())
            m_cache->storeImage(rendered, job.key);
        finish(job, rendered);
    });
}

void RVThumbnailManager::finish(const Job& job, const QImage& rendered)
{
    // Cleared before the completion, which may request another thumbnail. That request then starts
    // the next job itself, and the runNext() below finds the queue busy and returns. A null image
    // reaches the completion as null.
    m_busy = false;
    if (!job.handle->isCancelled() && job.completion)
        // The engine renders the image as shown, already upright.
        job.completion(imageByRotatingImage(rendered, 1, job.fitSize));
    runNext();
}
