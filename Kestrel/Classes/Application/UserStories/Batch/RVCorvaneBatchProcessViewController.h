#pragma once
// The progress page of the batch window: runs the pipeline, shows the bar, the output path and
// the image in work, asks what to do when an image fails, and ends with the completion window;
// after a run in which any image was not processed (canceled, stopped or failed) it lists them.
#include <QList>
#include <QSizeF>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

class QGraphicsOpacityEffect;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class RVCorvaneBatchProcessingController;
class RVCorvaneBatchProgressIndicator;
struct RVBatchError;

class RVCorvaneBatchProcessViewController : public QWidget {
    Q_OBJECT
public:
    explicit RVCorvaneBatchProcessViewController(QWidget* parent = nullptr);

    void setProcessingController(std::shared_ptr<RVCorvaneBatchProcessingController> controller) { m_processingController = std::move(controller); }
    void setCompletionHandler(std::function<void(bool)> handler) { m_completion = std::move(handler); }
    // Asked when an item fails: true to stop the run. Empty: the standard alert with Continue and Stop.
    void setFailureHandler(std::function<bool(const QString& message)> handler) { m_failure = std::move(handler); }
    void startProcessing();
    void closeButtonPressed();
    QStringList failedPaths() const;

    static QSizeF aspectFitForImageSize(const QSizeF& imageSize, const QSizeF& viewSize);

private:
    void cancelButtonPressed();
    void runEnded(bool finished);
    void updateMainImage(const QImage& image);
    void updateStatusLabel();

    std::shared_ptr<RVCorvaneBatchProcessingController> m_processingController;
    std::function<void(bool)> m_completion;
    std::function<bool(const QString&)> m_failure;
    QList<QUrl> m_succesfullyProcessedUrls;
    QList<QUrl> m_failedToProcessUrls;
    QStringList m_writtenOutputPaths;
    QStringList m_destinationPaths;
    QString m_currentImagePath;
    QString m_currentOutputPath;
    int m_done = 0;
    bool m_ended = false;
    bool m_closing = false;

    QStackedWidget* m_stack = nullptr;
    RVCorvaneBatchProgressIndicator* m_progress = nullptr;
    QLabel* m_outputLabel = nullptr;
    QLabel* m_statusLabel = nullptr;
    QLabel* m_preview = nullptr;
    QLabel* m_notAvailable = nullptr;
    QGraphicsOpacityEffect* m_notAvailableOpacity = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QListWidget* m_failedList = nullptr;
};
