// The preview of the item in work: a quick thumbnail cut from the source, then the same rendered
// in low resolution by a processor of its own with the run's look (never the output's processor).
#include "RVCorvaneBatchProcessingController.h"

#include "RVCore/Protocols/RVImageProtocol.h"
#include "RVCore/Protocols/RVProject18ImageProcessorProtocol.h"
#include "RVCore/RVImageUtils.h"
#include "RVCore/RVPresetHelpers.h"
#include "RVCore/RVPresetService.h"
#include "RVFoundation/RVScheduler.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QPainter>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QUuid>

#include <algorithm>
#include <cmath>

// Scales the picture until it just covers the box, then cuts the overflow evenly from both ends,
// so the result has exactly the box's pixel size. A source of unknown size, an empty box or a
// failed decode gives a null image.
QImage RVCorvaneBatchProcessingController::thumbnailForPath(const QString& path, const QSizeF& size, double scale)
{
    const QSizeF original = RVImageUtils::sizeForImageWithPath(path);
    const double pw = std::ceil(size.width() * scale), ph = std::ceil(size.height() * scale);
    if (original.isEmpty() || pw <= 0 || ph <= 0)
        return {};
    const double W = original.width(), H = original.height();
    // The divisor comes from the side with the least to spare, so the other side overflows. For a
    // 6000 by 4000 source and a 200 by 200 box, 1.5 is at least 1, so l is 4000 / 200 = 20 and the
    // picture becomes 300 by 200.
    const double l = W / H >= pw / ph ? H / ph : W / pw;
    const double m = std::ceil(W / l), o = std::ceil(H / l);
    QImage thumb = RVImageUtils::thumbnailJPEGFromImageAtPath(path, QSizeF(std::max(m, o), std::max(m, o)));
    if (thumb.isNull())
        return {};
    if (thumb.width() < m || thumb.height() < o)
        thumb = thumb.scaled(QSize(int(m), int(o)), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    if (thumb.isNull())
        return {};
    // Half the overflow is skipped: a width of 300 in a box of 200 starts the crop at 50.
    const int dx = thumb.width() > pw ? int((thumb.width() - pw) / 2) : 0;
    const int dy = thumb.height() > ph ? int((thumb.height() - ph) / 2) : 0;
    QImage out(QSize(int(pw), int(ph)), QImage::Format_RGB32);
    out.fill(Qt::black);
    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(0, 0), thumb, QRect(dx, dy, int(pw), int(ph)));
    return out;
}

void RVCorvaneBatchProcessingController::cancelAllThumbnailsGeneration()
{
    // Raising the number makes work already running drop its result at its next check; clearing
    // the queue only removes tasks that have not begun.
    m_thumbnailGeneration->fetch_add(1);
    m_thumbnailQueue->clear();
}

void RVCorvaneBatchProcessingController::getThumbnailWithSize(const QSizeF& size, ImageBlock original, ImageBlock rendered)
{
    const std::int64_t index = currentProcessingImageIndex();
    const QUrl url = itemAt(index).representative;
    if (url.isEmpty())
        return;
    if (!m_thumbnailFolder)
        m_thumbnailFolder = std::make_unique<QTemporaryDir>();   // private to the user (0700), removed with the run
    // A fresh name per request keeps a later one from overwriting a JPEG that a processor may
    // still be loading. Without a usable folder the path is empty, and only the quick thumbnail is
    // delivered.
    const QString jpeg = m_thumbnailFolder->isValid() ? m_thumbnailFolder->filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + ".jpg") : QString();
    const std::uint64_t generation = m_thumbnailGeneration->load();
    // The task shares the counter but holds the controller weakly, so it can test for cancellation
    // after the controller is gone. Inside the lambdas, reach members through the locked self:
    // with [=], naming one directly would capture a raw this.
    auto generationNow = m_thumbnailGeneration;
    std::weak_ptr<RVCorvaneBatchProcessingController> weak = weak_from_this();
    // The box in pixels of the screen the page shows on.
    const double scale = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->devicePixelRatio() : 1.0;
    m_thumbnailQueue->start([=] {
        if (generationNow->load() != generation)
            return;
        const QImage quick = thumbnailForPath(url.toLocalFile(), size, scale);
        const bool written = !quick.isNull() && !jpeg.isEmpty() && quick.save(jpeg, "JPEG", 100);
        RVScheduler::main().async([=] {
            auto self = weak.lock();
            if (!self || generationNow->load() != generation)
                return;
            if (original)
                original(quick);
            // Tested after the original block has run, because that block may itself cancel the
            // run. An unreadable file has already given it a null image and goes no further.
            if (!rendered || !written || self->canceled() || self->currentProcessingImageIndex() != index)
                return;
            auto processor = makeImageProcessor();
            if (!processor)
                return;
            if (self->m_thumbnailImageProcessor)
                self->m_thumbnailImageProcessor->cancelProcessingQueue();
            // Kept so that the load callback can tell whether a newer request has replaced this
            // processor.
            self->m_thumbnailImageProcessor = processor;
            const QSizeF box = quick.size();
            processor->loadImageFromURLs({QUrl::fromLocalFile(jpeg)}, false, [=](bool ok, RVImagePtr, QString) {
                auto self = weak.lock();
                if (!ok || !self || self->m_thumbnailImageProcessor != processor || generationNow->load() != generation)
                    return;
                const RVBatchOptions& o = self->m_batchOptions;
                // When no preset is found, the picture is still rendered, without a look.
                if (auto look = RVPresetService::extractPresetWithUUID(o.presetUUID())) {
                    RVPresetHelpers::installBatchLayersCreatedWithPreset(look, processor->activeLayer(), processor.get());
                    applyPresetAmount(o.presetAmount(), processor->activeLayer());
                }
                processor->setLowResMode(true);
                const QSizeF full = processor->imageSize();
                processor->processImageRect(QRectF(QPointF(0, 0), full), box, true, [=](const RVRenderResult& r) {
                    auto self = weak.lock();
                    if (!self || self->canceled() || self->currentProcessingImageIndex() != index || !r.image ||
                        generationNow->load() != generation)
                        return;
                    rendered(r.image->CGImage());
                });
            });
        });
    });
}
