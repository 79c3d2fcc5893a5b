#pragma once
// Renders look thumbnails of the open image: a low-resolution copy of the document's processor
// with mask display off (the preset processor) takes a look's layers on its active layer and the
// engine renders it off the main thread, one request at a time. Rendered images are kept in the
// shared keyed cache. Everything here runs on the main thread; the engine's own queue does the
// pixel work, so no state is shared with another thread.
#include "RVCore/Protocols/RVCoreTypes.h"

#include "RVFoundation/RVScheduler.h"

#include <QImage>
#include <QSizeF>
#include <QString>

#include <deque>
#include <functional>
#include <memory>

class RVImageCache;
class RVThumbnailManager;

class RVThumbnailManagerDelegate {
public:
    virtual ~RVThumbnailManagerDelegate() = default;
    virtual bool thumbnailManagerShouldDiscardPreviousUpdate(RVThumbnailManager*) { return true; }
    virtual bool thumbnailManagerShouldBeginUpdate(RVThumbnailManager*) { return true; }
    virtual void thumbnailManagerWillBeginUpdate(RVThumbnailManager*) {}
    virtual RVImageProcessorPtr thumbnailManagerWantsImageProcessor(RVThumbnailManager*) { return nullptr; }
    virtual void thumbnailManagerDidUpdate(RVThumbnailManager*) {}
};

// A request in flight; cancelling it keeps its completion from running.
class RVThumbnailHandle {
public:
    void cancel() { m_cancelled = true; }
    bool isCancelled() const { return m_cancelled; }
private:
    bool m_cancelled = false;
};
using RVThumbnailHandlePtr = std::shared_ptr<RVThumbnailHandle>;

class RVThumbnailGenerating {
public:
    virtual ~RVThumbnailGenerating() = default;
    virtual RVThumbnailHandlePtr createThumbnailFromLayers(const RVLayerList& layers, const QSizeF& fitSize, const QString& cacheKey,
                                                           std::function<void(const QImage&)> completion) = 0;
    virtual void resetCachedImageForKey(const QString& key) = 0;
    virtual RVImageProcessorPtr presetProcessor() const = 0;
};

class RVThumbnailManager final : public RVThumbnailGenerating {
public:
    explicit RVThumbnailManager(RVThumbnailManagerDelegate* delegate, RVImageCache* cache = nullptr);
    ~RVThumbnailManager() override;

    void updateThumbnails(bool clearCache);
    void cancelThumbnails();
    bool isAboutToUpdate() const { return m_refreshTimer.isArmed(); }
    bool hasImageForCacheKey(const QString& key) const;
    void resetCachedImageForKey(const QString& key) override;
    // None before a refresh has prepared the preset processor.
    RVThumbnailHandlePtr createThumbnailFromLayers(const RVLayerList& layers, const QSizeF& fitSize, const QString& cacheKey,
                                                   std::function<void(const QImage&)> completion) override;
    RVImageProcessorPtr presetProcessor() const override { return m_presetProcessor; }
    void reset();

    // The render size: the shorter side is half the larger fit dimension.
    static QSizeF renderSizeForSourceSize(const QSizeF& source, const QSizeF& fitSize);
    // The centred part of the fit size's proportions, turned by the EXIF orientation and scaled to
    // exactly the fit size.
    static QImage imageByRotatingImage(const QImage& image, int64_t orientation, const QSizeF& fitSize);
    static QStringList restrictedEffectIDs();
    // Switches the restricted effects of the layer and its visible descendants off.
    static void restrictEffectsIn(const RVLayerPtr& layer);

private:
    struct Job {
        RVThumbnailHandlePtr handle;
        RVLayerList layers;
        QSizeF fitSize;
        QString key;
        std::function<void(const QImage&)> completion;
        uint64_t generation;
    };
    void timerFired();
    void refresh();
    void runNext();
    void finish(const Job& job, const QImage& rendered);

    RVThumbnailManagerDelegate* m_delegate;
    RVImageCache* m_cache;
    RVImageProcessorPtr m_presetProcessor;
    RVOneShotTimer m_refreshTimer;
    std::deque<Job> m_jobs;
    bool m_busy = false;
    uint64_t m_generation = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
