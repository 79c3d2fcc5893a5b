#pragma once
// Makes engine images build their bitmaps on a background thread before the main thread shows
// them. The completion runs on the main thread once, also after a cancellation.
#include "RVCore/Protocols/RVCoreTypes.h"

#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class RVImagePrepareCGImageOperation : public std::enable_shared_from_this<RVImagePrepareCGImageOperation> {
public:
    static std::shared_ptr<RVImagePrepareCGImageOperation> operationWithImages(QList<RVImagePtr> images);

    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    QList<RVImagePtr> images() const { return m_images; }
    void cancel() { m_cancelled = true; }
    bool isCancelled() const { return m_cancelled; }
    void setCompletionBlock(std::function<void()> block) { m_completion = std::move(block); }

    // Runs main() on the global thread pool, then the completion on the main thread.
    void enqueue();
    void main();

private:
    QString m_name = QStringLiteral("RVImagePrepareCGImageOperation");
    QList<RVImagePtr> m_images;
    std::atomic<bool> m_cancelled{false};
    std::function<void()> m_completion;
};
