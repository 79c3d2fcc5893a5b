#pragma once
// One row of the bracket list: the group's name over its images, three to a line; a delete
// button while the pointer is on the header; drop zones above (first row only) and below that
// start a new group. Takes only images dragged from the list itself.
#include <QFrame>
#include <QList>
#include <QUrl>

#include <cstdint>
#include <functional>

class QGridLayout;
class QLabel;
class QPushButton;
class RVThumbBatchPreview;

// The private drag type of the list's images: one URL in its encoded form.
inline constexpr const char* kRVBatchBracketImageMimeType = "application/x-com.corvane.varion.batch-image";

class RVQuentaBracketCellView : public QFrame {
    Q_OBJECT
public:
    RVQuentaBracketCellView(const QList<QUrl>& items, bool showViewCreateBracketAbove, RVThumbBatchPreview* thumbs, QWidget* parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QList<QUrl> items() const { return m_items; }
    bool showViewCreateBracketAbove() const { return m_showAbove; }
    bool isReceivingDrag() const { return m_receiving; }
    void setIsReceivingDrag(bool receiving);
    bool deleteButtonShown() const;

    // The drag type for a drop at `y` (row coordinates): above, below or into the group.
    std::int64_t dragTypeAt(int y) const;
    void setBracketDeleteBlock(std::function<void(const QList<QUrl>&)> block) { m_deleteBlock = std::move(block); }
    void setThumbnail(const QUrl& url, const QImage& thumb);
    void onRevealInFinder();

signals:
    void itemAtURLDidMove(const QUrl& url, RVQuentaBracketCellView* cell, std::int64_t dragType);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void showDeleteButton(bool shown);

    QList<QUrl> m_items;
    QString m_title;
    bool m_showAbove = false;
    bool m_receiving = false;
    std::function<void(const QList<QUrl>&)> m_deleteBlock;
    QWidget* m_header = nullptr;
    QLabel* m_nameLabel = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QWidget* m_createAbove = nullptr;
    QWidget* m_createBelow = nullptr;
    QList<QLabel*> m_cells;
};
