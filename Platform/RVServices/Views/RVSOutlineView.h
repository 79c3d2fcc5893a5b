#pragma once
// A scrolling list of row views, one per item, asked of the delegate only for items that have no
// row yet: a reload keeps the rows of items that stay (the pool) and drops the others. Root items
// may be expandable; their children are listed below them while expanded. Rows the delegate allows
// can be dragged to another place among their siblings.
#include <QHash>
#include <QList>
#include <QScrollArea>
#include <QVariant>

class RVSOutlineView;

class RVSOutlineViewDataSource {
public:
    virtual ~RVSOutlineViewDataSource() = default;
    // `item` is invalid for the root.
    virtual int numberOfChildrenOfItem(RVSOutlineView* view, const QVariant& item) = 0;
    virtual QVariant child(RVSOutlineView* view, int index, const QVariant& item) = 0;
    virtual bool isItemExpandable(RVSOutlineView*, const QVariant&) { return false; }
};

class RVSOutlineViewDelegate {
public:
    virtual ~RVSOutlineViewDelegate() = default;
    // The row view for an item; the outline view takes ownership.
    virtual QWidget* viewForItem(RVSOutlineView* view, const QVariant& item) = 0;
    virtual double heightOfRowByItem(RVSOutlineView*, const QVariant&, QWidget* row) { return row->sizeHint().height(); }
    virtual bool canDragItem(RVSOutlineView*, const QVariant&) { return false; }
    // Move `item` from `fromIndex` to `toIndex` among the children of `parent`; true when done.
    virtual bool moveItem(RVSOutlineView*, const QVariant& item, const QVariant& parent, int fromIndex, int toIndex)
    {
        return false;
    }
    // True: a drag that starts on a row that cannot be dragged goes to the outline's parent.
    virtual bool passDragEventsToSuperview(RVSOutlineView*) { return true; }
};

class RVSOutlineView : public QScrollArea {
    Q_OBJECT
public:
    explicit RVSOutlineView(QWidget* parent = nullptr);
    ~RVSOutlineView() override;

    void setDataSource(RVSOutlineViewDataSource* source) { m_dataSource = source; }
    void setDelegate(RVSOutlineViewDelegate* delegate) { m_delegate = delegate; }
    double rowSpacing() const { return m_spacing; }
    void setRowSpacing(double spacing);

    void reloadData();
    void expandItem(const QVariant& item);
    void collapseItem(const QVariant& item);
    bool isItemExpanded(const QVariant& item) const;

    int numberOfRows() const { return int(m_rows.size()); }
    QVariant itemAtRow(int row) const;
    int rowForItem(const QVariant& item) const;
    QWidget* viewForItem(const QVariant& item) const;      // nullptr when not listed
    QRect rectOfRow(int row) const;                         // in the content's coordinates
    int rowAtPoint(const QPoint& contentPoint) const;

    // Drag handling, in the content's coordinates; public so a host can forward events.
    bool beginDrag(const QPoint& contentPoint);
    void dragTo(const QPoint& contentPoint);
    void endDrag(const QPoint& contentPoint);
    bool isDragging() const { return m_dragRow >= 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Row {
        QVariant item;
        QVariant parent;
        int indexInParent = 0;
        int depth = 0;
        QWidget* view = nullptr;
        int top = 0;
        int height = 0;
    };
    static QString keyOf(const QVariant& item);
    void layoutRows();
    void appendChildren(const QVariant& parent, int depth, QHash<QString, QWidget*>& pool, QList<Row>& rows);
    void watch(QWidget* view);

    RVSOutlineViewDataSource* m_dataSource = nullptr;
    RVSOutlineViewDelegate* m_delegate = nullptr;
    QWidget* m_content = nullptr;
    QList<Row> m_rows;
    QList<QString> m_expanded;
    double m_spacing = 0;
    int m_dragRow = -1;
    int m_dragOffset = 0;
    QPoint m_pressPoint;
    bool m_pressed = false;
};
