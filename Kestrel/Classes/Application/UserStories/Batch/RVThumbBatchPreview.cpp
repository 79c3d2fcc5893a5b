/*
 * Answers from saved JPEG files, or queues a job that makes the thumbnail on a pool thread and
 * hands the result to the main thread. The bookkeeping is touched only there, so it needs no lock.
 */
#include "RVThumbBatchPreview.h"

#include "RVCorvaneBatchProcessingController.h"
#include "RVFoundation/RVScheduler.h"

#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QUuid>

RVThumbBatchPreview::RVThumbBatchPreview(QObject* parent)
    : QObject(parent), m_queue(std::make_unique<QThreadPool>()), m_folder(std::make_unique<QTemporaryDir>()),
      m_generation(std::make_shared<int>(0))
{
    m_queue->setMaxThreadCount(4);
}

RVThumbBatchPreview::~RVThumbBatchPreview()
{
    m_queue->clear();
    // Running jobs may still be writing into the folder. Members are destroyed in reverse order,
    // folder before pool, so the wait must happen here.
    m_queue->waitForDone();
}

QImage RVThumbBatchPreview::imageForURL(const QUrl& url)
{
    if (auto it = m_files.find(url); it != m_files.end())
        return QImage(it.value());
    if (m_queued.contains(url) || !m_folder->isValid())
        return {};
    // The URL stays marked after its job ends, so a failed one is not tried again until removeURLs
    // or clearThumbs unmarks it.
    m_queued.insert(url);
    const QString file = m_folder->filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".jpg"));
    QPointer<RVThumbBatchPreview> self(this);
    const int generation = *m_generation;
    m_queue->start([self, url, file, generation] {
        const QImage thumb = RVCorvaneBatchProcessingController::thumbnailForPath(url.toLocalFile(), QSizeF(kThumbWidth, kThumbHeight), 1.0);
        const bool saved = !thumb.isNull() && thumb.save(file, "JPEG", 90);
        RVScheduler::main().async([self, url, file, generation, thumb, saved] {
            // Drops results that come after the object died, after clearThumbs raised the
            // generation, or after removeURLs unmarked the URL.
            if (!self || *self->m_generation != generation || !self->m_queued.contains(url))
                return;
            if (saved)
                self->m_files.insert(url, file);
            // Also emitted on failure, with a null image.
            emit self->thumbReady(url, thumb);
        });
    });
    return {};
}

void RVThumbBatchPreview::removeURLs(const QList<QUrl>& urls)
{
    for (const QUrl& url : urls) {
        m_queued.remove(url);
        if (auto it = m_files.find(url); it != m_files.end()) {
            QFile::remove(it.value());
            m_files.erase(it);
        }
    }
}

void RVThumbBatchPreview::clearThumbs()
{
    ++*m_generation;
    m_queue->clear();
    m_queued.clear();
}
