#include "Application/Document/Validation/RVImageUtilsCache.h"

#include "RVClasses/RVOperation.h"
#include "RVClasses/RVOperationQueue.h"
#include "RVCore/RVImageUtils.h"
#include "RVFoundation/RVScheduler.h"

#include <QCache>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace {

QCache<QString, QImage>& store()
{
    static QCache<QString, QImage> cache(RVImageUtilsCache::kStoreCountLimit);   // every image costs 1
    return cache;
}

// Decodes queued or running, by path. Main thread only.
// A decode counts as in flight until its image has reached the store on the main queue, so a
// request that comes in between waits for it instead of decoding again.
QHash<QString, std::shared_ptr<RVOperation>>& decodesInFlight()
{
    static QHash<QString, std::shared_ptr<RVOperation>> decodes;
    return decodes;
}

int longerSide(const QImage& image) { return std::max(image.width(), image.height()); }

} // namespace

RVOperationQueue& RVImageUtilsCache::loadThumbOperationQueue()
{
    static RVOperationQueue queue(QStringLiteral("RVImageUtilsCache"));
    return queue;
}

void RVImageUtilsCache::storeImage(const QImage& image, const QString& path)
{
    if (!image.isNull() && !path.isEmpty())
        store().insert(path, new QImage(image), 1);
}

QImage RVImageUtilsCache::storedImageForPath(const QString& path, int maxSide)
{
    const QImage* image = store().object(path);
    if (!image || longerSide(*image) < maxSide)
        return {};
    return *image;
}

void RVImageUtilsCache::clearStore() { store().clear(); }

void RVImageUtilsCache::getCachedThumbForPath(const QString& path, int maxSide, Completion completion)
{
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        if (completion)
            completion({});
        return;
    }
    const QImage stored = storedImageForPath(path, maxSide);
    if (!stored.isNull()) {
        if (completion)
            completion(stored);
        return;
    }
    loadAsyncThumbForPath(path, maxSide, std::move(completion));
}

void RVImageUtilsCache::loadAsyncThumbForPath(const QString& path, int maxSide, Completion completion)
{
    if (const std::shared_ptr<RVOperation> running = decodesInFlight().value(path)) {
        // Wait for that decode, then look again: its image is in the store by then (its completion
        // was posted to the main queue before this one).
        running->addFinishHandler([path, maxSide, completion = std::move(completion)]() mutable {
            RVScheduler::main().async([path, maxSide, completion = std::move(completion)]() mutable {
                getCachedThumbForPath(path, maxSide, std::move(completion));
            });
        });
        return;
    }
    auto operation = createOperationForPath(path, maxSide, std::move(completion));
    decodesInFlight().insert(path, operation);
    loadThumbOperationQueue().addOperation(operation);
}

std::shared_ptr<RVOperation> RVImageUtilsCache::createOperationForPath(const QString& path, int maxSide,
                                                                     Completion completion)
{
    auto operation = std::make_shared<RVBlockOperation>([path, maxSide, completion = std::move(completion)]() mutable {
        const QImage image = RVImageUtils::thumbnailJPEGFromImageAtPath(path, QSizeF(maxSide, maxSide));
        RVScheduler::main().async([path, image, completion = std::move(completion)] {
            if (!image.isNull())
                storeImage(image, path);
            if (completion)
                completion(image);
        });
    });
    operation->setName(path);
    std::weak_ptr<RVOperation> weak = operation;
    operation->addFinishHandler([path, weak] {
        RVScheduler::main().async([path, weak] {
            auto& decodes = decodesInFlight();
            const auto it = decodes.find(path);
            if (it != decodes.end() && *it == weak.lock())
                decodes.erase(it);
        });
    });
    return operation;
}
