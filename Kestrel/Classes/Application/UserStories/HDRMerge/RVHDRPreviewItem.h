#pragma once
// One cell of the merge screen's grid: the bracket's thumbnail (a spinner until it is there), its
// exposure value below, and a delete button while the pointer is over a loaded cell.
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVariant>
#include <QWidget>

#include <functional>

class RVSSpinner;

class RVHDRPreviewItem : public QWidget {
    Q_OBJECT
public:
    explicit RVHDRPreviewItem(QWidget* parent = nullptr);

    bool canRemoved() const { return m_canRemoved; }
    void setCanRemoved(bool can) { m_canRemoved = can; }
    QVariant evNum() const { return m_evNum; }
    void setEvNum(const QVariant& ev);
    QUrl url() const { return m_url; }
    void setUrl(const QUrl& url);
    void setDeleteHandler(std::function<void(const QUrl&)> handler) { m_deleteHandler = std::move(handler); }
    void setMaxSide(double side) { m_maxSide = side; }

    // Shows a thumbnail that was made for `path`; one for a path the cell no longer shows is dropped.
    void thumbnailArrived(const QString& path, const QImage& image);
    bool isLoaded() const;
    QLabel* evValueLabel() const { return m_evValueLabel; }
    QPushButton* deleteButton() const { return m_deleteButton; }
    void deleteButtonPressed();
    void validateUI();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void loadThumbnail();
    void layoutChildren();

    bool m_canRemoved = false;
    QVariant m_evNum;
    QUrl m_url;
    double m_maxSide = 600;
    std::function<void(const QUrl&)> m_deleteHandler;
    QImage m_image;
    QLabel* m_imagePreview = nullptr;
    QLabel* m_evValueLabel = nullptr;
    RVSSpinner* m_spinner = nullptr;
    QPointer<QPushButton> m_deleteButton;
};
