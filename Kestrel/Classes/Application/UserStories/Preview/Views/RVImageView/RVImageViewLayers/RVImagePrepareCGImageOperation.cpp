/*
 * Calls CGImage() on the held images from a pool thread, dropping the results, then passes the
 * completion to the main scheduler.
 */
#include "RVImagePrepareCGImageOperation.h"

#include "RVCore/Protocols/RVImageProtocol.h"
#include "RVFoundation/RVScheduler.h"

#include <QThreadPool>

std::shared_ptr<RVImagePrepareCGImageOperation> RVImagePrepareCGImageOperation::operationWithImages(QList<RVImagePtr> images)
{
    auto operation = std::make_shared<RVImagePrepareCGImageOperation>();
    operation->m_images = std::move(images);
    return operation;
}

void RVImagePrepareCGImageOperation::main()
{
    if (m_cancelled)
        return;
    for (const RVImagePtr& image : m_images) {
        if (image)
            (void)image->CGImage();
        // A cancellation takes effect between images; a CGImage() call already running finishes
        // first.
        if (m_cancelled)
            return;
    }
}

void RVImagePrepareCGImageOperation::enqueue()
{
    // Keeps the operation alive until the completion has run; the object must already be owned by
    // a shared_ptr.
    auto self = shared_from_this();
    QThreadPool::globalInstance()->start([self] {
        self->main();
        // Finished whether or not it ran: the completion decides what a cancellation means.
        RVScheduler::main().async([self] {
            if (auto completion = std::move(self->m_completion))
                completion();
        });
    });
}
