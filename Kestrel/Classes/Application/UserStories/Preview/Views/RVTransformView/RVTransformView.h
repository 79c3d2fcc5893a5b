#pragma once
// The free-transform frame over the canvas: a dashed rectangle with eight handles that the user
// drags to scale (corners freely, edges along their axis; locked, the aspect ratio holds), drags
// inside to move and outside to turn. Centre and size are fractions of the view's bounds, the
// angle in radians; geometry is kept with the origin at the bottom left, as the canvas keeps it.
// Every drag step is reported through the event callback.
#include <QMap>
#include <QPointF>
#include <QSizeF>
#include <QTransform>
#include <QWidget>

#include <functional>
#include <utility>

class RVTransformView : public QWidget {
    Q_OBJECT
public:
    // Handle types: 1 top left, 2 top, 3 top right, 4 right, 5 bottom right, 6 bottom,
    // 7 bottom left, 8 left; 0 none.
    static QPointF unitPositionForType(int type);
    static int oppositeType(int type);

    explicit RVTransformView(QWidget* parent = nullptr);

    QPointF center() const { return m_center; }
    void setCenter(QPointF center);
    QSizeF frameSize() const { return m_size; }
    void setFrameSize(QSizeF size);
    double angle() const { return m_angle; }
    void setAngle(double angle);
    bool isLocked() const { return m_locked; }
    void setLocked(bool locked) { m_locked = locked; }
    double aspectRatio() const { return m_aspectRatio; }
    void setAspectRatio(double ratio) { m_aspectRatio = ratio; }
    void setControlPointColor(const QColor& colour) { m_handleColour = colour; update(); }
    void setControlPointRadius(double radius) { m_handleRadius = radius; update(); }
    // Called after every drag step, and when a drag ends.
    void setEventCallback(std::function<void()> callback) { m_callback = std::move(callback); }
    void setReleaseCallback(std::function<void()> callback) { m_releaseCallback = std::move(callback); }

    // Places the frame so that handles land on the given view points; false when no frame fits.
    bool adjustParametersForPoints(const QMap<int, QPointF>& points);
    QPointF absoluteCenter() const;
    QPointF handlePosition(int type) const;   // view coordinates
    QPointF absoluteTopLeft() const { return handlePosition(1); }
    QPointF absoluteBottomLeft() const { return handlePosition(7); }
    QPointF absoluteBottomRight() const { return handlePosition(5); }
    int dragPointType() const { return m_dragType; }
    bool isDragging() const { return m_dragging; }

    // Pointer steps in view coordinates (y up).
    void pressAt(QPointF p);
    void dragTo(QPointF p);
    // Released, no handle is held: the frame follows the layer's placement again.
    void releaseAt()
    {
        const bool dragged = std::exchange(m_dragging, false);
        m_rotating = false;
        m_dragType = 0;
        if (dragged && m_releaseCallback)
            m_releaseCallback();
    }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QTransform frameTransform(QPointF center) const;   // local frame to view, about `center` (relative)
    QPointF localPosition(int type) const;
    QPointF viewPoint(QPointF widget) const { return {widget.x(), height() - widget.y()}; }

    QPointF m_center{0.5, 0.5};
    QSizeF m_size{0.5, 0.5};
    double m_angle = 0;
    bool m_locked = false;
    double m_aspectRatio = 1;
    QColor m_handleColour = Qt::white;
    double m_handleRadius = 6;
    double m_lineWidth = 1;
    int m_dragType = 0;
    bool m_dragging = false;
    bool m_rotating = false;
    QPointF m_startDragLocation;
    QPointF m_dragPointStartLocation;
    QPointF m_oppositePointStartLocation;
    double m_dashPhase = 0;
    std::function<void()> m_callback;
    std::function<void()> m_releaseCallback;
};
