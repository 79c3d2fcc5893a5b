#pragma once
// The batch window, shown as a sheet on the main window: picking, options and progress pages in
// turn, then the completion window. One window serves one run.
#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QStackedWidget;
class RVBatchPreviewController;
class RVCorvaneBatchOptionsViewController;
class RVCorvaneBatchProcessViewController;
class RVCorvaneBatchProcessingController;

class RVCorvaneBatchProcessingWindowController : public QDialog {
    Q_OBJECT
public:
    explicit RVCorvaneBatchProcessingWindowController(QWidget* parent = nullptr);
    ~RVCorvaneBatchProcessingWindowController() override;

    void setAppliedPresetId(const QString& uuid);
    void setCancelProcessBlock(std::function<void()> block);
    void setUnsupportedRawHandler(std::function<void(const QList<QUrl>&)> handler);
    void setNeedsColorSpace(bool needs);

    RVBatchPreviewController* batchPreviewViewController() const { return m_picking; }
    RVCorvaneBatchOptionsViewController* batchOptionsViewController() const { return m_options; }
    RVCorvaneBatchProcessViewController* batchProcessViewController() const { return m_progress; }
    std::shared_ptr<RVCorvaneBatchProcessingController> batchProcessingController() const { return m_pipeline; }
    bool processingStarted() const { return m_processingStarted; }

    void closeButtonPressed();
    void cancelAndCloseWindow();

protected:
    void reject() override;   // Escape and the window's close button

private:
    void present(QWidget* page, const char* name);

    std::shared_ptr<RVCorvaneBatchProcessingController> m_pipeline;
    QStackedWidget* m_stack = nullptr;
    QLabel* m_windowTitleLabel = nullptr;
    RVBatchPreviewController* m_picking = nullptr;
    RVCorvaneBatchOptionsViewController* m_options = nullptr;
    RVCorvaneBatchProcessViewController* m_progress = nullptr;
    bool m_processingStarted = false;
    bool m_closing = false;
};

// The one entry to batch processing: shows the window on the main window, at most one at a time.
class RVCorvaneBatchProcessing {
public:
    static RVCorvaneBatchProcessing& sharedBatchProcessing();
    // Shows the window unless one is up (then nothing happens and `completion` is never called);
    // `completion` runs when the window has closed.
    static void showBatchProcessingIfNeededWithCompletionHandler(std::function<void()> completion = {});
    static void setNeedsColorSpace(bool needs) { sharedBatchProcessing().m_needsColorSpace = needs; }
    static void setAppliedPresetId(const QString& uuid) { sharedBatchProcessing().m_appliedPresetId = uuid; }
    static void setUnsupportedRawHandler(std::function<void(const QList<QUrl>&)> handler) { sharedBatchProcessing().m_unsupportedRawHandler = std::move(handler); }
    static void setBachCancelProcessBlock(std::function<void()> block) { sharedBatchProcessing().m_batchProcessCancelHandler = std::move(block); }
    static void setBachCloseProcessBlock(std::function<void()> block) { sharedBatchProcessing().m_batchProcessCloseHandler = std::move(block); }
    bool batchProcessingShown() const { return m_batchProcessingShown; }

private:
    void showBatchWindowControllerWithCompletionHandler(std::function<void()> completion);

    bool m_needsColorSpace = true;
    bool m_batchProcessingShown = false;
    QString m_appliedPresetId;
    std::function<void(const QList<QUrl>&)> m_unsupportedRawHandler;
    std::function<void()> m_batchProcessCancelHandler;
    std::function<void()> m_batchProcessCloseHandler;
};
