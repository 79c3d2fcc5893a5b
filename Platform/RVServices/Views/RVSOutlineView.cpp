/*
 * Flattens the data source's tree into a list of rows and stacks their views in a content widget
 * inside the scroll area. reloadData() rebuilds the list, reusing views by item key, and
 * layoutRows() sets the tops and heights that the point and rectangle lookups read. An event
 * filter on the content and the row widgets turns left-button moves into beginDrag(), dragTo() and
 * endDrag(); a move the delegate carries out ends in another reload. m_dragRow is an index into
 * m_rows, so a reload resets it and ends the drag.
 */
#include "RVServices/Views/RVSOutlineView.h"

#include <QMouseEvent>

RVSOutlineView::RVSOutlineView(QWidget* parent) : QScrollArea(parent), m_content(new QWidget)
{
    setWidget(m_content);
    // layoutRows() sizes the content itself, so the scroll area must not.
    setWidgetResizable(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content->installEventFilter(this);
}

RVSOutlineView::~RVSOutlineView() = default;

// Builds the text that identifies an item for view reuse, expansion and sibling tests. The type
// name keeps the int 5 ("int:5") apart from the string "5" ("QString:5"), and the invalid root
// item gives an empty key. Non-pointer items must convert to distinct strings, since equal keys
// count as the same item.
QString RVSOutlineView::keyOf(const QVariant& item)
{
    // Items are compared by value; pointer items by address.
    if (!item.isValid())
        return QString();
    const QMetaType type = item.metaType();
    if (type.flags() & (QMetaType::IsPointer | QMetaType::PointerToQObject))
        return QString::fromLatin1(type.name()) + QLatin1Char('@')
            + QString::number(*static_cast<const quintptr*>(item.constData()));
    return QString::fromLatin1(type.name()) + QLatin1Char(':') + item.toString();
}

void RVSOutlineView::setRowSpacing(double spacing)
{
    m_spacing = spacing;
    layoutRows();
}

// Mouse events go to the innermost widget first, so descendants are filtered as well and a drag
// can start on a label inside a row. Children added to the row later are not covered.
void RVSOutlineView::watch(QWidget* view)
{
    view->installEventFilter(this);
    for (QWidget* child : view->findChildren<QWidget*>())
        child->installEventFilter(this);
}

// Adds rows depth first, so the children of an expanded item follow directly after its own row.
// Views are taken out of the pool as they are used; what is left at the end belongs to items no
// longer listed.
void RVSOutlineView::appendChildren(const QVariant& parent, int depth, QHash<QString, QWidget*>& pool,
                                    QList<Row>& rows)
{
    const int count = m_dataSource->numberOfChildrenOfItem(this, parent);
    for (int i = 0; i < count; ++i) {
        Row row;
        row.item = m_dataSource->child(this, i, parent);
        row.parent = parent;
        row.indexInParent = i;
        row.depth = depth;
        const QString key = keyOf(row.item);
        row.view = pool.take(key);
        if (!row.view && m_delegate) {
            row.view = m_delegate->viewForItem(this, row.item);
            if (row.view) {
                row.view->setParent(m_content);
                watch(row.view);
            }
        }
        rows.append(row);
        if (m_dataSource->isItemExpandable(this, row.item) && m_expanded.contains(key))
            appendChildren(row.item, depth + 1, pool, rows);
    }
}

void RVSOutlineView::reloadData()
{
    // When A, B, C becomes A, C, D, the views of A and C are reused, D's is asked of the delegate
    // and B's stays in the pool to be dropped.
    QHash<QString, QWidget*> pool;
    for (const Row& row : std::as_const(m_rows))
        if (row.view)
            pool.insert(keyOf(row.item), row.view);
    QList<Row> rows;
    if (m_dataSource)
        appendChildren(QVariant(), 0, pool, rows);
    // Rows of items that left the list are dropped.
    for (QWidget* unused : std::as_const(pool)) {
        unused->hide();
        // Deferred deletion allows a reload to be started from an event handler of the row being
        // dropped.
        unused->deleteLater();
    }
    m_rows = rows;
    m_dragRow = -1;
    layoutRows();
}

// Stacks the rows from the top and indents each by 12 pixels per depth. Heights of 20 and 30 with
// a spacing of 4 give tops 0 and 24 and a content height of 54, as the spacing after the last row
// is taken off. A row without a view has height 0.
void RVSOutlineView::layoutRows()
{
    int y = 0;
    const int width = viewport()->width();
    for (int i = 0; i < m_rows.size(); ++i) {
        Row& row = m_rows[i];
        row.height = row.view ? int(m_delegate ? m_delegate->heightOfRowByItem(this, row.item, row.view)
                                               : row.view->sizeHint().height())
                              : 0;
        row.top = y;
        if (row.view) {
            const int indent = row.depth * 12;
            // A layout during a drag leaves the dragged view where the pointer holds it.
            if (i != m_dragRow)
                row.view->setGeometry(indent, y, width - indent, row.height);
            row.view->show();
        }
        y += row.height + int(m_spacing);
    }
    m_content->resize(width, qMax(0, y - int(m_spacing)));
}

void RVSOutlineView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    layoutRows();
}

