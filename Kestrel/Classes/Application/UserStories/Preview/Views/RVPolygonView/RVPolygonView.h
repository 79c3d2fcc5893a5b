#pragma once
// The polygon lasso: a transparent overlay over the visible picture that collects clicked corners,
// draws the open polygon with its moving last edge, and hands the closed polygon to its delegate.
// A double click or a click in the first corner's square closes it. It takes input only inside
// itself: a key press, a scroll, a right click or the focus going elsewhere drops an open lasso
// (and the key or scroll does nothing else).
#include <QPolygonF>
#include <QWidget>

class RVPolygonView;

class RVPolygonViewDelegate {
public:
    virtual ~RVPolygonViewDelegate() = default;
    // The closed polygon in the view's coordinates (y down).
    virtual void polygonViewPoligonPath(RVPolygonView* view, const QPolygonF& path) = 0;
};

class RVPolygonView : public QWidget {
    Q_OBJECT
public:
    static constexpr double kFirstPointAreaSize = 14;

    explicit RVPolygonView(RVPolygonViewDelegate* delegate, QWidget* parent = nullptr);

    // The open lasso: its corners, the last one the moving end; empty while none is drawn.
    const QPolygonF& path() const { return m_path; }
    bool isHighlightedFirstPoint() const { return m_highlightedFirstPoint; }
    QPointF firstPoint() const { return m_path.isEmpty() ? QPointF() : m_path.first(); }
    QRectF firstPointArea() const;
    // The point, or the first corner exactly when it lies in its square (and the highlight with it).
    QPointF validateRangeFirstPoint(QPointF point);
    void clear();
    // Leaves the canvas and goes once control returns to the event loop.
    void removeFromCanvas()
    {
        hide();
        setParent(nullptr);
        deleteLater();
    }

    // The pointer's steps as the events give them; for the events and for tests.
    void mouseDownAt(QPointF point, int clickCount);
    void mouseMovedTo(QPointF point);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    RVPolygonViewDelegate* m_delegate;
    QPolygonF m_path;
    bool m_highlightedFirstPoint = false;
};
