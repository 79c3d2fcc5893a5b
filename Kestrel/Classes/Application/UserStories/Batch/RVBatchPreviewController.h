#pragma once
// The picking page of the batch window: an empty state with Load until images are picked, then the
// grid of their thumbnails (each cell with a delete button under the pointer) with Add More; files
// and folders come from an open panel or a drop, folders with their subfolders when the page says
// so. Process hands the list on; Esc clears it and closes the sheet.
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class RVBatchPreviewModel;
class RVThumbBatchPreview;

inline const QString kRVBatchPreviewIncludeSubfoldersKey = QStringLiteral("RVBatchPreviewIncludeSubfolders");
inline const QString kRVLastOpenedDirectoryPreviewKey = QStringLiteral("LastOpenedDirectoryPreview");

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
    void adjustUI();

    // The open panel: images and folders, with the include-subfolders box beside them.
    void loadImagesButtonPressed();
    bool includeSubfolders() const;
    // Deletes `url`, or every selected entry when it is one of them (a cell's delete button).
    void deleteFromCell(const QUrl& url);
    // Esc: the list is cleared (unless a pick is still being checked) and the sheet closes.
    void clearAndClose();

    // Whether a drop of `urls` is taken: at least one is a folder or a file not listed yet. Files
    // the list then refuses are named in an alert, so a refused drop is never silent.
    bool acceptsDropOfURLs(const QList<QUrl>& urls) const;
    void dropURLs(const QList<QUrl>& urls);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showInvalidFileAlertForPath(const QString& path);
    void updateCheckboxesIncludeSubfolders(bool on);
    void addURLs(const QList<QUrl>& urls);
    void logGridBox() const;
    void process();
    void revealInFolder(const QUrl& url);

    RVBatchPreviewModel* m_model;
    RVThumbBatchPreview* m_thumbs;
    QStackedWidget* m_stack;
    QWidget* m_emptyState;
    QWidget* m_collections;
    QListWidget* m_grid;
    QLabel* m_countLabel;
    QLabel* m_processingLabel;
    QProgressBar* m_spinner;
    QCheckBox* m_includeSubfolders;
    QCheckBox* m_panelIncludeSubfolders = nullptr;
    QPushButton* m_loadButton;
    QPushButton* m_addMoreButton;
    QPushButton* m_processButton;
    std::function<void(RVBatchPreviewModel*)> m_completion;
    std::function<void()> m_close;
};
