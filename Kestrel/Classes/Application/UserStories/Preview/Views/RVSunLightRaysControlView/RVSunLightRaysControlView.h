#pragma once
// The sun of the sun-rays filter over the canvas: one handle the user drags. Its position is
// relative to the picture's bounds (0..1 inside, origin top left) and may go half a picture beyond
// them, so the sun can stand outside the frame. The handle is grabbed within a 30-point square
// around it; every drag step reports at low resolution and every release once more in full.
#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <functional>

class RVSunLightRaysControlView : public QWidget {
    Q_OBJECT
public:
    enum State : unsigned { Idle = 0, OnHandle = 1 };
    using Callback = std::function<void(bool lowRes, QPointF relativeOrigin)>;

    explicit RVSunLightRaysControlView(QWidget* parent = nullptr);

    void setCallback(Callback callback) { m_callback = std::move(callback); }
    QPointF relativeOrigin() const { return m_origin; }
    void setRelativeOrigin(QPointF origin);
    // The picture in this view's coordinates.
    QRectF imageBounds() const { return m_imageBounds; }
    void setImageBounds(const QRectF& bounds);
    // The handle's point in this view's coordinates.
    QPointF sunCenter() const;
    State state() const { return m_state; }

    // Off the picture until the host places it.
    void reset();
    void sendCallbackForLowRes(bool lowRes);
    void updateStateForPoint(QPointF p);
    void dragCalculationForLocation(QPointF p);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void updateCursor(bool pressed);

    Callback m_callback;
    QPointF m_origin{1.2, 1.2};
    QRectF m_imageBounds;
    State m_state = Idle;
    QPointF m_lastDragLocation;
    bool m_pressed = false;
};
