/*
 * Draws a round cross button over the grid cell under the pointer and turns a click on it into a
 * request carrying that cell's URL. Painting and hit testing both take their rectangle from one
 * static function, so the spot that reacts stays the spot that is drawn.
 */
#include "RVCorvaneBatchPreviewCell.h"

#include <QMouseEvent>
#include <QPainter>

QRect RVCorvaneBatchPreviewCell::deleteButtonRect(const QRect& cellRect)
{
    // QRect::right() is the last column inside the cell: for a cell 100 wide at (0, 0) it is 99,
    // so the button spans x 78 to 95 and y 3 to 20.
    return QRect(cellRect.right() - 21, cellRect.top() + 3, 18, 18);
}

void RVCorvaneBatchPreviewCell::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    if (!(option.state & QStyle::State_MouseOver))
        return;
    const QRect r = deleteButtonRect(option.rect);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0, 0, 0, 170));
    painter->drawEllipse(r);
    painter->setPen(QPen(QColor(0xFF, 0xFF, 0xFF), 1.6));
    const QRectF x = QRectF(r).adjusted(5.5, 5.5, -5.5, -5.5);
    painter->drawLine(x.topLeft(), x.bottomRight());
    painter->drawLine(x.topRight(), x.bottomLeft());
    painter->restore();
}

bool RVCorvaneBatchPreviewCell::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && deleteButtonRect(option.rect).contains(mouse->position().toPoint())) {
            // The request goes out on release; the press is only swallowed.
            if (event->type() == QEvent::MouseButtonRelease)
                emit deleteRequested(index.data(kRVBatchPreviewCellUrlRole).toUrl());
            return true;   // the press on the button neither selects nor deselects the cell
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