// Records the key even if the item is not listed at the moment; it then takes effect when a reload
// lists the item as expandable.
void RVSOutlineView::expandItem(const QVariant& item)
{
    const QString key = keyOf(item);
    if (!m_expanded.contains(key)) {
        m_expanded.append(key);
        reloadData();
    }
}

void RVSOutlineView::collapseItem(const QVariant& item)
{
    // Keys of expanded descendants stay recorded, so they open again together with this item.
    if (m_expanded.removeAll(keyOf(item)) > 0)
        reloadData();
}

bool RVSOutlineView::isItemExpanded(const QVariant& item) const
{
    return m_expanded.contains(keyOf(item));
}

QVariant RVSOutlineView::itemAtRow(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows[row].item : QVariant();
}

int RVSOutlineView::rowForItem(const QVariant& item) const
{
    const QString key = keyOf(item);
    for (int i = 0; i < m_rows.size(); ++i)
        if (keyOf(m_rows[i].item) == key)
            return i;
    return -1;
}

QWidget* RVSOutlineView::viewForItem(const QVariant& item) const
{
    const int row = rowForItem(item);
    return row < 0 ? nullptr : m_rows[row].view;
}

QRect RVSOutlineView::rectOfRow(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    return QRect(0, m_rows[row].top, m_content->width(), m_rows[row].height);
}

// Only the vertical position counts, and a point in the spacing between two rows gives -1.
int RVSOutlineView::rowAtPoint(const QPoint& p) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (p.y() >= m_rows[i].top && p.y() < m_rows[i].top + m_rows[i].height)
            return i;
    return -1;
}

bool RVSOutlineView::beginDrag(const QPoint& p)
{
    const int row = rowAtPoint(p);
    if (row < 0 || !m_delegate || !m_delegate->canDragItem(this, m_rows[row].item))
        return false;
    m_dragRow = row;
    // The distance from the row's top to the grab point is kept, so the row does not jump to the
    // pointer when the drag starts.
    m_dragOffset = p.y() - m_rows[row].top;
    if (m_rows[row].view)
        m_rows[row].view->raise();
    return true;
}

void RVSOutlineView::dragTo(const QPoint& p)
{
    if (!isDragging())
        return;
    if (QWidget* view = m_rows[m_dragRow].view)
        view->move(view->x(), p.y() - m_dragOffset);
}

void RVSOutlineView::endDrag(const QPoint& p)
{
    if (!isDragging())
        return;
    // Copied, because the delegate may reload the list during moveItem(), which replaces m_rows.
    // Clearing m_dragRow lets the next layout put the dragged view back in line.
    const Row dragged = m_rows[m_dragRow];
    m_dragRow = -1;
    // The destination is the sibling slot whose middle the dragged row's middle passed.
    const int middle = p.y() - m_dragOffset + dragged.height / 2;
    int to = 0;
    int siblings = 0;
    for (const Row& row : std::as_const(m_rows)) {
        if (keyOf(row.parent) != keyOf(dragged.parent) || row.depth != dragged.depth)
            continue;
        ++siblings;
        // The dragged row itself is not counted, so `to` is its index among the siblings after the
        // move. With three rows of height 20 and no spacing, the first one grabbed at 5 and
        // released at y = 38 has its middle at 43; that is past 30 but not 50, so `to` is 1.
        if (keyOf(row.item) != keyOf(dragged.item) && middle > row.top + row.height / 2)
            ++to;
    }
    to = qBound(0, to, qMax(0, siblings - 1));
    if (to != dragged.indexInParent
        && m_delegate->moveItem(this, dragged.item, dragged.parent, dragged.indexInParent, to)) {
        reloadData();
        return;
    }
    layoutRows();
}

bool RVSOutlineView::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || (widget != m_content && !m_content->isAncestorOf(widget)))
        return QScrollArea::eventFilter(watched, event);
    // Global positions: the dragged row itself moves under the pointer.
    auto contentPoint = [&](QMouseEvent* e) { return m_content->mapFromGlobal(e->globalPosition()).toPoint(); };
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton) {
            m_pressed = true;
            m_pressPoint = contentPoint(e);
        }
        // The press is passed on, so that buttons inside a row still receive their clicks.
        break;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        // More than 4 pixels of travel, across plus down, tells a drag from a click: 2 across and
        // 3 down is enough. The drag begins at the press point, so the row pressed is the one
        // taken.
        if (m_pressed && !isDragging() && (contentPoint(e) - m_pressPoint).manhattanLength() > 4) {
            // Cleared before the attempt, so a refused drag is not tried again until the next
            // press.
            m_pressed = false;
            if (!beginDrag(m_pressPoint))
                break;
        }
        if (isDragging()) {
            dragTo(contentPoint(e));
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        m_pressed = false;
        if (isDragging()) {
            endDrag(contentPoint(e));
            return true;
        }
        break;
    }
    default:
        break;
    }
    // QScrollArea watches its content widget through this same filter to keep the scroll bars
    // right, so unhandled events must reach it.
    return QScrollArea::eventFilter(watched, event);
}
