#pragma once
// How a cell of the batch grid is drawn: its thumbnail (or "Preview not available") and name, and,
// under the pointer, a delete button in its top right corner that asks to delete the cell's file.
#include <QStyledItemDelegate>
#include <QUrl>

inline constexpr int kRVBatchPreviewCellUrlRole = Qt::UserRole + 1;

class RVCorvaneBatchPreviewCell : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The delete button of a cell drawn in `cellRect`.
    static QRect deleteButtonRect(const QRect& cellRect);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

signals:
    void deleteRequested(const QUrl& url);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index) override;
};
