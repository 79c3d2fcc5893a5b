#pragma once
// The picking page of the batch window: the images and folders to process, as a grid of
// thumbnails; Process hands the list on.
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class RVBatchPreviewModel;
class RVThumbBatchPreview;

class RVBatchPreviewController : public QWidget {
    Q_OBJECT
public:
    explicit RVBatchPreviewController(QWidget* parent = nullptr);

    RVBatchPreviewModel* model() const { return m_model; }
    void setCompletionHandler(std::function<void(RVBatchPreviewModel*)> handler) { m_completion = std::move(handler); }
    void setCloseHandler(std::function<void()> handler) { m_close = std::move(handler); }
    void setUnsupportedRawHandler(std::function<void(const QList<QUrl>&)> handler);
    void cancelGeneratingThumbs();
    void reloadData();

    void addImages();
    void addFolder();

    // Whether a drop of `urls` is taken: at least one is a folder or a file not listed yet. Files
    // the list then refuses are named in an alert, so a refused drop is never silent.
    bool acceptsDropOfURLs(const QList<QUrl>& urls) const;
    void dropURLs(const QList<QUrl>& urls);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showInvalidFileAlertForPath(const QString& path);
    void logGridBox() const;
    void process();
    void removeSelected();

    RVBatchPreviewModel* m_model;
    RVThumbBatchPreview* m_thumbs;
    QListWidget* m_grid;
    QLabel* m_countLabel;
    QCheckBox* m_includeSubfolders;
    QPushButton* m_processButton;
    std::function<void(RVBatchPreviewModel*)> m_completion;
    std::function<void()> m_close;
};
