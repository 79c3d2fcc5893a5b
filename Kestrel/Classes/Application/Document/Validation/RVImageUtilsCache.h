#pragma once
// Small thumbnails of image files for lists: from a store of at most 50 images, or decoded on a
// shared background queue that decodes one path only once at a time. Asked, stored and answered on
// the main thread.
#include <QImage>
#include <QString>

#include <functional>
#include <memory>

class RVOperation;
class RVOperationQueue;

class RVImageUtilsCache {
public:
    using Completion = std::function<void(const QImage& image)>;
    static constexpr int kStoreCountLimit = 50;

    // At once from the store, or later after decoding; a null image for an empty path or a missing file.
    static void getCachedThumbForPath(const QString& path, int maxSide, Completion completion);
    static void loadAsyncThumbForPath(const QString& path, int maxSide, Completion completion);
    // Decodes on the queue, then stores and calls back on the main thread.
    static std::shared_ptr<RVOperation> createOperationForPath(const QString& path, int maxSide, Completion completion);
    static RVOperationQueue& loadThumbOperationQueue();

    static void storeImage(const QImage& image, const QString& path);
    static QImage storedImageForPath(const QString& path, int maxSide = 0);
    // Forgets every stored image (tests, memory pressure).
    static void clearStore();
};
