#pragma once
// Thumbnails of the batch list, made by the engine four at a time and kept as files in a private
// temporary folder of the user's (removed with the object).
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QUrl>

#include <memory>

class QTemporaryDir;
class QThreadPool;

class RVThumbBatchPreview : public QObject {
    Q_OBJECT
public:
    static constexpr int kThumbWidth = 224;
    static constexpr int kThumbHeight = 150;

    explicit RVThumbBatchPreview(QObject* parent = nullptr);
    ~RVThumbBatchPreview() override;

    // The cached thumbnail, or a null image after queueing its making (once per URL).
    QImage imageForURL(const QUrl& url);
    void removeURLs(const QList<QUrl>& urls);
    void clearThumbs();

signals:
    void thumbReady(const QUrl& url, const QImage& thumb);

private:
    std::unique_ptr<QThreadPool> m_queue;
    std::unique_ptr<QTemporaryDir> m_folder;
    QHash<QUrl, QString> m_files;
    QSet<QUrl> m_queued;
    std::shared_ptr<int> m_generation;
};
